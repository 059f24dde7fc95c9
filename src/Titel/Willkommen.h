#pragma once
// The welcome window, the program's main window: closing it ends the program. Its picture
// controls show the planet and blast pictures that the battlefield draws.
#include <QWidget>

class QLabel;
class QPushButton;

class TWillkommen final : public QWidget {
    Q_OBJECT
public:
    explicit TWillkommen(QWidget* parent = nullptr);

    void b_StartClick();
    void b_infoClick();
    void b_MitspielenClick();

    QLabel* Jupiter2 = nullptr;
    QLabel* Jupiter = nullptr;
    QLabel* Mond = nullptr;
    QLabel* Erde = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr; // network play, in two lines
    QLabel* Label5 = nullptr;
    QLabel* Blast = nullptr;
    QLabel* Neptun = nullptr;
    QPushButton* b_Start = nullptr;
    QPushButton* b_info = nullptr;
    QPushButton* b_Mitspielen = nullptr;

Q_SIGNALS:
    // "&Start", "&Info" and "&Mitspielen" (a game another PC opened), after the window has
    // hidden itself.
    void Start();
    void Info();
    void Mitspielen();

protected:
    void closeEvent(QCloseEvent* e) override;
};
