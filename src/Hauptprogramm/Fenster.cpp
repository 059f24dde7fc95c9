#include "Hauptprogramm/Fenster.h"

#include "Auswertungsunit/Auswertung.h"
#include "Computerspieler/Computerspieler.h"
#include "Fensterbau/Fehlerbox.h"
#include "Grundlagen/Anwendung.h"
#include "Hauptprogramm/Netzspiel.h"
#include "Spielernameneingabe/Spielernamen.h"
#include "Titel/Willkommen.h"
#include "Universum/F_Universum.h"
#include "info/f_info.h"

#include <QIcon>

TAnwendung::TAnwendung(int& argc, char** argv) : QApplication(argc, argv) {
    RichteAnwendungEin();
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

TFenster::TFenster() {
    m_willkommen = std::make_unique<TWillkommen>();
    m_spielernamen = std::make_unique<TSpielernamen>();
    m_universum = std::make_unique<TF_Universum>();
    m_auswertung = std::make_unique<TAuswertung>();
    m_info = std::make_unique<Tf_info>();
    m_netzspiel = std::make_unique<TNetzspiel>(*m_universum, m_spielernamen.get());
    m_netzbeitritt =
        std::make_unique<TNetzbeitritt>(*m_universum, *m_auswertung, m_willkommen.get());
    verbinde();
}

void TFenster::verbinde() {
    TWillkommen* willkommen = m_willkommen.get();
    TSpielernamen* spielernamen = m_spielernamen.get();
    TF_Universum* universum = m_universum.get();
    TAuswertung* auswertung = m_auswertung.get();
    Tf_info* info = m_info.get();
    TRunde* runde = &universum->Runde();
    info->Besitzer = willkommen;
    auswertung->Besitzer = universum;

    QObject::connect(willkommen, &TWillkommen::Start, spielernamen, &QWidget::show);
    // Queued: the dialog shows first.
    QObject::connect(willkommen, &TWillkommen::Start, universum, &TF_Universum::BereiteFeldVor,
                     Qt::QueuedConnection);
    QObject::connect(willkommen, &TWillkommen::Info, info, [info] { info->exec(); });
    QObject::connect(info, &Tf_info::Geschlossen, willkommen, &QWidget::show);
    TNetzspiel* netzspiel = m_netzspiel.get();
    TNetzbeitritt* netzbeitritt = m_netzbeitritt.get();
    QObject::connect(
        spielernamen, &TSpielernamen::Bestaetigt, universum, [universum, spielernamen, netzspiel] {
            bool netz = false;
            for (int i = 1; i <= MaxSpieler; ++i)
                netz = netz || (IstImNetz(i) && !Spieler[std::size_t(i)].Name.isEmpty());
            // A seat for another PC: the waiting room first; the registration
            // again when the game cannot be opened.
            if (netz) {
                if (!netzspiel->Eroeffne()) spielernamen->show();
                return;
            }
            universum->ZeigeMaximiert();
            universum->NeuesSpiel();
        });
    QObject::connect(netzspiel, &TNetzspiel::Beginnt, universum, [universum] {
        universum->ZeigeMaximiert();
        universum->NeuesSpiel();
    });
    QObject::connect(netzspiel, &TNetzspiel::Abgebrochen, spielernamen, &QWidget::show);
    QObject::connect(willkommen, &TWillkommen::Mitspielen, netzbeitritt, &TNetzbeitritt::Oeffne);
    QObject::connect(netzbeitritt, &TNetzbeitritt::Beendet, willkommen, &QWidget::show);
    QObject::connect(runde, &TRunde::Auswertungszeit, auswertung, [universum, auswertung] {
        Sicher([&] {
            // The window stops the timer as it opens; the flights' steps keep running while it
            // is open.
            if (auswertung->isVisible()) return;
            // The window takes the release of a drag in progress: that drag ends here, unfired.
            universum->BeendeZielhilfen();
            auswertung->Oeffne(universum->Netzspiel());
        });
    });
    // Direct: the points are credited before the ranking is filled.
    QObject::connect(
        auswertung, &TAuswertung::Geoeffnet, runde,
        [runde] {
            runde->SetzeAuswertungOffen(true);
            runde->BeendeRunde();
        },
        Qt::DirectConnection);
    QObject::connect(
        auswertung, &TAuswertung::Verborgen, runde, [runde] { runde->SetzeAuswertungOffen(false); },
        Qt::DirectConnection);
    // Rolling a round, on whichever path, ends the open evaluation first; the ranking goes then,
    // hidden and closed, which also ends its modal showing.
    QObject::connect(
        runde, &TRunde::AuswertungBeendet, auswertung,
        [auswertung] {
            auswertung->hide();
            auswertung->close();
        },
        Qt::DirectConnection);
    // The open evaluation ends with the roll: every registered player is back.
    QObject::connect(auswertung, &TAuswertung::Weiter, universum,
                     [universum] { universum->NeuesSpiel(); });
    QObject::connect(auswertung, &TAuswertung::SpielBeenden, universum, &QWidget::close);
    // At a network game's ranking the battlefield's close asks first, as the ranking's does.
    universum->FrageVorDemSchliessen = [auswertung] { return auswertung->BestaetigeSpielende(); };
    QObject::connect(universum, &TF_Universum::Geschlossen, willkommen,
                     [willkommen, spielernamen, auswertung, netzspiel, netzbeitritt] {
                         netzspiel->Beende();
                         netzbeitritt->Beende();
                         spielernamen->close();
                         willkommen->close();
                         auswertung->close();
                     });
}

TFenster::~TFenster() {
    // Flights and clouds end before any window goes: they draw on the battlefield.
    if (m_universum) m_universum->BeendeAlleThreads();
    m_netzbeitritt.reset();
    m_netzspiel.reset();
    m_info.reset();
    m_auswertung.reset();
    m_universum.reset();
    m_spielernamen.reset();
    m_willkommen.reset();
}
