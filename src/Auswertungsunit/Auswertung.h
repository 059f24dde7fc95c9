#pragma once
// The round evaluation, "Die Halle der Tapferen": credits the survivor, adds up, ranks, and
// starts the next round.
#include <QDialog>
#include <QImage>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

class TAuswertung final : public QDialog {
    Q_OBJECT
public:
    explicit TAuswertung(QWidget* parent = nullptr);

    // The dialog background, also shown by the registration dialog.
    const QImage& Hintergrundbild() const { return m_hintergrund; }

    // Opens the window at a round's end. With a person in play it is modal and returns when
    // the window has closed. A game of computers only plays itself: there the window opens
    // beside the battlefield, which stays closable, has a close button that ends the game,
    // and this returns at once.
    void Oeffne();
    // The evaluation, run each time the window opens.
    void FormShow();
    // "Los, weiter!": every registered player back, next round.
    void Button1Click();

    QLabel* Hintergrund = nullptr;
    QLabel* Ueberschrift = nullptr;
    QLabel* Name = nullptr;
    QLabel* Punkte = nullptr;
    QLabel* Gesamtpunktzahl = nullptr;
    QPushButton* Button1 = nullptr;
    QListWidget* b_highscoreliste = nullptr;
    // With only computers in play, presses "Los, weiter!" once it runs out.
    QTimer* Selbstweiter = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QImage m_hintergrund;
};

extern TAuswertung* Auswertung;
