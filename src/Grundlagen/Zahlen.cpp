#include "Grundlagen/Zahlen.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

TFliesskommaueberlauf::TFliesskommaueberlauf()
    : std::runtime_error("Überlauf bei Fließkommaoperation") {}

namespace {

constexpr int MaxZeichen = 255;

bool istZiffer(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Digits as one whole number; used where the text breaks the number form.
double ziffernAlsGanzzahl(const std::string& ziffern) {
    if (ziffern.empty()) return 0.0;
    double wert = 0.0;
    const auto [_, fehler] = std::from_chars(ziffern.data(), ziffern.data() + ziffern.size(), wert);
    if (fehler == std::errc::result_out_of_range) throw TFliesskommaueberlauf();
    return wert;
}

// Decimal position of the leading digit of a number text in the form ddd.ddde-dd: positive
// for values of 1 and more.
long long dezimaleGroesse(const std::string& form) {
    const auto ePos = form.find('e');
    long long exponent = 0;
    if (ePos != std::string::npos) {
        for (auto k = ePos + 1; k < form.size(); ++k)
            if (form[k] >= '0' && form[k] <= '9')
                exponent = std::min<long long>(exponent * 10 + (form[k] - '0'), 1'000'000'000);
        if (form.find('-', ePos) != std::string::npos) exponent = -exponent;
    }
    const auto mantisse = form.substr(0, ePos);
    const auto punkt = std::min(mantisse.find('.'), mantisse.size());
    const auto erste = mantisse.find_first_of("123456789");
    if (erste == std::string::npos) return std::numeric_limits<long long>::min();
    const auto lage = erste < punkt ? static_cast<long long>(punkt - erste)
                                    : -static_cast<long long>(erste - punkt - 1);
    return lage + exponent;
}

// How far a text reads as a number: the number form up to where it breaks.
struct TLesung {
    std::string form;    // the text as far as it is a number, for the exact conversion
    std::string ziffern; // mantissa digits only, for the fallback rule
    bool mantisseHatZiffer = false;
    bool gebrochen = false; // the form breaks at halt
    qsizetype halt = 0;
};

TLesung lies(const QString& text) {
    TLesung l;
    const auto n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == u' ') ++i;

    if (i < n && (text[i] == u'+' || text[i] == u'-')) l.form += char(text[i++].unicode());
    auto leseZiffern = [&](bool mantisse) {
        while (i < n && istZiffer(text[i].unicode())) {
            const char c = char(text[i++].unicode());
            l.form += c;
            if (mantisse) {
                l.ziffern += c;
                l.mantisseHatZiffer = true;
            }
        }
    };
    leseZiffern(true);
    if (i < n && text[i] == u'.') {
        l.form += '.';
        ++i;
        leseZiffern(true);
    }
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        l.form += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) l.form += char(text[i++].unicode());
        const auto vorExponent = i;
        leseZiffern(false);
        if (i == vorExponent) l.gebrochen = true; // no digit after the E
    }
    if (i < n) l.gebrochen = true;
    l.halt = i;
    return l;
}

} // namespace

bool StopptAmKomma(const QString& ganzerText) {
    const QString text = ganzerText.left(MaxZeichen);
    const qsizetype halt = lies(text).halt;
    return halt < text.size() && text[halt] == u',';
}

double TextZuZahl(const QString& ganzerText) {
    const TLesung l = lies(ganzerText.left(MaxZeichen));
    if (l.gebrochen) return ziffernAlsGanzzahl(l.ziffern);
    if (!l.mantisseHatZiffer) return 0.0; // "", "+", ".", "-."

    // from_chars takes no leading plus.
    const std::string& form = l.form;
    const char* anfang = form.data() + (form[0] == '+' ? 1 : 0);
    double wert = 0.0;
    const auto [_, fehler] = std::from_chars(anfang, form.data() + form.size(), wert);
    if (fehler == std::errc::result_out_of_range) {
        // Out of range on either side; only the large side is an error, the small one is zero.
        if (dezimaleGroesse(form) > 0) throw TFliesskommaueberlauf();
        return form[0] == '-' ? -0.0 : 0.0;
    }
    return wert;
}

QString DreiDezimalen(double wert) {
    const bool negativ = std::signbit(wert);
    if (std::isnan(wert)) return QStringLiteral("NAN");
    if (std::isinf(wert)) return negativ ? QStringLiteral("-INF") : QStringLiteral("INF");
    const double betrag = std::fabs(wert);
    QString ergebnis;
    if (betrag < 0.0004) {
        ergebnis = QStringLiteral("0.000");
    } else {
        // 70 decimals hold the exact binary value of every double from 2^-12 upwards, so the
        // fourth decimal below is the true one, not one already rounded.
        char puffer[420];
        const auto [ende, _] =
            std::to_chars(puffer, puffer + sizeof puffer, betrag, std::chars_format::fixed, 70);
        std::string s(puffer, ende);
        const auto punkt = s.find('.');
        const bool aufrunden = s[punkt + 4] >= '5';
        s.resize(punkt + 4);
        if (aufrunden) {
            auto k = static_cast<long>(s.size()) - 1;
            for (; k >= 0; --k) {
                if (s[k] == '.') continue;
                if (s[k] == '9') {
                    s[k] = '0';
                } else {
                    ++s[k];
                    break;
                }
            }
            if (k < 0) s.insert(s.begin(), '1');
        }
        ergebnis = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
    }
    return negativ ? u'-' + ergebnis : ergebnis;
}

double NormiereWinkel(double winkel) {
    if (winkel < 0.0) {
        // fmod is exact; so is every step of +360 but the last, which rounds as fmod + 360 does.
        const double rest = std::fmod(winkel, 360.0);
        winkel = rest < 0.0 ? rest + 360.0 : 0.0;
    }
    if (winkel >= 360.0) winkel = std::fmod(winkel, 360.0);
    return winkel;
}
