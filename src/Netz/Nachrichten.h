#pragma once
// The messages of a network game, one record per type, and their CBOR form (docs/netzprotokoll.md
// describes every field). The host is the authority: it gives the seats, rolls the rounds,
// announces the shots, the falls, the flights' ends and the scores; a joiner only asks to join,
// shows its values and asks to fire. The decoder trusts nothing: every field is checked for its
// type, range and length, and a message that fails any check is refused as a whole.
#include "Spieltabelle/Spieler.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMetaType>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// Raised whenever the form of a message changes; peers of another version refuse each other.
// 2: a goodbye for a peer that sends too much, a refusal for too many wrong codes.
inline constexpr std::int64_t Protokollversion = 2;
// The largest message, without the length in front of it.
inline constexpr qsizetype MaxNachrichtengroesse = 64 * 1024;
// The join code: this many characters from Codezeichen (no 0/O, 1/I to mix up).
inline constexpr int Codelaenge = 6;
inline constexpr char Codezeichen[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
// Clock readings are microseconds on the sender's steady clock; shot numbers, steps and
// return keys count up from 1. All of them stay below this bound.
inline constexpr std::int64_t MaxZaehler = std::int64_t{1} << 53;

// Who sends: each side may send only its own kinds of message.
enum class TRolle { Gastgeber, Mitspieler };

// Per seat 1..5 (index 0 unused, as in the player table).
using TSitzwerte = std::array<std::int32_t, MaxSpieler + 1>;

// Joiner: asks for the free network seats. wiederkehr: 0 for a first join, otherwise the key of
// an earlier acceptance, to take those seats back.
struct TBeitritt {
    QString spielversion;
    QString code;
    QString name;
    std::int64_t wiederkehr = 0;
    bool computer = false; // a computer of the joining PC plays its seat
    bool operator==(const TBeitritt&) const = default;
};

// Host: the join is accepted; these seats (ascending) are the joiner's from now on.
struct TAngenommen {
    std::vector<int> sitze;
    std::int64_t wiederkehr = 0; // the key for joining again after a lost connection
    bool operator==(const TAngenommen&) const = default;
};

enum class TAblehnung {
    FalscherCode = 1,
    SpielVoll = 2,
    AndereSpielversion = 3,
    AndereProtokollversion = 4,
    UnbekannteWiederkehr = 5,
    // Too many wrong codes from the joiner's address: its join was not even checked.
    ZuVieleVersuche = 6
};
inline constexpr int MaxAblehnung = 6;

// Host: the join is refused; the connection closes after it.
struct TAbgelehnt {
    TAblehnung grund = TAblehnung::FalscherCode;
    QString spielversion; // the host's, for the message
    bool operator==(const TAbgelehnt&) const = default;
};

enum class TSitzart {
    Frei = 0,           // the colour takes no part
    MenschBeimHost = 1, // a person at the host
    Computer = 2,       // a computer the host runs
    NetzOffen = 3,      // waiting for a joiner
    NetzBesetzt = 4,    // held by a joiner
    NetzVertreten = 5   // its joiner is away; a computer plays it meanwhile
};
inline constexpr int MaxSitzart = 5;

struct TSitzeintrag {
    TSitzart art = TSitzart::Frei;
    QString name; // empty for Frei
    bool operator==(const TSitzeintrag&) const = default;
};

// Host: who holds which seat; sent on every change.
struct TSitze {
    std::array<TSitzeintrag, MaxSpieler + 1> sitze{}; // index 0 unused
    bool operator==(const TSitze&) const = default;
};

struct TNetzplanet {
    double x = 0, y = 0, masse = 0;
    std::int32_t radius = 0, bild = 0;
    bool operator==(const TNetzplanet&) const = default;
};

struct TNetzstation {
    std::int32_t x = 0, y = 0;
    bool stehend = true;     // false once fallen in this round
    std::int32_t punkte = 0; // this round's
    double v0 = 0, phi0 = 0; // the values it holds now: its barrel and the panel's start
    bool operator==(const TNetzstation&) const = default;
};

// Either side: the values seat sitz shows while on turn, as its panel's edits hold them.
struct TWerte {
    int sitz = 1;
    QString v0, phi0;
    bool operator==(const TWerte&) const = default;
};

// Joiner: seat sitz fires these edit texts, read as the host reads its own edits.
struct TFeuer {
    int sitz = 1;
    QString v0, phi0;
    bool operator==(const TFeuer&) const = default;
};

// Host: a shot is launched at uhr on the host's pace clock; every PC flies it from there, with
// exactly the values the host's flight has, so that its path is the same to the last bit.
struct TAbschuss {
    std::int64_t schuss = 1;
    int sitz = 1;
    double v0 = 0, phi0 = 0;
    std::int64_t uhr = 0;
    bool operator==(const TAbschuss&) const = default;
};

// Host: the round as it stands, at its start and for a joiner that comes back in the middle.
struct TRundenstand {
    std::int64_t runde = 1;
    std::int32_t breite = 0, hoehe = 0; // the field
    std::vector<TNetzplanet> planeten;  // 1..MaxPlaneten, in the planet table's order
    std::array<std::optional<TNetzstation>, MaxSpieler + 1> stationen{}; // none: not in this round
    TSitzwerte gesamt{};
    int amZug = 1;
    // The shots in the air, as their launches were announced, by ascending shot number: a
    // joiner that comes in flies each from its launch.
    std::vector<TAbschuss> fluege;
    // The round is over and its ranking shown: the points and totals are the ranking's.
    bool ausgewertet = false;
    bool operator==(const TRundenstand&) const = default;
};
// The most shots in the air a round's state carries (far more than a round holds; the message
// stays well below MaxNachrichtengroesse).
inline constexpr qsizetype MaxFluegeImStand = 1000;

// Host: the turn is seat sitz's.
struct TZug {
    int sitz = 1;
    bool operator==(const TZug&) const = default;
};

// Host: station opfer falls; schuetze fired the shot that hit it (0: none), vx/vy start its
// debris.
struct TStationsfall {
    int opfer = 1;
    int schuetze = 0;
    double vx = 0, vy = 0;
    std::int64_t uhr = 0;
    TSitzwerte punkte{};    // this round's, after the fall
    std::uint32_t keim = 0; // the random seed its debris is scattered from
    bool operator==(const TStationsfall&) const = default;
};

// Host: shot schuss ended after schritte steps that moved it, on planet (0: none); a joiner's
// flight of it goes no further.
struct TFlugende {
    std::int64_t schuss = 1;
    std::int64_t schritte = 0;
    int planet = 0;
    std::int64_t uhr = 0;
    bool operator==(const TFlugende&) const = default;
};

// Host: the round is over; its points and the totals after it.
struct TRundenende {
    std::int64_t runde = 1;
    TSitzwerte punkte{}, gesamt{};
    bool operator==(const TRundenende&) const = default;
};

// Host: "Los, weiter!"; round runde follows.
struct TWeiter {
    std::int64_t runde = 2;
    bool operator==(const TWeiter&) const = default;
};

// Either side: a clock reading to be answered at once.
struct TPing {
    std::int64_t nummer = 0;
    std::int64_t uhr = 0;
    bool operator==(const TPing&) const = default;
};

// The answer: the ping's number and reading, and the answering side's reading.
struct TPong {
    std::int64_t nummer = 0;
    std::int64_t uhrPing = 0, uhrPong = 0;
    bool operator==(const TPong&) const = default;
};

enum class TAbschied {
    Ende = 0,                // the game is over
    GastgeberBeendet = 1,    // the host closed the battlefield
    UngueltigeNachricht = 2, // the other side sent something invalid
    Zeitueberschreitung = 3, // no answer for too long
    Ueberlastung = 4         // more messages than the protocol allows, or not reading
};
inline constexpr int MaxAbschied = 4;

// Either side: the connection closes after this.
struct TTschuess {
    TAbschied grund = TAbschied::Ende;
    bool operator==(const TTschuess&) const = default;
};

// In the order of their type numbers, 1 upwards.
using TNachricht = std::variant<TBeitritt, TAngenommen, TAbgelehnt, TSitze, TRundenstand, TWerte,
                                TFeuer, TAbschuss, TZug, TStationsfall, TFlugende, TRundenende,
                                TWeiter, TPing, TPong, TTschuess>;

// The type number of a message on the wire.
int Nachrichtentyp(const TNachricht& n);
// The type number of a record, for the same use without a message at hand.
template <typename T, std::size_t I = 0> constexpr int Typnummer() {
    if constexpr (std::is_same_v<T, std::variant_alternative_t<I, TNachricht>>)
        return int(I) + 1;
    else
        return Typnummer<T, I + 1>();
}
// Whether a sender in this role may send messages of this type.
bool DarfSenden(TRolle absender, int typ);

enum class TProtokollfehler {
    Keiner,
    Uebergross,        // beyond MaxNachrichtengroesse
    KeinCbor,          // not one well-formed CBOR item, or bytes after it
    FremdeVersion,     // another protocol version
    UnbekannterTyp,    // no such message type
    NichtErlaubt,      // a type this sender may not send
    FalscheForm,       // a field missing, extra or of the wrong type
    AusserhalbBereich, // a value beyond its range or length
    ZuViele,           // more messages than the rate allows
    Stau               // the other side reads nothing: what waits for it is beyond its bound
};

// What the decoder made of a message: the message, or why it was refused.
struct TEmpfang {
    std::optional<TNachricht> nachricht;
    TProtokollfehler fehler = TProtokollfehler::Keiner;
    QString text;             // the refused field, for the log
    std::int64_t version = 0; // the sender's protocol version, when it could be read
};

Q_DECLARE_METATYPE(TNachricht)
Q_DECLARE_METATYPE(TProtokollfehler)
// The records the session's signals carry.
Q_DECLARE_METATYPE(TAblehnung)
Q_DECLARE_METATYPE(TSitze)
Q_DECLARE_METATYPE(TRundenstand)
Q_DECLARE_METATYPE(TAbschuss)
Q_DECLARE_METATYPE(TStationsfall)
Q_DECLARE_METATYPE(TFlugende)
Q_DECLARE_METATYPE(TRundenende)

// The message's CBOR form, without the length in front.
QByteArray KodiereNachricht(const TNachricht& n);
// One message from its CBOR form, checked for a sender in this role.
TEmpfang DekodiereNachricht(QByteArrayView daten, TRolle absender);

// Whether text may stand in an edit of the control panel: at most as long as the fire action
// reads, without control characters.
bool IstEdittext(const QString& text);
