#include "Fensterbau/Fehlerbox.h"

#include "Fensterbau/Fensterbau.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace {
void zeigeBox(QWidget* besitzer, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text + '.',
                    QMessageBox::Ok, besitzer);
    box.setTextFormat(Qt::PlainText);
    HalteBeiBesitzer(&box, besitzer);
    box.exec();
}
} // namespace

std::function<void(QWidget*, const QString&)> Fehlermeldung = zeigeBox;

void ZeigeFehler(const QString& text) {
    // The box belongs to the window the error came from.
    if (Fehlermeldung) Fehlermeldung(QApplication::activeWindow(), text);
}

void ZeigeFehlerDanach(QWidget* besitzer, const QString& text) {
    if (!besitzer) return;
    QTimer::singleShot(0, besitzer, [besitzer = QPointer<QWidget>(besitzer), text] {
        if (besitzer && Fehlermeldung) Fehlermeldung(besitzer, text);
    });
}
