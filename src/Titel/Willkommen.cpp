#include "Titel/Willkommen.h"

#include "Fensterbau/Fehlerbox.h"
#include "Fensterbau/Fensterbau.h"
#include "Grundlagen/Bilder.h"
#include "Grundlagen/Schriften.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel* bildLabel(TBildname bild, QRect ort, bool gestreckt, QWidget* eltern) {
    auto* l = new QLabel(eltern);
    l->setGeometry(ort);
    const qreal verhaeltnis = eltern->devicePixelRatioF();
    // On a dense screen a picture of natural size is stretched too, to the same box: so it is
    // scaled smoothly to the screen's pixels also where the ratio is not a whole number.
    l->setScaledContents(gestreckt || verhaeltnis > 1);
    l->setPixmap(Dialogbild(bild, verhaeltnis));
    return l;
}

} // namespace

TWillkommen::TWillkommen(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Willkommen"));
    SetzeFesteGroesse(this, QSize(326, 189));
    SetzeFensterstil(this, Qt::black, Schrift(TSchriftart::MsSansSerif, 11));

    Jupiter2 = bildLabel(Jupiter2_, QRect(176, 56, 33, 33), true, this);
    Jupiter = bildLabel(Jupiter_, QRect(240, 112, 57, 57), true, this);
    Mond = bildLabel(Mond_, QRect(112, 16, 33, 33), true, this);
    Erde = bildLabel(Erde_, QRect(16, 48, 125, 125), false, this);
    Label1 =
        Textlabel(QStringLiteral("Vorlanth"), QPoint(120, 24),
                  Schrift(TSchriftart::Arial, 20, {true, true, true}), QColor(0, 255, 255), this);
    const QFont klein = Schrift(TSchriftart::MsSansSerif, 11, {true});
    Label2 = Textlabel(QStringLiteral("Eine Spielerei mit Gravitation"), QPoint(120, 72), klein,
                       Qt::white, this);
    Label3 = Textlabel(QStringLiteral("Für zwei bis fünf Spieler an einem PC"), QPoint(120, 88),
                       klein, Qt::white, this);
    // How a network game is opened and joined, in a word: "Info" says the rest.
    Label4 = Textlabel(QStringLiteral("oder im Netz: „Mitspieler im Netz“"), QPoint(120, 104),
                       klein, Qt::white, this);
    Label5 = Textlabel(QStringLiteral("öffnet ein Spiel, „Mitspielen“ tritt bei."),
                       QPoint(120, 120), klein, Qt::white, this);
    Blast = bildLabel(Blast_, QRect(16, 8, 20, 20), false, this);
    Neptun = bildLabel(Neptun_, QRect(296, 16, 17, 17), true, this);

    b_Start = new QPushButton(QStringLiteral("&Start"), this);
    b_Start->setGeometry(248, 152, 65, 25);
    b_info = new QPushButton(QStringLiteral("&Info"), this);
    b_info->setGeometry(168, 152, 65, 25);
    // Left of the two, at their distance.
    b_Mitspielen = new QPushButton(QStringLiteral("&Mitspielen"), this);
    b_Mitspielen->setGeometry(78, 152, 75, 25);
    b_Mitspielen->setToolTip(QStringLiteral("Einem Netzspiel an einem anderen PC beitreten"));
    // Enter presses the focused button; none is the window's default.
    for (QPushButton* b : {b_Start, b_info, b_Mitspielen}) b->setAutoDefault(true);
    setTabOrder(b_Start, b_info);
    setTabOrder(b_info, b_Mitspielen);
    b_Start->setFocus();
    connect(b_Start, &QPushButton::clicked, this, [this] { Sicher([&] { b_StartClick(); }); });
    connect(b_info, &QPushButton::clicked, this, [this] { Sicher([&] { b_infoClick(); }); });
    connect(b_Mitspielen, &QPushButton::clicked, this,
            [this] { Sicher([&] { b_MitspielenClick(); }); });

    // A minimise is undone: with the welcome window gone there would be nothing to go on with.
    VerbieteMinimieren(this);
    Zentriere(this);
}

void TWillkommen::b_StartClick() {
    hide();
    Q_EMIT Start();
}

void TWillkommen::b_infoClick() {
    hide();
    Q_EMIT Info();
}

void TWillkommen::b_MitspielenClick() {
    hide();
    Q_EMIT Mitspielen();
}

void TWillkommen::closeEvent(QCloseEvent* e) {
    e->accept();
    // The main window: whoever closes it ends the program.
    QCoreApplication::quit();
}
