#pragma once
// The battlefield's status bar: a 100-pixel panel on the left and one that takes the rest.
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>

class TStatuszeile final : public QWidget {
    Q_OBJECT
public:
    explicit TStatuszeile(QWidget* parent = nullptr);

    static constexpr int Hoehe = 17;
    static constexpr int BreitePanel0 = 100;

    // Where a panel's text goes, inside its sunken frame, in a bar of the given size.
    static QRect Textfeld(int panel, QSize groesse);

    void SetzeText(int panel, const QString& text);
    QString Text(int panel) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    // Clicks on the bar are the bar's, not the battlefield's.
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    std::array<QString, 2> m_texte;
};
