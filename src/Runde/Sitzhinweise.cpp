#include "Runde/Sitzhinweise.h"

#include "Netz/Sitzung.h"
#include "Spieltabelle/Spieler.h"

QString Farbname(int sitz) {
    if (sitz < 1 || sitz > MaxSpieler) return {};
    // "Spieler gelb" gives "gelb".
    const QString name = QString::fromUtf16(Slotvorgaben[std::size_t(sitz)].name);
    return name.mid(name.indexOf(u' ') + 1);
}

QString HierGespieltText(const std::vector<TSitzHier>& sitze) {
    QStringList teile;
    for (const TSitzHier& s : sitze) {
        const QString farbe = Farbname(s.sitz);
        if (farbe.isEmpty()) continue;
        teile << (s.computer ? QStringLiteral("Computer ") + farbe : farbe);
    }
    if (teile.isEmpty()) return {};
    const QString letzte = teile.takeLast();
    const QString liste = teile.isEmpty()
                              ? letzte
                              : teile.join(QStringLiteral(", ")) + QStringLiteral(" und ") + letzte;
    return QStringLiteral("An diesem PC: ") + liste;
}

QStringList Sitzwechseltexte(const TSitze& vorher, const TSitze& nachher) {
    QStringList texte;
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TSitzart alt = vorher.sitze[std::size_t(i)].art;
        const TSitzeintrag& neu = nachher.sitze[std::size_t(i)];
        QString text;
        // The host's own words for the same events.
        if (alt == TSitzart::NetzBesetzt && neu.art == TSitzart::NetzVertreten)
            text = Verlorentext(neu.name);
        else if (alt == TSitzart::NetzVertreten && neu.art == TSitzart::NetzBesetzt)
            text = Rueckkehrtext(neu.name);
        // A joiner with several seats is told of once.
        if (!text.isEmpty() && !texte.contains(text)) texte << text;
    }
    return texte;
}
