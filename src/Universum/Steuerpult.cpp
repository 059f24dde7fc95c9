// The control panel: speed, angle, the fire button and the current player.
#include "Fensterbau/Fehlerbox.h"
#include "Grundlagen/Schriften.h"
#include "Grundlagen/Zahlen.h"
#include "Spieltabelle/Spieler.h"
#include "Universum/Edittext.h"
#include "Universum/F_Universum.h"
#include "Universum/Spielersymbol.h"
#include "Universum/SpinButton.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

QLabel* neuesLabel(const QString& text, QRect ort, QWidget* eltern) {
    auto* l = new QLabel(text, eltern);
    l->setGeometry(ort);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

constexpr int NamensSchrift = 13;
// A name too wide for its room is set smaller, down to this height, and then cut short.
constexpr int KleinsteNamensSchrift = 9;
// Free pixels between the ring and the name, and between the name and the "v".
constexpr int NamensAbstand = 4;
// The ring stands left of the name, not under its first letter.
constexpr QRect Symbolort(8, 8, 17, 17);
constexpr int NamensLinks = Symbolort.right() + 1 + NamensAbstand;
// The controls right of the name stand a ring's width further right, so that the name beside
// the ring has room for twelve characters in its font up to the "v".
constexpr int Versatz = Symbolort.width();
// The panel's size, and in a network game the line under its controls that says which
// colours this PC plays.
constexpr int PultBreite = 230 + Versatz;
constexpr int PultHoehe = 57;
constexpr QRect HierZeile(8, 56, PultBreite - 16, 14);
// In panel 1 while an edit holds a comma that ends the number.
const QString Kommahinweis = QStringLiteral("Punkt statt Komma verwenden");

struct TNamensanzeige {
    QFont schrift;
    QString text;
};

TNamensanzeige PasseNamenEin(const QString& name, int platz) {
    TNamensanzeige n{Schrift(TSchriftart::CourierNew, NamensSchrift), name};
    while (QFontMetrics(n.schrift).horizontalAdvance(name) > platz &&
           n.schrift.pixelSize() > KleinsteNamensSchrift)
        n.schrift.setPixelSize(n.schrift.pixelSize() - 1);
    const QFontMetrics masse(n.schrift);
    if (masse.horizontalAdvance(name) > platz)
        n.text = masse.elidedText(name, Qt::ElideRight, platz);
    return n;
}

} // namespace

void TF_Universum::baueSteuerpult() {
    Panel1 = new QFrame(this);
    Panel1->setGeometry(8, 8, PultBreite, PultHoehe);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    Panel1->setPalette(pal);

    l_Spielersymbol = new TSpielersymbol(2, Panel1);
    l_Spielersymbol->setGeometry(Symbolort);

    L_Spielername = neuesLabel(QString(), QRect(NamensLinks, 8, 96, 16), Panel1);
    // A name is shown as typed: "<b>Ann</b>" is no markup.
    L_Spielername->setTextFormat(Qt::PlainText);
    // Left-aligned whatever the direction the name is written in.
    L_Spielername->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
    L_Spielername->setFont(Schrift(TSchriftart::CourierNew, NamensSchrift));
    QPalette schwarz = L_Spielername->palette();
    schwarz.setColor(QPalette::WindowText, Qt::black);
    L_Spielername->setPalette(schwarz);

    Label2 = neuesLabel(QStringLiteral("v"), QRect(115 + Versatz, 8, 6, 13), Panel1);
    Label2->setToolTip(QStringLiteral("Startgeschwindigkeit"));
    Label3 = neuesLabel(QStringLiteral("0"), QRect(120 + Versatz, 16, 6, 13), Panel1);
    Label5 = neuesLabel(QStringLiteral("Winkel"), QRect(168 + Versatz, 8, 40, 13), Panel1);

    b_neueschiffe = new QPushButton(QStringLiteral("&Feuer!"), Panel1);
    b_neueschiffe->setGeometry(8, 32, 89 + Versatz, 21);
    b_neueschiffe->setDefault(true);
    b_neueschiffe->setAutoDefault(true);

    b_v0 = new QLineEdit(QStringLiteral("2.50"), Panel1);
    b_v0->setGeometry(102 + Versatz, 32, 41, 21);
    b_v0->setToolTip(QStringLiteral("Abschußgeschwindigkeit"));

    SpinButton2 = new TSpinButton(TSpinButton::Glyphen::Dreiecke, Panel1);
    SpinButton2->setGeometry(143 + Versatz, 30, 15, 24);

    b_phi0 = new QLineEdit(QStringLiteral("47.50"), Panel1);
    b_phi0->setGeometry(159 + Versatz, 32, 49, 21);
    b_phi0->setToolTip(QStringLiteral("Abschußwinkel"));

    SpinButton1 = new TSpinButton(TSpinButton::Glyphen::Drehpfeile, Panel1);
    SpinButton1->setGeometry(208 + Versatz, 30, 15, 24);

    L_Hier = neuesLabel(QString(), HierZeile, Panel1);
    L_Hier->setTextFormat(Qt::PlainText);
    L_Hier->hide();

    for (QLineEdit* e : {b_v0, b_phi0}) {
        e->setFrame(true);
        e->setTextMargins(0, 0, 0, 0);
        e->installEventFilter(this);
    }
    // Tab order: fire button, angle, speed.
    setTabOrder(b_neueschiffe, b_phi0);
    setTabOrder(b_phi0, b_v0);

    for (QWidget* w : std::initializer_list<QWidget*>{Panel1, Label2, Label3, Label5,
                                                      l_Spielersymbol, L_Spielername, L_Hier})
        w->installEventFilter(this);

    connect(b_neueschiffe, &QPushButton::clicked, this,
            [this] { Sicher([&] { b_neueschiffeClick(); }); });
    connect(b_v0, &QLineEdit::textChanged, this, [this] { Sicher([&] { b_v0Change(); }); });
    connect(b_phi0, &QLineEdit::textChanged, this, [this] { Sicher([&] { b_phi0Change(); }); });
    for (QLineEdit* e : {b_v0, b_phi0})
        connect(e, &QLineEdit::textChanged, this, &TF_Universum::pruefeKomma);
    // In a network game the values a person here sets are seen on the other PCs as well.
    for (QLineEdit* e : {b_v0, b_phi0})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (m_netzspiel && PersonAmZug())
                m_runde.Sitz(aktuellerSpieler).ZeigeWerte(b_v0->text(), b_phi0->text());
        });
    connect(SpinButton1, &TSpinButton::hochGeklickt, this,
            [this] { Sicher([&] { SpinButton1UpClick(); }); });
    connect(SpinButton1, &TSpinButton::runterGeklickt, this,
            [this] { Sicher([&] { SpinButton1DownClick(); }); });
    connect(SpinButton2, &TSpinButton::hochGeklickt, this,
            [this] { Sicher([&] { SpinButton2UpClick(); }); });
    connect(SpinButton2, &TSpinButton::runterGeklickt, this,
            [this] { Sicher([&] { SpinButton2DownClick(); }); });
}

bool TF_Universum::eventFilter(QObject* objekt, QEvent* e) {
    if (objekt == b_v0 || objekt == b_phi0) {
        if (e->type() == QEvent::FocusOut) {
            // Leaving for another control of this window, not switching to another window.
            const auto grund = static_cast<QFocusEvent*>(e)->reason();
            if (grund != Qt::ActiveWindowFocusReason && grund != Qt::PopupFocusReason &&
                grund != Qt::MenuBarFocusReason)
                Sicher([&] { objekt == b_v0 ? b_v0Exit() : b_phi0Exit(); });
        }
        return false;
    }
    // The panel, its labels and its symbol: grab and drag; the name re-rolls the round.
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        const auto* m = static_cast<QMouseEvent*>(e);
        Sicher([&] { Panel1MouseDown(m->position().toPoint()); });
        return true;
    }
    case QEvent::MouseMove: {
        const auto* m = static_cast<QMouseEvent*>(e);
        Sicher([&] { Panel1MouseMove(m->position().toPoint(), m->buttons()); });
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // The left button's double click only, as a label's double-click event was.
        if (objekt == L_Spielername && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // Under a ranking open beside the battlefield it is the next round, as the
            // ranking's "Los, weiter!" would be.
            // Following a host elsewhere, the host rolls the rounds.
            if (m_runde.Gefolgt())
                zeigeHinweis(QStringLiteral("Die nächste Runde beginnt der Gastgeber"));
            else
                Sicher([&] { NeuesSpiel(); });
        }
        return true;
    case QEvent::MouseButtonRelease:
        return true; // a release on the panel is no shot
    default:
        return QWidget::eventFilter(objekt, e);
    }
}

void TF_Universum::SpielerwerteAnzeigen() {
    const TSpieler& s = Spieler[std::size_t(aktuellerSpieler)];
    SetzeEditText(b_v0, DreiDezimalen(s.v0));
    // The change handler may have stored the value back; read the slot afresh.
    SetzeEditText(b_phi0, DreiDezimalen(Spieler[std::size_t(aktuellerSpieler)].phi0));
    // The name ends before the "v", smaller or cut short if need be; cut, it is in the hint.
    const QString& name = Spieler[std::size_t(aktuellerSpieler)].Name;
    const TNamensanzeige n = PasseNamenEin(name, Label2->x() - NamensAbstand - L_Spielername->x());
    L_Spielername->setFont(n.schrift);
    L_Spielername->setText(n.text);
    L_Spielername->setToolTip(n.text == name ? QString() : name);
    L_Spielername->adjustSize();
    l_Spielersymbol->SetzeFarbe(alsQColor(Spieler[std::size_t(aktuellerSpieler)].Farbe));
}

void TF_Universum::pruefeKomma() {
    // Said to whoever types here; a seat held elsewhere is told at its own PC.
    const bool komma =
        PersonAmZug() && (StopptAmKomma(b_v0->text()) || StopptAmKomma(b_phi0->text()));
    const bool gezeigt = Statustext(1) == Kommahinweis;
    if (komma && !gezeigt) {
        m_textVorKomma = bleibenderStatustext();
        slprint(1, Kommahinweis);
    } else if (!komma && gezeigt) {
        slprint(1, m_textVorKomma);
    }
}

void TF_Universum::SetzeHierGespielt(const QString& text) {
    m_hierGespielt = text;
    const QFontMetrics masse(L_Hier->font());
    const QString gezeigt = masse.elidedText(text, Qt::ElideRight, L_Hier->width());
    L_Hier->setText(gezeigt);
    L_Hier->setToolTip(gezeigt == text ? QString() : text);
    L_Hier->setVisible(!text.isEmpty());
    Panel1->resize(Panel1->width(), text.isEmpty() ? PultHoehe : HierZeile.bottom() + 3);
}

void TF_Universum::b_v0Change() {
    TSpieler& s = Spieler[std::size_t(aktuellerSpieler)];
    const double v = TextZuZahl(b_v0->text());
    s.v0 = v;
    if (!(s.v0 >= 0)) s.v0 = 0;
    if (!(s.v0 <= 19.99)) s.v0 = 19.99;
}

void TF_Universum::b_v0Exit() {
    b_v0Change();
    SetzeEditText(b_v0, DreiDezimalen(Spieler[std::size_t(aktuellerSpieler)].v0));
}

void TF_Universum::b_phi0Change() {
    TSpieler& s = Spieler[std::size_t(aktuellerSpieler)];
    s.phi0 = NormiereWinkel(TextZuZahl(b_phi0->text()));
    ZeichneSpielerNeu(aktuellerSpieler);
}

void TF_Universum::b_phi0Exit() {
    TSpieler& s = Spieler[std::size_t(aktuellerSpieler)];
    s.phi0 = NormiereWinkel(TextZuZahl(b_phi0->text()));
    SetzeEditText(b_phi0, DreiDezimalen(s.phi0));
}

// The spin buttons step the stored value, without limits, and show it; the edit's change
// handler then clamps or normalises what it reads back.
namespace {
void stufe(double TSpieler::*wert, double schritt, QLineEdit* edit) {
    TSpieler& s = Spieler[std::size_t(aktuellerSpieler)];
    s.*wert += schritt;
    SetzeEditText(edit, DreiDezimalen(s.*wert));
}
} // namespace

void TF_Universum::SpinButton2UpClick() {
    stufe(&TSpieler::v0, 0.1, b_v0);
}
void TF_Universum::SpinButton2DownClick() {
    stufe(&TSpieler::v0, -0.1, b_v0);
}
void TF_Universum::SpinButton1UpClick() {
    stufe(&TSpieler::phi0, 1, b_phi0);
}
void TF_Universum::SpinButton1DownClick() {
    stufe(&TSpieler::phi0, -1, b_phi0);
}

void TF_Universum::Panel1MouseDown(QPoint pos) {
    PanelGriffX = pos.x();
    PanelGriffY = pos.y();
}

void TF_Universum::Panel1MouseMove(QPoint pos, Qt::MouseButtons knoepfe) {
    if (!(knoepfe & Qt::LeftButton)) return;
    Panel1->move(Panel1->x() + pos.x() - PanelGriffX, Panel1->y());
    Panel1->move(Panel1->x(), Panel1->y() + pos.y() - PanelGriffY);
}
