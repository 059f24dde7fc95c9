// Station destruction, and the termination handlers of flights and clouds.
#include "../Computerspieler/Computerzug.h"
#include "../RaumschiffThreads/Planeten.h"
#include "../RaumschiffThreads/Truemmer.h"
#include "../Spielernameneingabe/Spieler.h"
#include "../Titel/Willkommen.h"
#include "../programm/Fehlerbox.h"
#include "../programm/Klang.h"
#include "../programm/Threadstart.h"
#include "F_Universum.h"

void TF_Universum::LoescheSpieler(int i, double vx, double vy) {
    TSpieler& s = Spieler[std::size_t(i)];
    s.aktiv = false;
    m_flaeche.setzeStiftmodus(Zeichenflaeche::Modus::Kopieren);
    m_flaeche.setzeStiftbreite(1);
    m_flaeche.setzeStiftfarbe(Farbe::Schwarz);
    if (Willkommen)
        m_flaeche.zeichneBild(s.X - 10, s.Y - 10, Willkommen->Bild(TWillkommen::Blast_));
    SpieleKlang(TKlang::Explosion);

    auto* wolke = new TTruemmer(this, m_verteiler, m_flaeche, s.Farbe, vx, vy, s.X, s.Y);
    connect(wolke, &QThread::finished, this, &TF_Universum::TruemmerEnde);
    if (!StarteThread(*wolke)) delete wolke; // no cloud, the destruction goes on

    if (i == aktuellerSpieler) {
        // A fire action that fails on an edit text (1e400) must not cut the
        // destruction short, and its error box must not open inside the projectile's step.
        // Nothing of the failing edit is stored and nothing is launched, but the turn leaves
        // the fallen station all the same: the last station standing must hold it at the
        // round's end. The box follows once the step is over.
        try {
            b_neueschiffeClick();
        } catch (const std::exception& fehler) {
            GibZugWeiter();
            const QString text = QString::fromUtf8(fehler.what());
            QMetaObject::invokeMethod(
                this, [text] { ZeigeFehler(text); }, Qt::QueuedConnection);
        }
    }

    Spieleranzahl -= 1;
    if (Spieleranzahl == 1) SchalteAuswertungEin();
    m_computerzug->StationGefallen();
}

void TF_Universum::RaumschiffEnde() {
    if (Trefferplanet != 0) SpieleKlang(TKlang::Einschlag);
    ZeichnePlanetNeu(Trefferplanet);
    Trefferplanet = 0;
    if (QObject* flug = sender()) flug->deleteLater();
}

void TF_Universum::TruemmerEnde() {
    if (QObject* wolke = sender()) wolke->deleteLater();
}

void TF_Universum::BeendeAlleThreads() {
    m_computerzug->Beenden();
    m_verteiler.Beenden(this);
}
