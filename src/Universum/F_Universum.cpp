#include "Universum/F_Universum.h"

#include "Computerspieler/Computerzug.h"
#include "Fensterbau/Fehlerbox.h"
#include "Fensterbau/Fensterbau.h"
#include "Grundlagen/Einstellungen.h"
#include "Grundlagen/Klang.h"
#include "Grundlagen/Schriften.h"
#include "Universum/Statuszeile.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {
// For a window manager that never gives the maximised size: it is taken once the size has
// not changed for MaximierungRuheMs, and at the latest after MaximierungHoechstensMs.
constexpr int MaximierungRuheMs = 120;
constexpr int MaximierungHoechstensMs = 1500;

using Uhrwerk = std::chrono::steady_clock;

// The display's frame period; 60 Hz where the screen does not say.
Uhrwerk::duration bildabstand(const QScreen* schirm) {
    double hz = schirm ? schirm->refreshRate() : 0;
    if (!(hz >= 20 && hz <= 500)) hz = 60;
    return std::chrono::duration_cast<Uhrwerk::duration>(std::chrono::duration<double>(1 / hz));
}
// The keys the battlefield takes from whichever of the program's windows has the keyboard: an
// application-wide filter sees a key before any window, edit or modality does.
class TTastenfilter final : public QObject {
public:
    explicit TTastenfilter(TF_Universum& universum) : QObject(&universum), m_universum(universum) {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* empfaenger, QEvent* e) override {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return false;
        if (!empfaenger->isWidgetType()) return false;
        const auto* taste = static_cast<QKeyEvent*>(e);
        const QWidget* fenster = static_cast<QWidget*>(empfaenger)->window();
        // Shift pressed or released while aiming, wherever the battlefield's focus is: an edit
        // keeps the key's release to itself, so the window would not see it. A key passed up
        // from widget to widget is seen here at each; showing or erasing the preview once more
        // changes nothing.
        if (taste->key() == Qt::Key_Shift) {
            if (!taste->isAutoRepeat() && fenster == &m_universum)
                Sicher([&] { m_universum.SchalteVorschau(e->type() == QEvent::KeyPress); });
            return false;
        }
        // F5 and F6, the ranking over the battlefield too. No edit of the game takes either.
        if (e->type() != QEvent::KeyPress || taste->modifiers() != Qt::NoModifier) return false;
        if (taste->key() != Qt::Key_F5 && taste->key() != Qt::Key_F6) return false;
        // Before the game the settings' message would have nowhere to show.
        if (fenster != &m_universum && !m_universum.isVisible()) return false;
        if (taste->key() == Qt::Key_F5)
            Sicher([&] { m_universum.WechsleFlugtempo(); });
        else
            Sicher([&] { m_universum.WechsleTon(); });
        return true;
    }

private:
    TF_Universum& m_universum;
};

} // namespace

TF_Universum::TF_Universum(QWidget* parent) : QWidget(parent, Qt::Window) {
    // The game goes on only here: it must not be minimised where nothing could bring it back.
    VerbieteMinimierenOhneRueckweg(this);
    setWindowTitle(QStringLiteral("Vorlanth"));
    setFont(Schrift(TSchriftart::MsSansSerif, 11));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // The picture is ours; the window system must not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(640, 480);
    Zentriere(this);

    m_bildtakt.setSingleShot(true);
    m_bildtakt.setTimerType(Qt::PreciseTimer);
    connect(&m_bildtakt, &QTimer::timeout, this, &TF_Universum::bildtakt);
    m_flaeche.BeiErsterAenderung([this] { planeBild(); });
    // What a flight's or a cloud's step let through goes to the error box like a handler's.
    connect(&m_runde.Verteiler(), &TSchrittverteiler::Schrittfehler, this, ZeigeFehler);

    m_hinweisende.setSingleShot(true);
    m_hinweisende.setInterval(HinweisdauerMs);
    connect(&m_hinweisende, &QTimer::timeout, this, [this] {
        // A message written meanwhile stays.
        if (Statustext(1) == m_hinweis) slprint(1, m_textVorHinweis);
        // The text before may have been the comma's hint, and the comma gone meanwhile.
        pruefeKomma();
    });

    tim_auswertung = m_runde.tim_auswertung;
    baueSteuerpult();
    // The computers wait while a person here aims or holds the left button down.
    m_computerzug = new TComputerzug(
        m_runde,
        [this] {
            return GummibandGezeichnet || (QGuiApplication::mouseButtons() & Qt::LeftButton);
        },
        this);
    BesetzeSitze();
    verbindeRunde();
    new TTastenfilter(*this);

    Statuszeile = new TStatuszeile(this);
    Statuszeile->setGeometry(0, height() - TStatuszeile::Hoehe, width(), TStatuszeile::Hoehe);
    Statuszeile->setToolTip(
        QStringLiteral("F5: Flugtempo normal oder sofort\nF6: Ton an oder aus"));

    const TEinstellungen einstellungen = LiesEinstellungen();
    Verteiler().SetzeFlugtempoSofort(einstellungen.FlugtempoSofort);
    SetzeTon(einstellungen.TonAn);
}

TF_Universum::~TF_Universum() {
    BeendeAlleThreads();
}

bool TF_Universum::FuelltVerfuegbarenPlatz(QSize client, QMargins rahmen, QRect verfuegbar,
                                           qreal verhaeltnis) {
    // Each logical value is rounded from device pixels on its own: at a fractional ratio the
    // sum can be a logical pixel off where the device pixels agree.
    const bool gebrochen = verhaeltnis != std::round(verhaeltnis);
    const qreal erlaubt = 1 + (gebrochen ? verhaeltnis : 0);
    const auto passt = [&](int gegeben, int verfuegbar) {
        return std::abs(gegeben - verfuegbar) * verhaeltnis <= erlaubt;
    };
    return passt(client.width() + rahmen.left() + rahmen.right(), verfuegbar.width()) &&
           passt(client.height() + rahmen.top() + rahmen.bottom(), verfuegbar.height());
}

void TF_Universum::ZeigeMaximiert() {
    const bool ersteMal = !isVisible();
    // Restoring gives back the 640 x 480 of the constructor: centred on the screen where the
    // window manager takes a program's placement (X11), placed by the compositor on Wayland.
    showMaximized();
    if (!ersteMal) return;
    // Window managers maximise asynchronously, and the round that follows is fitted to the
    // client area: wait, without user input, until the window is exposed at the maximised
    // size.
    QElapsedTimer seitStart, seitAenderung;
    seitStart.start();
    seitAenderung.start();
    QSize zuletzt = size();
    QEventLoop schleife;
    const auto pruefe = [&] {
        if (size() != zuletzt) {
            zuletzt = size();
            seitAenderung.restart();
        }
        const QWindow* fenster = windowHandle();
        if (!fenster || !fenster->isExposed()) {
            if (seitStart.elapsed() >= MaximierungHoechstensMs) schleife.quit();
            return;
        }
        const QScreen* schirm = screen();
        if ((schirm &&
             FuelltVerfuegbarenPlatz(size(), fenster->frameMargins(), schirm->availableGeometry(),
                                     fenster->devicePixelRatio())) ||
            seitAenderung.elapsed() >= MaximierungRuheMs ||
            seitStart.elapsed() >= MaximierungHoechstensMs)
            schleife.quit();
    };
    pruefe();
    if (!schleife.isRunning() && seitStart.elapsed() < MaximierungHoechstensMs) {
        // Every event of the window may be the one that brings the size; a short timer
        // covers the waits.
        struct TBeobachter : QObject {
            std::function<void()> rueckruf;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Expose || e->type() == QEvent::Resize ||
                    e->type() == QEvent::Move || e->type() == QEvent::WindowStateChange)
                    QTimer::singleShot(0, this, [this] { rueckruf(); });
                return false;
            }
        } beobachter;
        beobachter.rueckruf = pruefe;
        if (QWindow* fenster = windowHandle()) fenster->installEventFilter(&beobachter);
        installEventFilter(&beobachter);
        QTimer takt;
        connect(&takt, &QTimer::timeout, &schleife, pruefe);
        takt.start(5);
        schleife.exec(QEventLoop::ExcludeUserInputEvents);
    }
}

void TF_Universum::SetzeNetzspiel(bool netz) {
    m_netzspiel = netz;
    Verteiler().SetzeFlugtempoSofort(!netz && LiesEinstellungen().FlugtempoSofort);
    if (!netz) SetzeHierGespielt({});
}

void TF_Universum::WechsleFlugtempo() {
    // Every PC of a network game shows a flight at the host's pace.
    if (m_netzspiel) {
        zeigeHinweis(QStringLiteral("Im Netzspiel fliegen die Schüsse immer im Takt"));
        return;
    }
    const bool sofort = !Verteiler().FlugtempoSofort();
    Verteiler().SetzeFlugtempoSofort(sofort);
    zeigeHinweis(!merkeEinstellungen() ? QStringLiteral("Einstellung nicht gespeichert")
                 : sofort              ? QStringLiteral("Flugtempo: sofort")
                                       : QStringLiteral("Flugtempo: normal"));
}

void TF_Universum::WechsleTon() {
    SetzeTon(!TonAn());
    zeigeHinweis(!merkeEinstellungen() ? QStringLiteral("Einstellung nicht gespeichert")
                 : TonAn()             ? QStringLiteral("Ton: an")
                                       : QStringLiteral("Ton: aus"));
}

bool TF_Universum::merkeEinstellungen() {
    TEinstellungen werte;
    werte.FlugtempoSofort = Verteiler().FlugtempoSofort();
    werte.TonAn = TonAn();
    return SchreibeEinstellungen(werte);
}

QString TF_Universum::bleibenderStatustext() const {
    return m_hinweisende.isActive() && Statustext(1) == m_hinweis ? m_textVorHinweis
                                                                  : Statustext(1);
}

void TF_Universum::zeigeHinweis(const QString& text) {
    // Pressed again within the moment: the text before the first hint comes back.
    m_textVorHinweis = bleibenderStatustext();
    m_hinweis = text;
    slprint(1, text);
    m_hinweisende.start();
}

void TF_Universum::planeBild() {
    // Drawn by the paced steps of the frame being shown: that frame takes it.
    if (m_imBildtakt || m_bildtakt.isActive()) return;
    const auto jetzt = Uhrwerk::now();
    // After a quiet frame the change is shown at once; right after a frame, on the grid.
    stelleBildtakt(std::max(jetzt, m_letztesBild + bildabstand(screen())));
}

void TF_Universum::bildtakt() {
    // The paced steps due by now go onto this frame.
    const auto abstand = bildabstand(screen());
    Verteiler().SetzeBildabstand(abstand);
    m_imBildtakt = true;
    Verteiler().BedieneFaellige();
    m_imBildtakt = false;
    if (!zeigeVeraendertes()) return; // quiet: the next change starts the timer again
    m_letztesBild = m_bildtermin;
    const auto jetzt = Uhrwerk::now();
    auto termin = m_bildtermin + abstand;
    // Frames missed while the thread was busy are dropped, the grid is kept.
    if (termin < jetzt) termin += ((jetzt - termin) / abstand + 1) * abstand;
    stelleBildtakt(termin);
}

void TF_Universum::stelleBildtakt(Uhrwerk::time_point termin) {
    m_bildtermin = termin;
    const auto rest = termin - Uhrwerk::now();
    // Whole milliseconds, rounded up: a frame may come a little late, never early, and the
    // grid keeps the lateness from adding up.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(rest).count();
    m_bildtakt.start(int(std::max<decltype(ms)>(ms, 0)));
}

bool TF_Universum::zeigeVeraendertes() {
    const QRegion r = m_flaeche.NimmVeraendert();
    if (r.isEmpty()) return false;
    const TFeldanzeige a = Anzeige();
    update(a.skaliert() ? ClientbereichAusFeld(a, r) : r);
    return true;
}

QSize TF_Universum::Flaechengroesse() const {
    return Anzeige().skaliert() ? m_flaeche.Groesse() : size();
}

void TF_Universum::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QImage& bild = m_flaeche.Bild();
    const qreal verhaeltnis = devicePixelRatioF();
    if (const TFeldanzeige a = Anzeige(); a.skaliert()) {
        // The field scaled into its place; around it the sky is black.
        for (const QRect& r : e->region())
            if (const QRect teil = r & a.ziel; !teil.isEmpty()) {
                const QImage gezeigt = a.verkleinert ? VerkleinerterAusschnitt(a, bild, teil)
                                                     : VergroesserterAusschnitt(a, bild, teil);
                ZeichneFeldteil(p, teil.topLeft(), gezeigt, gezeigt.rect(), verhaeltnis);
            }
        for (const QRect& r : e->region().subtracted(QRegion(a.ziel))) p.fillRect(r, Qt::black);
        return;
    }
    for (const QRect& r : e->region()) ZeichneFeldteil(p, r.topLeft(), bild, r, verhaeltnis);
    // Outside the picture (only before the first resize) the sky is black.
    for (const QRect& r : e->region().subtracted(QRegion(bild.rect()))) p.fillRect(r, Qt::black);
}

void TF_Universum::resizeEvent(QResizeEvent*) {
    m_flaeche.SetzeGroesse(Flaechengroesse());
    Statuszeile->setGeometry(0, height() - TStatuszeile::Hoehe, width(), TStatuszeile::Hoehe);
    Sicher([&] { ZeichnePlanetenNeu(); });
}

void TF_Universum::showEvent(QShowEvent* e) {
    // Opening, not coming back from the minimised state.
    if (!e->spontaneous()) WaehleFokusTextAus(this);
    m_flaeche.SetzeGroesse(Flaechengroesse());
    Sicher([&] { ZeichnePlanetenNeu(); });
}

void TF_Universum::closeEvent(QCloseEvent* e) {
    // The program's own close (the ranking's end of the game) has been asked about already.
    bool schliessen = true;
    if (e->spontaneous() && FrageVorDemSchliessen)
        Sicher([&] { schliessen = FrageVorDemSchliessen(); });
    if (!schliessen) {
        e->ignore();
        return;
    }
    Sicher([&] { FormClose(); });
    e->accept();
}

void TF_Universum::FormClose() {
    m_computerzug->Beenden();
    Q_EMIT Geschlossen();
}

void TF_Universum::mousePressEvent(QMouseEvent* e) {
    m_gedrueckt |= e->button();
    e->accept();
}

void TF_Universum::mouseMoveEvent(QMouseEvent* e) {
    // The ranking of a game of computers leaves the battlefield open, but not for aiming.
    if (m_runde.AuswertungOffen()) return;
    // A button held since before this round (through the ranking) does not aim.
    const Qt::MouseButtons knoepfe = e->buttons() & m_gedrueckt;
    const TFeldpunkt p = FeldpunktAusClient(Anzeige(), e->position());
    Sicher([&] { FormMouseMove(knoepfe, e->modifiers(), int(p.x), int(p.y)); });
}

void TF_Universum::mouseReleaseEvent(QMouseEvent* e) {
    if (m_runde.AuswertungOffen()) return;
    if (!(m_gedrueckt & e->button())) return; // not pressed here in this round
    m_gedrueckt &= ~e->button();
    const TFeldpunkt p = FeldpunktAusClient(Anzeige(), e->position());
    Sicher([&] { FormMouseUp(int(p.x), int(p.y)); });
}

// A double click is a press and a release more; the release fires again.
void TF_Universum::mouseDoubleClickEvent(QMouseEvent* e) {
    m_gedrueckt |= e->button();
    e->accept();
}

void TF_Universum::keyPressEvent(QKeyEvent* e) {
    // Enter anywhere presses the window's default button; a focused button takes it itself.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        b_neueschiffe->click();
        return;
    }
    QWidget::keyPressEvent(e);
}
