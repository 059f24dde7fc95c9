#pragma once
// The rules of a network game's session as plain functions: who gets which seat, whether a
// join is accepted, the join code, the texts a joiner shows, and the estimate of the host's
// clock. The host and the joiner's connection apply them; tests call them without sockets.
#include "Netz/Nachrichten.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class QRandomGenerator;

// What the network session logs: joins, refusals, lost connections, ignored messages.
Q_DECLARE_LOGGING_CATEGORY(lcNetz)

// The microsecond clock a side's pace runs on (its steady clock unless a test sets one).
using TMikrosekundenuhr = std::function<std::int64_t()>;
std::int64_t SteadyMikrosekunden();

// A joiner the host has accepted before: its key, its seats, and whether it is connected.
// The TCP port a host takes joiners on: the one to open in a firewall.
inline constexpr quint16 Netzspielport = 47312;

struct TBekannterMitspieler {
    std::int64_t wiederkehr = 0;
    std::vector<int> sitze;
    bool verbunden = true;
    QString name;
};

// What the host makes of a join.
struct TBeitrittsentscheid {
    std::optional<TAblehnung> ablehnung; // refused, and why
    std::vector<int> sitze;              // accepted: the joiner's seats, ascending
    int rueckkehrer = -1; // accepted with a key: the index of the known joiner it returns as
    bool operator==(const TBeitrittsentscheid&) const = default;
};

// A join checked against the host's game version, its code, the seats and the joiners known:
// the version first (so that a joiner of another version is told that, not a wrong code),
// then the code, then the key of a returning joiner (whose seats it gets back, even while its
// old connection has not yet been noticed as lost), else the lowest seat waiting for a joiner.
// A new joiner never gets a seat whose joiner is away: that one is kept for its return.
TBeitrittsentscheid PruefeBeitritt(const TBeitritt& beitritt, const QString& spielversion,
                                   const QString& code, const TSitze& sitze,
                                   const std::vector<TBekannterMitspieler>& bekannte);

// The lowest seat waiting for a joiner; 0 when there is none.
int FreierNetzsitz(const TSitze& sitze);
// Whether a joiner may still connect: a seat waits for a joiner, or one's joiner is away.
bool NimmtBeitritteAn(const TSitze& sitze);

// A new join code: Codelaenge characters of Codezeichen.
QString ErzeugeCode(QRandomGenerator& zufall);
// A code as typed: blanks and dashes dropped, upper case; whether it can be a join code.
QString BereinigeCode(const QString& eingabe);
bool IstGueltigerCode(const QString& code);

// What a joiner shows for a refusal. The versions are the game's, or for
// AndereProtokollversion the protocol's.
QString Ablehnungstext(TAblehnung grund, const QString& versionGastgeber,
                       const QString& versionHier);
// What a joiner shows when the host said goodbye.
QString Abschiedstext(TAbschied grund);
// What every PC says when a joiner is lost, and when it is back; the name set apart.
QString Verlorentext(const QString& name);
QString Rueckkehrtext(const QString& name);

// Values a seat shows go out at most once in this many ms, the latest of them: enough for a
// barrel that follows the mouse, and far below what a peer may send.
inline constexpr int Werteabstand = 25;

// The range of the panel's values that a joiner's shot may have: the speed's edit clamps to
// 0..MaxGeschwindigkeit, and a negative speed typed and fired at once flies backwards, through
// the own station, at any PC; the angle's edit normalises into [0, 360) and may show 360.000.
inline constexpr double MaxGeschwindigkeit = 19.99;
// Why the host refuses a joiner's shot with these edit texts; empty when it is within range.
QString PruefeFeuerwerte(const QString& v0, const QString& phi0);
// A joiner's shot as it goes to the host: a text the panel's range holds stays as typed, one
// beyond it becomes the value the panel's edit makes of it (clamped, normalised), in three
// decimals. Throws TFliesskommaueberlauf for a number beyond a double, as the fire action does.
std::pair<QString, QString> FeuerwerteFuerGastgeber(const QString& v0, const QString& phi0);

// The brake on guessing the join code. An address (for IPv6 its /64 network) that sent a wrong
// code may try again at once once; after its n-th wrong code it waits Sperre(n) before its next
// join is checked at all, and every check of an address that was wrong before also needs a
// mark of a budget shared by all addresses. Addresses not wrong for Vergessen are forgotten,
// and at most MaxAdressen are kept (the oldest go first).
class TCodebremse {
public:
    static constexpr std::int64_t Vergessen = std::int64_t{600} * 1000 * 1000; // µs
    static constexpr std::size_t MaxAdressen = 4096;
    // Checks after a wrong code, in all: this many a second after a first burst.
    static constexpr int Rate = 1;
    static constexpr int Schub = 10;

    // The wait after the n-th wrong code of an address, in µs: none after the first, then 1 s,
    // doubling up to 60 s.
    static std::int64_t Sperre(int n);
    // The key an address is counted under.
    static QString Schluessel(const QHostAddress& adresse);

    // Whether a join from this address may be checked at jetzt (µs); takes a mark of the
    // shared budget when it needs one.
    bool DarfPruefen(const QString& schluessel, std::int64_t jetzt);
    // The code of a join from there was wrong; true for the address's first.
    bool Falsch(const QString& schluessel, std::int64_t jetzt);
    // A join from there was accepted: its wrong codes are forgotten.
    void Richtig(const QString& schluessel);

    // Wrong codes and the addresses they came from since the last call, for the log.
    std::pair<int, int> NimmZusammenfassung();

private:
    struct TVersuche {
        int falsch = 0;
        std::int64_t gesperrtBis = 0;
        std::int64_t zuletzt = 0;
        bool gezaehlt = false; // counted in the summary since its last call
    };
    std::map<QString, TVersuche> m_adressen;
    double m_marken = Schub;
    std::int64_t m_markenZeit = 0;
    int m_falschSeit = 0;
    int m_adressenSeit = 0;
};

// One ping's answer: the joiner's clock when it sent the ping and when the pong came back,
// and the host's clock when it answered.
struct TUhrprobe {
    std::int64_t gesendet = 0;
    std::int64_t uhrGegenseite = 0;
    std::int64_t empfangen = 0;
};
// The host's clock minus this side's: the median over the samples of
// uhrGegenseite - (gesendet + empfangen) / 2 (the mean of the middle two for an even count).
// The median leaves out the pings that waited longer one way than the other. Nothing without
// samples.
std::optional<std::int64_t> SchaetzeUhrversatz(std::span<const TUhrprobe> proben);
