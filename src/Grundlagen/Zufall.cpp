#include "Grundlagen/Zufall.h"

#include "Grundlagen/Uhr.h"

std::uint32_t Zufallskeim = 0;

namespace {
// Linear congruential step modulo 2^32; the unsigned wrap-around is the modulo.
inline void weiter() {
    Zufallskeim = Zufallskeim * 134775813u + 1u;
}
} // namespace

std::int32_t Zufallszahl(std::int32_t n) {
    weiter();
    const auto produkt = std::uint64_t{Zufallskeim} * static_cast<std::uint32_t>(n);
    return static_cast<std::int32_t>(produkt >> 32);
}

double Zufallswert() {
    weiter();
    return Zufallskeim / 4294967296.0;
}

std::uint32_t KeimAusTageszeit(int stunde, int minute, int sekunde, int millisekunde) {
    return static_cast<std::uint32_t>(((stunde * 60 + minute) * 60 + sekunde) * 1000 +
                                      millisekunde);
}

void ZufallskeimAusUhrzeit() {
    const auto ms = Uhr::MillisekundeDesTages(Uhr::Uhrzeit());
    Zufallskeim = KeimAusTageszeit(ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
}
