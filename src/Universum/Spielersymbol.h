#pragma once
// A circle outline in the current player's colour.
#include <QColor>
#include <QWidget>

class TSpielersymbol final : public QWidget {
    Q_OBJECT
public:
    explicit TSpielersymbol(int stiftbreite, QWidget* parent = nullptr);

    void setzeFarbe(const QColor& farbe);
    QColor farbe() const { return m_farbe; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_farbe = Qt::black;
    int m_stiftbreite;
};
