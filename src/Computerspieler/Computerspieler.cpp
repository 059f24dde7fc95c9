#include "Computerspieler/Computerspieler.h"

#include "Grundlagen/Zahlen.h"

#include <algorithm>
#include <cmath>
#include <numbers>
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
    case TSpielerart::Netz:
        return QStringLiteral("Mitspieler im Netz");
    case TSpielerart::Mensch:
        break;
    }
    return QStringLiteral("Mensch");
}

TSpielerart Spielweise(TSpielerart art) {
    return art == TSpielerart::Netz ? TSpielerart::Mittel : art;
}

bool IstComputer(int spieler) {
    if (spieler < 1 || spieler > MaxSpieler) return false;
    const TSpielerart art = Spielerarten[std::size_t(spieler)];
    return art != TSpielerart::Mensch && art != TSpielerart::Netz;
}

bool IstImNetz(int spieler) {
    return spieler >= 1 && spieler <= MaxSpieler &&
           Spielerarten[std::size_t(spieler)] == TSpielerart::Netz;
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

TLage LageAusAufstellung(const TAufstellung& a, const std::array<bool, MaxSpieler + 1>& aktiv) {
    TLage l;
    l.Planeten = a.Planeten;
    l.Planetenanzahl = a.Planetenanzahl;
    for (int i = 1; i <= MaxSpieler; ++i)
        if (aktiv[std::size_t(i)])
            l.Stationen[std::size_t(i)] = {double(a.X[std::size_t(i)]), double(a.Y[std::size_t(i)]),
                                           true};
    return l;
}

TSchuss AlsEingabe(TSchuss s) {
    return {TextZuZahl(DreiDezimalen(s.v0)), TextZuZahl(DreiDezimalen(NormiereWinkel(s.phi0)))};
}

namespace {

// Simulated steps one decision may take at most, whatever the round (bench_computer prints the
// slowest decision's CPU time).
// A step budget rather than a clock, so that a decision does not depend on the machine.
constexpr long Schrittbudget = 400'000;
// The steps of the first pass at most: the rest refines its best shots.
constexpr long Rasterbudget = Schrittbudget / 2;
// A first pass lengthens the flights still under way only by at least this many steps each.
constexpr long KleinsteVerlaengerung = 16;

double abstand2(double x, double y, double px, double py) {
    return (x - px) * (x - px) + (y - py) * (y - py);
}

// What the escape criterion needs of a round (see Entkommt).
struct TFeld {
    double cx = 0, cy = 0;
    double planetenradius = 0; // Rp
    double stationsradius = 0; // Rs
    double masse = 0;          // M
};

TFeld feldVon(const TLage& lage) {
    double links = 1e300, oben = 1e300, rechts = -1e300, unten = -1e300;
    auto nimm = [&](double x, double y) {
        links = std::min(links, x);
        oben = std::min(oben, y);
        rechts = std::max(rechts, x);
        unten = std::max(unten, y);
    };
    for (int i = 1; i <= MaxSpieler; ++i)
        if (lage.Stationen[std::size_t(i)].aktiv)
            nimm(lage.Stationen[std::size_t(i)].X, lage.Stationen[std::size_t(i)].Y);
    for (int p = 1; p <= lage.Planetenanzahl; ++p)
        nimm(lage.Planeten[std::size_t(p)].x, lage.Planeten[std::size_t(p)].y);
    TFeld f;
    if (links > rechts) return f;
    f.cx = (links + rechts) / 2;
    f.cy = (oben + unten) / 2;
    for (int p = 1; p <= lage.Planetenanzahl; ++p) {
        const TPlanet& pl = lage.Planeten[std::size_t(p)];
        // Contact reaches sqrt(Radius^2 + 9) <= Radius + 3 from the centre.
        f.planetenradius = std::max(f.planetenradius, std::sqrt(abstand2(pl.x, pl.y, f.cx, f.cy)) +
                                                          double(pl.Radius) + 3);
        f.masse += std::max(pl.Masse, 0.0);
    }
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TStation& t = lage.Stationen[std::size_t(i)];
        if (t.aktiv)
            f.stationsradius =
                std::max(f.stationsradius,
                         std::sqrt(abstand2(t.X, t.Y, f.cx, f.cy)) + std::sqrt(Trefferradius2));
    }
    return f;
}

bool entkommt(const TFeld& f, const TFlugpunkt& p) {
    const double dx = p.x - f.cx, dy = p.y - f.cy;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double u = r - f.planetenradius;
    if (!(u > 0)) return false;
    const double w = (p.vx * dx + p.vy * dy) / r;
    if (!(w > 0) || !(w * w * u > 4 * f.masse)) return false;
    const double vmax = std::sqrt(p.vx * p.vx + p.vy * p.vy + 2 * f.masse / u);
    return r - vmax > f.stationsradius;
}

// Steps a forecast whose outcome is still open on from where it stopped, until it ends, is
// provably gone, or has taken grenze steps in all.
void fliegeWeiter(const TLage& lage, const TFeld& feld, TSchussbild& bild, int grenze) {
    TFlugpunkt& p = bild.Ende;
    while (!bild.Bekannt() && bild.Schritte < grenze) {
        const double ax = p.x, ay = p.y;
        const TSchrittbefund b = Flugschritt(lage.Planeten, lage.Planetenanzahl, lage.Stationen, p);
        ++bild.Schritte;
        NaehereAn(bild.Annaeherung, lage.Stationen, ax, ay, p);
        if (!b.imFlug()) {
            bild.Treffer = b.Treffer;
            bild.Planet = b.Planeten.Kontakt;
            bild.Ausgang = b.Treffer                 ? TAusgang::Station
                           : b.Planeten.Kontakt != 0 ? TAusgang::Planet
                                                     : TAusgang::Feldrand;
        } else if (bild.Schritte % 16 == 0 && entkommt(feld, p)) {
            bild.Ausgang = TAusgang::Entkommen;
        }
    }
}

// The forecast of a shot before its first step.
TSchussbild abschuss(const TLage& lage, int schuetze, TSchuss schuss) {
    TSchussbild bild;
    const TStation& s = lage.Stationen[std::size_t(schuetze)];
    const TMuendung m = Muendung(s.X, s.Y, schuss.phi0);
    bild.Ende = Abschuss(m.x, m.y, schuss.v0, schuss.phi0);
    return bild;
}

// How each strength searches and how much its hand shakes. They differ in effort and aim,
// not in reach: every one chooses from the whole speed range.
struct TArtwerte {
    int rasterWinkel;    // angles of the first, coarse pass
    int rasterTempo;     // speeds of the first pass
    int saatProZiel;     // best shots of the first pass refined per target
    int verfeinerung;    // simulated shots per refinement
    bool alleZiele;      // tries every opponent until one is reachable
    int geduld;          // misses at a target before the others come first
    double zitterWinkel; // aiming error, degrees (standard deviation), first shot at a target
    double zitterTempo;  // aiming error of the speed
    double lernen;       // factor on the errors per shot already fired at the target
};

TArtwerte artwerte(TSpielerart art) {
    switch (art) {
    case TSpielerart::Stark:
        return {72, 8, 4, 70, true, 3, 0, 0, 1};
    case TSpielerart::Mittel:
        return {36, 6, 1, 40, true, 3, 1.2, 0.12, 0.5};
    default:
        return {18, 6, 1, 8, false, 5, 7, 0.6, 0.85};
    }
}

// Draws of the aiming error at most, when the shaken shots would hit the shooter's own station
// or have no known outcome; then the shot as planned goes.
constexpr int Zitterversuche = 8;

// Shots whose worth is at most this hit an opponent.
constexpr double Treffergrenze = 0.5;
// Worths of shots whose outcome is unknown: after every known miss, whose closest approach is
// within the field's limit, below 1e10 square pixels.
constexpr double Ungewiss = 1e12;
// The worth of a shot that hits its own station.
constexpr double EigeneStation = 1e300;
// What a miss that repeats shots fired at the target is worth on top, by how far it repeats
// them: every miss that does not repeat comes before every one that does, and one of the same
// outcome but elsewhere before one in the same place.
constexpr double Aufschlag[] = {0, 1e16, 1e20, 1e24, 1e250};

struct TVersuch {
    TSchuss schuss;
    TSchussbild bild;
};

class TSuche {
public:
    TSuche(const TLage& lage, int schuetze, const TGedaechtnis& gedaechtnis,
           const std::atomic<bool>* abbruch)
        : m_lage(lage), m_feld(feldVon(lage)), m_schuetze(schuetze), m_gedaechtnis(gedaechtnis),
          m_abbruch(abbruch) {}

    bool abgebrochen() const { return m_abbruch && m_abbruch->load(std::memory_order_relaxed); }
    // The simulated steps are spent: the search fires the best it has found.
    bool erschoepft() const { return m_schritte >= Schrittbudget; }
    int versuche() const { return m_versuche; }

    // The shot as the edits give it, not yet flown.
    TVersuch bereite(TSchuss s) {
        s.v0 = std::clamp(s.v0, KleinsteGeschwindigkeit, GroessteGeschwindigkeit);
        s = AlsEingabe(s);
        ++m_versuche;
        return {s, abschuss(m_lage, m_schuetze, s)};
    }
    // Flies the forecast on to grenze steps in all, if its outcome is open.
    void weiter(TVersuch& v, int grenze = Vorhersagehorizont) {
        const int vorher = v.bild.Schritte;
        fliegeWeiter(m_lage, m_feld, v.bild, grenze);
        m_schritte += v.bild.Schritte - vorher;
    }
    TVersuch probiere(TSchuss s) {
        TVersuch v = bereite(s);
        weiter(v);
        return v;
    }

    // A miss that repeats what was fired at this target comes after every one that does not;
    // a hit of it repeats nothing, as it still stands.
    double wert(const TVersuch& v, int ziel) const {
        const double b = Bewertung(v.bild, m_schuetze, ziel);
        if (b <= Treffergrenze || b >= EigeneStation) return b;
        return Aufschlag[std::size_t(wiederholung(v, ziel))] + b;
    }
    // Its outcome counts at this target; its values and where it ends at any, since they
    // look the same whatever it aims at.
    TWiederholung wiederholung(const TVersuch& v, int ziel) const {
        TWiederholung w = m_gedaechtnis[std::size_t(ziel)].Wiederholt(v.schuss, v.bild);
        for (int i = 1; i <= MaxSpieler; ++i)
            if (i != ziel) w = std::max(w, m_gedaechtnis[std::size_t(i)].Anblick(v.schuss, v.bild));
        return w;
    }

    // A compass search from start: the four neighbours in angle and speed, the best taken,
    // the steps halved where none is better.
    TVersuch verfeinere(TVersuch start, int ziel, double dWinkel, double dTempo, int budget) {
        double w = wert(start, ziel);
        while (budget > 0 && w > 0 && dWinkel >= 0.001 && !abgebrochen() && !erschoepft()) {
            TVersuch bester = start;
            double besterWert = w;
            const TSchuss nachbarn[4] = {{start.schuss.v0, start.schuss.phi0 + dWinkel},
                                         {start.schuss.v0, start.schuss.phi0 - dWinkel},
                                         {start.schuss.v0 + dTempo, start.schuss.phi0},
                                         {start.schuss.v0 - dTempo, start.schuss.phi0}};
            for (const TSchuss& n : nachbarn) {
                if (budget-- <= 0) break;
                TVersuch v = probiere(n);
                const double vw = wert(v, ziel);
                if (vw < besterWert) {
                    bester = v;
                    besterWert = vw;
                    if (vw == 0) break;
                }
            }
            if (besterWert < w) {
                start = bester;
                w = besterWert;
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
    const TGedaechtnis& m_gedaechtnis;
    const std::atomic<bool>* m_abbruch;
    int m_versuche = 0;
    long m_schritte = 0;
};

// A target counts as reachable for the weaker strengths when the first pass came this close.
constexpr double Reichweite2 = 60.0 * 60.0;

// Golden-ratio offsets: every further miss lays the first pass between the earlier ones.
double versatz(int n, double schritt) {
    const double f = double(n) * 0.6180339887498949;
    return (f - std::floor(f)) * schritt;
}

} // namespace

bool GleichesEnde(const TSchussbild& a, const TSchussbild& b) {
    return a.Ausgang == b.Ausgang && a.Treffer == b.Treffer && a.Planet == b.Planet &&
           std::abs(a.Schritte - b.Schritte) <= std::max(a.Schritte, b.Schritte) / 10 + 16;
}

bool GleicherOrt(const TSchussbild& a, const TSchussbild& b) {
    if (!GleichesEnde(a, b)) return false;
    if (a.Ausgang == TAusgang::Entkommen || a.Ausgang == TAusgang::Feldrand) {
        // Where a flight is proved gone moves with the test's period, and the field's limit is
        // far beyond the screen: what a player sees is the direction it leaves in.
        const double kreuz = a.Ende.vx * b.Ende.vy - a.Ende.vy * b.Ende.vx;
        const double skalar = a.Ende.vx * b.Ende.vx + a.Ende.vy * b.Ende.vy;
        return std::abs(std::atan2(kreuz, skalar)) <= Richtungsnaehe * std::numbers::pi / 180;
    }
    return abstand2(a.Ende.x, a.Ende.y, b.Ende.x, b.Ende.y) <= Endnaehe * Endnaehe;
}

TWiederholung TErinnerung::Anblick(TSchuss s, const TSchussbild& bild) const {
    TWiederholung w = TWiederholung::Keine;
    const int n = std::min(Schuesse, Gedaechtnisgroesse);
    for (int k = 0; k < n; ++k) {
        const TSchuss g = Gefeuert[std::size_t(k)];
        if (g == s) return TWiederholung::Schuss;
        // Within the edits' 0.01 of speed and 0.01 degrees, with room for rounding in the
        // third decimal.
        if (std::abs(g.v0 - s.v0) < 0.0105 &&
            std::abs(std::remainder(g.phi0 - s.phi0, 360.0)) < 0.0105)
            w = TWiederholung::Nah;
        else if (w < TWiederholung::Ort && GleicherOrt(Erwartet[std::size_t(k)], bild))
            w = TWiederholung::Ort;
    }
    return w;
}

TWiederholung TErinnerung::Wiederholt(TSchuss s, const TSchussbild& bild) const {
    const TWiederholung w = Anblick(s, bild);
    if (w != TWiederholung::Keine) return w;
    const int n = std::min(Schuesse, Gedaechtnisgroesse);
    for (int k = 0; k < n; ++k)
        if (GleichesEnde(Erwartet[std::size_t(k)], bild)) return TWiederholung::Ausgang;
    return w;
}

bool Entkommt(const TLage& lage, const TFlugpunkt& p) {
    return entkommt(feldVon(lage), p);
}

TSchussbild SimuliereSchuss(const TLage& lage, int schuetze, TSchuss schuss, int grenze) {
    TSchussbild bild = abschuss(lage, schuetze, schuss);
    fliegeWeiter(lage, feldVon(lage), bild, grenze);
    return bild;
}

bool TrifftGegner(const TSchussbild& bild, int schuetze) {
    return (bild.Treffer & ~(1u << schuetze)) != 0 && !(bild.Treffer & (1u << schuetze));
}

double Bewertung(const TSchussbild& bild, int schuetze, int ziel) {
    if (bild.Treffer & (1u << schuetze)) return EigeneStation;
    if (!bild.Bekannt()) return Ungewiss + bild.Annaeherung[std::size_t(ziel)];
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
    TSuche suche(lage, schuetze, gedaechtnis, abbruch);

    // Misses so far in this round: each lays the first pass anew between the earlier ones and
    // refines more of its best shots.
    int fehl = 0;
    for (int ziel : folge)
        if (ziel != 0) fehl += gedaechtnis[std::size_t(ziel)].Schuesse;

    // The first pass: a coarse fan of shots, each telling how close it came to every station.
    std::vector<TVersuch> raster;
    raster.reserve(std::size_t(w.rasterWinkel * w.rasterTempo));
    const double dWinkel = 360.0 / w.rasterWinkel;
    const double dTempo = (GroessteGeschwindigkeit - KleinsteGeschwindigkeit) / w.rasterTempo;
    const double vWinkel = fehl > 0 ? versatz(fehl, dWinkel) : dWinkel / 2;
    const double vTempo = fehl > 0 ? versatz(fehl + 7, dTempo) : dTempo / 2;
    for (int j = 0; j < w.rasterTempo; ++j)
        for (int k = 0; k < w.rasterWinkel; ++k)
            raster.push_back(suche.bereite(
                {KleinsteGeschwindigkeit + vTempo + j * dTempo, vWinkel + k * dWinkel}));
    // Every shot of the fan flies as far as an equal share of the pass's steps takes it; what
    // the shots that ended early leave goes in equal shares to those still flying, and so on.
    // So the whole fan is seen, however long some of its flights are, before any is refined.
    {
        long rest = Rasterbudget;
        int grenze = 0;
        for (;;) {
            long offen = 0;
            for (const TVersuch& v : raster)
                offen += !v.bild.Bekannt() && v.bild.Schritte == grenze;
            if (offen == 0 || grenze >= Vorhersagehorizont) break;
            const long anteil = rest / offen;
            if (anteil < KleinsteVerlaengerung) break;
            const int bis = int(std::min<long>(Vorhersagehorizont, grenze + anteil));
            for (TVersuch& v : raster) {
                if (v.bild.Bekannt() || v.bild.Schritte != grenze) continue;
                if (suche.abgebrochen()) return e;
                suche.weiter(v, bis);
                rest -= v.bild.Schritte - grenze;
            }
            grenze = bis;
        }
    }

    // The best shots of the fan at ziel; those the pass left open fly on to the horizon.
    auto rasterBeste = [&](int ziel, int anzahl) {
        std::vector<std::pair<double, std::size_t>> folge;
        for (std::size_t i = 0; i < raster.size(); ++i)
            folge.emplace_back(suche.wert(raster[i], ziel), i);
        const std::size_t n = std::min(std::size_t(anzahl), folge.size());
        std::partial_sort(folge.begin(), folge.begin() + std::ptrdiff_t(n), folge.end());
        std::vector<TVersuch> v;
        for (std::size_t k = 0; k < n; ++k) {
            v.push_back(raster[folge[k].second]);
            suche.weiter(v.back());
        }
        return v;
    };

    // The targets in order of preference; those already missed often enough come last, the
    // less often missed first.
    std::vector<int> ziele;
    for (int ziel : folge)
        if (ziel != 0) ziele.push_back(ziel);
    std::stable_sort(ziele.begin(), ziele.end(), [&](int a, int b) {
        return gedaechtnis[std::size_t(a)].Schuesse / w.geduld <
               gedaechtnis[std::size_t(b)].Schuesse / w.geduld;
    });
    // The weaker strengths settle on one target: the first preferred one the fan came near.
    if (!w.alleZiele) {
        int gewaehlt = ziele.front();
        for (int ziel : ziele) {
            const TErinnerung& m = gedaechtnis[std::size_t(ziel)];
            const double nah =
                m.gueltig ? m.Annaeherung : suche.wert(rasterBeste(ziel, 1).front(), ziel) - 1;
            if (nah <= Reichweite2) {
                gewaehlt = ziel;
                break;
            }
        }
        ziele = {gewaehlt};
    }

    TVersuch bester;
    double besterWert = 1e301;
    for (int ziel : ziele) {
        const TErinnerung& m = gedaechtnis[std::size_t(ziel)];
        std::vector<TVersuch> saat;
        // Learning: the last shot at this target comes first, its steps as wide as it missed.
        double mWinkel = dWinkel / 2, mTempo = dTempo / 2;
        if (m.gueltig) {
            saat.push_back(suche.probiere(m.Schuss));
            const double daneben = std::sqrt(m.Annaeherung);
            mWinkel = std::clamp(daneben / 40, 0.05, dWinkel / 2);
            mTempo = std::clamp(daneben / 400, 0.01, dTempo / 2);
        }
        for (const TVersuch& v : rasterBeste(ziel, w.saatProZiel + std::min(fehl, 4)))
            saat.push_back(v);
        for (std::size_t k = 0; k < saat.size(); ++k) {
            const bool ausGedaechtnis = m.gueltig && k == 0;
            TVersuch v = suche.verfeinere(saat[k], ziel, ausGedaechtnis ? mWinkel : dWinkel / 2,
                                          ausGedaechtnis ? mTempo : dTempo / 2, w.verfeinerung);
            if (suche.abgebrochen()) return TEntscheidung{};
            const double wert = suche.wert(v, ziel);
            if (wert < besterWert) {
                bester = v;
                besterWert = wert;
                e.Ziel = ziel;
            }
            if (wert == 0) break;
        }
        if (besterWert <= Treffergrenze) break;
    }
    // Every shot found was fired already: the best of them moved by the edits' last digit.
    if (e.Ziel != 0 && suche.wiederholung(bester, e.Ziel) == TWiederholung::Schuss) {
        for (int k = 1; k < 64; ++k) {
            TVersuch v = suche.probiere(
                {bester.schuss.v0, bester.schuss.phi0 + 0.001 * (k % 2 ? (k + 1) / 2 : -k / 2)});
            if (suche.wiederholung(v, e.Ziel) == TWiederholung::Schuss) continue;
            bester = v;
            break;
        }
    }

    // The hand shakes less with every shot at the same target. The shot that goes is the
    // shaken one, so it is the one checked: one that would hit the shooter, have no known
    // outcome where the plan has one, or repeat a miss where it ended is shaken again, a
    // bounded number of times, and the plan goes as it is after that.
    if (w.zitterWinkel > 0 && e.Ziel != 0) {
        const TErinnerung& m = gedaechtnis[std::size_t(e.Ziel)];
        const double f = m.gueltig ? std::pow(w.lernen, m.Schuesse) : 1;
        std::mt19937_64 zufall(keim);
        std::normal_distribution<double> normal;
        for (int k = 0; k < Zitterversuche; ++k) {
            TSchuss schuss = bester.schuss;
            schuss.phi0 += normal(zufall) * w.zitterWinkel * f;
            schuss.v0 += normal(zufall) * w.zitterTempo * f;
            const TVersuch v = suche.probiere(schuss);
            const bool selbst = (v.bild.Treffer & (1u << schuetze)) != 0;
            const bool ungewiss = !v.bild.Bekannt() && bester.bild.Bekannt();
            const bool wiederholt =
                suche.wert(v, e.Ziel) >= Aufschlag[std::size_t(TWiederholung::Ort)];
            if (!selbst && !ungewiss && !wiederholt) {
                bester = v;
                break;
            }
            ++e.Nachzittern;
        }
    }
    e.Schuss = bester.schuss;
    e.Erwartung = bester.bild;
    e.Versuche = suche.versuche();
    return e;
}

void Merke(TGedaechtnis& gedaechtnis, const TEntscheidung& e) {
    if (e.Ziel == 0) return;
    TErinnerung& m = gedaechtnis[std::size_t(e.Ziel)];
    // The shot just fired and how close it is planned to come; the real flight may correct
    // that once it has ended.
    m.Annaeherung = e.Erwartung.Annaeherung[std::size_t(e.Ziel)];
    m.Schuss = e.Schuss;
    const auto platz = std::size_t(m.Schuesse % TErinnerung::Gedaechtnisgroesse);
    m.Gefeuert[platz] = e.Schuss;
    m.Erwartet[platz] = e.Erwartung;
    m.Schuesse = m.gueltig ? m.Schuesse + 1 : 1;
    m.gueltig = true;
}

void MerkeFlug(TGedaechtnis& gedaechtnis, const TFlugbericht& bericht) {
    const TSchuss s{bericht.v0, bericht.phi0};
    for (int ziel = 1; ziel <= MaxSpieler; ++ziel) {
        TErinnerung& m = gedaechtnis[std::size_t(ziel)];
        if (!m.gueltig || !(m.Schuss == s)) continue;
        m.Annaeherung = bericht.Annaeherung[std::size_t(ziel)];
    }
}
