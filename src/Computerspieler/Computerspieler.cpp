#include "Computerspieler/Computerspieler.h"

#include "programm/Zahlen.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

std::array<TSpielerart, MaxSpieler + 1> Spielerarten{};

QString Artname(TSpielerart art) {
    switch (art) {
    case TSpielerart::Leicht:
        return QStringLiteral("Computer leicht");
    case TSpielerart::Mittel:
        return QStringLiteral("Computer mittel");
    case TSpielerart::Stark:
        return QStringLiteral("Computer stark");
    case TSpielerart::Mensch:
        break;
    }
    return QStringLiteral("Mensch");
}

bool IstComputer(int spieler) {
    return spieler >= 1 && spieler <= MaxSpieler &&
           Spielerarten[std::size_t(spieler)] != TSpielerart::Mensch;
}

bool NurComputerImSpiel() {
    bool jemand = false;
    for (int i = 1; i <= MaxSpieler; ++i) {
        if (Spieler[std::size_t(i)].Name.isEmpty()) continue;
        if (!IstComputer(i)) return false;
        jemand = true;
    }
    return jemand;
}

TLage LageImSpiel() {
    TLage l;
    l.Planeten = Planeten;
    l.Planetenanzahl = Planetenanzahl;
    l.Stationen = StationenImSpiel();
    for (int i = 1; i <= MaxSpieler; ++i)
        l.Gesamtpunkte[std::size_t(i)] = Spieler[std::size_t(i)].Gesamtpunkte;
    return l;
}

TSchuss AlsEingabe(TSchuss s) {
    return {TextZuZahl(DreiDezimalen(s.v0)), TextZuZahl(DreiDezimalen(NormiereWinkel(s.phi0)))};
}

namespace {

// Simulated steps one decision may take at most, whatever the round (bench_computer prints the
// slowest decision's CPU time).
// A step budget rather than a clock, so that a decision does not depend on the machine.
constexpr long Schrittbudget = 1'000'000;

double abstand2(double x, double y, double px, double py) {
    return (x - px) * (x - px) + (y - py) * (y - py);
}

// Squared distance of (px, py) from the segment (ax, ay)-(bx, by).
double streckenabstand2(double ax, double ay, double bx, double by, double px, double py) {
    const double dx = bx - ax, dy = by - ay;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return abstand2(ax + t * dx, ay + t * dy, px, py);
}

// Where a shot still matters: around the stations and planets, with a margin.
struct TFeld {
    double links, oben, rechts, unten;
    bool enthaelt(double x, double y) const {
        return x >= links && x <= rechts && y >= oben && y <= unten;
    }
};

TFeld feldVon(const TLage& lage) {
    constexpr double rand = 300;
    TFeld f{1e300, 1e300, -1e300, -1e300};
    auto nimm = [&f](double x, double y) {
        f.links = std::min(f.links, x);
        f.oben = std::min(f.oben, y);
        f.rechts = std::max(f.rechts, x);
        f.unten = std::max(f.unten, y);
    };
    for (int i = 1; i <= MaxSpieler; ++i)
        if (lage.Stationen[std::size_t(i)].aktiv)
            nimm(lage.Stationen[std::size_t(i)].X, lage.Stationen[std::size_t(i)].Y);
    for (int p = 1; p <= lage.Planetenanzahl; ++p)
        nimm(lage.Planeten[std::size_t(p)].x, lage.Planeten[std::size_t(p)].y);
    return {f.links - rand, f.oben - rand, f.rechts + rand, f.unten + rand};
}

// Outside the field with more energy than all planets together can take back: such a shot
// never returns, and simulating it to the step limit would only cost time.
bool entkommt(const TLage& lage, const TFeld& feld, const TFlugpunkt& p) {
    if (feld.enthaelt(p.x, p.y)) return false;
    double energie = 0.5 * (p.vx * p.vx + p.vy * p.vy);
    for (int k = 1; k <= lage.Planetenanzahl; ++k) {
        const TPlanet& pl = lage.Planeten[std::size_t(k)];
        energie -= pl.Masse / std::sqrt(abstand2(p.x, p.y, pl.x, pl.y));
    }
    return energie > 0;
}

TSchussbild simuliere(const TLage& lage, const TFeld& feld, int schuetze, TSchuss schuss,
                      int grenze) {
    TSchussbild bild;
    bild.Annaeherung.fill(KeineAnnaeherung);
    const TStation& s = lage.Stationen[std::size_t(schuetze)];
    const TMuendung m = Muendung(s.X, s.Y, schuss.phi0);
    TFlugpunkt p = Abschuss(m.x, m.y, schuss.v0, schuss.phi0);
    while (bild.Schritte < grenze) {
        const double ax = p.x, ay = p.y;
        const TSchrittbefund b = Flugschritt(lage.Planeten, lage.Planetenanzahl, lage.Stationen, p);
        ++bild.Schritte;
        for (int i = 1; i <= MaxSpieler; ++i) {
            const TStation& t = lage.Stationen[std::size_t(i)];
            if (!t.aktiv) continue;
            double& a = bild.Annaeherung[std::size_t(i)];
            a = std::min(a, streckenabstand2(ax, ay, p.x, p.y, t.X, t.Y));
        }
        if (!b.imFlug()) {
            bild.Treffer = b.Treffer;
            break;
        }
        if (bild.Schritte % 16 == 0 && entkommt(lage, feld, p)) break;
    }
    return bild;
}

// How each strength searches and how much its hand shakes.
struct TArtwerte {
    int rasterWinkel;    // angles of the first, coarse pass
    int rasterTempo;     // speeds of the first pass
    int saatProZiel;     // best shots of the first pass refined per target
    int verfeinerung;    // simulated shots per refinement
    bool alleZiele;      // tries every opponent until one is reachable
    double zitterWinkel; // aiming error, degrees (standard deviation), first shot at a target
    double zitterTempo;  // aiming error of the speed
    double lernen;       // factor on the errors per shot already fired at the target
};

TArtwerte artwerte(TSpielerart art) {
    switch (art) {
    case TSpielerart::Stark:
        return {72, 6, 3, 70, true, 0, 0, 1};
    case TSpielerart::Mittel:
        return {36, 4, 1, 40, true, 1.0, 0.1, 0.5};
    default:
        return {18, 3, 1, 8, false, 5, 0.4, 0.8};
    }
}

struct TVersuch {
    TSchuss schuss;
    TSchussbild bild;
};

class TSuche {
public:
    TSuche(const TLage& lage, int schuetze, const std::atomic<bool>* abbruch)
        : m_lage(lage), m_feld(feldVon(lage)), m_schuetze(schuetze), m_abbruch(abbruch) {}

    bool abgebrochen() const { return m_abbruch && m_abbruch->load(std::memory_order_relaxed); }
    // The simulated steps are spent: the search fires the best it has found.
    bool erschoepft() const { return m_schritte >= Schrittbudget; }
    int versuche() const { return m_versuche; }

    TVersuch probiere(TSchuss s) {
        s.v0 = std::clamp(s.v0, KleinsteGeschwindigkeit, GroessteGeschwindigkeit);
        s = AlsEingabe(s);
        ++m_versuche;
        TVersuch v{s, simuliere(m_lage, m_feld, m_schuetze, s, Schrittgrenze)};
        m_schritte += v.bild.Schritte;
        return v;
    }

    // A compass search from start: the four neighbours in angle and speed, the best taken,
    // the steps halved where none is better.
    TVersuch verfeinere(TVersuch start, int ziel, double dWinkel, double dTempo, int budget) {
        double wert = Bewertung(start.bild, m_schuetze, ziel);
        while (budget > 0 && wert > 0 && dWinkel >= 0.001 && !abgebrochen() && !erschoepft()) {
            TVersuch bester = start;
            double besterWert = wert;
            const TSchuss nachbarn[4] = {{start.schuss.v0, start.schuss.phi0 + dWinkel},
                                         {start.schuss.v0, start.schuss.phi0 - dWinkel},
                                         {start.schuss.v0 + dTempo, start.schuss.phi0},
                                         {start.schuss.v0 - dTempo, start.schuss.phi0}};
            for (const TSchuss& n : nachbarn) {
                if (budget-- <= 0) break;
                TVersuch v = probiere(n);
                const double w = Bewertung(v.bild, m_schuetze, ziel);
                if (w < besterWert) {
                    bester = v;
                    besterWert = w;
                    if (w == 0) break;
                }
            }
            if (besterWert < wert) {
                start = bester;
                wert = besterWert;
            } else {
                dWinkel /= 2;
                dTempo /= 2;
            }
        }
        return start;
    }

private:
    const TLage& m_lage;
    TFeld m_feld;
    int m_schuetze;
    const std::atomic<bool>* m_abbruch;
    int m_versuche = 0;
    long m_schritte = 0;
};

// Shots whose worth is at most this hit an opponent.
constexpr double Treffergrenze = 0.5;
// A target counts as reachable for the weaker strengths when the first pass came this close.
constexpr double Reichweite2 = 60.0 * 60.0;

} // namespace

TSchussbild SimuliereSchuss(const TLage& lage, int schuetze, TSchuss schuss, int grenze) {
    return simuliere(lage, feldVon(lage), schuetze, schuss, grenze);
}

bool TrifftGegner(const TSchussbild& bild, int schuetze) {
    return (bild.Treffer & ~(1u << schuetze)) != 0 && !(bild.Treffer & (1u << schuetze));
}

double Bewertung(const TSchussbild& bild, int schuetze, int ziel) {
    if (bild.Treffer & (1u << schuetze)) return 1e300;
    if (bild.Treffer & (1u << ziel)) return 0;
    if (bild.Treffer) return Treffergrenze;
    return 1 + bild.Annaeherung[std::size_t(ziel)];
}

std::array<int, MaxSpieler> Zielfolge(const TLage& lage, int schuetze) {
    std::array<int, MaxSpieler> folge{};
    int n = 0;
    for (int i = 1; i <= MaxSpieler; ++i)
        if (i != schuetze && lage.Stationen[std::size_t(i)].aktiv) folge[std::size_t(n++)] = i;
    const TStation& s = lage.Stationen[std::size_t(schuetze)];
    auto entfernung = [&](int i) {
        const TStation& t = lage.Stationen[std::size_t(i)];
        return abstand2(s.X, s.Y, t.X, t.Y);
    };
    std::stable_sort(folge.begin(), folge.begin() + n, [&](int a, int b) {
        const auto pa = lage.Gesamtpunkte[std::size_t(a)], pb = lage.Gesamtpunkte[std::size_t(b)];
        if (pa != pb) return pa > pb;
        return entfernung(a) < entfernung(b);
    });
    return folge;
}

TEntscheidung Entscheide(const TLage& lage, int schuetze, TSpielerart art,
                         const TGedaechtnis& gedaechtnis, std::uint64_t keim,
                         const std::atomic<bool>* abbruch) {
    TEntscheidung e;
    const std::array<int, MaxSpieler> folge = Zielfolge(lage, schuetze);
    if (folge[0] == 0 || art == TSpielerart::Mensch) return e;
    const TArtwerte w = artwerte(art);
    TSuche suche(lage, schuetze, abbruch);

    // The first pass: a coarse fan of shots, each telling how close it came to every station.
    std::vector<TVersuch> raster;
    raster.reserve(std::size_t(w.rasterWinkel * w.rasterTempo));
    const double dWinkel = 360.0 / w.rasterWinkel;
    const double dTempo = (GroessteGeschwindigkeit - KleinsteGeschwindigkeit) / w.rasterTempo;
    for (int k = 0; k < w.rasterWinkel; ++k)
        for (int j = 0; j < w.rasterTempo; ++j) {
            if (suche.abgebrochen()) return e;
            if (suche.erschoepft()) break;
            raster.push_back(suche.probiere(
                {KleinsteGeschwindigkeit + (j + 0.5) * dTempo, (k + 0.5) * dWinkel}));
        }

    auto rasterBeste = [&](int ziel, int anzahl) {
        std::vector<TVersuch> v = raster;
        const int n = std::min<int>(anzahl, int(v.size()));
        std::partial_sort(v.begin(), v.begin() + n, v.end(), [&](const auto& a, const auto& b) {
            return Bewertung(a.bild, schuetze, ziel) < Bewertung(b.bild, schuetze, ziel);
        });
        v.resize(std::size_t(n));
        return v;
    };

    // The weaker strengths settle on one target: the first preferred one the fan came near.
    std::vector<int> ziele;
    for (int ziel : folge)
        if (ziel != 0) ziele.push_back(ziel);
    if (!w.alleZiele) {
        int gewaehlt = ziele.front();
        for (int ziel : ziele) {
            const TErinnerung& m = gedaechtnis[std::size_t(ziel)];
            const double nah =
                m.gueltig ? m.Annaeherung
                          : Bewertung(rasterBeste(ziel, 1).front().bild, schuetze, ziel) - 1;
            if (nah <= Reichweite2) {
                gewaehlt = ziel;
                break;
            }
        }
        ziele = {gewaehlt};
    }

    TVersuch bester;
    double besterWert = KeineAnnaeherung;
    for (int ziel : ziele) {
        const TErinnerung& m = gedaechtnis[std::size_t(ziel)];
        std::vector<TVersuch> saat;
        // Learning: the last shot at this target comes first, its steps as wide as it missed.
        double mWinkel = dWinkel / 2, mTempo = dTempo / 2;
        if (m.gueltig) {
            saat.push_back(suche.probiere(m.Schuss));
            const double fehl = std::sqrt(m.Annaeherung);
            mWinkel = std::clamp(fehl / 40, 0.05, dWinkel / 2);
            mTempo = std::clamp(fehl / 400, 0.01, dTempo / 2);
        }
        for (const TVersuch& v : rasterBeste(ziel, w.saatProZiel)) saat.push_back(v);
        for (std::size_t k = 0; k < saat.size(); ++k) {
            const bool ausGedaechtnis = m.gueltig && k == 0;
            TVersuch v = suche.verfeinere(saat[k], ziel, ausGedaechtnis ? mWinkel : dWinkel / 2,
                                          ausGedaechtnis ? mTempo : dTempo / 2, w.verfeinerung);
            if (suche.abgebrochen()) return TEntscheidung{};
            const double wert = Bewertung(v.bild, schuetze, ziel);
            if (wert < besterWert) {
                bester = v;
                besterWert = wert;
                e.Ziel = ziel;
            }
            if (wert == 0) break;
        }
        if (besterWert <= Treffergrenze) break;
    }

    // The hand shakes less with every shot at the same target.
    TSchuss schuss = bester.schuss;
    if (w.zitterWinkel > 0) {
        const TErinnerung& m = gedaechtnis[std::size_t(e.Ziel)];
        const double f = m.gueltig ? std::pow(w.lernen, m.Schuesse) : 1;
        std::mt19937_64 zufall(keim);
        std::normal_distribution<double> normal;
        schuss.phi0 += normal(zufall) * w.zitterWinkel * f;
        schuss.v0 += normal(zufall) * w.zitterTempo * f;
        bester = suche.probiere(schuss);
    }
    e.Schuss = bester.schuss;
    e.Erwartung = bester.bild;
    e.Versuche = suche.versuche();
    return e;
}

void Merke(TGedaechtnis& gedaechtnis, const TEntscheidung& e) {
    if (e.Ziel == 0) return;
    TErinnerung& m = gedaechtnis[std::size_t(e.Ziel)];
    // The shot just fired and how close it came to this target.
    m.Annaeherung = e.Erwartung.Annaeherung[std::size_t(e.Ziel)];
    m.Schuss = e.Schuss;
    m.Schuesse = m.gueltig ? m.Schuesse + 1 : 1;
    m.gueltig = true;
}
