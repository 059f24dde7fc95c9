// The panel's fire action: the people here fire through the seat on turn.
#include "Computerspieler/Computerzug.h"
#include "Spielernameneingabe/Spieler.h"
#include "Universum/F_Universum.h"
#include "Universum/Statuszeile.h"
#include "programm/Schriftzeichen.h"

#include <QLineEdit>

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
    m_runde.Sitz(aktuellerSpieler).Feuere(b_v0->text(), b_phi0->text());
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
