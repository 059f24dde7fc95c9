#include "Netzfenster/Mitspielen.h"

#include "Computerspieler/Computerspieler.h"
#include "Fensterbau/Fehlerbox.h"
#include "Fensterbau/Fensterbau.h"
#include "Grundlagen/Bilder.h"
#include "Grundlagen/Einstellungen.h"
#include "Grundlagen/Schriften.h"
#include "Grundlagen/Schriftzeichen.h"
#include "Netz/Ankuendigung.h"
#include "Netz/Nachrichten.h"
#include "Netz/Sitzung.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHostAddress>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <cstring>

namespace {

// Each list entry carries its address and port as data, so choosing one never has to parse the
// visible text.
constexpr int AdressRolle = Qt::UserRole;
constexpr int PortRolle = Qt::UserRole + 1;

const QColor Aqua(0, 255, 255);
const QColor Lila(128, 0, 128);
const QColor Meldungsfarbe(255, 255, 0);

// A host name as the resolver takes it: labels of letters, digits and inner hyphens, and a
// last label that is not a number (else it was meant as an IPv4 address and is not one).
bool istRechnername(const QString& name) {
    // The lookahead caps the whole name at 253 characters, not counting a final dot; each label
    // has 1 to 63 and neither starts nor ends with a hyphen.
    static const QRegularExpression form(
        QStringLiteral("^(?=.{1,253}\\.?$)[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?"
                       "(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*\\.?$"));
    static const QRegularExpression zahl(QStringLiteral("(^|\\.)[0-9]+\\.?$"));
    return form.match(name).hasMatch() && !zahl.match(name).hasMatch();
}

bool istCode(const QString& code) {
    if (code.size() != Codelaenge) return false;
    // The range is checked before the cast to char, which keeps only the low byte: U+0141 would
    // otherwise be looked up as "A". Null is excluded because strchr finds the terminator too.
    for (const QChar c : code)
        if (c.unicode() == 0 || c.unicode() > 127 || !std::strchr(Codezeichen, char(c.unicode())))
            return false;
    return true;
}

QLineEdit* feld(QRect ort, const QFont& schrift, const QString& name, QWidget* eltern) {
    auto* e = new QLineEdit(eltern);
    e->setGeometry(ort);
    e->setFont(schrift);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, Lila);
    p.setColor(QPalette::Text, Aqua);
    e->setPalette(p);
    e->setAccessibleName(name);
    return e;
}

} // namespace

QString Listenzeile(const TAngekuendigtesSpiel& s) {
    const TAnkuendigung& a = s.ankuendigung;
    const QString ort = s.adresse.toString();
    QString zeile = a.name.isEmpty() ? ort : QStringLiteral("%1 (%2)").arg(Isoliere(a.name), ort);
    if (a.frei == 0)
        zeile += QStringLiteral(" – voll");
    else if (a.frei == 1)
        zeile += QStringLiteral(" – 1 Platz frei");
    else
        zeile += QStringLiteral(" – %1 Plätze frei").arg(a.frei);
    // Joining a game of another version is refused; the list says so before.
    if (a.spielversion != QLatin1String(VORLANTH_VERSION) || a.protokollversion != Protokollversion)
        zeile += QStringLiteral(" – Version %1").arg(a.spielversion);
    return zeile;
}

// An overload beside the host's check of the same name in Sitzung.h, told apart by its parameters.
// The fields are checked in the order address, port, code, name, and the first failure returns
// with its message, so the player sees one fault at a time. angabe is set only at the very end: if
// it holds a value, all four fields have passed.
TBeitrittspruefung PruefeBeitritt(const QString& adresse, const QString& port, const QString& code,
                                  const QString& name) {
    TBeitrittspruefung p;
    TBeitrittsangabe a;
    a.adresse = adresse.trimmed();
    // An IPv6 address may come as in a URL.
    if (a.adresse.size() > 2 && a.adresse.startsWith(u'[') && a.adresse.endsWith(u']'))
        a.adresse = a.adresse.mid(1, a.adresse.size() - 2);
    if (a.adresse.isEmpty()) {
        p.fehler = QStringLiteral("Bitte eine Adresse eingeben oder ein Spiel aus der Liste "
                                  "wählen.");
        return p;
    }
    // The temporary QHostAddress serves only as a parser; what goes on is the text, which may
    // equally be a host name still to be resolved.
    if (!QHostAddress().setAddress(a.adresse) && !istRechnername(a.adresse)) {
        p.fehler = QStringLiteral("Die Adresse ist weder eine IP-Adresse noch ein Rechnername.");
        return p;
    }
    const QString portText = port.trimmed();
    // Five digits at most keep the number far inside uint, and testing each character refuses
    // signs and inner blanks. Anything that is not a number becomes 0 and fails the range check
    // below: "70000" and "+80" are both refused, "00080" is port 80.
    bool zahl = !portText.isEmpty() && portText.size() <= 5;
    for (const QChar c : portText) zahl = zahl && c >= u'0' && c <= u'9';
    const uint portwert = zahl ? portText.toUInt() : 0;
    if (portwert < 1 || portwert > 65535) {
        p.fehler = QStringLiteral("Der Port ist eine Zahl von 1 bis 65535.");
        return p;
    }
    a.port = quint16(portwert);
    static_assert(Codelaenge == 6, "the message names the length");
    // Only blanks at the ends are removed; one inside the code counts towards its length and makes
    // istCode refuse it.
    a.code = code.trimmed().toUpper();
    if (!istCode(a.code)) {
        p.fehler = QStringLiteral("Der Code hat sechs Zeichen: Buchstaben und Ziffern ohne "
                                  "0, O, 1 und I.");
        return p;
    }
    a.name = BereinigeNamen(name.trimmed());
    // Tested after the cleaning, since a name may have nothing left by then.
    if (a.name.isEmpty()) {
        p.fehler = QStringLiteral("Bitte einen Namen eingeben.");
        return p;
    }
    p.angabe = std::move(a);
    return p;
}

TMitspielen::TMitspielen(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Mitspielen"));
    SetzeFesteGroesse(this, QSize(470, 321));
    SetzeFensterstil(this, Qt::black, Schrift(TSchriftart::MsSansSerif, 11));

    Hintergrund = new QLabel(this);
    Hintergrund->setGeometry(0, 0, 470, 321);
    Hintergrund->setScaledContents(true);

    const QFont kopf = Schrift(TSchriftart::MsSansSerif, 13, {true});
    Textlabel(QStringLiteral("Spiele im Netz"), QPoint(16, 10), kopf, Qt::white, this);
    Spieleliste = new QListWidget(this);
    Spieleliste->setGeometry(16, 30, 438, 96);
    Spieleliste->setFont(kopf);
    QPalette lp = Spieleliste->palette();
    lp.setColor(QPalette::Base, Lila);
    lp.setColor(QPalette::Text, Aqua);
    Spieleliste->setPalette(lp);
    Spieleliste->setAccessibleName(QStringLiteral("Spiele im Netz"));
    Listenhinweis = new QLabel(
        QStringLiteral("Offene Spiele im lokalen Netz erscheinen hier von selbst. Ein Spiel, "
                       "das hier nicht steht, erreicht man mit der Adresse des Gastgebers, "
                       "unten eingetragen."),
        Spieleliste->viewport());
    // The viewport has its size only once laid out; the list's frame gives it now.
    Listenhinweis->setGeometry(
        QRect(QPoint(0, 0), Spieleliste->contentsRect().size()).adjusted(6, 4, -6, -4));
    Listenhinweis->setWordWrap(true);
    Listenhinweis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Listenhinweis->setFont(Schrift(TSchriftart::MsSansSerif, 11));
    // Clicks go to the list under it.
    Listenhinweis->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette hp = Listenhinweis->palette();
    hp.setColor(QPalette::WindowText, Aqua);
    Listenhinweis->setPalette(hp);

    const QFont eingabe = Schrift(TSchriftart::CourierNew, 19, {true});
    Textlabel(QStringLiteral("Adresse"), QPoint(16, 142), kopf, Qt::white, this);
    Adresse = feld(QRect(88, 136, 250, 30), eingabe, QStringLiteral("Adresse"), this);
    Textlabel(QStringLiteral("Port"), QPoint(350, 142), kopf, Qt::white, this);
    Port = feld(QRect(386, 136, 68, 30), eingabe, QStringLiteral("Port"), this);
    Port->setText(QString::number(Netzspielport));
    Textlabel(QStringLiteral("Code"), QPoint(16, 178), kopf, Qt::white, this);
    Code = feld(QRect(88, 172, 100, 30), eingabe, QStringLiteral("Code"), this);
    Textlabel(QStringLiteral("Name"), QPoint(16, 214), kopf, Qt::white, this);
    Name = feld(QRect(88, 208, 233, 30), eingabe, QStringLiteral("Name"), this);
    Art = new QComboBox(this);
    for (const TSpielerart a :
         {TSpielerart::Mensch, TSpielerart::Leicht, TSpielerart::Mittel, TSpielerart::Stark})
        Art->addItem(Artname(a), int(a));
    Art->setGeometry(333, 212, 121, 22);
    Art->setAccessibleName(QStringLiteral("Wer spielt?"));

    Meldung = new QLabel(this);
    Meldung->setGeometry(16, 244, 438, 32);
    Meldung->setWordWrap(true);
    Meldung->setFont(kopf);
    QPalette mp = Meldung->palette();
    mp.setColor(QPalette::WindowText, Meldungsfarbe);
    Meldung->setPalette(mp);

    b_Abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    b_Abbrechen->setGeometry(264, 284, 89, 25);
    b_Mitspielen = new QPushButton(QStringLiteral("&Mitspielen"), this);
    b_Mitspielen->setGeometry(365, 284, 89, 25);
    b_Mitspielen->setDefault(true);
    for (QPushButton* b : {b_Mitspielen, b_Abbrechen}) b->setAutoDefault(true);

    setTabOrder(Spieleliste, Adresse);
    setTabOrder(Adresse, Port);
    setTabOrder(Port, Code);
    setTabOrder(Code, Name);
    setTabOrder(Name, Art);
    setTabOrder(Art, b_Mitspielen);
    setTabOrder(b_Mitspielen, b_Abbrechen);
    Adresse->setFocus();

    // The last join's address and name come back; the code is new for every game.
    const TBeitrittsvorgaben vorgaben = LiesBeitrittsvorgaben();
    Adresse->setText(vorgaben.Adresse);
    if (!vorgaben.Port.isEmpty()) Port->setText(vorgaben.Port);
    Name->setText(vorgaben.Name);

    // The code is shown as it is checked, in capitals.
    connect(Code, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int stelle = Code->cursorPosition();
        Code->setText(text.toUpper());
        Code->setCursorPosition(stelle);
    });
    connect(Spieleliste, &QListWidget::currentItemChanged, this, [this] { waehleSpiel(); });
    connect(Spieleliste, &QListWidget::itemActivated, this, [this] {
        waehleSpiel();
        Sicher([&] { MitspielenClick(); });
    });
    connect(b_Mitspielen, &QPushButton::clicked, this,
            [this] { Sicher([&] { MitspielenClick(); }); });
    connect(b_Abbrechen, &QPushButton::clicked, this, [this] { brichAb(); });

    VerbieteMinimieren(this);
    Zentriere(this);
}

void TMitspielen::SetzeSpielsucher(TSpielsucher* sucher) {
    // Drops the link to the previous searcher first, so that its changes no longer redraw the
    // list. Passing null leaves an empty list.
    disconnect(m_suchverbindung);
    m_sucher = sucher;
    if (sucher)
        m_suchverbindung =
            connect(sucher, &TSpielsucher::Geaendert, this, [this] { zeigeSpiele(); });
    zeigeSpiele();
}

void TMitspielen::zeigeSpiele() {
    // The list changes under the player's eyes: the chosen game stays chosen, and the fields
    // are not filled anew by it.
    const QListWidgetItem* alt = Spieleliste->currentItem();
    const QString altAdresse = alt ? alt->data(AdressRolle).toString() : QString();
    const int altPort = alt ? alt->data(PortRolle).toInt() : 0;
    const QSignalBlocker ruhe(Spieleliste);
    Spieleliste->clear();
    Listenhinweis->setVisible(!m_sucher || m_sucher->Spiele().empty());
    if (!m_sucher) return;
    for (const TAngekuendigtesSpiel& s : m_sucher->Spiele()) {
        auto* zeile = new QListWidgetItem(Listenzeile(s), Spieleliste);
        zeile->setData(AdressRolle, s.adresse.toString());
        zeile->setData(PortRolle, int(s.ankuendigung.port));
        if (zeile->data(AdressRolle).toString() == altAdresse &&
            int(s.ankuendigung.port) == altPort)
            Spieleliste->setCurrentItem(zeile);
    }
}

void TMitspielen::waehleSpiel() {
    const QListWidgetItem* zeile = Spieleliste->currentItem();
    // During a join the fields keep the target that is being connected to.
    if (!zeile || m_verbindet) return;
    Adresse->setText(zeile->data(AdressRolle).toString());
    Port->setText(QString::number(zeile->data(PortRolle).toInt()));
}

void TMitspielen::MitspielenClick() {
    if (m_verbindet) return;
    const TBeitrittspruefung p =
        PruefeBeitritt(Adresse->text(), Port->text(), Code->text(), Name->text());
    if (!p.angabe) {
        Meldung->setText(p.fehler);
        return;
    }
    // Shows the code in the form in which it is sent, without the blanks around it.
    Code->setText(p.angabe->code);
    Meldung->clear();
    // Not remembered is no reason not to join.
    SchreibeBeitrittsvorgaben({p.angabe->adresse, QString::number(p.angabe->port), p.angabe->name});
    // The connecting state is not set here; until the receiver calls ZeigeVerbinden(true), another
    // click would emit the signal again.
    Q_EMIT Beitreten(p.angabe->adresse, p.angabe->port, p.angabe->code, p.angabe->name);
}

void TMitspielen::ZeigeMeldung(const QString& text) {
    // Has to come before the text is set, because ZeigeVerbinden(false) clears the message.
    ZeigeVerbinden(false);
    Meldung->setText(text);
}

void TMitspielen::ZeigeVerbinden(bool verbindet) {
    m_verbindet = verbindet;
    // Art is not in this list and stays usable while connecting, as does "Abbrechen".
    for (QWidget* w :
         std::initializer_list<QWidget*>{Spieleliste, Adresse, Port, Code, Name, b_Mitspielen})
        w->setEnabled(!verbindet);
    if (verbindet) {
        Meldung->setText(QStringLiteral("Verbinde mit %1, Port %2 …")
                             .arg(Adresse->text().trimmed(), Port->text().trimmed()));
        // The widget that had the focus has probably just been disabled; "Abbrechen" is the
        // control that matters now.
        b_Abbrechen->setFocus();
    } else {
        Meldung->clear();
    }
}

void TMitspielen::brichAb() {
    // Resets the state and clears the message, so the dialog is usable when shown again. The
    // window is hidden before the signal goes out, and a receiver can rely on that.
    ZeigeVerbinden(false);
    hide();
    Q_EMIT Abbrechen();
}

void TMitspielen::showEvent(QShowEvent* e) {
    if (Besitzer) HalteBeiBesitzer(this, Besitzer, [this] { brichAb(); });
    QWidget::showEvent(e);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window; the focus and selection are then left as they were.
    if (!e->spontaneous()) WaehleFokusTextAus(this);
    // Fetched anew at each show, since the window may since have moved to a screen with another
    // pixel ratio.
    Hintergrund->setPixmap(Dialogbild(Hintergrund_, devicePixelRatioF()));
}

void TMitspielen::closeEvent(QCloseEvent* e) {
    // The close button is "Abbrechen"; the program itself just closes it.
    e->accept();
    // Spontaneous means the user closed the window. A close() from the program emits no Abbrechen,
    // and neither does a close that reaches a window already hidden.
    if (e->spontaneous() && isVisible()) brichAb();
}

void TMitspielen::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        brichAb();
        return;
    }
    // A plain QWidget lacks QDialog's handling of Return and Escape, so both are done here. During
    // a join Return is swallowed without effect, while Escape still cancels.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!m_verbindet) b_Mitspielen->click();
        return;
    }
    QWidget::keyPressEvent(e);
}
