// Figures, never judged: what paced flights cost and how smoothly they show. Flights circle
// a planet in the middle of a full-HD battlefield; for each case, three windows of three
// seconds give the processor time of the whole program (per cent of one core), the frames
// painted per second and the steps per second of each flight.
//
// Runs on any platform; on an X display (bench/bildschirm.sh) the frames are real ones.
#include "RaumschiffThreads/Planeten.h"
#include "RaumschiffThreads/Raumschiff.h"
#include "Spielernameneingabe/Spieler.h"
#include "Spielernameneingabe/Spielernamen.h"
#include "Universum/F_Universum.h"
#include "programm/Fenster.h"
#include "programm/Klang.h"

#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

// The battlefield, once main has made it.
TF_Universum* F_Universum = nullptr;

namespace {

using Uhrwerk = std::chrono::steady_clock;
constexpr int Fenster_s = 3;

double prozessorSekunden() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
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

// A planet in the middle, and n flights launched on near-circular orbits round it.
void starteFluege(int n) {
    const double mx = F_Universum->width() / 2.0, my = F_Universum->height() / 2.0;
    PlanetenZuruecksetzen();
    Planeten[1] = TPlanet{mx, my, 30.0 * 30 * 30 * 0.05, 30, 0};
    Planetenanzahl = 1;
    F_Universum->ZeichnePlanetenNeu();
    TSpieler& s = Spieler[1];
    for (int k = 0; k < n; ++k) {
        const double r = 150 + 25 * k;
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

std::uint64_t schritte() {
    std::uint64_t n = 0;
    for (QThread* t : F_Universum->Verteiler().Threads())
        if (auto* r = qobject_cast<TRaumschiff*>(t)) n += r->Schrittzahl;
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
    double prozent, bilderJeS, schritteJeFlugS;
};

void miss(const char* name, int fluege, bool sofort, TBildzaehler& zaehler) {
    F_Universum->Verteiler().SetzeFlugtempoSofort(sofort);
    std::vector<TMessung> m;
    for (int lauf = 0; lauf < 3; ++lauf) {
        if (fluege > 0) starteFluege(fluege);
        laufe(500);
        const double cpu0 = prozessorSekunden();
        const std::uint64_t s0 = schritte();
        const int b0 = zaehler.bilder;
        const auto t0 = Uhrwerk::now();
        laufe(Fenster_s * 1000);
        const double wand = std::chrono::duration<double>(Uhrwerk::now() - t0).count();
        m.push_back({100 * (prozessorSekunden() - cpu0) / wand, (zaehler.bilder - b0) / wand,
                     fluege ? double(schritte() - s0) / wand / fluege : 0});
        stoppeFluege();
    }
    const auto zeile = [&](const char* was, auto feld) {
        std::vector<double> v;
        for (const TMessung& x : m) v.push_back(x.*feld);
        std::sort(v.begin(), v.end());
        std::printf("  %-26s %-22s min %8.1f  median %8.1f\n", name, was, v.front(), v[1]);
    };
    zeile("processor, % of a core", &TMessung::prozent);
    zeile("frames per second", &TMessung::bilderJeS);
    if (fluege) zeile("steps per second per flight", &TMessung::schritteJeFlugS);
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
    miss("idle", 0, false, zaehler);
    miss("1 paced flight", 1, false, zaehler);
    miss("10 paced flights", 10, false, zaehler);
    miss("1 unpaced flight", 1, true, zaehler);
    return 0;
}
