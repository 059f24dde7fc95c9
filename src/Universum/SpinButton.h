#pragma once
// An up and a down arrow in one flat control that repeats while held and never takes the focus.
#include <QImage>
#include <QTimer>
#include <QWidget>

class TSpinButton final : public QWidget {
    Q_OBJECT
public:
    enum class Glyphen { Dreiecke, Drehpfeile };

    explicit TSpinButton(Glyphen glyphen, QWidget* parent = nullptr);

    static constexpr int ErsteWiederholungMs = 400;
    static constexpr int WiederholungMs = 100;

Q_SIGNALS:
    void hochGeklickt();
    void runterGeklickt();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    enum class Teil { Keins, Hoch, Runter };
    Teil teilBei(QPoint p) const;
    void loese();
    // The left button is down, and nothing has taken the mouse from this window.
    bool gehaltenHier() const;

    Glyphen m_glyphen;
    Teil m_gedrueckt = Teil::Keins;
    bool m_unterMaus = false;
    QTimer m_wiederholung;
};
