#include "Fehlerbox.h"

#include <QApplication>
#include <QMessageBox>

Fliesskommaueberlauf::Fliesskommaueberlauf()
    : std::runtime_error("Überlauf bei Fließkommaoperation") {}

namespace {
void zeigeBox(const QString& text) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text + '.',
                    QMessageBox::Ok);
    box.exec();
}
} // namespace

std::function<void(const QString&)> Fehlermeldung = zeigeBox;

void ZeigeFehler(const QString& text) {
    if (Fehlermeldung) Fehlermeldung(text);
}
