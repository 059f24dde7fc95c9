// The panel's fire action: the people here fire through the seat on turn.
#include "Computerspieler/Computerzug.h"
#include "Grundlagen/Schriftzeichen.h"
#include "Grundlagen/Zahlen.h"
#include "Spieltabelle/Spieler.h"
#include "Universum/F_Universum.h"
#include "Universum/Statuszeile.h"

#include <QLineEdit>

namespace {
// For a shot fired with a comma in an edit: each such text with the value it was read as.
QString beschreibeKommaschuss(const QString& v0, const QString& phi0) {
    QStringList gelesen;
    for (const QString& text : {v0, phi0})
        if (StopptAmKomma(text))
            gelesen << QStringLiteral("\u201E%1\u201C als %2")
                           .arg(text, DreiDezimalen(TextZuZahl(text)));
    if (gelesen.isEmpty()) return {};
    return QStringLiteral("Punkt statt Komma: %1 gefeuert")
        .arg(gelesen.join(QStringLiteral(" und ")));
}
} // namespace

bool TF_Universum::PersonAmZug() const {
    return m_runde.Halter(aktuellerSpieler) == &m_personHier;
}

void TF_Universum::b_neueschiffeClick() {
    // A ranking beside the battlefield (not a modal one) keeps the panel from firing too.
    if (m_runde.AuswertungOffen()) return;
    if (!PersonAmZug()) {
        zeigeZughinweis();
        return;
    }
    // The texts as fired: the turn passes inside and rewrites the edits.
    const QString v0 = b_v0->text(), phi0 = b_phi0->text();
    if (!m_runde.Sitz(aktuellerSpieler).Feuere(v0, phi0)) return;
    if (const QString gelesen = beschreibeKommaschuss(v0, phi0); !gelesen.isEmpty())
        slprint(1, gelesen);
}

void TF_Universum::zeigeZughinweis() {
    const TSitzhalter* halter = m_runde.Halter(aktuellerSpieler);
    // "Spieler gelb" gives "gelb".
    QString farbe = QString::fromUtf16(Slotvorgaben[std::size_t(aktuellerSpieler)].name);
    farbe = farbe.mid(farbe.indexOf(u' ') + 1);
    // In the message panel, for a moment, as the settings' hints are.
    zeigeHinweis(halter == m_computerzug
                     ? QStringLiteral("Computer %1 ist am Zug").arg(farbe)
                     : QStringLiteral("%1 ist am Zug")
                           .arg(Isoliere(Spieler[std::size_t(aktuellerSpieler)].Name)));
}

void TF_Universum::BesetzeSitze() {
    for (int i = 1; i <= MaxSpieler; ++i) {
        TSitzhalter* fremd = FremderHalter ? FremderHalter(i) : nullptr;
        m_runde.Besetze(i, fremd            ? fremd
                           : IstComputer(i) ? static_cast<TSitzhalter*>(m_computerzug)
                                            : &m_personHier);
    }
}
