// Figures, never judged: what paced flights cost and how smoothly they show. Flights circle
// a planet in the middle of a full-HD battlefield; for each case, three windows of three
// seconds give the processor time of the whole program (per cent of one core, and ms a
// second), the voluntary context switches per step, the frames painted per second and the
// steps per second of each flight. Beside the hop's paced flights, in the same run and
// interleaved with them, the same flights stepped from one timer on the user-interface thread
// (no thread per flight): the least that paced flights can cost here.
//
// Runs on any platform; on an X display (bench/bildschirm.sh) the frames are real ones.
#include "Boden.h"
#include "Grundlagen/Klang.h"
#include "Grundlagen/Uhr.h"
#include "Hauptprogramm/Fenster.h"
#include "RaumschiffThreads/Planeten.h"
#include "RaumschiffThreads/Raumschiff.h"
#include "Spielernameneingabe/Spielernamen.h"
#include "Spieltabelle/Spieler.h"
#include "Universum/F_Universum.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <vector>

// The battlefield, once main has made it.
TF_Universum* F_Universum = nullptr;

namespace {

using Uhrwerk = std::chrono::steady_clock;
constexpr int Fenster_s = 3;

long freiwilligeWechsel() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_nvcsw;
}

void laufe(int ms) {
    QEventLoop schleife;
    QTimer::singleShot(ms, &schleife, &QEventLoop::quit);
    schleife.exec();
}

// Counts the battlefield's paint events.
struct TBildzaehler : QObject {
    int bilder = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++bilder;
        return false;
    }
};

constexpr double Bahnradius(int k) {
    return 150 + 25 * k;
}

void bauePlaneten() {
    const double mx = F_Universum->width() / 2.0, my = F_Universum->height() / 2.0;
    PlanetenZuruecksetzen();
    Planeten[1] = TPlanet{mx, my, 30.0 * 30 * 30 * 0.05, 30, 0};
    Planetenanzahl = 1;
    F_Universum->ZeichnePlanetenNeu();
}

// A planet in the middle, and n flights launched on near-circular orbits round it.
void starteFluege(int n) {
    const double mx = F_Universum->width() / 2.0, my = F_Universum->height() / 2.0;
    bauePlaneten();
    TSpieler& s = Spieler[1];
    for (int k = 0; k < n; ++k) {
        const double r = Bahnradius(k);
        s.X = int(mx - 10);
        s.Y = int(my - r);
        aktuellerSpieler = 1;
        s.aktiv = true;
        F_Universum->b_v0->setText(QString::number(std::sqrt(Planeten[1].Masse / r), 'f', 3));
        F_Universum->b_phi0->setText(QStringLiteral("0"));
        F_Universum->b_neueschiffeClick();
    }
    // Out of play, so that no flight ends on the station it came from.
    s.aktiv = false;
}

// The reference: the same flights, launched from the same barrel tips, never started as
// threads; one timer on the user-interface thread, once a frame, runs every step due by then
// at the same pace.
class TEinTaktgeber {
public:
    explicit TEinTaktgeber(int n) {
        const double mx = F_Universum->width() / 2.0, my = F_Universum->height() / 2.0;
        bauePlaneten();
        for (int k = 0; k < n; ++k) {
            const double r = Bahnradius(k);
            auto f = std::make_unique<TRaumschiff>(
                F_Universum->Runde(), nullptr, F_Universum->Verteiler(), F_Universum->Flaeche(), 1,
                std::sqrt(Planeten[1].Masse / r), mx, my - r, 0, Spieler[1].Farbe);
            f->Vorbereiten();
            f->Startzeit = Uhr::Uhrzeit();
            m_fluege.push_back(std::move(f));
        }
        m_start = Uhrwerk::now();
        m_takt.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_takt, &QTimer::timeout, [this] { schritte(); });
        m_takt.start(16);
    }
    std::uint64_t Schritte() const {
        std::uint64_t n = 0;
        for (const auto& f : m_fluege) n += f->Schrittzahl;
        return n;
    }

private:
    void schritte() {
        const auto jetzt = Uhrwerk::now();
        const auto faellig = std::uint64_t((jetzt - m_start) / TSchrittverteiler::Taktabstand) + 1;
        for (; m_gemacht < faellig; ++m_gemacht)
            for (const auto& f : m_fluege)
                if (f->imFlug) f->Schritt();
    }
    std::vector<std::unique_ptr<TRaumschiff>> m_fluege;
    Uhrwerk::time_point m_start;
    std::uint64_t m_gemacht = 0;
    QTimer m_takt;
};

std::uint64_t schritte() {
    std::uint64_t n = 0;
    for (QThread* t : F_Universum->Verteiler().Threads())
        if (auto* r = qobject_cast<TRaumschiff*>(t); r && r->isRunning()) n += r->Schrittzahl;
    return n;
}

void stoppeFluege() {
    Abbruch = true;
    QEventLoop schleife;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, &schleife, [&] {
        if (F_Universum->Verteiler().Anzahl() == 0) schleife.quit();
    });
    t.start(1);
    schleife.exec();
}

struct TMessung {
    double prozent, msJeS, bilderJeS, schritteJeFlugS, wechselJeSchritt;
};

// One window of a case: n flights through the hop (or from one timer), paced or not.
TMessung missEinmal(int fluege, bool einTakt, TBildzaehler& zaehler) {
    std::unique_ptr<TEinTaktgeber> referenz;
    if (einTakt)
        referenz = std::make_unique<TEinTaktgeber>(fluege);
    else if (fluege > 0)
        starteFluege(fluege);
    const auto gezaehlt = [&] { return referenz ? referenz->Schritte() : schritte(); };
    laufe(500);
    const double cpu0 = ProzessSekunden();
    const long w0 = freiwilligeWechsel();
    const std::uint64_t s0 = gezaehlt();
    const int b0 = zaehler.bilder;
    const auto t0 = Uhrwerk::now();
    laufe(Fenster_s * 1000);
    const double wand = std::chrono::duration<double>(Uhrwerk::now() - t0).count();
    const double cpu = ProzessSekunden() - cpu0;
    const double n = double(gezaehlt() - s0);
    const TMessung m{100 * cpu / wand, 1000 * cpu / wand, (zaehler.bilder - b0) / wand,
                     fluege ? n / wand / fluege : 0,
                     n > 0 ? double(freiwilligeWechsel() - w0) / n : 0};
    referenz.reset();
    stoppeFluege();
    Abbruch = false;
    return m;
}

void zeige(const char* name, const std::vector<TMessung>& m, bool mitFluegen) {
    const auto zeile = [&](const char* was, auto feld) {
        std::vector<double> v;
        for (const TMessung& x : m) v.push_back(x.*feld);
        std::sort(v.begin(), v.end());
        std::printf("  %-30s %-30s min %9.2f  median %9.2f\n", name, was, v.front(), v[1]);
    };
    zeile("processor, % of a core", &TMessung::prozent);
    zeile("processor, ms a second", &TMessung::msJeS);
    zeile("frames per second", &TMessung::bilderJeS);
    if (!mitFluegen) return;
    zeile("steps per second per flight", &TMessung::schritteJeFlugS);
    zeile("voluntary switches per step", &TMessung::wechselJeSchritt);
}

void miss(const char* name, int fluege, bool sofort, TBildzaehler& zaehler) {
    F_Universum->Verteiler().SetzeFlugtempoSofort(sofort);
    std::vector<TMessung> m;
    for (int lauf = 0; lauf < 3; ++lauf) m.push_back(missEinmal(fluege, false, zaehler));
    zeige(name, m, fluege > 0);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Paced flights through the hop and from one timer, three windows each, interleaved so that
// a change of the machine's load does not pass for a difference of the designs.
void vergleiche(int fluege, double ziel, TBildzaehler& zaehler) {
    F_Universum->Verteiler().SetzeFlugtempoSofort(false);
    std::vector<TMessung> hop, eins;
    for (int lauf = 0; lauf < 3; ++lauf) {
        hop.push_back(missEinmal(fluege, false, zaehler));
        eins.push_back(missEinmal(fluege, true, zaehler));
    }
    char name[64];
    std::snprintf(name, sizeof name, "%d paced flights, hop", fluege);
    zeige(name, hop, true);
    std::snprintf(name, sizeof name, "%d paced flights, one timer", fluege);
    zeige(name, eins, true);
    std::vector<double> h, e;
    for (const TMessung& x : hop) h.push_back(x.msJeS);
    for (const TMessung& x : eins) e.push_back(x.msJeS);
    std::printf("  %d paced flights: processor of the hop against one timer, medians: %.2f "
                "(target <= %.1f)\n",
                fluege, median(h) / median(e), ziel);
}

// The machine's floor: what one sleep and wake-up through a futex costs the process (two
// threads handing a turn to each other), and what one timed sleep of a millisecond costs.
void boden() {
#if defined(__linux__)
    const double futex = MissWeckpreis().prozessor;
    constexpr int Schlaefe = 500;
    const double cpu0 = ProzessSekunden();
    for (int k = 0; k < Schlaefe; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const double schlaf = (ProzessSekunden() - cpu0) / Schlaefe;
    std::printf("Floor: one futex sleep and wake-up %.1f us of process CPU; one timed sleep "
                "%.1f us\n",
                futex * 1e6, schlaf * 1e6);
#endif
}

} // namespace

int main(int argc, char** argv) {
    TAnwendung anwendung(argc, argv);
    TFenster fenster;
    F_Universum = &fenster.Universum();
    SetzeTon(false);
    SpielertabelleFuellen({"", "a", "b", "c", "d", "e"});
    for (int i = 2; i <= MaxSpieler; ++i) Spieler[std::size_t(i)].aktiv = false;
    Spieleranzahl = 1;
    F_Universum->ZeigeMaximiert();
    TBildzaehler zaehler;
    F_Universum->installEventFilter(&zaehler);
    std::printf("Paced flights (%d steps a second) on %dx%d, %s; windows of %d s:\n",
                TSchrittverteiler::Flugtakt, F_Universum->width(), F_Universum->height(),
                qPrintable(QGuiApplication::platformName()), Fenster_s);
    boden();
    // --vergleich N: only the comparison of N paced flights.
    if (argc >= 3 && std::strcmp(argv[1], "--vergleich") == 0) {
        const int n = std::atoi(argv[2]);
        vergleiche(n, n <= 10 ? 1.5 : 2.0, zaehler);
        return 0;
    }
    miss("idle", 0, false, zaehler);
    miss("1 paced flight", 1, false, zaehler);
    vergleiche(10, 1.5, zaehler);
    vergleiche(50, 2.0, zaehler);
    miss("1 unpaced flight", 1, true, zaehler);
    return 0;
}
