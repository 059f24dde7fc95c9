#pragma once
// The round evaluation, "Die Halle der Tapferen": credits the survivor, adds up, ranks, and
// starts the next round.
#include <QDialog>
#include <QPointer>

class QLabel;
class QListWidget;
class QMessageBox;
class QPushButton;
class QTimer;

class TAuswertung final : public QDialog {
    Q_OBJECT
public:
    explicit TAuswertung(QWidget* parent = nullptr);

    // Opens the window at a round's end. With a person in play it is modal and returns when
    // the window has closed. A game of computers only plays itself, and a network game must
    // stay closable at the host: there the window opens beside the battlefield, which stays
    // closable, has a close button that ends the game (in a network game after asking), and
    // this returns at once.
    void Oeffne(bool netzspiel = false);
    // At a PC that follows a host elsewhere: opens beside the battlefield with "Los, weiter!"
    // the host's alone, until Schliesse; its close button leaves the game after asking.
    void OeffneZumWarten();
    void Schliesse();
    // While the ranking of a network game is open, asks in a box of its own whether the game
    // is to end (the host's) or to be left (a joiner's); true when it may. True at once
    // everywhere else. The box goes when the ranking goes, and the answer is no then.
    bool BestaetigeSpielende();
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
    // At a joiner: who goes on, beside the disabled "Los, weiter!".
    QLabel* L_Weiterhinweis = nullptr;
    QListWidget* b_highscoreliste = nullptr;
    // With only computers in play, presses "Los, weiter!" once it runs out.
    QTimer* Selbstweiter = nullptr;
    // The window the evaluation belongs to (the battlefield).
    QWidget* Besitzer = nullptr;

Q_SIGNALS:
    // The evaluation opens: the round's points must be credited and added up now, before the
    // ranking is shown.
    void Geoeffnet();
    // "Los, weiter!".
    void Weiter();
    // The window is hidden again.
    void Verborgen();
    // Its close button, in a game of computers or, once confirmed, in a network game: the
    // game ends.
    void SpielBeenden();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Qt::FocusPolicy m_listenfokus = Qt::StrongFocus;
    bool m_netzspiel = false;
    bool m_zumWarten = false; // opened by OeffneZumWarten
    QPointer<QMessageBox> m_frage;
};
