#include "Netzfenster/Warten.h"

#include "Fensterbau/Fensterbau.h"
#include "Grundlagen/Bilder.h"
#include "Grundlagen/Schriften.h"
#include "Spieltabelle/Spieler.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

const QColor Aqua(0, 255, 255);
constexpr int ErsteSitzzeile = 96;

QLabel* wertlabel(QRect ort, const QFont& schrift, const QColor& farbe, QWidget* eltern) {
    auto* l = new QLabel(eltern);
    l->setGeometry(ort);
    l->setFont(schrift);
    // What the host sends is shown as it is, never read as markup.
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, farbe);
    l->setPalette(p);
    return l;
}

} // namespace

QString Gastgebername(const std::vector<TAngekuendigtesSpiel>& spiele, const QString& adresse,
                      quint16 port) {
    for (const TAngekuendigtesSpiel& s : spiele)
        if (s.ankuendigung.port == port && s.adresse.toString() == adresse &&
            !s.ankuendigung.name.isEmpty())
            return BereinigeRechnernamen(s.ankuendigung.name);
    return adresse;
}

QString EigeneFarben(const QList<int>& sitze) {
    QStringList farben;
    for (const int i : sitze)
        if (i >= 1 && i <= MaxSpieler)
            farben << QString::fromUtf16(Slotvorgaben[std::size_t(i)].name);
    if (farben.size() < 2) return farben.join(QString());
    const QString letzte = farben.takeLast();
    return QStringLiteral("%1 und %2").arg(farben.join(QStringLiteral(", ")), letzte);
}

QString SitzbeschreibungBeimMitspieler(const TSitzeintrag& sitz, bool eigener) {
    switch (sitz.art) {
    case TSitzart::Frei:
        return QString();
    case TSitzart::MenschBeimHost:
        return QStringLiteral("spielt beim Gastgeber");
    case TSitzart::Computer:
        return QStringLiteral("Computer des Gastgebers");
    case TSitzart::NetzOffen:
        return QStringLiteral("wartet auf einen Mitspieler");
    case TSitzart::NetzBesetzt:
        return eigener ? QStringLiteral("dieser Rechner") : QStringLiteral("spielt im Netz");
    case TSitzart::NetzVertreten:
        return QStringLiteral("weg, der Computer spielt");
    }
    return QString();
}

TWarten::TWarten(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Warten auf den Spielbeginn"));
    SetzeFesteGroesse(this, QSize(470, 281));
    SetzeFensterstil(this, Qt::black, Schrift(TSchriftart::MsSansSerif, 11));

    Hintergrund = new QLabel(this);
    Hintergrund->setGeometry(0, 0, 470, 281);
    Hintergrund->setScaledContents(true);

    const QFont kopf = Schrift(TSchriftart::MsSansSerif, 13, {true});
    const QFont wert = Schrift(TSchriftart::CourierNew, 19, {true});
    Textlabel(QStringLiteral("Gastgeber"), QPoint(16, 18), kopf, Qt::white, this);
    Gastgeber = wertlabel(QRect(136, 12, 318, 28), wert, Aqua, this);
    Textlabel(QStringLiteral("Dieser Rechner"), QPoint(16, 56), kopf, Qt::white, this);
    Eigene = wertlabel(QRect(136, 50, 318, 28), wert, Aqua, this);
    Eigene->setWordWrap(true);

    Sitzliste.Baue(this, ErsteSitzzeile, wert, kopf);

    Hinweis =
        new QLabel(QStringLiteral("Das Spiel beginnt, sobald der Gastgeber es startet."), this);
    Hinweis->setGeometry(16, 220, 438, 18);
    QPalette hp = Hinweis->palette();
    hp.setColor(QPalette::WindowText, Qt::white);
    Hinweis->setPalette(hp);

    b_Abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    b_Abbrechen->setGeometry(365, 246, 89, 25);
    b_Abbrechen->setDefault(true);
    b_Abbrechen->setAutoDefault(true);
    connect(b_Abbrechen, &QPushButton::clicked, this, [this] { brichAb(); });

    ZeigeSitze(TSitze{});
    VerbieteMinimieren(this);
    Zentriere(this);
}

void TWarten::ZeigeBeitritt(const QString& gastgeber, const QList<int>& eigeneSitze) {
    m_eigene = eigeneSitze;
    Gastgeber->setText(gastgeber);
    Eigene->setText(EigeneFarben(eigeneSitze));
    ZeigeSitze(m_sitze);
}

void TWarten::ZeigeSitze(const TSitze& sitze) {
    m_sitze = sitze;
    Sitzliste.Zeige(sitze, [this](int i, const TSitzeintrag& s) {
        return SitzbeschreibungBeimMitspieler(s, m_eigene.contains(i));
    });
}

void TWarten::brichAb() {
    hide();
    Q_EMIT Abbrechen();
}

void TWarten::showEvent(QShowEvent* e) {
    if (Besitzer) HalteBeiBesitzer(this, Besitzer, [this] { brichAb(); });
    QWidget::showEvent(e);
    Hintergrund->setPixmap(Dialogbild(Hintergrund_, devicePixelRatioF()));
}

void TWarten::closeEvent(QCloseEvent* e) {
    // The close button is "Abbrechen"; the program itself just closes it.
    e->accept();
    if (e->spontaneous() && isVisible()) brichAb();
}

void TWarten::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        brichAb();
        return;
    }
    QWidget::keyPressEvent(e);
}
