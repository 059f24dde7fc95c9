#pragma once
// The rules of a network game's session as plain functions: who gets which seat, whether a
// join is accepted, the join code, the texts a joiner shows, and the estimate of the host's
// clock. The host and the joiner's connection apply them; tests call them without sockets.
#include "Netz/Nachrichten.h"

#include <QLoggingCategory>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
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
