// TextZuZahl against an independent reference: where the text has the number form (a regular
// expression of it), the C library's strtod; elsewhere the digits before the first break, read
// as one whole number. Overflow must be the overflow error, and nothing else may escape.
#include "Fuzzpruefung.h"
#include "Grundlagen/Zahlen.h"

#include <QString>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <regex>

namespace {

// The form, whole: spaces, a sign, digits with at most one point, an exponent with a digit.
const std::regex Zahlform(R"(^ *([+-]?)([0-9]*)\.?([0-9]*)([eE][+-]?[0-9]+)?$)");
// The part before a break: spaces, a sign, digits, a point, digits.
const std::regex Anfang(R"(^ *[+-]?([0-9]*)(\.([0-9]*))?)");

struct Erwartung {
    bool ueberlauf = false;
    double wert = 0.0;
};

Erwartung referenz(const std::string& text) {
    std::smatch m;
    std::string zahl;
    if (std::regex_match(text, m, Zahlform)) {
        if (m[2].length() + m[3].length() == 0) return {}; // no digit in the mantissa
        zahl = text;
    } else {
        std::regex_search(text, m, Anfang);
        zahl = m[1].str() + m[3].str();
        if (zahl.empty()) return {};
    }
    errno = 0;
    const double wert = std::strtod(zahl.c_str(), nullptr);
    if (errno == ERANGE && std::isinf(wert)) return {true, 0.0};
    return {false, wert};
}

std::string zeige(double x) {
    char puffer[64];
    std::snprintf(puffer, sizeof puffer, "%a (%.17g)", x, x);
    return puffer;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    // The input as UTF-8, the way typed text arrives; broken sequences become U+FFFD.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse));
    // The reference sees the first 255 UTF-16 units, anything beyond ASCII as a breaking byte.
    std::string ascii;
    for (const QChar c : text.left(255))
        ascii += c.unicode() < 128 && c.unicode() != 0 ? char(c.unicode()) : '\x7f';

    const Erwartung erwartet = referenz(ascii);
    bool ueberlauf = false;
    double wert = 0.0;
    try {
        wert = TextZuZahl(text);
    } catch (const TFliesskommaueberlauf&) {
        ueberlauf = true;
    }
    if (ueberlauf != erwartet.ueberlauf)
        Fuzzfehler("TextZuZahl", ascii, erwartet.ueberlauf ? "overflow" : zeige(erwartet.wert),
                   ueberlauf ? "overflow" : zeige(wert));
    if (!ueberlauf && std::memcmp(&wert, &erwartet.wert, sizeof wert) != 0)
        Fuzzfehler("TextZuZahl", ascii, zeige(erwartet.wert), zeige(wert));
    return 0;
}
