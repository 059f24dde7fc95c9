// The fire action and the turn.
#include "../RaumschiffThreads/Planeten.h"
#include "../RaumschiffThreads/Raumschiff.h"
#include "../Spielernameneingabe/Spieler.h"
#include "../programm/Klang.h"
#include "F_Universum.h"
#include "Zahlen.h"

#include <QLineEdit>
#include <cmath>
#include <numbers>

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
        const double phi = s.phi0 * std::numbers::pi / 180;
        auto* flug = new TRaumschiff(i, s.v0, s.X + 10 * std::cos(phi), s.Y - 10 * std::sin(phi),
                                     s.phi0, s.Farbe);
        // The only connection to finished: the handler deletes the flight.
        connect(flug, &QThread::finished, this, &TF_Universum::RaumschiffEnde);
        flug->start();
        SpieleKlang(TKlang::Start);
    }
    aktuellerSpieler = NaechsterSpieler(aktuellerSpieler);
    ZeichneSpielerNeu(aktuellerSpieler);
    SpielerwerteAnzeigen();
}
