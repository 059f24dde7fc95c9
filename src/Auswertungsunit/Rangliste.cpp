#include "Auswertungsunit/Rangliste.h"

#include "Grundlagen/Schriftzeichen.h"

#include <algorithm>
#include <utility>

std::array<int, 6> Rangfolge(const std::array<std::int32_t, 6>& gesamtpunkte) {
    std::array<int, 6> platz{0, 1, 2, 3, 4, 5};
    // Pass i settles place i: totals 5, 5, 9, 0, 0 give slots 3, 2, 1, 4, 5.
    for (int i = 1; i <= 4; ++i)
        for (int j = 5; j >= i + 1; --j)
            if (gesamtpunkte[std::size_t(platz[std::size_t(i)])] <
                gesamtpunkte[std::size_t(platz[std::size_t(j)])])
                std::swap(platz[std::size_t(i)], platz[std::size_t(j)]);
    return platz;
}

QString Listenzeile(const QString& name, std::int32_t punkte, std::int32_t gesamtpunkte) {
    if (name.isEmpty()) return QStringLiteral("-");
    // Padded by the name itself: the marks that set it apart take no room.
    const int fehlend = 14 - Zeichenzahl(name);
    return Isoliere(name) + QString(std::max(fehlend, 0), u' ') +
           QString::number(punkte).rightJustified(4) +
           QString::number(gesamtpunkte).rightJustified(9);
}
