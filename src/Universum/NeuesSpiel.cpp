// Round generation: a new planetary system and a place for every station in play.
#include "../Auswertungsunit/Auswertung.h"
#include "../RaumschiffThreads/Planeten.h"
#include "../Spielernameneingabe/Spieler.h"
#include "../programm/Runden.h"
#include "../programm/Zufall.h"
#include "F_Universum.h"

#include <cmath>

namespace {
constexpr int MaxVersuche = 500;
// Shown after "Info: " at every round start.
const QString Kontaktadresse = QStringLiteral("vorlanth@example.org");
} // namespace

double TF_Universum::Potenz(double basis, double exponent) {
    return std::exp(exponent * std::log(basis));
}

void TF_Universum::NeuesSpiel() {
    if (Auswertung) {
        Auswertung->hide();
        Auswertung->close();
    }
    ZufallskeimAusUhrzeit();
    Planetenanzahl = Zufallszahl(7) + 2;

    // A window not yet shown has had no resize event; the picture must be its size all the same.
    m_flaeche.setzeGroesse(size());
    m_flaeche.setzePinselfarbe(Farbe::Schwarz);
    m_flaeche.fuelleBisRand(1, 1, Farbe::Fuchsia);
    VergissZielhilfen();

    const double w = width(), h = height();
    const double diagonale = std::sqrt(w * w + h * h);
    for (int i = 1; i <= Planetenanzahl; ++i) {
        TPlanet& p = Planeten[std::size_t(i)];
        for (int versuch = 0; versuch < MaxVersuche; ++versuch) {
            p.x = w * (0.2 + 0.6 * Zufallswert());
            p.y = h * (0.2 + 0.6 * Zufallswert());
            p.Radius = Runden32(10 + 0.04 * Zufallswert() * diagonale);
            bool frei = true;
            for (int k = 1; k < i && frei; ++k) {
                const TPlanet& q = Planeten[std::size_t(k)];
                frei = std::hypot(p.x - q.x, p.y - q.y) >= 1.5 * (p.Radius + q.Radius);
            }
            if (frei) break;
        }
        p.Masse = Potenz(p.Radius, 3) * 0.05;
        p.Bild = Zufallszahl(5);
    }

    for (int i = 1; i <= MaxSpieler; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        if (!s.aktiv) continue;
        for (int versuch = 0; versuch < MaxVersuche; ++versuch) {
            if (Zufallswert() < 0.5)
                s.X = Runden32(w * (0.1 + 0.2 * Zufallswert()));
            else
                s.X = Runden32(w * (0.9 - 0.2 * Zufallswert()));
            if (Zufallswert() < 0.5)
                s.Y = Runden32(h * (0.1 + 0.8 * Zufallswert()));
            else
                s.Y = Runden32(h * (0.9 - 0.2 * Zufallswert()));
            bool frei = true;
            for (int k = 1; k <= Planetenanzahl && frei; ++k) {
                const TPlanet& q = Planeten[std::size_t(k)];
                frei = std::hypot(s.X - q.x, s.Y - q.y) >= 1.5 * (q.Radius + 5);
            }
            for (int k = 1; k < i && frei; ++k) {
                const TSpieler& t = Spieler[std::size_t(k)];
                if (t.aktiv) frei = std::hypot(double(s.X - t.X), double(s.Y - t.Y)) >= 0.2 * w;
            }
            if (frei) break;
        }
        s.Punkte = 0;
    }

    ZeichnePlanetenNeu();
    slprint(1, QStringLiteral("Info: ") + Kontaktadresse);
    SpielerwerteAnzeigen();
}
