#include "Spielersymbol.h"

#include <QPainter>

TSpielersymbol::TSpielersymbol(int stiftbreite, QWidget* parent)
    : QWidget(parent), m_stiftbreite(stiftbreite) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void TSpielersymbol::setzeFarbe(const QColor& farbe) {
    if (farbe == m_farbe) return;
    m_farbe = farbe;
    update();
}

void TSpielersymbol::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_farbe, m_stiftbreite));
    p.setBrush(Qt::NoBrush);
    const qreal rand = m_stiftbreite / 2.0;
    p.drawEllipse(QRectF(rect()).adjusted(rand, rand, -rand, -rand));
}
