#include "Willkommen.h"

#include "../Spielernameneingabe/Spielernamen.h"
#include "../info/f_info.h"
#include "../programm/Fehlerbox.h"
#include "../programm/Fensterbau.h"
#include "../programm/Schriften.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TWillkommen* Willkommen = nullptr;

namespace {

const char* const Bilddateien[TWillkommen::AnzahlBilder] = {
    ":/bilder/erde.png",     ":/bilder/neptun.png", ":/bilder/jupiter.png",
    ":/bilder/jupiter2.png", ":/bilder/mond.png",   ":/bilder/blast.png",
};

QLabel* bildLabel(const QImage& bild, QRect ort, bool gestreckt, QWidget* eltern) {
    auto* l = new QLabel(eltern);
    l->setGeometry(ort);
    l->setScaledContents(gestreckt);
    l->setPixmap(QPixmap::fromImage(bild));
    return l;
}

} // namespace

TWillkommen::TWillkommen(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Willkommen"));
    setFixedSize(326, 189);
    SetzeFensterstil(this, Qt::black, Schrift(Schriftart::MsSansSerif, 11));

    for (int i = 0; i < AnzahlBilder; ++i)
        m_bilder[std::size_t(i)] =
            QImage(QString::fromLatin1(Bilddateien[i])).convertToFormat(QImage::Format_RGB32);

    Jupiter2 = bildLabel(m_bilder[Jupiter2_], QRect(176, 56, 33, 33), true, this);
    Jupiter = bildLabel(m_bilder[Jupiter_], QRect(240, 112, 57, 57), true, this);
    Mond = bildLabel(m_bilder[Mond_], QRect(112, 16, 33, 33), true, this);
    Erde = bildLabel(m_bilder[Erde_], QRect(16, 48, 125, 125), false, this);
    Label1 =
        Textlabel(QStringLiteral("Vorlanth"), QPoint(120, 24),
                  Schrift(Schriftart::Arial, 20, {true, true, true}), QColor(0, 255, 255), this);
    const QFont klein = Schrift(Schriftart::MsSansSerif, 11, {true});
    Label2 = Textlabel(QStringLiteral("Eine Spielerei mit Gravitation"), QPoint(120, 72), klein,
                       Qt::white, this);
    Label3 = Textlabel(QStringLiteral("Für zwei bis fünf Spieler an einem PC"), QPoint(120, 88),
                       klein, Qt::white, this);
    Blast = bildLabel(m_bilder[Blast_], QRect(16, 8, 20, 20), false, this);
    Neptun = bildLabel(m_bilder[Neptun_], QRect(296, 16, 17, 17), true, this);

    b_Start = new QPushButton(QStringLiteral("&Start"), this);
    b_Start->setGeometry(248, 152, 65, 25);
    b_info = new QPushButton(QStringLiteral("&Info"), this);
    b_info->setGeometry(168, 152, 65, 25);
    // Enter presses the focused button; neither is the window's default.
    for (QPushButton* b : {b_Start, b_info}) b->setAutoDefault(true);
    setTabOrder(b_Start, b_info);
    b_Start->setFocus();
    connect(b_Start, &QPushButton::clicked, this, [this] { Sicher([&] { b_StartClick(); }); });
    connect(b_info, &QPushButton::clicked, this, [this] { Sicher([&] { b_infoClick(); }); });

    // Fixed in size, the window manager offers no maximising; minimising is refused.
    VerbieteMinimieren(this);
    Zentriere(this);
}

const QImage& TWillkommen::Planetenbild(int wahl) const {
    return m_bilder[std::size_t(wahl >= 0 && wahl <= Jupiter2_ ? wahl : Mond_)];
}

void TWillkommen::b_StartClick() {
    hide();
    if (Spielernamen) Spielernamen->show();
}

void TWillkommen::b_infoClick() {
    hide();
    if (f_info) f_info->exec();
}

void TWillkommen::closeEvent(QCloseEvent* e) {
    e->accept();
    // The main window: whoever closes it ends the program.
    QCoreApplication::quit();
}
