// The computer player: the CPU time of one decision of "stark"; over generated rounds, through
// the live flight's step, how often a first shot can hit at all, how often each strength hits
// and after how many shots, its head-to-head points and the longest round of five computers.
#include "Benchumgebung.h"
#include "Computerspieler/Computerspieler.h"
#include "RaumschiffThreads/Planeten.h"
#include "Runde/Aufstellung.h"
#include "Universum/F_Universum.h"
#include "programm/Zufall.h"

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
#include <thread>
#include <vector>

namespace {

constexpr double Breite = 1920, Hoehe = 1080;

// Round number k with five stations; with planeten > 0 only systems of that many planets.
TLage runde(std::uint32_t k, int planeten = 0) {
    std::array<bool, MaxSpieler + 1> aktiv{};
    for (int i = 1; i <= MaxSpieler; ++i) aktiv[std::size_t(i)] = true;
    for (std::uint32_t keim = k * 7919 + 1;; ++keim) {
        Zufallskeim = keim;
        const TAufstellung a = Aufstellen(Breite, Hoehe, aktiv);
        if (planeten > 0 && a.Planetenanzahl != planeten) continue;
        return LageAusAufstellung(a, aktiv);
    }
}

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Over 16 rounds of 8 planets, each station in turn; the mean is the figure, the slowest
// decision is printed too.
void EntscheidungStark(benchmark::State& state) {
    std::vector<TLage> runden;
    for (std::uint32_t k = 0; k < 16; ++k) runden.push_back(runde(k, 8));
    std::size_t n = 0;
    double versuche = 0, langsamste = 0;
    for (auto _ : state) {
        const TLage& l = runden[n % runden.size()];
        const double cpu0 = threadCpuMs();
        const TEntscheidung e =
            Entscheide(l, 1 + int(n % MaxSpieler), TSpielerart::Stark, TGedaechtnis{}, n);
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
// reported. Generated rounds of 2, 3 and 5 stations, every station in turn the shooter.

constexpr long Flugschrittgrenze = 2'000'000;
std::atomic<long> abgeschnitteneFluege{0};

TLage rundeMit(std::uint32_t keim, int stationen) {
    std::array<bool, MaxSpieler + 1> aktiv{};
    for (int i = 1; i <= stationen; ++i) aktiv[std::size_t(i)] = true;
    Zufallskeim = keim;
    return LageAusAufstellung(Aufstellen(Breite, Hoehe, aktiv), aktiv);
}

// The flight as the live one steps it: Flugschritt on the tables, the approaches measured as the
// live flight measures them, until a planet, the field's limit or a station ends it.
TFlugbericht fliege(const TLage& l, int schuetze, TSchuss s) {
    TFlugbericht b;
    b.Schuetze = schuetze;
    b.v0 = s.v0;
    b.phi0 = s.phi0;
    b.Annaeherung = KeineAnnaeherungen();
    const TStation& st = l.Stationen[std::size_t(schuetze)];
    const TMuendung m = Muendung(st.X, st.Y, s.phi0);
    TFlugpunkt p = Abschuss(m.x, m.y, s.v0, s.phi0);
    for (long k = 0; k < Flugschrittgrenze; ++k) {
        const double ax = p.x, ay = p.y;
        const TSchrittbefund f = Flugschritt(l.Planeten, l.Planetenanzahl, l.Stationen, p);
        NaehereAn(b.Annaeherung, l.Stationen, ax, ay, p);
        if (!f.imFlug()) {
            b.Treffer = f.Treffer;
            b.Planet = f.Planeten.Kontakt;
            return b;
        }
    }
    ++abgeschnitteneFluege;
    return b;
}

bool trifftGegner(const TFlugbericht& b, int schuetze) {
    return (b.Treffer & ~(1u << schuetze)) != 0;
}

struct TFall {
    TLage lage;
    int schuetze;
    int stationen;
};

std::vector<TFall> faelle() {
    std::vector<TFall> f;
    for (int n : {2, 3, 5})
        for (std::uint32_t k = 0; k < 40; ++k) {
            const TLage l = rundeMit(90001 + k * 7919 + std::uint32_t(n), n);
            for (int s = 1; s <= n; ++s) f.push_back({l, s, n});
        }
    return f;
}

// Runs arbeit(i) for i in 0..n-1 on a few workers.
void parallel(std::size_t n, const std::function<void(std::size_t)>& arbeit) {
    std::atomic<std::size_t> naechster{0};
    std::vector<std::thread> t;
    for (int k = 0; k < 6; ++k)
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
                trifftGegner(fliege(f.lage, f.schuetze, s), f.schuetze))
                return true;
        }
    return false;
}

struct TSerie {
    int schuesse = 0; // until a hit; grenze + 1 without
    int wiederholt = 0, selbst = 0;
    std::vector<double> cpu;
};

constexpr int Schussgrenze = 20;

TSerie serie(const TFall& f, TSpielerart art) {
    TSerie r;
    TGedaechtnis g;
    int zielVorher = 0;
    TSchuss vorher;
    for (int k = 1; k <= Schussgrenze; ++k) {
        const double c0 = threadCpuMs();
        const TEntscheidung e = Entscheide(f.lage, f.schuetze, art, g,
                                           std::uint64_t(k) * 31 + std::uint64_t(f.schuetze));
        r.cpu.push_back(threadCpuMs() - c0);
        if (e.Ziel == zielVorher && e.Schuss == vorher) ++r.wiederholt;
        zielVorher = e.Ziel;
        vorher = e.Schuss;
        Merke(g, e);
        const TFlugbericht b = fliege(f.lage, f.schuetze, e.Schuss);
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

void zeigeSerien(const char* art, const std::vector<TSerie>& s, const std::vector<char>& decke) {
    double summe = 0, summeAndere = 0;
    int n = 0, nie = 0, andere = 0, erste = 0, wiederholt = 0, selbst = 0;
    double cpu = 0, cpuMax = 0;
    long entscheidungen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        wiederholt += s[i].wiederholt;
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
    std::printf("%-7s first shot hits %.3f | shots to a hit %.2f, none in 20 %.3f (over %d "
                "hittable cases) | others: %.2f shots over %d | repeats %d, own station hit %d | "
                "decision CPU mean %.2f max %.2f ms\n",
                art, double(erste) / std::max(n, 1), summe / std::max(n, 1),
                double(nie) / std::max(n, 1), n, summeAndere / std::max(andere, 1), andere,
                wiederholt, selbst, cpu / double(std::max(entscheidungen, 1L)), cpuMax);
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
        lagen.push_back(rundeMit(70001 + std::uint32_t(r) * 104729, 2));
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
            const TFlugbericht b = fliege(l, amZug, e.Schuss);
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
    parallel(Runden, [&](std::size_t r) {
        TLage l = rundeMit(50021 + std::uint32_t(r) * 7717, 5);
        std::array<TGedaechtnis, MaxSpieler + 1> g{};
        int amZug = 1, seitFall = 0, schuesse = 0, uebrig = 5;
        while (uebrig > 1 && schuesse < 2000) {
            if (l.Stationen[std::size_t(amZug)].aktiv) {
                const TEntscheidung e = Entscheide(l, amZug, arten[amZug], g[std::size_t(amZug)],
                                                   std::uint64_t(schuesse) * 13 + r);
                Merke(g[std::size_t(amZug)], e);
                const TFlugbericht b = fliege(l, amZug, e.Schuss);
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
    std::printf("five computers (stark, mittel, leicht, mittel, leicht), %d rounds: longest %d "
                "shots (about %d s at a second a shot), rolled anew by the minute rule %d times\n",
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
        int nGrob = 0, nFein = 0;
        for (std::size_t i = 0; i < f.size(); ++i) {
            nGrob += grob[i];
            nFein += fein[i];
        }
        std::printf("\n== %zu cases (40 rounds each of 2, 3, 5 stations, %gx%g, every station the "
                    "shooter)\n",
                    f.size(), Breite, Hoehe);
        std::printf("ceiling: a first shot hits an opponent in %.3f (grid 360 x 101) and %.3f "
                    "(grid 720 x 201) of the cases\n",
                    double(nGrob) / double(f.size()), double(nFein) / double(f.size()));
        for (TSpielerart art : {TSpielerart::Stark, TSpielerart::Mittel, TSpielerart::Leicht}) {
            std::vector<TSerie> s(f.size());
            parallel(f.size(), [&](std::size_t i) { s[i] = serie(f[i], art); });
            zeigeSerien(art == TSpielerart::Stark    ? "stark"
                        : art == TSpielerart::Mittel ? "mittel"
                                                     : "leicht",
                        s, fein);
            if (art == TSpielerart::Stark) {
                int erste = 0;
                for (std::size_t i = 0; i < f.size(); ++i) erste += fein[i] && s[i].schuesse == 1;
                std::printf("stark first shot / ceiling: %.3f\n", double(erste) / double(nFein));
            }
        }
        std::printf("head to head, 100 rounds of two stations per pairing, either starting:\n");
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
        denker = QThread::create([&, lage = runde(7, 8)] {
            for (std::uint64_t k = 0; laeuft; ++k) {
                Entscheide(lage, 1 + int(k % MaxSpieler), TSpielerart::Stark, TGedaechtnis{}, k);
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
