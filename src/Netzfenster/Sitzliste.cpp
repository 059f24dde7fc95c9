#include "Netzfenster/Sitzliste.h"

#include "Spieltabelle/Spieler.h"
#include "Universum/Spielersymbol.h"

#include <QLabel>

namespace {

QLabel* zeile(QRect ort, const QFont& schrift, const QColor& farbe, QWidget* eltern) {
    auto* l = new QLabel(eltern);
    l->setGeometry(ort);
    l->setFont(schrift);
    // A name is text, never markup, and one written right to left stays at the row's left, by
    // its colour.
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, farbe);
    l->setPalette(p);
    return l;
}

} // namespace

void TSitzliste::Baue(QWidget* eltern, int oben, const QFont& namenschrift,
                      const QFont& artschrift) {
    for (int i = 1; i <= MaxSpieler; ++i) {
        const int y = oben + (i - 1) * Zeilenhoehe;
        auto* kreis = new TSpielersymbol(2, eltern);
        kreis->setGeometry(20, y + 4, 15, 15);
        kreis->SetzeFarbe(alsQColor(Slotvorgaben[std::size_t(i)].farbe));
        Symbol[std::size_t(i)] = kreis;
        Sitzname[std::size_t(i)] =
            zeile(QRect(44, y, 150, Zeilenhoehe), namenschrift, Qt::white, eltern);
        Sitzart[std::size_t(i)] =
            zeile(QRect(200, y, 254, Zeilenhoehe), artschrift, QColor(0, 255, 255), eltern);
    }
}

void TSitzliste::Zeige(const TSitze& sitze,
                       const std::function<QString(int, const TSitzeintrag&)>& beschreibung) {
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TSitzeintrag& s = sitze.sitze[std::size_t(i)];
        const bool dabei = s.art != TSitzart::Frei;
        Symbol[std::size_t(i)]->setVisible(dabei);
        Sitzname[std::size_t(i)]->setVisible(dabei);
        Sitzart[std::size_t(i)]->setVisible(dabei);
        // Cleaned again: the table may come from the network.
        const QString name = BereinigeNamen(s.name);
        Sitzname[std::size_t(i)]->setText(name.isEmpty() ? QStringLiteral("–") : name);
        Sitzart[std::size_t(i)]->setText(beschreibung(i, s));
    }
}
