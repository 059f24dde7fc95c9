// The computer player: the CPU time of one decision of "stark", and over generated rounds the
// share of first shots of "stark" that hit and the shots "mittel" and "leicht" need.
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
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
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
        TLage l;
        l.Planeten = a.Planeten;
        l.Planetenanzahl = a.Planetenanzahl;
        for (int i = 1; i <= MaxSpieler; ++i)
            l.Stationen[std::size_t(i)] = {double(a.X[std::size_t(i)]), double(a.Y[std::size_t(i)]),
                                           true};
        return l;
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

// Shots of one computer until one hits an opponent; grenze + 1 when none of grenze does. Each
// is planned on the same round, as the real flights would go while nothing else falls.
int schuesseBisTreffer(const TLage& l, int schuetze, TSpielerart art, int grenze) {
    TGedaechtnis g;
    for (int k = 1; k <= grenze; ++k) {
        const TEntscheidung e = Entscheide(l, schuetze, art, g, std::uint64_t(k) * 31 + schuetze);
        if (TrifftGegner(e.Erwartung, schuetze)) return k;
        Merke(g, e);
    }
    return grenze + 1;
}

void Trefferquoten(benchmark::State& state) {
    constexpr int Runden = 200, Grenze = 20;
    for (auto _ : state) {
        int ersteTreffer = 0;
        double mittel = 0, leicht = 0;
        int mittelNie = 0, leichtNie = 0;
        for (std::uint32_t k = 0; k < Runden; ++k) {
            const TLage l = runde(1000 + k);
            const int schuetze = 1 + int(k % MaxSpieler);
            ersteTreffer += schuesseBisTreffer(l, schuetze, TSpielerart::Stark, 1) == 1;
            const int m = schuesseBisTreffer(l, schuetze, TSpielerart::Mittel, Grenze);
            const int n = schuesseBisTreffer(l, schuetze, TSpielerart::Leicht, Grenze);
            mittel += m;
            leicht += n;
            mittelNie += m > Grenze;
            leichtNie += n > Grenze;
        }
        state.counters["stark_erster_trifft"] = double(ersteTreffer) / Runden;
        // Rounds in which no shot of 20 hit count 21 shots.
        state.counters["mittel_Schuesse"] = mittel / Runden;
        state.counters["leicht_Schuesse"] = leicht / Runden;
        state.counters["mittel_nie"] = double(mittelNie) / Runden;
        state.counters["leicht_nie"] = double(leichtNie) / Runden;
    }
}
BENCHMARK(Trefferquoten)->Unit(benchmark::kSecond)->Iterations(1);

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
