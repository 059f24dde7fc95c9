#include "Auswertungsunit/Auswertung.h"

#include "Auswertungsunit/Rangliste.h"
#include "Computerspieler/Computerspieler.h"
#include "Fensterbau/Fehlerbox.h"
#include "Fensterbau/Fensterbau.h"
#include "Grundlagen/Bilder.h"
#include "Grundlagen/Klang.h"
#include "Grundlagen/Schriften.h"
#include "Spieltabelle/Spieler.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace {

constexpr int Zeilenhoehe = 23;
// How long a game of computers only shows the evaluation before it goes on.
constexpr int Selbstweiterzeit = 4000; // ms

} // namespace

TAuswertung::TAuswertung(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Die Halle der Tapferen"));
    SetzeFesteGroesse(this, QSize(427, 282));
    SetzeFensterstil(this, Qt::black, Schrift(TSchriftart::MsSansSerif, 11));

    Hintergrund = new QLabel(this);
    Hintergrund->setGeometry(0, 0, 425, 281);
    Hintergrund->setScaledContents(true);
    Hintergrund->setPixmap(Dialogbild(Hintergrund_, devicePixelRatioF()));

    const QColor aqua(0, 255, 255);
    Ueberschrift = Textlabel(QStringLiteral("Vorlanth"), QPoint(32, 16),
                             Schrift(TSchriftart::Arial, 41, {true, true, true}), aqua, this);
    const QFont kopf = Schrift(TSchriftart::MsSansSerif, 13, {true});
    Name = Textlabel(QStringLiteral("Name"), QPoint(40, 72), kopf, Qt::white, this);
    Punkte = Textlabel(QStringLiteral("Punkte"), QPoint(224, 72), kopf, Qt::white, this);
    Gesamtpunktzahl = Textlabel(QStringLiteral("Total"), QPoint(336, 72), kopf, Qt::white, this);

    Button1 = new QPushButton(QStringLiteral("Los, weiter!"), this);
    Button1->setGeometry(280, 240, 113, 33);
    Button1->setDefault(true);
    Button1->setAutoDefault(true);

    L_Weiterhinweis = new QLabel(QStringLiteral("Die nächste Runde beginnt der Gastgeber."), this);
    L_Weiterhinweis->setGeometry(32, 240, 240, 33);
    L_Weiterhinweis->setWordWrap(true);
    L_Weiterhinweis->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette hp = L_Weiterhinweis->palette();
    hp.setColor(QPalette::WindowText, Qt::white);
    L_Weiterhinweis->setPalette(hp);
    L_Weiterhinweis->hide();

    b_highscoreliste = new QListWidget(this);
    b_highscoreliste->setGeometry(32, 96, 361, 121);
    b_highscoreliste->setFont(Schrift(TSchriftart::CourierNew, 21, {true}));
    QPalette lp = b_highscoreliste->palette();
    lp.setColor(QPalette::Base, QColor(128, 0, 128));
    lp.setColor(QPalette::Text, aqua);
    b_highscoreliste->setPalette(lp);
    // Five lines of 23 px fit the box; there is never anything to scroll to.
    b_highscoreliste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b_highscoreliste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b_highscoreliste->setUniformItemSizes(true);
    for (int i = 1; i <= MaxSpieler; ++i) {
        auto* zeile = new QListWidgetItem(QStringLiteral("Spieler %1").arg(i), b_highscoreliste);
        zeile->setSizeHint(QSize(0, Zeilenhoehe));
    }
    setTabOrder(Button1, b_highscoreliste);
    m_listenfokus = b_highscoreliste->focusPolicy();

    connect(Button1, &QPushButton::clicked, this, [this] { Sicher([&] { Button1Click(); }); });
    Selbstweiter = new QTimer(this);
    Selbstweiter->setSingleShot(true);
    Selbstweiter->setInterval(Selbstweiterzeit);
    connect(Selbstweiter, &QTimer::timeout, this, [this] {
        if (isVisible()) Button1->click();
    });

    Zentriere(this);
}

void TAuswertung::Oeffne(bool netzspiel) {
    const bool nurComputer = NurComputerImSpiel();
    m_netzspiel = netzspiel;
    m_zumWarten = false;
    // Changes the native window only when the kind of game changed, so once a run at most.
    setWindowFlag(Qt::WindowCloseButtonHint, nurComputer || netzspiel);
    // A modal ranking would keep the window manager's close from the battlefield.
    if (nurComputer || netzspiel)
        show();
    else
        exec();
}

void TAuswertung::FormShow() {
    SpieleKlang(TKlang::Auswertung);
    Q_EMIT Geoeffnet();

    std::array<std::int32_t, 6> gesamt{};
    for (int i = 1; i <= MaxSpieler; ++i)
        gesamt[std::size_t(i)] = Spieler[std::size_t(i)].Gesamtpunkte;
    const std::array<int, 6> platz = Rangfolge(gesamt);
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TSpieler& s = Spieler[std::size_t(platz[std::size_t(i)])];
        b_highscoreliste->item(i - 1)->setText(Listenzeile(s.Name, s.Punkte, s.Gesamtpunkte));
    }
    // A game of computers only plays itself; with a person in play, a person goes on.
    if (NurComputerImSpiel()) Selbstweiter->start();
}

void TAuswertung::OeffneZumWarten() {
    m_netzspiel = true;
    m_zumWarten = true;
    setWindowFlag(Qt::WindowCloseButtonHint, true);
    Button1->setEnabled(false);
    Button1->setToolTip(QStringLiteral("Der Gastgeber beginnt die nächste Runde"));
    L_Weiterhinweis->show();
    // The focus the button cannot take would fall to the list and mark its first row.
    b_highscoreliste->setFocusPolicy(Qt::NoFocus);
    show();
}

void TAuswertung::Schliesse() {
    hide();
    Button1->setEnabled(true);
    Button1->setToolTip({});
    L_Weiterhinweis->hide();
    b_highscoreliste->setFocusPolicy(m_listenfokus);
}

bool TAuswertung::BestaetigeSpielende() {
    if (!m_netzspiel || !isVisible()) return true;
    if (m_frage) return false; // asked already
    // At a joiner the game goes on at the others' PCs without it.
    const QString titel =
        m_zumWarten ? QStringLiteral("Spiel verlassen") : QStringLiteral("Spiel beenden");
    QMessageBox frage(QMessageBox::Question, titel,
                      m_zumWarten
                          ? QStringLiteral("Das Spiel verlassen? Beim Gastgeber spielt "
                                           "der Computer für diesen PC weiter.")
                          : QStringLiteral("Das Spiel beenden? Jeder Mitspieler erfährt es."),
                      QMessageBox::NoButton, this);
    frage.setTextFormat(Qt::PlainText);
    QPushButton* ja = frage.addButton(titel, QMessageBox::AcceptRole);
    QPushButton* nein = frage.addButton(QStringLiteral("Weiterspielen"), QMessageBox::RejectRole);
    frage.setDefaultButton(ja);
    frage.setEscapeButton(nein);
    // Above the ranking, which stays on top.
    frage.setWindowFlag(Qt::WindowStaysOnTopHint);
    HalteBeiBesitzer(&frage, this);
    m_frage = &frage;
    frage.exec();
    return frage.clickedButton() == ja;
}

void TAuswertung::Button1Click() {
    Selbstweiter->stop();
    // Brings every registered player back and starts the next round; this window is hidden
    // and closed first, which ends its modal showing.
    Q_EMIT Weiter();
}

void TAuswertung::showEvent(QShowEvent* e) {
    // A ranking that cannot come back from a minimise goes on to the next round.
    if (Besitzer) HalteBeiBesitzer(this, Besitzer, [this] { Button1->click(); });
    QDialog::showEvent(e);
    // Un-minimising is no new round end.
    if (!e->spontaneous()) Sicher([&] { FormShow(); });
}

void TAuswertung::hideEvent(QHideEvent* e) {
    // The game went on or ended meanwhile: the question is void.
    if (m_frage && !e->spontaneous()) m_frage->reject();
    QDialog::hideEvent(e);
    // Minimising is no end of the evaluation.
    if (e->spontaneous()) return;
    // Gone before it ran out, for a round rolled meanwhile: it must not roll the next one.
    Selbstweiter->stop();
    Q_EMIT Verborgen();
}

void TAuswertung::keyPressEvent(QKeyEvent* e) {
    // "Los, weiter!" is the only way out.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TAuswertung::closeEvent(QCloseEvent* e) {
    if (!e->spontaneous()) {
        QDialog::closeEvent(e); // the program itself closes it
        return;
    }
    // A network game is ended (or left) as the battlefield is, after asking.
    if (m_netzspiel && isVisible()) {
        if (!BestaetigeSpielende()) {
            e->ignore();
            return;
        }
        QDialog::closeEvent(e);
        Q_EMIT SpielBeenden();
        return;
    }
    // With a person in play "Los, weiter!" is the only way on. A game of computers is left as
    // the battlefield is, by closing it.
    if (!NurComputerImSpiel()) {
        SchliesseWieKnopf(e, Button1);
        return;
    }
    QDialog::closeEvent(e);
    Q_EMIT SpielBeenden();
}
