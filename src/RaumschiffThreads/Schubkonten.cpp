#include "RaumschiffThreads/Schubkonten.h"

#include <algorithm>

namespace {
std::int64_t mittel(const TSchubkonten& alle) {
    return alle.Anzahl > 0 ? alle.Summe / alle.Anzahl : 0;
}
} // namespace

int TeileSchubZu(TSchubkonten& alle, TSchubkonto& k) {
    if (k.Epoche != alle.Epoche) {
        // A new flight is owed nothing from before it came.
        k.Epoche = alle.Epoche;
        k.Stand = mittel(alle);
        alle.Summe += k.Stand;
        ++alle.Anzahl;
    }
    const std::int64_t rueckstand = mittel(alle) - k.Stand;
    if (rueckstand > TSchubkonten::Rueckstandsgrenze) {
        const std::int64_t erlassen = rueckstand - TSchubkonten::Rueckstandsgrenze;
        k.Stand += erlassen;
        alle.Summe += erlassen;
    }
    return TSchubkonten::Grundschub +
           int(std::clamp<std::int64_t>(rueckstand,
                                        TSchubkonten::Mindestschub - TSchubkonten::Grundschub,
                                        TSchubkonten::Nachholschub));
}

void VerbucheSchub(TSchubkonten& alle, TSchubkonto& k, int gelaufen, bool offen) {
    // Closed meanwhile: a step's nested event loop switched the pace.
    if (k.Epoche != alle.Epoche) return;
    k.Stand += gelaufen;
    alle.Summe += gelaufen;
    if (offen) return;
    alle.Summe -= k.Stand;
    --alle.Anzahl;
    k.Epoche = 0;
}

void SchliesseSchubkonten(TSchubkonten& alle) {
    alle.Summe = 0;
    alle.Anzahl = 0;
    ++alle.Epoche;
}
