#pragma once
// A circle outline in the current player's colour, edged in a dark grey.
#include <QColor>
#include <QWidget>

class TSpielersymbol final : public QWidget {
    Q_OBJECT
public:
    explicit TSpielersymbol(int stiftbreite, QWidget* parent = nullptr);

    void SetzeFarbe(const QColor& farbe);
    QColor farbe() const { return m_farbe; }

    static constexpr int Kontur = 1; // the dark edge's width on each side of the ring
    static constexpr QColor Konturfarbe{40, 40, 40};

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QColor m_farbe = Qt::black;
    int m_stiftbreite;
};
