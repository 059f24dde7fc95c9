#include "Fensterbau.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

void SetzeFensterstil(QWidget* fenster, const QColor& hintergrund, const QFont& schrift) {
    fenster->setFont(schrift);
    QPalette pal = fenster->palette();
    pal.setColor(QPalette::Window, hintergrund);
    fenster->setPalette(pal);
    fenster->setAutoFillBackground(true);
}

void Zentriere(QWidget* fenster) {
    if (const QScreen* schirm = QGuiApplication::primaryScreen())
        fenster->move(schirm->availableGeometry().center() - fenster->rect().center());
}

QLabel* Textlabel(const QString& text, QPoint ort, const QFont& schrift, const QColor& farbe,
                  QWidget* eltern) {
    auto* l = new QLabel(text, eltern);
    l->setFont(schrift);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, farbe);
    l->setPalette(pal);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->move(ort);
    l->adjustSize();
    return l;
}
