// The fire action and the turn.
#include "../Computerspieler/Computerzug.h"
#include "../RaumschiffThreads/Planeten.h"
#include "../RaumschiffThreads/Raumschiff.h"
#include "../Spielernameneingabe/Spieler.h"
#include "../programm/Threadstart.h"
#include "../programm/Klang.h"
#include "F_Universum.h"
#include "Zahlen.h"

#include <QLineEdit>

int TF_Universum::NaechsterSpieler(int start) {
    int i = start;
    for (;;) {
        i = i + 1 > MaxSpieler ? 1 : i + 1;
        // The return to the start is tested first, so at most five steps.
        if (i == start) return i;
        if (Spieler[std::size_t(i)].aktiv) return i;
    }
}

void TF_Universum::b_neueschiffeClick() {
    const int i = aktuellerSpieler;
    TSpieler& s = Spieler[std::size_t(i)];
    // Stored exactly as converted: no clamping, no normalising on this path. A conversion
    // that overflows throws, and nothing after it happens.
    s.v0 = TextZuZahl(b_v0->text());
    s.phi0 = TextZuZahl(b_phi0->text());
    Abbruch = false;
    if (s.aktiv) {
        const TMuendung m = Muendung(s.X, s.Y, s.phi0);
        auto* flug =
            new TRaumschiff(*this, m_verteiler, m_flaeche, i, s.v0, m.x, m.y, s.phi0, s.Farbe);
        // The only connection to finished: the handler deletes the flight.
        connect(flug, &QThread::finished, this, &TF_Universum::RaumschiffEnde);
        // A flight whose thread the system refuses ends here; it was never counted in.
        if (StarteThread(*flug))
            SpieleKlang(TKlang::Start);
        else
            delete flug;
    }
    GibZugWeiter();
}

void TF_Universum::GibZugWeiter() {
    aktuellerSpieler = NaechsterSpieler(aktuellerSpieler);
    ZeichneSpielerNeu(aktuellerSpieler);
    SpielerwerteAnzeigen();
    m_computerzug->Zugwechsel(false);
}
