#include "Netz/Sitzung.h"

#include "Grundlagen/Schriftzeichen.h"
#include "Grundlagen/Zahlen.h"

#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

Q_LOGGING_CATEGORY(lcNetz, "vorlanth.netz", QtInfoMsg)

std::int64_t SteadyMikrosekunden() {
    using namespace std::chrono;
    // A steady clock never jumps when the system time is set, but its zero point is arbitrary.
    // Readings of two PCs can therefore be compared only through an offset such as the one from
    // SchaetzeUhrversatz.
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

TBeitrittsentscheid PruefeBeitritt(const TBeitritt& beitritt, const QString& spielversion,
                                   const QString& code, const TSitze& sitze,
                                   const std::vector<TBekannterMitspieler>& bekannte) {
    TBeitrittsentscheid e;
    if (beitritt.spielversion != spielversion) {
        e.ablehnung = TAblehnung::AndereSpielversion;
        return e;
    }
    if (beitritt.code != code) {
        e.ablehnung = TAblehnung::FalscherCode;
        return e;
    }
    // A PC that lost its game (its program ended) comes back with the code and its name alone.
    const auto wieder = [&](const TBekannterMitspieler& b) {
        // With a key only the key counts, whether or not that joiner is still marked as connected.
        // Without one the name has to do, and then only for a joiner marked as gone, so a namesake
        // of a connected player is treated as new.
        return beitritt.wiederkehr != 0 ? b.wiederkehr == beitritt.wiederkehr
                                        : !b.verbunden && b.name == beitritt.name;
    };
    // A join that brings a key never falls through to a free seat: it gets its old seats or is
    // refused.
    if (beitritt.wiederkehr != 0 ||
        std::any_of(bekannte.begin(), bekannte.end(),
                    [&](const auto& b) { return wieder(b) && !b.sitze.empty(); })) {
        const auto it = std::find_if(bekannte.begin(), bekannte.end(), wieder);
        if (it == bekannte.end() || it->sitze.empty()) {
            e.ablehnung = TAblehnung::UnbekannteWiederkehr;
            return e;
        }
        e.sitze = it->sitze;
        std::sort(e.sitze.begin(), e.sitze.end());
        // The index refers to bekannte as passed in, so it holds only until that vector is
        // reordered or shortened.
        e.rueckkehrer = int(it - bekannte.begin());
        return e;
    }
    const int frei = FreierNetzsitz(sitze);
    if (frei == 0) {
        e.ablehnung = TAblehnung::SpielVoll;
        return e;
    }
    e.sitze = {frei};
    return e;
}

int FreierNetzsitz(const TSitze& sitze) {
    // Index 0 is never looked at, so the array needs MaxSpieler + 1 entries.
    for (int i = 1; i <= MaxSpieler; ++i)
        if (sitze.sitze[std::size_t(i)].art == TSitzart::NetzOffen) return i;
    return 0;
}

bool NimmtBeitritteAn(const TSitze& sitze) {
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TSitzart a = sitze.sitze[std::size_t(i)].art;
        // Wider than FreierNetzsitz: a seat whose joiner is away also counts, although only a
        // returning joiner can have it.
        if (a == TSitzart::NetzOffen || a == TSitzart::NetzVertreten) return true;
    }
    return false;
}

QString ErzeugeCode(QRandomGenerator& zufall) {
    // sizeof counts the terminating null as well; without the - 1 it could be drawn as a character
    // of the code.
    constexpr int zeichenzahl = int(sizeof(Codezeichen)) - 1;
    QString code;
    for (int i = 0; i < Codelaenge; ++i)
        code += QLatin1Char(Codezeichen[zufall.bounded(zeichenzahl)]);
    return code;
}

QString BereinigeCode(const QString& eingabe) {
    QString code;
    // Only drops and capitalises, so "ab-c 12" becomes "ABC12"; length and characters are left to
    // IstGueltigerCode.
    for (const QChar c : eingabe)
        if (!c.isSpace() && c != u'-') code += c.toUpper();
    return code;
}

bool IstGueltigerCode(const QString& code) {
    if (code.size() != Codelaenge) return false;
    return std::all_of(code.begin(), code.end(), [](QChar c) {
        // strchr also finds the terminating null, and toLatin1 gives 0 for characters outside
        // Latin-1, so both cases have to be ruled out before the search.
        return c.unicode() < 128 && c.unicode() != 0 && std::strchr(Codezeichen, c.toLatin1());
    });
}

QString Ablehnungstext(TAblehnung grund, const QString& versionGastgeber,
                       const QString& versionHier) {
    switch (grund) {
    case TAblehnung::FalscherCode:
        return QStringLiteral("Der Code stimmt nicht.");
    case TAblehnung::SpielVoll:
        return QStringLiteral("Das Spiel ist schon voll.");
    case TAblehnung::AndereSpielversion:
        return QStringLiteral("Der Gastgeber spielt Version %1, dieser Rechner Version %2.")
            .arg(versionGastgeber, versionHier);
    case TAblehnung::AndereProtokollversion:
        return QStringLiteral("Der Gastgeber spielt eine andere Version des Spiels "
                              "(Netzprotokoll %1, dieser Rechner %2).")
            .arg(versionGastgeber, versionHier);
    case TAblehnung::UnbekannteWiederkehr:
        return QStringLiteral("Der Gastgeber kennt diesen Rechner nicht mehr.");
    case TAblehnung::ZuVieleVersuche:
        return QStringLiteral("Von diesem Rechner kamen zu viele falsche Codes. Bitte etwas "
                              "warten und den Code noch einmal prüfen.");
    }
    return QStringLiteral("Der Gastgeber hat abgelehnt.");
}

QString Abschiedstext(TAbschied grund) {
    switch (grund) {
    case TAbschied::Ende:
        return QStringLiteral("Das Spiel ist zu Ende.");
    case TAbschied::GastgeberBeendet:
        return QStringLiteral("Der Gastgeber hat das Spiel beendet.");
    case TAbschied::UngueltigeNachricht:
        return QStringLiteral("Der Gastgeber hat eine ungültige Nachricht von diesem Rechner "
                              "erhalten und die Verbindung getrennt.");
    case TAbschied::Zeitueberschreitung:
        return QStringLiteral("Der Gastgeber hat zu lange nichts von diesem Rechner gehört.");
    case TAbschied::Ueberlastung:
        return QStringLiteral("Der Gastgeber hat die Verbindung getrennt: von diesem Rechner "
                              "kam mehr, als das Spiel erlaubt.");
    }
    return QStringLiteral("Der Gastgeber hat die Verbindung getrennt.");
}

// Example: sent at 101, back at 205, the other clock at 1153. The halves give 50 + 102, the two
// remainders add 1, so the midpoint is 153 and the offset 1000.
std::optional<std::int64_t> SchaetzeUhrversatz(std::span<const TUhrprobe> proben) {
    if (proben.empty()) return std::nullopt;
    std::vector<std::int64_t> v;
    v.reserve(proben.size());
    // Halved before adding, so that no reading near the clock's bound overflows.
    for (const TUhrprobe& p : proben)
        v.push_back(p.uhrGegenseite -
                    (p.gesendet / 2 + p.empfangen / 2 + (p.gesendet % 2 + p.empfangen % 2) / 2));
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    if (v.size() % 2 == 1) return v[m];
    // Half the gap is added to the lower value instead of halving a sum: 10 and 20 give 10 + 5 =
    // 15.
    return v[m - 1] + (v[m] - v[m - 1]) / 2;
}

QString PruefeFeuerwerte(const QString& v0, const QString& phi0) {
    double v = 0, phi = 0;
    try {
        v = TextZuZahl(v0);
        phi = TextZuZahl(phi0);
    } catch (const TFliesskommaueberlauf&) {
        return QStringLiteral("Zahl jenseits einer Gleitkommazahl");
    }
    // Written so that NaN fails too.
    if (!(std::abs(v) <= MaxGeschwindigkeit))
        return QStringLiteral("Geschwindigkeit %1 außerhalb von -%2 bis %2")
            .arg(v, 0, 'g', 17)
            .arg(MaxGeschwindigkeit);
    if (!(phi >= 0 && phi <= 360))
        return QStringLiteral("Winkel %1 außerhalb von 0 bis 360").arg(phi, 0, 'g', 17);
    return {};
}

std::pair<QString, QString> FeuerwerteFuerGastgeber(const QString& v0, const QString& phi0) {
    std::pair<QString, QString> w{v0, phi0};
    const double v = TextZuZahl(v0);
    const double phi = TextZuZahl(phi0);
    if (!(std::abs(v) <= MaxGeschwindigkeit))
        w.first = DreiDezimalen(v > 0 ? MaxGeschwindigkeit : -MaxGeschwindigkeit);
    if (!(phi >= 0 && phi <= 360)) w.second = DreiDezimalen(NormiereWinkel(phi));
    return w;
}

std::int64_t TCodebremse::Sperre(int n) {
    if (n <= 1) return 0;
    constexpr std::int64_t sekunde = 1000 * 1000;
    return n >= 8 ? 60 * sekunde : std::min<std::int64_t>(60, std::int64_t{1} << (n - 2)) * sekunde;
}

QString TCodebremse::Schluessel(const QHostAddress& adresse) {
    bool v4 = false;
    const quint32 a4 = adresse.toIPv4Address(&v4);
    if (v4) return QHostAddress(a4).toString();
    // One household or provider customer gets a whole /64: its addresses count as one.
    Q_IPV6ADDR a6 = adresse.toIPv6Address();
    for (int i = 8; i < 16; ++i) a6[i] = 0;
    return QHostAddress(a6).toString() + QStringLiteral("/64");
}

bool TCodebremse::DarfPruefen(const QString& schluessel, std::int64_t jetzt) {
    const auto it = m_adressen.find(schluessel);
    if (it == m_adressen.end()) return true;
    if (jetzt - it->second.zuletzt > Vergessen) {
        m_adressen.erase(it);
        return true;
    }
    if (jetzt < it->second.gesperrtBis) return false;
    if (jetzt > m_markenZeit)
        m_marken = std::min<double>(Schub, m_marken + double(jetzt - m_markenZeit) * Rate / 1e6);
    m_markenZeit = std::max(m_markenZeit, jetzt);
    if (m_marken < 1) return false;
    m_marken -= 1;
    return true;
}

bool TCodebremse::Falsch(const QString& schluessel, std::int64_t jetzt) {
    if (m_adressen.size() >= MaxAdressen && !m_adressen.count(schluessel)) {
        const auto aeltester = std::min_element(
            m_adressen.begin(), m_adressen.end(),
            [](const auto& a, const auto& b) { return a.second.zuletzt < b.second.zuletzt; });
        m_adressen.erase(aeltester);
    }
    TVersuche& v = m_adressen[schluessel];
    if (jetzt - v.zuletzt > Vergessen) v = TVersuche{};
    ++v.falsch;
    v.zuletzt = jetzt;
    v.gesperrtBis = jetzt + Sperre(v.falsch);
    ++m_falschSeit;
    if (!v.gezaehlt) {
        v.gezaehlt = true;
        ++m_adressenSeit;
    }
    return v.falsch == 1;
}

void TCodebremse::Richtig(const QString& schluessel) {
    m_adressen.erase(schluessel);
}

std::pair<int, int> TCodebremse::NimmZusammenfassung() {
    const std::pair<int, int> z{m_falschSeit, m_adressenSeit};
    m_falschSeit = m_adressenSeit = 0;
    for (auto& [schluessel, v] : m_adressen) v.gezaehlt = false;
    return z;
}

QString Verlorentext(const QString& name) {
    return QStringLiteral("Die Verbindung zu %1 ist abgebrochen; der Computer spielt weiter, bis "
                          "%1 zurückkommt.")
        .arg(Isoliere(name));
}

QString Rueckkehrtext(const QString& name) {
    return QStringLiteral("%1 ist wieder da.").arg(Isoliere(name));
}
