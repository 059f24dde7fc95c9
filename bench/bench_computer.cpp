// The computer player: the CPU time of one decision of "stark"; over generated rounds of every
// field size and planet count, through the live flight's step and per field size, how often a
// first shot can hit at all, how often each strength hits and after how many shots, how often
// it nearly repeats a shot; its head-to-head points and the longest round of five computers.
#include "Benchumgebung.h"
#include "Computerspieler/Computerspieler.h"
#include "Grundlagen/Zufall.h"
#include "RaumschiffThreads/Planeten.h"
#include "Runde/Aufstellung.h"
#include "Universum/F_Universum.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

namespace {

// The field sizes the rounds are drawn over, from a small monitor's to a 4K one's.
struct TGroesse {
    double breite, hoehe;
};
constexpr TGroesse Groessen[] = {{1280, 1024}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
constexpr int Groessenanzahl = int(std::size(Groessen));
// The planet counts a round can have.
constexpr int WenigstePlaneten = 2, MeistePlaneten = 8;

// splitmix64's finaliser, so that neighbouring numbers give unrelated seeds: the game's
// generator, seeded with numbers a fixed step apart, draws its planet counts on a lattice.
std::uint32_t gemischt(std::uint64_t n) {
    std::uint64_t z = n + 0x9e3779b97f4a7c15u;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return std::uint32_t((z ^ (z >> 31)) >> 32);
}

// One stream of seeds for each use, field size and number of stations.
std::uint64_t strom(int zweck, int groesse, int stationen) {
    return std::uint64_t(zweck) << 40 | std::uint64_t(groesse) << 36 |
           std::uint64_t(stationen) << 32;
}

// The round of this seed with the stations 1..stationen.
TLage rundeMit(std::uint32_t keim, TGroesse g, int stationen) {
    std::array<bool, MaxSpieler + 1> aktiv{};
    for (int i = 1; i <= stationen; ++i) aktiv[std::size_t(i)] = true;
    Zufallskeim = keim;
    return LageAusAufstellung(Aufstellen(g.breite, g.hoehe, aktiv), aktiv);
}

struct TGezogen {
    std::uint32_t keim;
    TLage lage;
};

// From the seeds of stream s, jeAnzahl rounds of every planet count, or of the count nur alone.
std::vector<TGezogen> ziehe(std::uint64_t s, TGroesse g, int stationen, int jeAnzahl, int nur = 0) {
    std::vector<TGezogen> r;
    std::array<int, MaxPlaneten + 1> gezogen{};
    const int gesucht = nur > 0 ? jeAnzahl : (MeistePlaneten - WenigstePlaneten + 1) * jeAnzahl;
    for (std::uint32_t i = 0; int(r.size()) < gesucht; ++i) {
        const std::uint32_t keim = gemischt(s | i);
        const TLage l = rundeMit(keim, g, stationen);
        if (nur > 0 && l.Planetenanzahl != nur) continue;
        if (gezogen[std::size_t(l.Planetenanzahl)]++ < jeAnzahl) r.push_back({keim, l});
    }
    return r;
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Over 16 rounds of 8 planets and five stations, four of each field size, each station in
// turn; the mean is the figure, the slowest decision is printed too.
void EntscheidungStark(benchmark::State& state) {
    std::vector<TLage> runden;
    for (int g = 0; g < Groessenanzahl; ++g)
        for (const TGezogen& r : ziehe(strom(1, g, 5), Groessen[g], 5, 4, MeistePlaneten))
            runden.push_back(r.lage);
    std::size_t n = 0;
    double versuche = 0, langsamste = 0;
    for (auto _ : state) {
        const TLage& l = runden[n % runden.size()];
        const double cpu0 = threadCpuMs();
        const TEntscheidung e = Entscheide(l, 1 + int(n / runden.size() % MaxSpieler),
                                           TSpielerart::Stark, TGedaechtnis{}, n);
        langsamste = std::max(langsamste, threadCpuMs() - cpu0);
        benchmark::DoNotOptimize(e);
        versuche += e.Versuche;
        ++n;
    }
    state.counters["Probeschuesse"] = versuche / double(n);
    state.counters["langsamste_ms_CPU"] = langsamste;
}
BENCHMARK(EntscheidungStark)->Unit(benchmark::kMillisecond)->MinTime(2);

// ---------------------------------------------------------------------------------------
// The computers as a player meets them: every shot flown by the live flight's step on the
// round's tables, with no horizon and no escape test, only a generous step limit that is
// reported. Generated rounds of every field size and planet count with 2, 3 and 5 stations,
// every station in turn the shooter.

constexpr long Flugschrittgrenze = 2'000'000;
std::atomic<long> abgeschnitteneFluege{0};

struct TFlug {
    TFlugbericht bericht;
    long schritte = 0;
};

// The flight as the live one steps it: Flugschritt on the tables, the approaches measured as the
// live flight measures them, until a planet, the field's limit or a station ends it.
TFlug fliege(const TLage& l, int schuetze, TSchuss s) {
    TFlug f;
    TFlugbericht& b = f.bericht;
    b.Schuetze = schuetze;
    b.v0 = s.v0;
    b.phi0 = s.phi0;
    b.Annaeherung = KeineAnnaeherungen();
    const TStation& st = l.Stationen[std::size_t(schuetze)];
    const TMuendung m = Muendung(st.X, st.Y, s.phi0);
    TFlugpunkt p = Abschuss(m.x, m.y, s.v0, s.phi0);
    for (; f.schritte < Flugschrittgrenze; ++f.schritte) {
        const double ax = p.x, ay = p.y;
        const TSchrittbefund befund = Flugschritt(l.Planeten, l.Planetenanzahl, l.Stationen, p);
        NaehereAn(b.Annaeherung, l.Stationen, ax, ay, p);
        if (!befund.imFlug()) {
            b.Treffer = befund.Treffer;
            b.Planet = befund.Planeten.Kontakt;
            ++f.schritte;
            return f;
        }
    }
    ++abgeschnitteneFluege;
    return f;
}

bool trifftGegner(const TFlugbericht& b, int schuetze) {
    return (b.Treffer & ~(1u << schuetze)) != 0;
}

struct TFall {
    TLage lage;
    std::uint32_t keim;
    int groesse, stationen, schuetze;
};

constexpr int RundenJePlanetenzahl = 3;

std::vector<TFall> faelle() {
    std::vector<TFall> f;
    for (int g = 0; g < Groessenanzahl; ++g)
        for (int n : {2, 3, 5})
            for (const TGezogen& r : ziehe(strom(2, g, n), Groessen[g], n, RundenJePlanetenzahl))
                for (int s = 1; s <= n; ++s) f.push_back({r.lage, r.keim, g, n, s});
    return f;
}

// Runs arbeit(i) for i in 0..n-1 on four workers.
void parallel(std::size_t n, const std::function<void(std::size_t)>& arbeit) {
    std::atomic<std::size_t> naechster{0};
    std::vector<std::thread> t;
    for (int k = 0; k < 4; ++k)
        t.emplace_back([&] {
            for (std::size_t i; (i = naechster++) < n;) arbeit(i);
        });
    for (auto& x : t) x.join();
}

// Whether a grid of winkel x tempo first shots holds one that hits an opponent. The grid's
// forecasts stop at 20 000 steps or at a provable escape; a shot found is confirmed by the
// live step.
bool rasterTrifft(const TFall& f, int winkel, int tempo) {
    for (int j = 0; j <= tempo; ++j)
        for (int k = 0; k < winkel; ++k) {
            const TSchuss s = AlsEingabe({GroessteGeschwindigkeit * j / tempo, 360.0 * k / winkel});
            const TSchussbild b = SimuliereSchuss(f.lage, f.schuetze, s, 20000);
            if (TrifftGegner(b, f.schuetze) &&
                trifftGegner(fliege(f.lage, f.schuetze, s).bericht, f.schuetze))
                return true;
        }
    return false;
}

struct TSerie {
    int schuesse = 0; // until a hit; Schussgrenze + 1 without
    // Shots within 0.01 and 0.01 degrees of an earlier one of the series, and flights that
    // ended as an earlier one did: the same stations, the same planet, after as many steps.
    int fastGleich = 0, gleichesEnde = 0;
    // Shots whose forecast repeats the outcome of one fired at the same target, and of those
    // the ones that end in the same place too (as the computer's memory judges them).
    int ausgangWiederholt = 0, ortWiederholt = 0;
    int selbst = 0;
    std::vector<double> cpu;
    TSchuss erster;
    TFlug ersterFlug;
};

constexpr int Schussgrenze = 20;

double winkelabstand(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360 - d);
}

TSerie serie(const TFall& f, TSpielerart art) {
    TSerie r;
    TGedaechtnis g;
    std::vector<std::pair<TSchuss, TFlug>> frueher;
    for (int k = 1; k <= Schussgrenze; ++k) {
        const double c0 = threadCpuMs();
        const TEntscheidung e = Entscheide(f.lage, f.schuetze, art, g,
                                           std::uint64_t(k) * 31 + std::uint64_t(f.schuetze));
        r.cpu.push_back(threadCpuMs() - c0);
        if (e.Ziel != 0) {
            const TWiederholung w = g[std::size_t(e.Ziel)].Wiederholt(e.Schuss, e.Erwartung);
            r.ausgangWiederholt += w >= TWiederholung::Ausgang;
            r.ortWiederholt += w >= TWiederholung::Ort;
        }
        Merke(g, e);
        const TFlug flug = fliege(f.lage, f.schuetze, e.Schuss);
        const TFlugbericht& b = flug.bericht;
        if (k == 1) {
            r.erster = e.Schuss;
            r.ersterFlug = flug;
        }
        bool nah = false, gleich = false;
        for (const auto& [s, v] : frueher) {
            nah |= std::abs(s.v0 - e.Schuss.v0) <= 0.0100001 &&
                   winkelabstand(s.phi0, e.Schuss.phi0) <= 0.0100001;
            gleich |= v.bericht.Treffer == b.Treffer && v.bericht.Planet == b.Planet &&
                      v.schritte == flug.schritte;
        }
        r.fastGleich += nah;
        r.gleichesEnde += gleich;
        frueher.emplace_back(e.Schuss, flug);
        if (b.Treffer & (1u << f.schuetze)) ++r.selbst;
        if (trifftGegner(b, f.schuetze)) {
            r.schuesse = k;
            return r;
        }
        MerkeFlug(g, b);
    }
    r.schuesse = Schussgrenze + 1;
    return r;
}

const char* artname(TSpielerart art) {
    return art == TSpielerart::Stark ? "stark" : art == TSpielerart::Mittel ? "mittel" : "leicht";
}

// The series of one strength on the cases of field size groesse (all sizes with -1).
void zeigeSerien(TSpielerart art, const std::vector<TFall>& f, const std::vector<TSerie>& s,
                 const std::vector<char>& decke, int groesse) {
    double summe = 0, summeAndere = 0;
    int n = 0, nie = 0, andere = 0, erste = 0, nah = 0, gleich = 0, selbst = 0;
    int ausgang = 0, ort = 0;
    double cpu = 0, cpuMax = 0;
    long entscheidungen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (groesse >= 0 && f[i].groesse != groesse) continue;
        nah += s[i].fastGleich;
        gleich += s[i].gleichesEnde;
        ausgang += s[i].ausgangWiederholt;
        ort += s[i].ortWiederholt;
        selbst += s[i].selbst;
        for (double c : s[i].cpu) {
            cpu += c;
            cpuMax = std::max(cpuMax, c);
            ++entscheidungen;
        }
        if (decke[i]) {
            summe += s[i].schuesse;
            nie += s[i].schuesse > Schussgrenze;
            erste += s[i].schuesse == 1;
            ++n;
        } else {
            summeAndere += s[i].schuesse;
            ++andere;
        }
    }
    std::printf("%-7s first shot hits %.3f of the ceiling | shots to a hit %.2f, none in 20 %.3f "
                "| no hit possible: %.2f shots over %d | near repeats %d, same ending %d, "
                "outcome repeated at its target %d (in the same place %d), own station hit %d | "
                "decision CPU mean %.2f max %.2f ms\n",
                artname(art), double(erste) / std::max(n, 1), summe / std::max(n, 1),
                double(nie) / std::max(n, 1), summeAndere / std::max(andere, 1), andere, nah,
                gleich, ausgang, ort, selbst, cpu / double(std::max(entscheidungen, 1L)), cpuMax);
}

// Head to head: two computers on rounds of two stations, the game's scoring: 20 for a hit of
// the other, -17 for one's own, 42 for the survivor. A round with no hit in 120 shots counts
// as rolled anew (no points).
struct TPunkte {
    std::vector<double> a, b;
};

TPunkte duell(TSpielerart x, TSpielerart y, int runden) {
    TPunkte p;
    p.a.resize(std::size_t(runden));
    p.b.resize(std::size_t(runden));
    std::vector<TLage> lagen;
    for (int r = 0; r < runden; ++r)
        lagen.push_back(
            rundeMit(gemischt(strom(3, 0, 2) | std::uint32_t(r)), Groessen[r % Groessenanzahl], 2));
    parallel(std::size_t(runden), [&](std::size_t r) {
        TLage l = lagen[r];
        const TSpielerart art[3] = {TSpielerart::Mensch, x, y};
        std::array<TGedaechtnis, 3> g{};
        std::array<int, 3> punkte{};
        int amZug = 1 + int(r % 2);
        for (int k = 0; k < 120; ++k) {
            const TEntscheidung e =
                Entscheide(l, amZug, art[amZug], g[std::size_t(amZug)], std::uint64_t(k) * 17 + r);
            Merke(g[std::size_t(amZug)], e);
            const TFlugbericht b = fliege(l, amZug, e.Schuss).bericht;
            MerkeFlug(g[std::size_t(amZug)], b);
            for (int i = 1; i <= 2; ++i)
                if (b.Treffer & (1u << i)) {
                    punkte[std::size_t(amZug)] += i == amZug ? -17 : 20;
                    l.Stationen[std::size_t(i)].aktiv = false;
                }
            const int uebrig = l.Stationen[1].aktiv + l.Stationen[2].aktiv;
            if (uebrig < 2) {
                for (int i = 1; i <= 2; ++i)
                    if (l.Stationen[std::size_t(i)].aktiv) punkte[std::size_t(i)] += 42;
                break;
            }
            amZug = 3 - amZug;
        }
        p.a[r] = punkte[1];
        p.b[r] = punkte[2];
    });
    return p;
}

void zeigeIntervall(const char* art, const std::vector<double>& w) {
    double m = 0, q = 0;
    for (double x : w) m += x;
    m /= double(w.size());
    for (double x : w) q += (x - m) * (x - m);
    const double h = 1.96 * std::sqrt(q / double(w.size() - 1) / double(w.size()));
    std::printf("  %-7s %.1f points per round, 95 %% [%.1f, %.1f]\n", art, m, m - h, m + h);
}

// Rounds of five computers of mixed strengths, played shot by shot as the turn goes, each shot
// landing before the next is planned; a minute without a fallen station counts as 60 shots
// (the second of pause before each shot), after which the round is rolled anew.
void fuenfComputer() {
    constexpr int Runden = 50, Stillstandsschuesse = 60;
    const TSpielerart arten[6] = {TSpielerart::Mensch, TSpielerart::Stark,  TSpielerart::Mittel,
                                  TSpielerart::Leicht, TSpielerart::Mittel, TSpielerart::Leicht};
    std::vector<int> laenge(Runden), neu(Runden);
    std::vector<TLage> lagen;
    for (int r = 0; r < Runden; ++r)
        lagen.push_back(
            rundeMit(gemischt(strom(4, 0, 5) | std::uint32_t(r)), Groessen[r % Groessenanzahl], 5));
    parallel(Runden, [&](std::size_t r) {
        TLage l = lagen[r];
        std::array<TGedaechtnis, MaxSpieler + 1> g{};
        int amZug = 1, seitFall = 0, schuesse = 0, uebrig = 5;
        while (uebrig > 1 && schuesse < 2000) {
            if (l.Stationen[std::size_t(amZug)].aktiv) {
                const TEntscheidung e = Entscheide(l, amZug, arten[amZug], g[std::size_t(amZug)],
                                                   std::uint64_t(schuesse) * 13 + r);
                Merke(g[std::size_t(amZug)], e);
                const TFlugbericht b = fliege(l, amZug, e.Schuss).bericht;
                MerkeFlug(g[std::size_t(amZug)], b);
                ++schuesse;
                ++seitFall;
                for (int i = 1; i <= MaxSpieler; ++i)
                    if (b.Treffer & (1u << i) && l.Stationen[std::size_t(i)].aktiv) {
                        l.Stationen[std::size_t(i)].aktiv = false;
                        --uebrig;
                        seitFall = 0;
                        for (auto& gi : g) gi = TGedaechtnis{};
                    }
                if (seitFall >= Stillstandsschuesse) {
                    ++neu[r];
                    break;
                }
            }
            amZug = amZug % MaxSpieler + 1;
        }
        laenge[r] = schuesse;
    });
    int laengste = 0, regel = 0;
    for (int r = 0; r < Runden; ++r) {
        laengste = std::max(laengste, laenge[r]);
        regel += neu[r];
    }
    std::printf("five computers (stark, mittel, leicht, mittel, leicht), %d rounds over the field "
                "sizes: longest %d shots (about %d s at a second a shot), rolled anew by the "
                "minute rule %d times\n",
                Runden, laengste, laengste, regel);
}

void Spielstaerke(benchmark::State& state) {
    for (auto _ : state) {
        abgeschnitteneFluege = 0;
        const std::vector<TFall> f = faelle();
        std::vector<char> grob(f.size()), fein(f.size());
        parallel(f.size(), [&](std::size_t i) {
            grob[i] = rasterTrifft(f[i], 360, 100);
            fein[i] = grob[i] || rasterTrifft(f[i], 720, 200);
        });
        const TSpielerart arten[3] = {TSpielerart::Stark, TSpielerart::Mittel, TSpielerart::Leicht};
        std::vector<std::vector<TSerie>> serien;
        for (TSpielerart art : arten) {
            std::vector<TSerie> s(f.size());
            parallel(f.size(), [&](std::size_t i) { s[i] = serie(f[i], art); });
            serien.push_back(std::move(s));
        }
        for (int g = -1; g < Groessenanzahl; ++g) {
            int faelleHier = 0, nGrob = 0, nFein = 0;
            for (std::size_t i = 0; i < f.size(); ++i) {
                if (g >= 0 && f[i].groesse != g) continue;
                ++faelleHier;
                nGrob += grob[i];
                nFein += fein[i];
            }
            if (g < 0)
                std::printf("\n== all field sizes: %d cases\n", faelleHier);
            else
                std::printf("\n== %gx%g: %d cases (%d rounds of each planet count %d..%d with 2, "
                            "3 and 5 stations, every station the shooter)\n",
                            Groessen[g].breite, Groessen[g].hoehe, faelleHier, RundenJePlanetenzahl,
                            WenigstePlaneten, MeistePlaneten);
            std::printf("ceiling: a first shot hits an opponent in %.3f (grid 360 x 101) and %.3f "
                        "(grid 720 x 201) of the cases; no first shot hits in %.3f\n",
                        double(nGrob) / faelleHier, double(nFein) / faelleHier,
                        1 - double(nFein) / faelleHier);
            for (std::size_t a = 0; a < 3; ++a) zeigeSerien(arten[a], f, serien[a], fein, g);
        }
        std::printf("\n\"stark\" missing with its first shot where one hits:\n");
        for (std::size_t i = 0; i < f.size(); ++i) {
            const TSerie& s = serien[0][i];
            if (!fein[i] || s.schuesse == 1) continue;
            const TFlugbericht& b = s.ersterFlug.bericht;
            std::printf("  %gx%g, seed 0x%08x, %d stations, shooter %d: v0 %.3f, phi %.3f, "
                        "planet %d touched (0 none), stations hit 0x%x, after %ld steps\n",
                        Groessen[f[i].groesse].breite, Groessen[f[i].groesse].hoehe, f[i].keim,
                        f[i].stationen, f[i].schuetze, s.erster.v0, s.erster.phi0, b.Planet,
                        b.Treffer, s.ersterFlug.schritte);
        }
        std::printf("\nhead to head, 100 rounds of two stations over the field sizes per "
                    "pairing, either starting:\n");
        const std::pair<TSpielerart, TSpielerart> paare[3] = {
            {TSpielerart::Stark, TSpielerart::Mittel},
            {TSpielerart::Mittel, TSpielerart::Leicht},
            {TSpielerart::Stark, TSpielerart::Leicht}};
        for (auto [x, y] : paare) {
            const TPunkte p = duell(x, y, 100);
            std::printf(" %s against %s\n", qPrintable(Artname(x)), qPrintable(Artname(y)));
            zeigeIntervall(qPrintable(Artname(x).mid(9)), p.a);
            zeigeIntervall(qPrintable(Artname(y).mid(9)), p.b);
        }
        fuenfComputer();
        std::printf("flights cut at %ld steps: %ld\n\n", Flugschrittgrenze,
                    abgeschnitteneFluege.load());
    }
}
BENCHMARK(Spielstaerke)->Unit(benchmark::kSecond)->Iterations(1);

// ---------------------------------------------------------------------------------------
// The user-interface thread while a computer thinks: a re-armed 16-ms timer's lateness and the
// delay of posted mouse moves on the shown battlefield with ten flights, in phases with and without
// a search running on a worker as a computer's turn runs it.

using Uhrwerk = std::chrono::steady_clock;

double ms(Uhrwerk::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct TGestempelt final : QMouseEvent {
    Uhrwerk::time_point gesendet;
    TGestempelt(QPointF p, Uhrwerk::time_point t)
        : QMouseEvent(QEvent::MouseMove, p, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier),
          gesendet(t) {}
};

class TEingangsuhr final : public QObject {
public:
    std::vector<double> verzoegerung;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseMove)
            if (auto* m = dynamic_cast<TGestempelt*>(e))
                verzoegerung.push_back(ms(Uhrwerk::now() - m->gesendet));
        return false;
    }
};

struct TPhase {
    std::vector<double> verspaetung, eingabe;
    int entscheidungen = 0;
};

TPhase messePhase(bool denken, int dauerMs) {
    TPhase ph;
    std::atomic<bool> laeuft{true};
    std::atomic<int> entscheidungen{0};
    // As a computer's turn thinks: a low-priority thread, a copy of a round of 8 planets.
    QThread* denker = nullptr;
    if (denken) {
        denker = QThread::create(
            [&, lage = ziehe(strom(5, 1, 5), Groessen[1], 5, 1, MeistePlaneten).front().lage] {
                for (std::uint64_t k = 0; laeuft; ++k) {
                    Entscheide(lage, 1 + int(k % MaxSpieler), TSpielerart::Stark, TGedaechtnis{},
                               k);
                    ++entscheidungen;
                }
            });
        denker->start(QThread::LowPriority);
    }
    // The input device an event names is created on first use: here, not in the sender.
    { const TGestempelt vorab({}, {}); }
    TEingangsuhr uhr;
    qApp->installEventFilter(&uhr);
    std::thread sender([&] {
        for (int i = 0; laeuft; ++i) {
            QCoreApplication::postEvent(
                F_Universum, new TGestempelt(QPointF(300 + i % 200, 300), Uhrwerk::now()));
            std::this_thread::sleep_for(std::chrono::microseconds(2500));
        }
    });
    TTaktmesser takt;
    takt.starte();
    QEventLoop schleife;
    QTimer::singleShot(dauerMs, Qt::PreciseTimer, &schleife, &QEventLoop::quit);
    schleife.exec();
    takt.stoppe();
    ph.verspaetung = takt.Verspaetung;
    laeuft = false;
    sender.join();
    if (denker) {
        denker->wait();
        delete denker;
    }
    QCoreApplication::sendPostedEvents();
    qApp->removeEventFilter(&uhr);
    ph.eingabe = uhr.verzoegerung;
    ph.entscheidungen = entscheidungen;
    return ph;
}

void reaktion() {
    F_Universum->resize(1280, 800);
    F_Universum->show();
    // One station firing ten slow flights outwards, into empty space: they fly on (about 400 px
    // per second, the hop being unpaced) through the whole measurement, and hit nothing.
    TSpieler& s = Spieler[1];
    s.Name = QString::fromUtf16(Slotvorgaben[1].name);
    s.Farbe = Slotvorgaben[1].farbe;
    s.aktiv = true;
    s.X = 640;
    s.Y = 400;
    Spieleranzahl = 1;
    for (int k = 0; k < 10; ++k) {
        aktuellerSpieler = 1;
        F_Universum->b_v0->setText(QStringLiteral("0.01"));
        F_Universum->b_phi0->setText(QString::number(k * 36));
        F_Universum->b_neueschiffeClick();
    }
    std::vector<double> ohneT, mitT, ohneE, mitE;
    int entscheidungen = 0;
    for (int runde = 0; runde < 3; ++runde)
        for (bool denken : {false, true}) {
            TPhase ph = messePhase(denken, 1500);
            auto& t = denken ? mitT : ohneT;
            auto& e = denken ? mitE : ohneE;
            t.insert(t.end(), ph.verspaetung.begin(), ph.verspaetung.end());
            e.insert(e.end(), ph.eingabe.begin(), ph.eingabe.end());
            entscheidungen += ph.entscheidungen;
        }
    Abbruch = true;
    std::printf("\n== user-interface thread, 10 flights, three phases each, interleaved\n");
    auto zeile = [](const char* was, const std::vector<double>& o, const std::vector<double>& m) {
        std::printf("%-22s without: p50 %.2f p99 %.2f max %.2f ms | thinking: p50 %.2f p99 %.2f "
                    "max %.2f ms | p99 ratio %.2f\n",
                    was, Perzentil(o, 0.5), Perzentil(o, 0.99), Perzentil(o, 1), Perzentil(m, 0.5),
                    Perzentil(m, 0.99), Perzentil(m, 1),
                    Perzentil(m, 0.99) / std::max(Perzentil(o, 0.99), 1e-3));
    };
    zeile("16-ms timer lateness", ohneT, mitT);
    zeile("mouse move delay", ohneE, mitE);
    std::printf("decisions of \"stark\" while thinking: %d\n\n", entscheidungen);
}

} // namespace

int main(int argc, char** argv) {
    return LaufeBenchmarks(argc, argv, [] { reaktion(); });
}
