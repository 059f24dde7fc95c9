#include "Grundlagen/Anwendung.h"

#include <QGuiApplication>
#include <QString>

// Outside any namespace, as Q_INIT_RESOURCE needs: the resources live in a static library.
static void ladeRessourcen() {
    Q_INIT_RESOURCE(bilder);
    Q_INIT_RESOURCE(klaenge);
}

void RichteAnwendungEin() {
    ladeRessourcen();
    QCoreApplication::setApplicationName(QStringLiteral("Vorlanth"));
    // Together they name the settings' place.
    QCoreApplication::setOrganizationName(QStringLiteral("Vorlanth"));
    // Docks match the window to its launcher by this name; on Wayland it is the app id.
    QGuiApplication::setDesktopFileName(QStringLiteral(VORLANTH_ID));
}
