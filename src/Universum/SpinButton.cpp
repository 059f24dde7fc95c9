/*
 * Draws and runs a button split into an upper and a lower half, which signals once on the press
 * and then repeatedly while held. m_gedrueckt holds the pressed half and m_unterMaus whether the
 * pointer is still on it; the mouse events set both, and the timer and the painting read them. A
 * release, hiding the widget, or a timer tick that finds the button no longer held all end in
 * loese.
 */
#include "Universum/SpinButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygon>

namespace {

// The rotating arrow of the angle's spin button, 9 x 6, X black.
constexpr const char* Drehpfeil[6] = {
    ".........", "X..XXXX..", "XXXX..XX.", "XXX....XX", "XXXX.....", ".........",
};

// The same arrow as a shape on the 9 x 6 box in logical coordinates, for dense screens, where
// the pattern's pixels would show as blocks: an arc to the right, its head on the left.
void zeichneGlattenDrehpfeil(QPainter& p, QPoint oben_links, bool gespiegelt, const QColor& farbe) {
    p.save();
    p.translate(oben_links);
    // Flips the box top to bottom: y becomes 6 - y, so the head's lower edge at 5 lands at 1. The
    // shift must come before the scaling, or the arrow would be drawn above its box.
    if (gespiegelt) {
        p.translate(0, 6);
        p.scale(1, -1);
    }
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath bogen(QPointF(2.0, 2.6));
    bogen.cubicTo(QPointF(4.0, 1.2), QPointF(6.5, 1.0), QPointF(8.8, 4.0));
    p.setPen(QPen(farbe, 1.1, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(bogen);
    p.setPen(Qt::NoPen);
    p.setBrush(farbe);
    p.drawPolygon(QPolygonF({QPointF(0.0, 1.0), QPointF(0.0, 5.0), QPointF(4.0, 5.0)}));
    p.restore();
}

void zeichneDrehpfeil(QPainter& p, QPoint oben_links, bool gespiegelt, const QColor& farbe) {
    if (p.device()->devicePixelRatioF() > 1) {
        zeichneGlattenDrehpfeil(p, oben_links, gespiegelt, farbe);
        return;
    }
    for (int zeile = 0; zeile < 6; ++zeile) {
        // Reading the rows from the last to the first gives the same flip as the smooth arrow's.
        const char* muster = Drehpfeil[gespiegelt ? 5 - zeile : zeile];
        for (int spalte = 0; spalte < 9; ++spalte)
            if (muster[spalte] == 'X')
                p.fillRect(oben_links.x() + spalte, oben_links.y() + zeile, 1, 1, farbe);
    }
}

} // namespace

TSpinButton::TSpinButton(Glyphen glyphen, QWidget* parent) : QWidget(parent), m_glyphen(glyphen) {
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_wiederholung.setSingleShot(false);
    connect(&m_wiederholung, &QTimer::timeout, this, [this] {
        // A release can be lost: a modal window that opens meanwhile takes it. The repeat
        // goes on only while the button is really held here.
        if (!gehaltenHier()) {
            loese();
            return;
        }
        // Replaces the longer or shorter first delay set by the press; from here on the ticks come
        // at the repeat rate.
        m_wiederholung.setInterval(WiederholungMs);
        // With the pointer off the pressed half the timer runs on silently, so the repeat resumes
        // when the pointer returns.
        if (!m_unterMaus) return;
        if (m_gedrueckt == Teil::Hoch) Q_EMIT hochGeklickt();
        if (m_gedrueckt == Teil::Runter) Q_EMIT runterGeklickt();
    });
}

bool TSpinButton::gehaltenHier() const {
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton) || !isVisible()) return false;
    const QWidget* modal = QApplication::activeModalWidget();
    // A modal window blocks the repeat unless it is the very window this button sits in.
    return !modal || modal == window();
}

void TSpinButton::hideEvent(QHideEvent*) {
    // A hidden widget may get no release, so the press ends here.
    loese();
}

TSpinButton::Teil TSpinButton::teilBei(QPoint p) const {
    if (!rect().contains(p)) return Teil::Keins;
    // The same split as in paintEvent: at height 21, rows 0 to 9 are the upper half and 10 to 20
    // the lower.
    return p.y() < height() / 2 ? Teil::Hoch : Teil::Runter;
}

void TSpinButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    m_gedrueckt = teilBei(e->position().toPoint());
    m_unterMaus = true;
    update();
    if (m_gedrueckt == Teil::Keins) return;
    // Started before the signal goes out: if a receiver hides the button, loese can then stop the
    // timer, whereas a later start would set it running again.
    m_wiederholung.start(ErsteWiederholungMs);
    if (m_gedrueckt == Teil::Hoch)
        Q_EMIT hochGeklickt();
    else
        Q_EMIT runterGeklickt();
}

void TSpinButton::mouseMoveEvent(QMouseEvent* e) {
    // Compares with the pressed half, not the whole widget: sliding from the upper half to the
    // lower pauses the repeat and does not switch direction.
    const bool unter = teilBei(e->position().toPoint()) == m_gedrueckt;
    if (unter != m_unterMaus) {
        m_unterMaus = unter;
        update();
    }
}

void TSpinButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) loese();
}

// Harmless when nothing is pressed. m_unterMaus may stay as it is, because the next left press
// sets it anew and without a pressed half it has no effect on the drawing.
void TSpinButton::loese() {
    m_wiederholung.stop();
    m_gedrueckt = Teil::Keins;
    update();
}

void TSpinButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Button));
    const int h = height() / 2;
    // The lower part takes the remainder, so an odd height leaves no row undrawn.
    const QRect teile[2] = {QRect(0, 0, width(), h), QRect(0, h, width(), height() - h)};
    for (int i = 0; i < 2; ++i) {
        const QRect r = teile[i];
        const bool gedrueckt = m_unterMaus && m_gedrueckt == (i == 0 ? Teil::Hoch : Teil::Runter);
        if (gedrueckt) {
            p.setPen(pal.color(QPalette::Shadow));
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
        }
        const QColor farbe = isEnabled() ? QColor(Qt::black) : pal.color(QPalette::Mid);
        // A pressed half looks sunken: shadow lines at its top and left, and its glyph one pixel
        // further right and down.
        const QPoint mitte = r.center() + (gedrueckt ? QPoint(1, 1) : QPoint());
        if (m_glyphen == Glyphen::Drehpfeile) {
            // Puts column 4, row 2 of the 9 x 6 arrow on the centre; the lower half gets the
            // mirrored one.
            zeichneDrehpfeil(p, mitte - QPoint(4, 2), i == 1, farbe);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(farbe);
            // Smooth edges where a logical pixel has several of the screen's.
            p.setRenderHint(QPainter::Antialiasing, devicePixelRatioF() > 1);
            QPolygon dreieck;
            if (i == 0)
                dreieck << mitte + QPoint(-3, 2) << mitte + QPoint(3, 2) << mitte + QPoint(0, -1);
            else
                dreieck << mitte + QPoint(-3, -1) << mitte + QPoint(3, -1) << mitte + QPoint(0, 2);
            p.drawPolygon(dreieck);
        }
    }
}
