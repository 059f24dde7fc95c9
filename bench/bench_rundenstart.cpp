// Figures, never judged: the time from the click on "OK" in the registration dialog to the
// first round's planets on the screen, read back from the X server. Needs an X display with
// a window manager; bench/bildschirm.sh starts a 1920 x 1080 one with openbox.
//
// The click is real input through the X server (XTest), sent from a watcher thread with a
// connection of its own; the same thread then reads pixels of the screen until every planet
// centre shows the colour the battlefield drew there.
#include "RaumschiffThreads/Planeten.h"
#include "Spielernameneingabe/Spielernamen.h"
#include "Universum/F_Universum.h"
#include "programm/Fenster.h"
#include "programm/Klang.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <thread>
#include <vector>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define VORLANTH_XLIB 1
#endif

// The game's windows, once main has made them.
TF_Universum* F_Universum = nullptr;
TSpielernamen* Spielernamen = nullptr;

namespace {

using Uhrwerk = std::chrono::steady_clock;
constexpr int Laeufe = 5;

struct TZielpunkt {
    QPoint ort;          // on the screen
    unsigned long farbe; // 0xRRGGBB
};

// Runs the event loop until bis() holds or ms have passed.
void laufe(int ms, const std::function<bool()>& bis = {}) {
    QEventLoop schleife;
    const auto ende = Uhrwerk::now() + std::chrono::milliseconds(ms);
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, &schleife, [&] {
        if ((bis && bis()) || Uhrwerk::now() >= ende) schleife.quit();
    });
    t.start(1);
    schleife.exec();
}

#ifdef VORLANTH_XLIB
// Xlib and XTest, loaded at run time: the benchmark needs neither to build.
struct TXAnzeige {
    Display* (*oeffne)(const char*) = nullptr;
    int (*schliesse)(Display*) = nullptr;
    int (*spuele)(Display*) = nullptr;
    XImage* (*bild)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    int (*bewege)(Display*, int, int, int, unsigned long) = nullptr;
    int (*knopf)(Display*, unsigned, int, unsigned long) = nullptr;
    Display* anzeige = nullptr;

    bool lade() {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW);
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst) return false;
        oeffne = reinterpret_cast<decltype(oeffne)>(dlsym(x11, "XOpenDisplay"));
        schliesse = reinterpret_cast<decltype(schliesse)>(dlsym(x11, "XCloseDisplay"));
        spuele = reinterpret_cast<decltype(spuele)>(dlsym(x11, "XFlush"));
        bild = reinterpret_cast<decltype(bild)>(dlsym(x11, "XGetImage"));
        bewege = reinterpret_cast<decltype(bewege)>(dlsym(xtst, "XTestFakeMotionEvent"));
        knopf = reinterpret_cast<decltype(knopf)>(dlsym(xtst, "XTestFakeButtonEvent"));
        if (!oeffne || !schliesse || !spuele || !bild || !bewege || !knopf) return false;
        anzeige = oeffne(nullptr);
        return anzeige != nullptr;
    }
    unsigned long pixel(QPoint p) {
        XImage* b =
            bild(anzeige, DefaultRootWindow(anzeige), p.x(), p.y(), 1, 1, AllPlanes, ZPixmap);
        if (!b) return ~0ul;
        const unsigned long wert = b->f.get_pixel(b, 0, 0) & 0xffffff;
        b->f.destroy_image(b);
        return wert;
    }
};

// One click on OK; milliseconds until the planets are on the screen, negative on a timeout.
double miss(TXAnzeige& x) {
    Planetenanzahl = 0;
    std::mutex sperre;
    std::vector<TZielpunkt> ziele;
    std::atomic<bool> zieleDa{false}, fertig{false};
    double ms = -1;
    const QPoint ok = Spielernamen->OK->mapToGlobal(Spielernamen->OK->rect().center());
    std::thread beobachter([&] {
        x.bewege(x.anzeige, -1, ok.x(), ok.y(), 0);
        x.spuele(x.anzeige);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto klick = Uhrwerk::now();
        x.knopf(x.anzeige, 1, True, 0);
        x.knopf(x.anzeige, 1, False, 0);
        x.spuele(x.anzeige);
        const auto frist = klick + std::chrono::seconds(5);
        while (Uhrwerk::now() < frist) {
            if (zieleDa) {
                std::lock_guard s(sperre);
                if (std::all_of(ziele.begin(), ziele.end(),
                                [&](const TZielpunkt& z) { return x.pixel(z.ort) == z.farbe; })) {
                    ms = std::chrono::duration<double, std::milli>(Uhrwerk::now() - klick).count();
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        fertig = true;
    });
    // The round exists once the planet count is set; where its planets are and what colour
    // their centres have is then known.
    laufe(10000, [&] {
        if (!zieleDa && F_Universum->isVisible() && Planetenanzahl > 0) {
            std::lock_guard s(sperre);
            for (int p = 1; p <= Planetenanzahl; ++p) {
                const QPoint mitte(int(Planeten[std::size_t(p)].x),
                                   int(Planeten[std::size_t(p)].y));
                const Farbwert f = F_Universum->Flaeche().Pixel(mitte.x(), mitte.y());
                const unsigned long rgb = (f & 0xff) << 16 | (f & 0xff00) | (f >> 16 & 0xff);
                ziele.push_back({F_Universum->mapToGlobal(mitte), rgb});
            }
            zieleDa = true;
        }
        return fertig.load();
    });
    beobachter.join();
    return ms;
}
#endif

} // namespace

int main(int argc, char** argv) {
    TAnwendung anwendung(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        std::printf("bench_rundenstart: needs an X display (bench/bildschirm.sh); skipped\n");
        return 0;
    }
#ifdef VORLANTH_XLIB
    TXAnzeige x;
    if (!x.lade()) {
        std::printf("bench_rundenstart: libX11 or libXtst missing; skipped\n");
        return 0;
    }
    TFenster fenster;
    F_Universum = &fenster.Universum();
    Spielernamen = &fenster.Spielernamen();
    SetzeTon(false);
    const QSize schirm = QGuiApplication::primaryScreen()->size();
    std::printf("Round start, click on OK to the planets on the screen, %dx%d:\n", schirm.width(),
                schirm.height());
    std::vector<double> werte;
    for (int lauf = 0; lauf < Laeufe; ++lauf) {
        F_Universum->hide();
        Spielernamen->show();
        Spielernamen->raise();
        Spielernamen->activateWindow();
        laufe(3000, [] { return Spielernamen->windowHandle()->isExposed(); });
        laufe(500); // the window manager's placement settles
        const double ms = miss(x);
        std::printf("  run %d: %.1f ms\n", lauf + 1, ms);
        if (ms >= 0) werte.push_back(ms);
    }
    if (!werte.empty()) {
        std::sort(werte.begin(), werte.end());
        std::printf("min %.1f ms, median %.1f ms (target 50 ms: %.2f of it)\n", werte.front(),
                    werte[werte.size() / 2], werte[werte.size() / 2] / 50);
    }
    x.schliesse(x.anzeige);
#else
    std::printf("bench_rundenstart: built without Xlib headers; skipped\n");
#endif
    return 0;
}
