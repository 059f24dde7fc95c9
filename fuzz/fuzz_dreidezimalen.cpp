// The three-decimal form against printf with halves rounded away from zero, and the round
// trip: a value in range, formatted and read back, gives the value rounded to three decimals.
#include "Fuzzpruefung.h"
#include "Grundlagen/Zahlen.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// printf rounds on the exact binary value but takes a tie to the even neighbour; a tie is a
// value whose exact expansion ends in a 5 at the fourth decimal. Ties lie below 2^49, where the
// next long double above one is closer to it than a thousandth, so printf rounds that one up.
std::string referenz(double wert) {
    if (std::isnan(wert)) return "NAN";
    if (std::isinf(wert)) return wert < 0 ? "-INF" : "INF";
    const double betrag = std::fabs(wert);
    std::vector<char> genau(1500);
    std::snprintf(genau.data(), genau.size(), "%.1074f", betrag);
    const std::string exakt(genau.data());
    const auto rest = exakt.substr(exakt.find('.') + 4);
    const bool halbe = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
    if (halbe)
        std::snprintf(genau.data(), genau.size(), "%.3Lf",
                      std::nextafter(static_cast<long double>(betrag), INFINITY));
    else
        std::snprintf(genau.data(), genau.size(), "%.3f", betrag);
    return (std::signbit(wert) ? "-" : "") + std::string(genau.data());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    for (std::size_t i = 0; i + sizeof(double) <= groesse; i += sizeof(double)) {
        double wert;
        std::memcpy(&wert, daten + i, sizeof wert);
        const std::string erwartet = referenz(wert);
        const std::string erhalten = DreiDezimalen(wert).toStdString();
        char bits[40];
        std::snprintf(bits, sizeof bits, "%a", wert);
        if (erhalten != erwartet) Fuzzfehler("DreiDezimalen", bits, erwartet, erhalten);

        // The round trip, for the values an edit can hold (below 10^15 three decimals are exact
        // enough to survive a double).
        if (std::fabs(wert) < 1e15) {
            const double zurueck = TextZuZahl(QString::fromStdString(erhalten));
            const double gerundet = std::strtod(erwartet.c_str(), nullptr);
            if (std::memcmp(&zurueck, &gerundet, sizeof zurueck) != 0)
                Fuzzfehler("round trip", erhalten, erwartet, DreiDezimalen(zurueck).toStdString());
        }
    }
    return 0;
}
