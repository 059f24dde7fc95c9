#pragma once
// The round evaluation, "Die Halle der Tapferen".
#include <QDialog>
#include <QImage>

class QLabel;
class QListWidget;
class QPushButton;

class TAuswertung final : public QDialog {
    Q_OBJECT
public:
    explicit TAuswertung(QWidget* parent = nullptr);

    // The dialog background, also shown by the registration dialog.
    const QImage& Hintergrundbild() const { return m_hintergrund; }

    QLabel* Hintergrund = nullptr;
    QPushButton* Button1 = nullptr;
    QListWidget* b_highscoreliste = nullptr;

private:
    QImage m_hintergrund;
};

extern TAuswertung* Auswertung;
