#include "Universum/Spielersymbol.h"

#include <QPainter>

TSpielersymbol::TSpielersymbol(int stiftbreite, QWidget* parent)
    : QWidget(parent), m_stiftbreite(stiftbreite) {
    setAttribute(Qt::WA_TranslucentBackground);
}

void TSpielersymbol::SetzeFarbe(const QColor& farbe) {
    if (farbe == m_farbe) return;
    m_farbe = farbe;
    update();
}

void TSpielersymbol::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // The ring in the player's colour with a dark edge on either side, so that the light
    // colours, white above all, show on the light panel. All of it stays inside the widget.
    const qreal rand = Kontur + m_stiftbreite / 2.0;
    const QRectF kreis = QRectF(rect()).adjusted(rand, rand, -rand, -rand);
    p.setPen(QPen(Konturfarbe, m_stiftbreite + 2 * Kontur));
    p.drawEllipse(kreis);
    p.setPen(QPen(m_farbe, m_stiftbreite));
    p.drawEllipse(kreis);
}
