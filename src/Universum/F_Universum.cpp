#include "F_Universum.h"

#include "../Auswertungsunit/Auswertung.h"
#include "../Computerspieler/Computerzug.h"
#include "../Spielernameneingabe/Spielernamen.h"
#include "../Titel/Willkommen.h"
#include "../programm/Fehlerbox.h"
#include "../programm/Fensterbau.h"
#include "../programm/Schriften.h"
#include "Statuszeile.h"

#include <QCloseEvent>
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

TF_Universum* F_Universum = nullptr;

namespace {
constexpr int Bildtakt = 16; // ms, about the display's pace
constexpr int MaximierungRuheMs = 120;
constexpr int MaximierungHoechstensMs = 1500;
} // namespace

TF_Universum::TF_Universum(QWidget* parent) : QWidget(parent, Qt::Window) {
    setWindowTitle(QStringLiteral("Vorlanth"));
    setFont(Schrift(Schriftart::MsSansSerif, 11));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    // The picture is ours; the window system must not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(640, 480);
    Zentriere(this);

    m_bildtakt.setSingleShot(true);
    m_bildtakt.setInterval(Bildtakt);
    connect(&m_bildtakt, &QTimer::timeout, this, &TF_Universum::zeigeVeraendertes);
    m_flaeche.beiErsterAenderung([this] {
        if (!m_bildtakt.isActive()) m_bildtakt.start();
    });

    tim_auswertung = new QTimer(this);
    tim_auswertung->setSingleShot(false);
    tim_auswertung->setInterval(2500);
    // A coarse timer may fire 5 % early or late, depending on the phase within the second.
    tim_auswertung->setTimerType(Qt::PreciseTimer);
    connect(tim_auswertung, &QTimer::timeout, this,
            [this] { Sicher([&] { tim_auswertungTimer(); }); });

    baueSteuerpult();
    m_computerzug = new TComputerzug(*this);

    Statuszeile = new TStatuszeile(this);
    Statuszeile->setGeometry(0, height() - TStatuszeile::Hoehe, width(), TStatuszeile::Hoehe);
}

TF_Universum::~TF_Universum() {
    BeendeAlleThreads();
}

void TF_Universum::ZeigeMaximiert() {
    const bool ersteMal = !isVisible();
    if (ersteMal)
        if (const QScreen* schirm = screen()) setGeometry(schirm->availableGeometry());
    showMaximized();
    if (!ersteMal) return;
    // Window managers maximise asynchronously, and the round that follows is fitted to the
    // client area: wait, briefly and without user input, until the window is on the screen and
    // its size has settled.
    QElapsedTimer seitStart, seitAenderung;
    seitStart.start();
    seitAenderung.start();
    QSize zuletzt = size();
    QEventLoop schleife;
    QTimer takt;
    connect(&takt, &QTimer::timeout, &schleife, [&] {
        if (size() != zuletzt) {
            zuletzt = size();
            seitAenderung.restart();
        }
        const bool sichtbar = windowHandle() && windowHandle()->isExposed();
        if ((sichtbar && seitAenderung.elapsed() >= MaximierungRuheMs) ||
            seitStart.elapsed() >= MaximierungHoechstensMs)
            schleife.quit();
    });
    takt.start(5);
    schleife.exec(QEventLoop::ExcludeUserInputEvents);
}

void TF_Universum::zeigeVeraendertes() {
    const QRegion r = m_flaeche.nimmVeraendert();
    if (!r.isEmpty()) update(r);
}

void TF_Universum::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    const QImage& bild = m_flaeche.bild();
    for (const QRect& r : e->region()) p.drawImage(r.topLeft(), bild, r);
    // Outside the picture (only before the first resize) the sky is black.
    for (const QRect& r : e->region().subtracted(QRegion(bild.rect()))) p.fillRect(r, Qt::black);
}

void TF_Universum::resizeEvent(QResizeEvent*) {
    m_flaeche.setzeGroesse(size());
    Statuszeile->setGeometry(0, height() - TStatuszeile::Hoehe, width(), TStatuszeile::Hoehe);
    Sicher([&] { ZeichnePlanetenNeu(); });
}

void TF_Universum::showEvent(QShowEvent* e) {
    // Opening, not coming back from the minimised state.
    if (!e->spontaneous()) WaehleFokusTextAus(this);
    m_flaeche.setzeGroesse(size());
    Sicher([&] { ZeichnePlanetenNeu(); });
}

void TF_Universum::closeEvent(QCloseEvent* e) {
    Sicher([&] { FormClose(); });
    e->accept();
}

void TF_Universum::FormClose() {
    m_computerzug->Beenden();
    if (Spielernamen) Spielernamen->close();
    if (Willkommen) Willkommen->close();
    if (Auswertung) Auswertung->close();
}

void TF_Universum::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    Sicher([&] { FormMouseMove(e->buttons(), e->modifiers(), p.x(), p.y()); });
}

void TF_Universum::mouseReleaseEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    Sicher([&] { FormMouseUp(p.x(), p.y()); });
}

// A double click is a press and a release more; the release fires again.
void TF_Universum::mouseDoubleClickEvent(QMouseEvent* e) {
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
