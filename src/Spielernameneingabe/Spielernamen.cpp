#include "Spielernameneingabe/Spielernamen.h"

#include "Computerspieler/Computerspieler.h"
#include "Fensterbau/Fehlerbox.h"
#include "Fensterbau/Fensterbau.h"
#include "Grundlagen/Bilder.h"
#include "Grundlagen/Schriften.h"
#include "Grundlagen/Zufall.h"
#include "Spieltabelle/Spieler.h"
#include "Universum/Spielersymbol.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
constexpr int ZeilenOben[6] = {0, 24, 56, 88, 120, 152};
}

TSpielernamen::TSpielernamen(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("Wer spielt mit?"));
    // Wider than the name rows alone, for the choice of who plays each colour. Fixed in size:
    // the rows do not grow with the window, and a window manager offers a window that can be
    // resized also to be maximised.
    SetzeFesteGroesse(this, QSize(470, 231));
    SetzeFensterstil(this, Qt::black, Schrift(TSchriftart::MsSansSerif, 11));

    Hintergrund = new QLabel(this);
    Hintergrund->setGeometry(0, 0, 469, 233);
    Hintergrund->setScaledContents(true);

    const QFont namensschrift = Schrift(TSchriftart::CourierNew, 19, {true});
    for (int i = 1; i <= MaxSpieler; ++i) {
        auto* e = new QLineEdit(QString::fromUtf16(Slotvorgaben[std::size_t(i)].name), this);
        e->setGeometry(64, ZeilenOben[i], 233, 30);
        e->setFont(namensschrift);
        QPalette ep = e->palette();
        ep.setColor(QPalette::Base, QColor(128, 0, 128));
        ep.setColor(QPalette::Text, QColor(0, 255, 255));
        e->setPalette(ep);
        Edit[std::size_t(i)] = e;
        auto* kreis = new TSpielersymbol(2, this);
        kreis->setGeometry(304, ZeilenOben[i] + 8, 15, 15);
        kreis->SetzeFarbe(alsQColor(Slotvorgaben[std::size_t(i)].farbe));
        Shape[std::size_t(i)] = kreis;
        auto* art = new QComboBox(this);
        for (int k = 0; k < Spielerartenanzahl; ++k) art->addItem(Artname(TSpielerart(k)));
        art->setGeometry(328, ZeilenOben[i] + 4, 130, 22);
        art->setAccessibleName(QStringLiteral("Wer spielt %1?")
                                   .arg(QString::fromUtf16(Slotvorgaben[std::size_t(i)].name)));
        Art[std::size_t(i)] = art;
    }
    OK = new QPushButton(QStringLiteral("OK"), this);
    OK->setGeometry(232, 192, 89, 25);
    OK->setDefault(true);
    OK->setAutoDefault(true);
    // Each row's name, then its choice; OK last.
    for (int i = 1; i <= MaxSpieler; ++i) {
        setTabOrder(Edit[std::size_t(i)], Art[std::size_t(i)]);
        QWidget* naechstes = i < MaxSpieler ? static_cast<QWidget*>(Edit[std::size_t(i + 1)]) : OK;
        setTabOrder(Art[std::size_t(i)], naechstes);
    }
    Edit[1]->setFocus();
    connect(OK, &QPushButton::clicked, this, [this] { Sicher([&] { OKClick(); }); });

    VerbieteMinimieren(this);
    Zentriere(this);
}

void TSpielernamen::showEvent(QShowEvent* e) {
    // Opening, not coming back from the minimised state.
    if (!e->spontaneous()) WaehleFokusTextAus(this);
    Hintergrund->setPixmap(Dialogbild(Hintergrund_, devicePixelRatioF()));
}

void TSpielernamen::closeEvent(QCloseEvent* e) {
    // The dialog is left through OK only; the program may still close it.
    if (e->spontaneous())
        SchliesseWieKnopf(e, OK);
    else
        e->accept();
}

void TSpielernamen::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        OK->click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void SpielertabelleFuellen(const std::array<QString, 6>& namen) {
    Spieleranzahl = 0;
    for (int i = 1; i <= MaxSpieler; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        // The nearest double to 2.0 + n / 10, as a wider intermediate would give it too.
        s.v0 = (Zufallszahl(80) + 20) / 10.0;
        s.phi0 = Zufallswert() * 360;
        s.phiGezeichnet = s.phi0;
        s.Punkte = 0;
        s.Gesamtpunkte = 0;
        s.Name = BereinigeNamen(namen[std::size_t(i)]);
        s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
        s.aktiv = !s.Name.isEmpty();
        if (s.aktiv) ++Spieleranzahl;
    }
}

void TSpielernamen::OKClick() {
    std::array<QString, 6> namen;
    for (int i = 1; i <= MaxSpieler; ++i) {
        namen[std::size_t(i)] = Edit[std::size_t(i)]->text();
        Spielerarten[std::size_t(i)] = TSpielerart(Art[std::size_t(i)]->currentIndex());
    }
    SpielertabelleFuellen(namen);
    hide();
    Q_EMIT Bestaetigt();
}
