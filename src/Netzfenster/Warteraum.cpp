#include "Netzfenster/Warteraum.h"

#include "Fensterbau/Fehlerbox.h"
#include "Fensterbau/Fensterbau.h"
#include "Grundlagen/Bilder.h"
#include "Grundlagen/Schriften.h"
#include "Spieltabelle/Spieler.h"

#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkInterface>
#include <QPushButton>
#include <QShowEvent>

namespace {

const QColor Aqua(0, 255, 255);
constexpr int ErsteSitzzeile = 150;
// More lines do not fit beside "Adresse"; a PC with more addresses shows the first ones.
constexpr int MaxAdresszeilen = 3;

} // namespace

// Loopback is tested first because such an address also has the IPv4 or IPv6 protocol and would
// otherwise land in v4 or v6. Within each group the order of the input is kept.
QList<QHostAddress> AdressenFuerMitspieler(const QList<QHostAddress>& alle) {
    QList<QHostAddress> v4, v6, schleife;
    for (const QHostAddress& a : alle) {
        if (a.isLoopback())
            schleife.append(a);
        else if (a.protocol() == QAbstractSocket::IPv4Protocol)
            v4.append(a);
        else if (a.protocol() == QAbstractSocket::IPv6Protocol && !a.isLinkLocal())
            v6.append(a);
    }
    // Link-local IPv6 addresses are in none of the three lists, so a PC with only those and
    // loopback still gets the loopback addresses. With no loopback either, the result is empty.
    if (v4.isEmpty() && v6.isEmpty()) return schleife;
    return v4 + v6;
}

// Counts the seats that would play and notes separately whether a joiner is among them. One
// MenschBeimHost and two Computer seats give spielend 3 but no joiner, so false; one NetzBesetzt
// and one Computer give 2 with a joiner, so true.
bool KannBeginnen(const TSitze& sitze) {
    int spielend = 0;
    bool mitspieler = false;
    for (int i = 1; i <= MaxSpieler; ++i) {
        switch (sitze.sitze[std::size_t(i)].art) {
        case TSitzart::MenschBeimHost:
        case TSitzart::Computer:
            ++spielend;
            break;
        case TSitzart::NetzBesetzt:
        // A joiner whose seat the computer plays for now still counts as a joiner.
        case TSitzart::NetzVertreten:
            ++spielend;
            mitspieler = true;
            break;
        case TSitzart::Frei:
        case TSitzart::NetzOffen:
            break;
        }
    }
    return mitspieler && spielend >= 2;
}

QString Sitzbeschreibung(const TSitzeintrag& sitz) {
    switch (sitz.art) {
    case TSitzart::Frei:
        return QString();
    case TSitzart::MenschBeimHost:
        return QStringLiteral("spielt hier");
    case TSitzart::Computer:
        return QStringLiteral("Computer");
    case TSitzart::NetzOffen:
        return QStringLiteral("wartet auf einen Mitspieler");
    case TSitzart::NetzBesetzt:
        return QStringLiteral("spielt im Netz");
    case TSitzart::NetzVertreten:
        return QStringLiteral("weg, der Computer spielt");
    }
    // Reached only by a value outside the enumerators above. Without a default branch, a compiler
    // can warn when a new seat kind is not handled here.
    return QString();
}

TWarteraum::TWarteraum(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Warten auf Mitspieler"));
    SetzeFesteGroesse(this, QSize(470, 333));
    SetzeFensterstil(this, Qt::black, Schrift(TSchriftart::MsSansSerif, 11));

    Hintergrund = new QLabel(this);
    Hintergrund->setGeometry(0, 0, 470, 333);
    Hintergrund->setScaledContents(true);

    const QFont kopf = Schrift(TSchriftart::MsSansSerif, 13, {true});
    const QFont wert = Schrift(TSchriftart::CourierNew, 19, {true});
    Textlabel(QStringLiteral("Adresse"), QPoint(16, 14), kopf, Qt::white, this);
    Adressen = new QLabel(this);
    Adressen->setGeometry(96, 10, 358, 3 * 21);
    Adressen->setFont(wert);
    Adressen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Adressen->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Textlabel(QStringLiteral("Port"), QPoint(16, 80), kopf, Qt::white, this);
    Port = new QLabel(this);
    Port->setGeometry(96, 76, 358, 24);
    Port->setFont(wert);
    Port->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Textlabel(QStringLiteral("Code"), QPoint(16, 118), kopf, Qt::white, this);
    Code = new QLabel(this);
    Code->setGeometry(96, 100, 358, 46);
    Code->setFont(Schrift(TSchriftart::Arial, 41, {true}));
    Code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel* l : {Adressen, Port, Code}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Aqua);
        l->setPalette(p);
    }

    Sitzliste.Baue(this, ErsteSitzzeile, wert, kopf);

    Hinweis =
        new QLabel(QStringLiteral("Das Spiel beginnt, sobald alle Sitze besetzt sind."), this);
    Hinweis->setGeometry(16, 272, 438, 18);
    QPalette hp = Hinweis->palette();
    hp.setColor(QPalette::WindowText, Qt::white);
    Hinweis->setPalette(hp);

    b_Abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    b_Abbrechen->setGeometry(248, 298, 97, 25);
    b_Beginnen = new QPushButton(QStringLiteral("Spiel &beginnen"), this);
    b_Beginnen->setGeometry(357, 298, 97, 25);
    b_Beginnen->setDefault(true);
    for (QPushButton* b : {b_Beginnen, b_Abbrechen}) b->setAutoDefault(true);
    setTabOrder(b_Beginnen, b_Abbrechen);
    connect(b_Beginnen, &QPushButton::clicked, this, [this] {
        if (KannBeginnen(m_sitze)) Q_EMIT Starten();
    });
    connect(b_Abbrechen, &QPushButton::clicked, this, [this] { brichAb(); });

    ZeigeSitze(TSitze{});
    SetzeAdressquelle({});
    // A few system calls every two seconds, and only while the window is shown.
    m_adresstakt.setInterval(Adressabstand);
    connect(&m_adresstakt, &QTimer::timeout, this, &TWarteraum::zeigeAdressen);
    VerbieteMinimieren(this);
    Zentriere(this);
}

void TWarteraum::ZeigeZugang(quint16 port, const QString& code,
                             const QList<QHostAddress>& adressen) {
    if (!adressen.isEmpty()) m_adressquelle = [adressen] { return adressen; };
    zeigeAdressen();
    Port->setText(QString::number(port));
    Code->setText(code);
}

void TWarteraum::SetzeAdressquelle(TAdressquelle quelle) {
    m_adressquelle = quelle ? std::move(quelle) : TAdressquelle(&QNetworkInterface::allAddresses);
    zeigeAdressen();
}

void TWarteraum::zeigeAdressen() {
    QStringList zeilen;
    for (const QHostAddress& a : AdressenFuerMitspieler(m_adressquelle())) zeilen << a.toString();
    if (zeilen.size() > MaxAdresszeilen) {
        zeilen = zeilen.mid(0, MaxAdresszeilen);
        zeilen.last() += QStringLiteral(" …");
    }
    const QString text = zeilen.join(u'\n');
    // Unchanged, the text stays, and a selection in it with it.
    if (Adressen->text() != text) Adressen->setText(text);
}

void TWarteraum::ZeigeSitze(const TSitze& sitze) {
    m_sitze = sitze;
    Sitzliste.Zeige(sitze, [](int, const TSitzeintrag& s) { return Sitzbeschreibung(s); });
    b_Beginnen->setEnabled(KannBeginnen(sitze));
}

void TWarteraum::brichAb() {
    // Hidden before the signal goes out, so receivers find the window already gone, and a close
    // event that follows is ignored by the isVisible test in closeEvent.
    hide();
    Q_EMIT Abbrechen();
}

void TWarteraum::showEvent(QShowEvent* e) {
    if (Besitzer) HalteBeiBesitzer(this, Besitzer, [this] { brichAb(); });
    QWidget::showEvent(e);
    Hintergrund->setPixmap(Dialogbild(Hintergrund_, devicePixelRatioF()));
    zeigeAdressen();
    m_adresstakt.start();
}

void TWarteraum::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    m_adresstakt.stop();
}

void TWarteraum::closeEvent(QCloseEvent* e) {
    // The close button is "Abbrechen"; the program itself just closes it.
    e->accept();
    // Only a close that comes from the window system is spontaneous; close() called by the program
    // is not and emits nothing.
    if (e->spontaneous() && isVisible()) brichAb();
}

void TWarteraum::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        brichAb();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // click() does nothing on a disabled button, so Enter cannot start a game that
        // KannBeginnen refuses.
        b_Beginnen->click();
        return;
    }
    QWidget::keyPressEvent(e);
}
