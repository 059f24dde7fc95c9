#pragma once
// The welcome window, the program's main window: closing it ends the program. Its picture
// controls hold the planet and blast pictures that the battlefield draws.
#include <QImage>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

class TWillkommen final : public QWidget {
    Q_OBJECT
public:
    explicit TWillkommen(QWidget* parent = nullptr);

    enum Bildname { Erde_, Neptun_, Jupiter_, Jupiter2_, Mond_, Blast_, AnzahlBilder };
    // The bitmap a picture control holds, ready to be drawn onto the battlefield.
    const QImage& Bild(int bildname) const { return m_bilder[std::size_t(bildname)]; }
    // The planet picture for a planet's choice: 0..3 as named, any other value the moon.
    const QImage& Planetenbild(int wahl) const;

    void b_StartClick();
    void b_infoClick();

    QLabel* Jupiter2 = nullptr;
    QLabel* Jupiter = nullptr;
    QLabel* Mond = nullptr;
    QLabel* Erde = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Blast = nullptr;
    QLabel* Neptun = nullptr;
    QPushButton* b_Start = nullptr;
    QPushButton* b_info = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    std::array<QImage, AnzahlBilder> m_bilder;
};

extern TWillkommen* Willkommen;
