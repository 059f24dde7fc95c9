// Figures of the flight simulation, printed, never judged: the cost of one step, and what
// the real threads achieve through the step hop while the window stays responsive.
//
//   bench_flug                       everything (the micro benchmarks first)
//   bench_flug --benchmark_filter=X  only the micro benchmarks matching X, then the threads
//   bench_flug --nur-mikro           only the micro benchmarks
//   bench_flug --wolken-innen        the clouds kept among the flights (see wolkenInnen)
//   bench_flug --nur-sofort          only the unpaced flights, 10, 50 and 200 of them
//
// The thread figures take about 20 s. Under QT_QPA_PLATFORM=offscreen the input events are
// posted to the battlefield from a feeder thread; on an X display (xcb) they are sent as real
// input through the X server (XTest) when libXtst is there.
#include "Benchumgebung.h"
#include "Boden.h"
#include "Fensterbau/Fehlerbox.h"
#include "Grundlagen/Uhr.h"
#include "Grundlagen/Zufall.h"
#include "Hauptprogramm/Fenster.h"
#include "RaumschiffThreads/Gravitation.h"
#include "RaumschiffThreads/Planeten.h"
#include "RaumschiffThreads/Raumschiff.h"
#include "RaumschiffThreads/Truemmer.h"
#include "Spieltabelle/Spieler.h"
#include "Titel/Willkommen.h"
#include "Universum/F_Universum.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <mutex>
#include <numbers>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

using Uhrwerk = std::chrono::steady_clock;

// --wolken-innen: the clouds' particles on circles among the flights instead of spreading
// over the window. Shows how much of the clouds' cost is the larger area repainted per frame.
bool wolkenInnen = false;

constexpr double MitteX = 960, MitteY = 540;
constexpr int Mittelradius = 30;

// Eight planets: one in the middle that the flights orbit, seven 8000 px out (their pull is
// negligible, their cost per step is real; debris is given up 10 000 px from any planet).
void baueSystem() {
    PlanetenZuruecksetzen();
    Planetenanzahl = 8;
    Planeten[1] = TPlanet{MitteX, MitteY, std::pow(Mittelradius, 3) * 0.05, Mittelradius, 0};
    for (int p = 2; p <= 8; ++p) {
        const double a = p * 2 * std::numbers::pi / 7;
        Planeten[std::size_t(p)] =
            TPlanet{MitteX + 8000 * std::cos(a), MitteY + 8000 * std::sin(a), 50, 10, p % 5};
    }
}

// Four stations in play in the corners, far from every orbit.
void baueSpieler() {
    SpielerZuruecksetzen();
    const int orte[4][2] = {{100, 100}, {1820, 100}, {100, 980}, {1820, 980}};
    for (int i = 1; i <= 4; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        s.Name = QString::fromUtf16(Slotvorgaben[std::size_t(i)].name);
        s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
        s.aktiv = true;
        s.X = orte[i - 1][0];
        s.Y = orte[i - 1][1];
    }
    Spieleranzahl = 4;
}

// A flight on a circle of radius r about the middle planet.
TRaumschiff* neueBahn(double r, int schuetze) {
    const double v = std::sqrt(Planeten[1].Masse / r);
    return new TRaumschiff(F_Universum->Runde(), &F_Universum->Runde(), F_Universum->Verteiler(),
                           F_Universum->Flaeche(), schuetze, v, MitteX + r, MitteY, 90,
                           Spieler[std::size_t(schuetze)].Farbe);
}

// A cloud 500 px from the middle, its particles thrown sideways: most of them live for
// many seconds, in the window or beyond it.
TTruemmer* neueWolke(int k) {
    const double a = k * 2 * std::numbers::pi / 10;
    return new TTruemmer(F_Universum, F_Universum->Verteiler(), F_Universum->Flaeche(),
                         Slotvorgaben[std::size_t(1 + k % 5)].farbe, 15 * std::sin(a),
                         -15 * std::cos(a), MitteX + 500 * std::cos(a), MitteY + 500 * std::sin(a));
}

void starte(TRaumschiff* r) {
    QObject::connect(r, &QThread::finished, &F_Universum->Runde(), &TRunde::RaumschiffEnde);
    r->start();
}
void starte(TTruemmer* t) {
    QObject::connect(t, &QThread::finished, &F_Universum->Runde(), &TRunde::TruemmerEnde);
    t->start();
}

void laufeEreignisse(int ms) {
    QEventLoop schleife;
    QTimer::singleShot(ms, Qt::PreciseTimer, &schleife, &QEventLoop::quit);
    schleife.exec();
}

// Runs the event loop until no thread object is left.
bool warteAufEnde(int ms) {
    const auto ende = Uhrwerk::now() + std::chrono::milliseconds(ms);
    while (F_Universum->Verteiler().Anzahl() > 0 && Uhrwerk::now() < ende) laufeEreignisse(5);
    return F_Universum->Verteiler().Anzahl() == 0;
}

void alleAbbrechen() {
    Abbruch = true;
    if (!warteAufEnde(10000)) std::printf("  WARNUNG: Threads enden nicht\n");
    Abbruch = false;
    RaketenImOrbit = 0;
}

long spitzeRssKb() {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    while (std::getline(status, zeile))
        if (zeile.rfind("VmHWM:", 0) == 0) return std::stol(zeile.substr(6));
    return -1;
}

// ---------------------------------------------------------------------------------------
// Micro benchmarks, on the user-interface thread, without the hop.

void BM_Anziehung_8Planeten(benchmark::State& state) {
    baueSystem();
    double x = MitteX + 150, y = MitteY, vx = 0, vy = -3;
    for (auto _ : state) {
        for (int p = 1; p <= 8; ++p) {
            const double r2 = Anziehung(p, x, y, vx, vy);
            benchmark::DoNotOptimize(r2);
        }
        benchmark::DoNotOptimize(vx);
        benchmark::DoNotOptimize(vy);
        // Keep the body where it is: the pull's cost, not a flight.
        vx = 0, vy = -3;
    }
    state.SetLabel("one body step: 8 pulls");
}
BENCHMARK(BM_Anziehung_8Planeten);

void BM_Anziehungsschritt_8Planeten(benchmark::State& state) {
    baueSystem();
    double x = MitteX + 150, y = MitteY, vx = 0, vy = -3;
    Abstaende r2;
    for (auto _ : state) {
        Anziehungsschritt(x, y, vx, vy, r2);
        benchmark::DoNotOptimize(r2);
        benchmark::DoNotOptimize(vx);
        benchmark::DoNotOptimize(vy);
        vx = 0, vy = -3;
    }
    state.SetLabel("one body step: 8 pulls, two planets at a time, as the steps use it");
}
BENCHMARK(BM_Anziehungsschritt_8Planeten);

// As a flight uses it: each step starts where the last one ended, so the steps wait on each
// other instead of overlapping in the processor.
void BM_Anziehungsschritt_8Planeten_Kette(benchmark::State& state) {
    baueSystem();
    const double r = 150, v = std::sqrt(Planeten[1].Masse / r);
    double x = MitteX + r, y = MitteY, vx = 0, vy = -v;
    Abstaende r2;
    for (auto _ : state) {
        Anziehungsschritt(x, y, vx, vy, r2);
        x += vx;
        y += vy;
    }
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
    state.SetLabel("dependent steps of one body on its orbit");
}
BENCHMARK(BM_Anziehungsschritt_8Planeten_Kette);

// One flight step on an orbit through 8 planets and 4 stations, with the clock pinned or, as in
// play, the real clock, which every step reads.
void raumschiffSchritte(benchmark::State& state, bool echteUhr) {
    baueSystem();
    baueSpieler();
    F_Universum->Flaeche().SetzeGroesse(QSize(1920, 1080));
    Uhr::SetzeTestzeit(echteUhr ? -1 : 1000.0);
    TRaumschiff r(F_Universum->Runde(), &F_Universum->Runde(), F_Universum->Verteiler(),
                  F_Universum->Flaeche(), 1, std::sqrt(Planeten[1].Masse / 200), MitteX + 200,
                  MitteY, 90, Spieler[1].Farbe);
    r.Vorbereiten();
    r.Startzeit = echteUhr ? 0 : 999.0; // long past: every step is carried out
    for (auto _ : state) r.Schritt();
    Uhr::SetzeTestzeit(-1);
    state.counters["imFlug"] = r.imFlug;
    state.SetLabel(echteUhr ? "real clock; target < 350 ns"
                            : "8 planets, 4 stations, three strokes");
    F_Universum->Flaeche().NimmVeraendert();
}
void BM_RaumschiffSchritt_1920x1080(benchmark::State& state) {
    raumschiffSchritte(state, false);
}
BENCHMARK(BM_RaumschiffSchritt_1920x1080);

// One reading of the real clock, as every flight step takes it.
void BM_Uhrzeit(benchmark::State& state) {
    Uhr::SetzeTestzeit(-1);
    for (auto _ : state) benchmark::DoNotOptimize(Uhr::Uhrzeit());
    state.SetLabel("real clock");
}
BENCHMARK(BM_Uhrzeit);

void BM_RaumschiffSchritt_1920x1080_echteUhr(benchmark::State& state) {
    raumschiffSchritte(state, true);
}
BENCHMARK(BM_RaumschiffSchritt_1920x1080_echteUhr);

// One step of a cloud of 150 particles among 8 planets, with the clock moved on a tick before
// each step or, as in play, the real clock with the last step's reading forgotten, so that
// every step moves. Now and then back to the start, so that all 150 stay alive.
void truemmerSchritte(benchmark::State& state, bool echteUhr) {
    baueSystem();
    F_Universum->Flaeche().SetzeGroesse(QSize(1920, 1080));
    Uhr::SetzeTestzeit(-1);
    Zufallskeim = 12345;
    TTruemmer t(nullptr, F_Universum->Verteiler(), F_Universum->Flaeche(), Farbe::Gelb, 10, 0,
                MitteX + 300, MitteY);
    const auto anfang = t.Teile;
    double zeit = 1000.0;
    int lebend = 0;
    std::uint64_t n = 0;
    for (auto _ : state) {
        if (echteUhr)
            t.letzteZeit = 0;
        else
            Uhr::SetzeTestzeit(zeit += 1.0 / 86400);
        t.Schritt();
        if (++n % 64 == 0) {
            state.PauseTiming();
            lebend = int(std::count_if(t.Teile.begin(), t.Teile.end(),
                                       [](const TTruemmerteil& k) { return k.lebt; }));
            t.Teile = anfang;
            state.ResumeTiming();
        }
    }
    Uhr::SetzeTestzeit(-1);
    state.counters["lebend"] = lebend;
    state.SetLabel(echteUhr ? "real clock; target < 8 us" : "150 live particles, 8 planets");
    F_Universum->Flaeche().NimmVeraendert();
}
void BM_TruemmerSchritt_150Teile(benchmark::State& state) {
    truemmerSchritte(state, false);
}
BENCHMARK(BM_TruemmerSchritt_150Teile);

void BM_TruemmerSchritt_150Teile_echteUhr(benchmark::State& state) {
    truemmerSchritte(state, true);
}
BENCHMARK(BM_TruemmerSchritt_150Teile_echteUhr);

// Painting waits on the display server: only an exposed window paints at all.
void zeigeUndWarte() {
    F_Universum->show();
    const auto ende = Uhrwerk::now() + std::chrono::seconds(10);
    while ((!F_Universum->windowHandle() || !F_Universum->windowHandle()->isExposed()) &&
           Uhrwerk::now() < ende)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

// The status bar's synchronous repaint, which every hit message costs once.
void BM_slprint_Treffermeldung(benchmark::State& state) {
    zeigeUndWarte();
    int k = 0;
    for (auto _ : state) {
        F_Universum->slprint(1, QStringLiteral("Spieler rot wurde von Spieler grün getroffen. "
                                               "(20 Punkte für Spieler grün) %1")
                                    .arg(++k & 1));
    }
    F_Universum->hide();
    state.SetLabel("text and synchronous repaint of the status bar");
}
BENCHMARK(BM_slprint_Treffermeldung)->UseRealTime();

// One frame that repaints the whole 1920 x 1080 battlefield, as the frame timer does once the
// rectangles touched since the last frame span the window (clouds spread all over it).
void BM_Bild_ganzesFenster_1920x1080(benchmark::State& state) {
    F_Universum->Flaeche().SetzeGroesse(QSize(1920, 1080));
    F_Universum->setGeometry(0, 0, 1920, 1080);
    zeigeUndWarte();
    for (auto _ : state) F_Universum->repaint(0, 0, 1920, 1080);
    F_Universum->hide();
    state.SetLabel("synchronous repaint of the whole window");
}
BENCHMARK(BM_Bild_ganzesFenster_1920x1080)->UseRealTime();

void BM_Bild_Bahnen_600x600(benchmark::State& state) {
    F_Universum->Flaeche().SetzeGroesse(QSize(1920, 1080));
    F_Universum->setGeometry(0, 0, 1920, 1080);
    zeigeUndWarte();
    for (auto _ : state) F_Universum->repaint(660, 240, 600, 600);
    F_Universum->hide();
    state.SetLabel("the orbits' region only");
}
BENCHMARK(BM_Bild_Bahnen_600x600)->UseRealTime();

void BM_Trefferschritt_ohneStatusbalken(benchmark::State& state) {
    // Building the hit message alone, for comparison with the repaint above.
    baueSpieler();
    for (auto _ : state) {
        const TSpieler& opfer = Spieler[1];
        const TSpieler& schuetze = Spieler[2];
        QString text = opfer.Name + QStringLiteral(" wurde von ") + schuetze.Name +
                       QStringLiteral(" getroffen.") + QStringLiteral(" (20 Punkte für") + u' ' +
                       schuetze.Name + u')';
        benchmark::DoNotOptimize(text);
    }
    state.SetLabel("the message text only");
}
BENCHMARK(BM_Trefferschritt_ohneStatusbalken);

// ---------------------------------------------------------------------------------------
// Input through the X server, when the display is X and libXtst is there.

struct XTest {
    using Display = void;
    Display* (*XOpenDisplay)(const char*) = nullptr;
    int (*XCloseDisplay)(Display*) = nullptr;
    int (*XFlush)(Display*) = nullptr;
    unsigned char (*XKeysymToKeycode)(Display*, unsigned long) = nullptr;
    int (*FakeMotion)(Display*, int, int, int, unsigned long) = nullptr;
    int (*FakeKey)(Display*, unsigned, int, unsigned long) = nullptr;
    Display* anzeige = nullptr;

    bool lade() {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW);
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst) return false;
        XOpenDisplay = reinterpret_cast<decltype(XOpenDisplay)>(dlsym(x11, "XOpenDisplay"));
        XCloseDisplay = reinterpret_cast<decltype(XCloseDisplay)>(dlsym(x11, "XCloseDisplay"));
        XFlush = reinterpret_cast<decltype(XFlush)>(dlsym(x11, "XFlush"));
        XKeysymToKeycode =
            reinterpret_cast<decltype(XKeysymToKeycode)>(dlsym(x11, "XKeysymToKeycode"));
        FakeMotion = reinterpret_cast<decltype(FakeMotion)>(dlsym(xtst, "XTestFakeMotionEvent"));
        FakeKey = reinterpret_cast<decltype(FakeKey)>(dlsym(xtst, "XTestFakeKeyEvent"));
        if (!XOpenDisplay || !XFlush || !FakeMotion || !FakeKey || !XKeysymToKeycode) return false;
        anzeige = XOpenDisplay(nullptr);
        return anzeige != nullptr;
    }
};

// Input events, their send times, and when the battlefield got them.
class Eingabemesser final : public QObject {
public:
    std::vector<double> mausMs, tasteMs;
    std::atomic<bool> laeuft{false};
    bool echt = false; // through the X server

    // Posted events carry their send time.
    struct Maus final : QMouseEvent {
        Uhrwerk::time_point gesendet;
        Maus(QPointF p, Uhrwerk::time_point t)
            : QMouseEvent(QEvent::MouseMove, p, p, Qt::NoButton, Qt::NoButton, Qt::NoModifier),
              gesendet(t) {}
    };
    struct Taste final : QKeyEvent {
        Uhrwerk::time_point gesendet;
        explicit Taste(Uhrwerk::time_point t)
            : QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier), gesendet(t) {}
    };

    void starte() {
        // The input devices that events name are created on first use: here, not in the
        // feeder thread.
        {
            Maus m(QPointF(), {});
            Taste t({});
        }
        mausMs.clear();
        tasteMs.clear();
        laeuft = true;
        XTest x;
        echt = QGuiApplication::platformName() == QLatin1String("xcb") && x.lade();
        m_ursprung = F_Universum->mapToGlobal(QPoint(0, 0));
        m_taste = echt ? x.XKeysymToKeycode(x.anzeige, 0xffe1 /* Shift_L */) : 0;
        m_sender = std::thread([this, x] { sende(x); });
    }
    void stoppe() {
        laeuft = false;
        if (m_sender.joinable()) m_sender.join();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != F_Universum) return false;
        const auto jetzt = Uhrwerk::now();
        if (e->type() == QEvent::MouseMove) {
            Uhrwerk::time_point t{};
            if (auto* m = dynamic_cast<Maus*>(e))
                t = m->gesendet;
            else if (echt)
                t = gesendetMaus(static_cast<QMouseEvent*>(e)->position().toPoint());
            if (t != Uhrwerk::time_point{})
                mausMs.push_back(std::chrono::duration<double, std::milli>(jetzt - t).count());
        } else if (e->type() == QEvent::KeyPress) {
            Uhrwerk::time_point t{};
            if (auto* k = dynamic_cast<Taste*>(e))
                t = k->gesendet;
            else if (echt)
                t = gesendetTaste();
            if (t != Uhrwerk::time_point{})
                tasteMs.push_back(std::chrono::duration<double, std::milli>(jetzt - t).count());
        }
        return false;
    }

private:
    static constexpr int Raster = 400; // motion to (i % Raster, i / Raster % Raster) + offset
    void sende(XTest x) {
        int i = 0;
        while (laeuft) {
            const auto t = Uhrwerk::now();
            if (echt) {
                std::lock_guard sperre(m_mutex);
                if (i % 2 == 0) {
                    const int n = (i / 2) % (Raster * Raster);
                    m_mausZeiten.resize(std::size_t(Raster * Raster));
                    m_mausZeiten[std::size_t(n)] = t;
                    x.FakeMotion(x.anzeige, -1, m_ursprung.x() + 300 + n % Raster,
                                 m_ursprung.y() + 300 + n / Raster, 0);
                } else {
                    m_tastenZeiten.push_back(t);
                    x.FakeKey(x.anzeige, m_taste, 1, 0);
                    x.FakeKey(x.anzeige, m_taste, 0, 0);
                }
                x.XFlush(x.anzeige);
            } else if (i % 2 == 0) {
                QCoreApplication::postEvent(F_Universum,
                                            new Maus(QPointF(300 + i % 200, 300 + i % 100), t));
            } else {
                QCoreApplication::postEvent(F_Universum, new Taste(t));
            }
            ++i;
            std::this_thread::sleep_for(std::chrono::microseconds(2500));
        }
        if (echt && x.XCloseDisplay) x.XCloseDisplay(x.anzeige);
    }
    Uhrwerk::time_point gesendetMaus(QPoint p) {
        std::lock_guard sperre(m_mutex);
        const int n = (p.y() - 300) * Raster + (p.x() - 300);
        if (p.x() < 300 || p.y() < 300 || n < 0 || std::size_t(n) >= m_mausZeiten.size()) return {};
        const auto t = m_mausZeiten[std::size_t(n)];
        m_mausZeiten[std::size_t(n)] = {};
        return t;
    }
    Uhrwerk::time_point gesendetTaste() {
        std::lock_guard sperre(m_mutex);
        if (m_naechsteTaste >= m_tastenZeiten.size()) return {};
        return m_tastenZeiten[m_naechsteTaste++];
    }

    std::thread m_sender;
    std::mutex m_mutex;
    std::vector<Uhrwerk::time_point> m_mausZeiten, m_tastenZeiten;
    std::size_t m_naechsteTaste = 0;
    QPoint m_ursprung;
    unsigned m_taste = 0;
};

// Counts the battlefield's repaints.
class Malzaehler final : public QObject {
public:
    int n = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o == F_Universum && e->type() == QEvent::Paint) ++n;
        return false;
    }
};

struct Durchsatz {
    double gesamt = 0;         // projectile steps per second, all together
    double minAnteil = 0;      // slowest projectile against the mean
    double maxAnteil = 0;      // fastest against the mean
    double wolkenschritte = 0; // cloud steps per second (carried out or returned at once)
    double uiAuslastung = 0;   // CPU seconds of the process per second
};

// Flights and clouds that ended in between are left out; they are deleted.
template <typename T> std::vector<T*> nochDa(const std::vector<T*>& v) {
    const auto da = F_Universum->Verteiler().Threads();
    std::vector<T*> r;
    for (T* t : v)
        if (std::find(da.begin(), da.end(), t) != da.end()) r.push_back(t);
    return r;
}

Durchsatz messe(std::vector<TRaumschiff*> fluege, std::vector<TTruemmer*> wolken, int ms) {
    laufeEreignisse(300); // under way
    fluege = nochDa(fluege);
    wolken = nochDa(wolken);
    std::vector<std::uint64_t> vorher;
    for (auto* r : fluege) vorher.push_back(r->Schrittzahl);
    std::uint64_t wolkenVorher = 0;
    for (auto* t : wolken) wolkenVorher += t->Schrittzahl;
    const double cpu0 = ProzessSekunden();
    const auto t0 = Uhrwerk::now();
    laufeEreignisse(ms);
    const double s = std::chrono::duration<double>(Uhrwerk::now() - t0).count();
    const double cpu = ProzessSekunden() - cpu0;
    if (nochDa(fluege).size() != fluege.size() || nochDa(wolken).size() != wolken.size())
        std::printf("  WARNUNG: a flight or cloud ended during the measurement\n");
    Durchsatz d;
    std::vector<double> je;
    for (std::size_t k = 0; k < fluege.size(); ++k)
        je.push_back(double(fluege[k]->Schrittzahl - vorher[k]) / s);
    for (double v : je) d.gesamt += v;
    const double mittel = d.gesamt / double(je.size());
    d.minAnteil = *std::min_element(je.begin(), je.end()) / mittel;
    d.maxAnteil = *std::max_element(je.begin(), je.end()) / mittel;
    std::uint64_t wolkenNachher = 0;
    for (auto* t : wolken) wolkenNachher += t->Schrittzahl;
    d.wolkenschritte = double(wolkenNachher - wolkenVorher) / s;
    d.uiAuslastung = cpu / s;
    return d;
}

void zeigeSchlachtfeld() {
    F_Universum->Flaeche().SetzeGroesse(QSize(1920, 1080));
    F_Universum->setGeometry(0, 0, 1920, 1080);
    F_Universum->show();
    F_Universum->raise();
    F_Universum->activateWindow();
    laufeEreignisse(200);
    F_Universum->ZeichnePlanetenNeu();
}

std::vector<TRaumschiff*> starteFluege(int n) {
    std::vector<TRaumschiff*> v;
    for (int k = 0; k < n; ++k) {
        auto* r = neueBahn(80 + 200.0 * k / std::max(1, n - 1) + 0.5, 1 + k % 4);
        // Kept alive past their end for the counting: they fly until Abbruch.
        v.push_back(r);
        starte(r);
    }
    return v;
}

std::vector<TTruemmer*> starteWolken(int n) {
    std::vector<TTruemmer*> v;
    for (int k = 0; k < n; ++k) {
        auto* t = neueWolke(k);
        if (wolkenInnen)
            for (auto& teil : t->Teile) {
                const double a = (&teil - t->Teile.data()) * 0.0419 + k * 0.628;
                const double r = 100 + 2.0 * (&teil - t->Teile.data()) / 3 + k;
                const double v = std::sqrt(Planeten[1].Masse / r);
                teil.x = MitteX + r * std::cos(a);
                teil.y = MitteY + r * std::sin(a);
                teil.vx = -v * std::sin(a);
                teil.vy = v * std::cos(a);
            }
        v.push_back(t);
        starte(t);
    }
    return v;
}

// Ends clouds from the user-interface thread, between their steps: without a live particle
// the next step ends the cloud.
void beendeWolken(const std::vector<TTruemmer*>& wolken) {
    const auto fluege = F_Universum->Verteiler().Anzahl() - nochDa(wolken).size();
    for (auto* t : nochDa(wolken))
        for (auto& k : t->Teile) k.lebt = false;
    const auto ende = Uhrwerk::now() + std::chrono::seconds(5);
    while (F_Universum->Verteiler().Anzahl() > fluege && Uhrwerk::now() < ende) laufeEreignisse(5);
}

int alleLebend(const std::vector<TTruemmer*>& wolken) {
    int n = 0;
    for (auto* t : nochDa(wolken))
        for (const auto& k : t->Teile) n += k.lebt;
    return n;
}

// The machine's floor for a hop whose worker sleeps: two threads hand a turn to each other
// through a futex, as a waiting worker and its waker do, and the process CPU per hand-over is
// what one sleep and wake-up costs here. Every step of a sleeping worker pays it once.
void weckpreis() {
#if defined(__linux__)
    const TWeckpreis preis = MissWeckpreis();
    const double jeUebergabe = preis.prozessor;
    std::printf("Floor: one sleep and wake-up of a thread costs %.1f us of process CPU (%.1f us "
                "apart); a sleeping worker per step at 300000 steps/s alone needs %.2f cores\n",
                jeUebergabe * 1e6, preis.abstand * 1e6, jeUebergabe * 300000);
#endif
}

void szenarien() {
    std::printf("\n== Threads through the step hop (%s platform, %u cores)\n",
                qPrintable(QGuiApplication::platformName()), std::thread::hardware_concurrency());
    weckpreis();
    baueSystem();
    baueSpieler();
    zeigeSchlachtfeld();

    {
        // Three phases, for the spread of a lone flight's pace.
        auto f = starteFluege(1);
        std::vector<double> phasen;
        for (int k = 0; k < 3; ++k) phasen.push_back(messe(f, {}, 1000).gesamt);
        std::sort(phasen.begin(), phasen.end());
        std::printf("1 projectile:                 %8.0f steps/s median, min %.0f (target >= "
                    "600000, ratio %.2f); spread max/min %.2f (target <= 1.20)\n",
                    phasen[1], phasen[0], phasen[1] / 600000, phasen[2] / phasen[0]);
        alleAbbrechen();
    }
    Durchsatz ohneWolken;
    {
        // Interleaved, so that a change of the machine's load between the phases does not
        // pass for the clouds' cost: the same 50 flights alone, with 10 clouds, alone, ...
        auto f = starteFluege(50);
        double allein = 0, mitWolken = 0, wolkenschritte = 0;
        double minAnteil = 1, maxAnteil = 1, cpu = 0;
        for (int runde = 0; runde < 3; ++runde) {
            const auto a = messe(f, {}, 1000);
            allein += a.gesamt;
            cpu += a.uiAuslastung;
            minAnteil = std::min(minAnteil, a.minAnteil);
            maxAnteil = std::max(maxAnteil, a.maxAnteil);
            auto w = starteWolken(10);
            const auto b = messe(f, w, 1000);
            mitWolken += b.gesamt;
            wolkenschritte += b.wolkenschritte;
            beendeWolken(w);
        }
        ohneWolken.gesamt = allein / 3;
        std::printf("50 projectiles:               %8.0f steps/s  (target >= 300000, ratio %.2f); "
                    "slowest %.3f, fastest %.3f of the mean (target within 0.9..1.1); "
                    "process CPU %.2f cores (target <= 2)\n",
                    ohneWolken.gesamt, ohneWolken.gesamt / 300000, minAnteil, maxAnteil, cpu / 3);
        std::printf("50 projectiles + 10 clouds:   %8.0f projectile steps/s, %.3f of the "
                    "throughput without clouds (target >= 0.9, three phases each, "
                    "interleaved); clouds %.0f steps/s\n",
                    mitWolken / 3, mitWolken / allein, wolkenschritte / 3);
        alleAbbrechen();
    }
    {
        auto f = starteFluege(50);
        auto w = starteWolken(10);
        Malzaehler maler;
        Eingabemesser eingabe;
        F_Universum->installEventFilter(&maler);
        qApp->installEventFilter(&eingabe);

        // A 16-ms timer, re-armed at every firing: how late does it come?
        TTaktmesser takt;
        laufeEreignisse(300);
        const int lebendVorher = alleLebend(w);
        eingabe.starte();
        takt.starte();
        const int maler0 = maler.n;
        const auto t0 = Uhrwerk::now();
        const auto d = messe(f, w, 4000);
        const double s = std::chrono::duration<double>(Uhrwerk::now() - t0).count();
        const int bilder = maler.n - maler0;
        takt.stoppe();
        const std::vector<double>& verspaetung = takt.Verspaetung;
        eingabe.stoppe();
        laufeEreignisse(50);
        qApp->removeEventFilter(&eingabe);
        F_Universum->removeEventFilter(&maler);

        std::printf("responsiveness, 50 projectiles + 10 clouds (%.0f projectile steps/s, "
                    "%d -> %d live particles):\n",
                    d.gesamt, lebendVorher, alleLebend(w));
        std::printf("  16-ms timer lateness:       p50 %.2f ms, p99 %.2f ms, max %.2f ms "
                    "(%zu firings; target p99 < 5 ms)\n",
                    Perzentil(verspaetung, 0.5), Perzentil(verspaetung, 0.99),
                    Perzentil(verspaetung, 1.0), verspaetung.size());
        std::printf("  input (%s):   mouse moves p50 %.2f ms, p99 %.2f ms, max %.2f ms (%zu); "
                    "key presses p50 %.2f ms, p99 %.2f ms, max %.2f ms (%zu); target p99 < 5 ms\n",
                    eingabe.echt ? "X server, XTest" : "posted events  ",
                    Perzentil(eingabe.mausMs, 0.5), Perzentil(eingabe.mausMs, 0.99),
                    Perzentil(eingabe.mausMs, 1.0), eingabe.mausMs.size(),
                    Perzentil(eingabe.tasteMs, 0.5), Perzentil(eingabe.tasteMs, 0.99),
                    Perzentil(eingabe.tasteMs, 1.0), eingabe.tasteMs.size());
        std::printf("  repaints:                   %.1f per second (target >= 55)\n", bilder / s);
        std::printf("  process CPU:                %.2f cores busy\n", d.uiAuslastung);
        alleAbbrechen();
    }
    {
        laufeEreignisse(200);
        const double cpu0 = ProzessSekunden();
        laufeEreignisse(2000);
        std::printf("idle, nothing in flight:      %.2f ms CPU per second\n",
                    (ProzessSekunden() - cpu0) * 1000 / 2);
    }
    F_Universum->hide();
}

// Unpaced flights alone, 10, 50 and 200 of them, three phases of a second each: the steps
// per second of all together, the slowest and the fastest against the mean, the process CPU;
// with 200, the input's latency as well. Run under taskset to hold it to a number of cores.
void sofortFluege() {
    std::printf("\n== Unpaced flights through the step hop (%s platform, %u cores)\n",
                qPrintable(QGuiApplication::platformName()), std::thread::hardware_concurrency());
    weckpreis();
    baueSystem();
    baueSpieler();
    zeigeSchlachtfeld();
    for (int n : {10, 50, 200}) {
        auto f = starteFluege(n);
        std::vector<double> gesamt, minAnteil, cpu;
        for (int k = 0; k < 3; ++k) {
            const auto d = messe(f, {}, 1000);
            gesamt.push_back(d.gesamt);
            minAnteil.push_back(d.minAnteil);
            cpu.push_back(d.uiAuslastung);
        }
        std::printf("%3d unpaced flights: steps/s min %8.0f median %8.0f (target >= 300000); "
                    "slowest of the mean min %.3f median %.3f (target >= 0.9); process CPU "
                    "median %.2f cores\n",
                    n, Perzentil(gesamt, 0), Perzentil(gesamt, 0.5), Perzentil(minAnteil, 0),
                    Perzentil(minAnteil, 0.5), Perzentil(cpu, 0.5));
        if (n == 200) {
            Eingabemesser eingabe;
            qApp->installEventFilter(&eingabe);
            eingabe.starte();
            const auto d = messe(f, {}, 3000);
            eingabe.stoppe();
            laufeEreignisse(50);
            qApp->removeEventFilter(&eingabe);
            std::printf("200 unpaced flights, input (%s, %.0f steps/s): key presses p50 %.2f ms, "
                        "p99 %.2f ms, max %.2f ms (%zu); mouse moves p99 %.2f ms (target p99 < "
                        "5 ms)\n",
                        eingabe.echt ? "X server, XTest" : "posted events", d.gesamt,
                        Perzentil(eingabe.tasteMs, 0.5), Perzentil(eingabe.tasteMs, 0.99),
                        Perzentil(eingabe.tasteMs, 1.0), eingabe.tasteMs.size(),
                        Perzentil(eingabe.mausMs, 0.99));
        }
        alleAbbrechen();
    }
    F_Universum->hide();
}

// The program's end with flights and clouds under way, in a process of its own: it prints
// its peak memory and the moment it closes the battlefield, and the parent sees it exit.
int endeKind(int& argc, char** argv) {
    const int fluege = std::atoi(argv[2]), wolken = std::atoi(argv[3]);
    TAnwendung anwendung(argc, argv);
    auto fenster = std::make_unique<TFenster>();
    F_Universum = &fenster->Universum();
    BenchmarkEinstellungen();
    baueSystem();
    baueSpieler();
    zeigeSchlachtfeld();
    starteFluege(fluege);
    starteWolken(wolken);
    QTimer::singleShot(700, [] {
        std::printf("rss %ld\n", spitzeRssKb());
        const auto t =
            std::chrono::duration_cast<std::chrono::microseconds>(Uhrwerk::now().time_since_epoch())
                .count();
        std::printf("schliesse %lld\n", static_cast<long long>(t));
        std::fflush(stdout);
        F_Universum->close(); // closes the welcome window, which ends the program
    });
    const int rc = TAnwendung::exec();
    fenster.reset();
    return rc;
}

void programmende(const char* selbst, int fluege, int wolken) {
    QProcess kind;
    kind.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    kind.start(QString::fromLocal8Bit(selbst),
               {QStringLiteral("--ende"), QString::number(fluege), QString::number(wolken)});
    kind.waitForStarted();
    long long geschlossen = 0;
    long rss = -1;
    std::string gelesen;
    while (kind.state() != QProcess::NotRunning) {
        kind.waitForReadyRead(5);
        while (kind.canReadLine()) {
            const QByteArray z = kind.readLine().trimmed();
            if (z.startsWith("rss ")) rss = z.mid(4).toLong();
            if (z.startsWith("schliesse ")) geschlossen = z.mid(10).toLongLong();
        }
    }
    const auto jetzt =
        std::chrono::duration_cast<std::chrono::microseconds>(Uhrwerk::now().time_since_epoch())
            .count();
    std::printf("%d projectiles + %d clouds: peak resident memory %.1f MB (target < 150 MB); "
                "closing the battlefield to process exit %.1f ms (target < 100 ms), exit code %d\n",
                fluege, wolken, rss / 1024.0, geschlossen ? (jetzt - geschlossen) / 1000.0 : NAN,
                kind.exitCode());
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--ende") == 0) return endeKind(argc, argv);
    bool nurMikro = false, nurSofort = false;
    std::vector<char*> argumente;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--nur-mikro") == 0)
            nurMikro = true;
        else if (std::strcmp(argv[i], "--nur-sofort") == 0)
            nurSofort = true;
        else
            argumente.push_back(argv[i]);
    }
    int n = int(argumente.size());
    TAnwendung anwendung(argc, argv);
    Fehlermeldung = [](QWidget*, const QString& text) {
        std::printf("Fehler: %s\n", qPrintable(text));
    };
    {
        TFenster fenster;
        F_Universum = &fenster.Universum();
        BenchmarkEinstellungen();
        if (nurSofort) {
            sofortFluege();
            return 0;
        }
        benchmark::Initialize(&n, argumente.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        if (!nurMikro) {
            szenarien();
            sofortFluege();
        }
    }
    if (!nurMikro) {
        std::printf("\n== Program end with threads under way\n");
        programmende(argv[0], 100, 10);
        programmende(argv[0], 100, 20);
    }
    return 0;
}
