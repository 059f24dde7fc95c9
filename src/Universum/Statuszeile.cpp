#include "Statuszeile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

TStatuszeile::TStatuszeile(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFixedHeight(Hoehe);
}

void TStatuszeile::setzeText(int panel, const QString& text) {
    if (panel < 0 || panel > 1) return;
    m_texte[std::size_t(panel)] = text;
}

QString TStatuszeile::text(int panel) const {
    return panel < 0 || panel > 1 ? QString() : m_texte[std::size_t(panel)];
}

void TStatuszeile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect felder[2] = {QRect(0, 2, BreitePanel0 - 2, height() - 2),
                             QRect(BreitePanel0, 2, width() - BreitePanel0, height() - 2)};
    const QPalette& pal = palette();
    for (std::size_t i = 0; i < 2; ++i) {
        const QRect r = felder[i];
        // A sunken panel: dark top and left, light bottom and right.
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        p.setPen(pal.color(QPalette::ButtonText));
        // Cut at the panel's edge, not shortened with an ellipsis: the digits come first.
        const QRect textfeld = r.adjusted(2, 0, -1, 0);
        p.save();
        p.setClipRect(textfeld);
        p.drawText(textfeld, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, m_texte[i]);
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
