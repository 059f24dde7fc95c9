#include "Fenster.h"

#include "../Auswertungsunit/Auswertung.h"
#include "../Spielernameneingabe/Spielernamen.h"
#include "../Titel/Willkommen.h"
#include "../Universum/F_Universum.h"
#include "../info/f_info.h"
#include "Fehlerbox.h"

#include <QIcon>

static void ladeRessourcen() {
    Q_INIT_RESOURCE(bilder);
    Q_INIT_RESOURCE(klaenge);
}

TAnwendung::TAnwendung(int& argc, char** argv) : QApplication(argc, argv) {
    ladeRessourcen();
    setApplicationName(QStringLiteral("Vorlanth"));
    // Together they name the settings' place.
    setOrganizationName(QStringLiteral("Vorlanth"));
    setWindowIcon(QIcon(QStringLiteral(":/bilder/symbol.png")));
    // The welcome window decides when the program ends.
    setQuitOnLastWindowClosed(false);
}

bool TAnwendung::notify(QObject* empfaenger, QEvent* e) {
    // Handlers catch their own errors; this is the last line before Qt's event loop.
    try {
        return QApplication::notify(empfaenger, e);
    } catch (const std::exception& fehler) {
        ZeigeFehler(QString::fromUtf8(fehler.what()));
    }
    return false;
}

Fenster::Fenster() {
    m_willkommen = std::make_unique<TWillkommen>();
    Willkommen = m_willkommen.get();
    m_spielernamen = std::make_unique<TSpielernamen>();
    Spielernamen = m_spielernamen.get();
    m_universum = std::make_unique<TF_Universum>();
    F_Universum = m_universum.get();
    m_auswertung = std::make_unique<TAuswertung>();
    Auswertung = m_auswertung.get();
    m_info = std::make_unique<Tf_info>();
    f_info = m_info.get();
}

Fenster::~Fenster() {
    // Flights and clouds end before any window goes: they draw on the battlefield and take
    // their pictures from the welcome window.
    if (m_universum) m_universum->BeendeAlleThreads();
    f_info = nullptr;
    m_info.reset();
    Auswertung = nullptr;
    m_auswertung.reset();
    F_Universum = nullptr;
    m_universum.reset();
    Spielernamen = nullptr;
    m_spielernamen.reset();
    Willkommen = nullptr;
    m_willkommen.reset();
}
