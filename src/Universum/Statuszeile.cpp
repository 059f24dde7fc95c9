#include "Universum/Statuszeile.h"

#include "Grundlagen/Schriften.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TStatuszeile::TStatuszeile(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFixedHeight(Hoehe);
    // "999 Raketen im Orbit" must fit the 100-pixel panel whole; the free stand-in for the
    // designed font is too wide for it at the same height.
    setFont(Schrift(TSchriftart::MsSansSerifSchmal, 11));
}

namespace {
QRect rahmen(int panel, QSize groesse) {
    return panel == 0 ? QRect(0, 2, TStatuszeile::BreitePanel0 - 2, groesse.height() - 2)
                      : QRect(TStatuszeile::BreitePanel0, 2,
                              groesse.width() - TStatuszeile::BreitePanel0, groesse.height() - 2);
}
} // namespace

QRect TStatuszeile::Textfeld(int panel, QSize groesse) {
    return rahmen(panel, groesse).adjusted(2, 0, -1, 0);
}

void TStatuszeile::SetzeText(int panel, const QString& text) {
    if (panel < 0 || panel > 1) return;
    m_texte[std::size_t(panel)] = text;
}

QString TStatuszeile::Text(int panel) const {
    return panel < 0 || panel > 1 ? QString() : m_texte[std::size_t(panel)];
}

void TStatuszeile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    for (std::size_t i = 0; i < 2; ++i) {
        const QRect r = rahmen(int(i), size());
        // A sunken panel: dark top and left, light bottom and right.
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(pal.color(QPalette::ButtonText));
        // Cut at the panel's edge, not shortened with an ellipsis: the digits come first.
        const QRect textfeld = Textfeld(int(i), size());
        p.save();
        p.setClipRect(textfeld);
        // Left even when a text begins right to left: the bar's panels never swap sides.
        p.drawText(textfeld,
                   Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute | Qt::TextSingleLine,
                   m_texte[i]);
        p.restore();
    }
}

void TStatuszeile::mousePressEvent(QMouseEvent* e) {
    e->accept();
}
void TStatuszeile::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}
void TStatuszeile::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
}
