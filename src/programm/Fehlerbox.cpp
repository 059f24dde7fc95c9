/*
 * Turns an error text into a modal box, through a replaceable function that ZeigeFehler calls.
 */
#include "programm/Fehlerbox.h"

#include "programm/Fensterbau.h"

#include <QApplication>
#include <QMessageBox>

TFliesskommaueberlauf::TFliesskommaueberlauf()
    : std::runtime_error("Überlauf bei Fließkommaoperation") {}

namespace {
void zeigeBox(const QString& text) {
    // The box belongs to the window the error came from.
    QWidget* besitzer = QApplication::activeWindow();
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text + '.',
                    QMessageBox::Ok, besitzer);
    // Otherwise an error text that looks like markup would be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    HalteBeiBesitzer(&box, besitzer);
    box.exec();
}
} // namespace

std::function<void(const QString&)> Fehlermeldung = zeigeBox;

void ZeigeFehler(const QString& text) {
    // With no function set the error is dropped, since calling an empty one would throw.
    if (Fehlermeldung) Fehlermeldung(text);
}
