// Figures, never judged: the time from the click on "OK" in the registration dialog to the
// first round's planets on the screen, read back from the X server, and the time from the
// start of the next round ("Los, weiter!") to its planets on the screen. Needs an X display
// with a window manager; bench/bildschirm.sh starts one with openbox at 1920 x 1080 and at
// 3840 x 2160.
//
// Each run is a program of its own (this one again, with --lauf), so that every click on OK
// opens the battlefield for the first time, as it does for a player. The click is real input
// through the X server (XTest), sent from a watcher thread with a connection of its own; the
// same thread then reads pixels of the screen until every planet centre shows the colour the
// battlefield drew there.
//
// The time the window manager takes to give the battlefield its maximised size is not the
// program's own: it is printed on its own, from the battlefield's showing to the first event
// of its window at the final size, and the rest is printed beside it.
#include "Grundlagen/Klang.h"
#include "Hauptprogramm/Fenster.h"
#include "RaumschiffThreads/Planeten.h"
#include "Runde/Runde.h"
#include "Spielernameneingabe/Spielernamen.h"
#include "Titel/Willkommen.h"
#include "Universum/F_Universum.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <thread>
#include <vector>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define VORLANTH_XLIB 1
// Xlib's name of the event clashes with Qt's.
#undef Expose
#endif

// The game's windows, once main has made them.
TF_Universum* F_Universum = nullptr;
TSpielernamen* Spielernamen = nullptr;

namespace {

using Uhrwerk = std::chrono::steady_clock;
constexpr int Laeufe = 5;

double msZwischen(Uhrwerk::time_point von, Uhrwerk::time_point bis) {
    return std::chrono::duration<double, std::milli>(bis - von).count();
}

// Processor time of a thread, in milliseconds; readable from any thread.
double prozessorMs(clockid_t uhr) {
    timespec t{};
    clock_gettime(uhr, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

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

// When the battlefield was shown and when its window had which size: the window manager's
// part of the wait ends with the first event of the window at its final size.
class TZeitmarken final : public QObject {
public:
    std::optional<Uhrwerk::time_point> gezeigt;
    std::vector<std::pair<Uhrwerk::time_point, QSize>> fensterereignisse;

    // Milliseconds from the showing to the first event at groesse; negative when unseen.
    double wartezeit(QSize groesse) const {
        if (!gezeigt) return -1;
        for (const auto& [t, g] : fensterereignisse)
            if (g == groesse) return msZwischen(*gezeigt, t);
        return -1;
    }

protected:
    bool eventFilter(QObject* empfaenger, QEvent* e) override {
        const auto jetzt = Uhrwerk::now();
        if (e->type() == QEvent::Show && empfaenger == F_Universum && !gezeigt) gezeigt = jetzt;
        if ((e->type() == QEvent::Resize || e->type() == QEvent::Expose) && F_Universum &&
            empfaenger == F_Universum->windowHandle())
            fensterereignisse.emplace_back(jetzt, F_Universum->windowHandle()->size());
        return false;
    }
};

#ifdef VORLANTH_XLIB
struct TZielpunkt {
    QPoint ort;          // on the screen
    unsigned long farbe; // 0xRRGGBB
};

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

struct TMessung {
    double ms = -1;          // to the planets on the screen; negative on a timeout
    double prozessorMs = -1; // of the user-interface thread meanwhile
};

// One round start: either the click on OK (klick) or, on the user-interface thread, the next
// round as "Los, weiter!" starts it. Measured until the planets are on the screen.
TMessung miss(TXAnzeige& x, bool klick, clockid_t uiUhr) {
    Planetenanzahl = 0;
    std::mutex sperre;
    std::vector<TZielpunkt> ziele;
    std::atomic<bool> zieleDa{false}, fertig{false}, bereit{false};
    TMessung m;
    Uhrwerk::time_point start{};
    double startProzessor = 0;
    const QPoint ok = Spielernamen->OK->mapToGlobal(Spielernamen->OK->rect().center());
    std::thread beobachter([&] {
        if (klick) {
            x.bewege(x.anzeige, -1, ok.x(), ok.y(), 0);
            x.spuele(x.anzeige);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            start = Uhrwerk::now();
            startProzessor = prozessorMs(uiUhr);
            x.knopf(x.anzeige, 1, True, 0);
            x.knopf(x.anzeige, 1, False, 0);
            x.spuele(x.anzeige);
        }
        bereit = true;
        const auto frist = Uhrwerk::now() + std::chrono::seconds(5);
        while (Uhrwerk::now() < frist) {
            if (zieleDa) {
                std::lock_guard s(sperre);
                if (std::all_of(ziele.begin(), ziele.end(),
                                [&](const TZielpunkt& z) { return x.pixel(z.ort) == z.farbe; })) {
                    m.ms = msZwischen(start, Uhrwerk::now());
                    m.prozessorMs = prozessorMs(uiUhr) - startProzessor;
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        fertig = true;
    });
    if (!klick) {
        laufe(1000, [&] { return bereit.load(); });
        start = Uhrwerk::now();
        startProzessor = prozessorMs(uiUhr);
        F_Universum->Runde().HoleAlleZurueck();
        F_Universum->NeuesSpiel();
    }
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
    return m;
}

// One run in a program of its own; prints one line of figures for the program that started it.
int einLauf() {
    TXAnzeige x;
    if (!x.lade()) {
        std::printf("bench_rundenstart: libX11 or libXtst missing; skipped\n");
        return 0;
    }
    clockid_t uiUhr{};
    pthread_getcpuclockid(pthread_self(), &uiUhr);
    TZeitmarken marken;
    QCoreApplication::instance()->installEventFilter(&marken);
    TFenster fenster;
    F_Universum = &fenster.Universum();
    Spielernamen = &fenster.Spielernamen();
    SetzeTon(false);
    // As a player comes to the registration dialog: "&Start" in the welcome window.
    TWillkommen& willkommen = fenster.Willkommen();
    willkommen.show();
    laufe(3000, [&] { return willkommen.windowHandle()->isExposed(); });
    willkommen.b_Start->click();
    Spielernamen->raise();
    Spielernamen->activateWindow();
    laufe(3000,
          [] { return Spielernamen->isVisible() && Spielernamen->windowHandle()->isExposed(); });
    laufe(500); // the window manager's placement settles
    const TMessung ok = miss(x, true, uiUhr);
    const double warten = marken.wartezeit(F_Universum->windowHandle()->size());
    laufe(300);
    const TMessung weiter = miss(x, false, uiUhr);
    std::printf("lauf %.2f %.2f %.2f %.2f %.2f\n", ok.ms, warten, ok.prozessorMs, weiter.ms,
                weiter.prozessorMs);
    x.schliesse(x.anzeige);
    QCoreApplication::instance()->removeEventFilter(&marken);
    F_Universum = nullptr;
    Spielernamen = nullptr;
    return 0;
}

// Smallest and middle value; nothing when no run gave one.
QString minMedian(std::vector<double> werte) {
    std::erase_if(werte, [](double w) { return w < 0; });
    if (werte.empty()) return QStringLiteral("n/a");
    std::sort(werte.begin(), werte.end());
    return QString::asprintf("%6.1f / %6.1f ms", werte.front(), werte[werte.size() / 2]);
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
    if (QCoreApplication::arguments().contains(QStringLiteral("--lauf"))) return einLauf();
    const QSize schirm = QGuiApplication::primaryScreen()->size();
    std::printf("Round start on a %dx%d screen, %d runs, each a program of its own:\n",
                schirm.width(), schirm.height(), Laeufe);
    std::vector<double> gesamt, warten, rest, prozessor, weiter, weiterProzessor;
    for (int lauf = 0; lauf < Laeufe; ++lauf) {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--lauf")});
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
        }
        const QString ausgabe = QString::fromLocal8Bit(p.readAllStandardOutput());
        QStringList teile;
        for (const QString& zeile : ausgabe.split('\n'))
            if (zeile.startsWith(QLatin1String("lauf "))) teile = zeile.split(' ');
        if (teile.size() != 6) {
            std::printf("  run %d: no figures (%s)\n", lauf + 1, qPrintable(ausgabe.trimmed()));
            continue;
        }
        const double g = teile[1].toDouble(), w = teile[2].toDouble();
        gesamt.push_back(g);
        warten.push_back(w);
        rest.push_back(g >= 0 && w >= 0 ? g - w : -1);
        prozessor.push_back(teile[3].toDouble());
        weiter.push_back(teile[4].toDouble());
        weiterProzessor.push_back(teile[5].toDouble());
        std::printf("  run %d: OK %.1f ms (wait for the maximised expose %.1f ms, the rest "
                    "%.1f ms, processor %.1f ms); next round %.1f ms (processor %.1f ms)\n",
                    lauf + 1, g, w, rest.back(), prozessor.back(), weiter.back(),
                    weiterProzessor.back());
    }
    // The program's own share of the round start, beyond the window manager's wait.
    const int ziel = schirm.height() >= 2160 ? 60 : 30;
    std::printf("min / median:\n");
    std::printf("  click on OK to the planets on the screen      %s\n",
                qPrintable(minMedian(gesamt)));
    std::printf("    the window manager's maximised expose       %s\n",
                qPrintable(minMedian(warten)));
    std::printf("    the rest, beyond that wait                  %s (target at most %d ms)\n",
                qPrintable(minMedian(rest)), ziel);
    std::printf("    user-interface thread's processor time      %s\n",
                qPrintable(minMedian(prozessor)));
    std::printf("  next round to the planets on the screen       %s\n",
                qPrintable(minMedian(weiter)));
    std::printf("    user-interface thread's processor time      %s\n",
                qPrintable(minMedian(weiterProzessor)));
#else
    std::printf("bench_rundenstart: built without Xlib headers; skipped\n");
#endif
    return 0;
}
