#pragma once
// Computer opponents: who plays each colour, and how a computer chooses its shot. Plain
// functions on a copy of the tables, so that the search can run on a worker while the game
// goes on, and tests and benchmarks can call it on rounds they set up.
#include "RaumschiffThreads/Flugbahn.h"
#include "Runde/Aufstellung.h"

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

// Netz: a person at another PC, in a network game this PC opens; while that PC is away a
// "Computer mittel" plays the seat.
enum class TSpielerart : std::uint8_t { Mensch, Leicht, Mittel, Stark, Netz };
inline constexpr int Spielerartenanzahl = 5;
// The kind a computer plays a seat of this kind with.
TSpielerart Spielweise(TSpielerart art);
// As the registration dialog lists them.
QString Artname(TSpielerart art);

// Who plays each colour, 1..5 (index 0 unused); chosen in the registration dialog and kept
// for the whole run, like the names.
extern std::array<TSpielerart, MaxSpieler + 1> Spielerarten;
bool IstComputer(int spieler);
// The seat is played by a person at another PC.
bool IstImNetz(int spieler);
// Every seat with a name is played by a computer.
bool NurComputerImSpiel();

// What a computer plans on: the planets, the stations and the totals at one moment.
struct TLage {
    TPlanetentafel Planeten{};
    std::int32_t Planetenanzahl = 0;
    TStationstafel Stationen{};
    std::array<std::int32_t, MaxSpieler + 1> Gesamtpunkte{};
};
// A copy of the live tables, taken on the user-interface thread.
TLage LageImSpiel();
// The situation of a round as the placement laid it out, the stations marked aktiv in play,
// no totals yet.
TLage LageAusAufstellung(const TAufstellung& a, const std::array<bool, MaxSpieler + 1>& aktiv);

// A forecast still flying after this many steps, and not provably gone, has an unknown
// outcome: the live flight has no step limit.
inline constexpr int Vorhersagehorizont = 6000;
// The speeds a computer chooses from: the whole range of the speed edit.
inline constexpr double KleinsteGeschwindigkeit = 0;
inline constexpr double GroessteGeschwindigkeit = 19.99;

struct TSchuss {
    double v0 = 0;
    double phi0 = 0; // degrees in [0, 360)
    bool operator==(const TSchuss&) const = default;
};
// The values the control panel's edits show for a shot and the fire action reads back.
TSchuss AlsEingabe(TSchuss s);

inline constexpr double KeineAnnaeherung = std::numeric_limits<double>::infinity();

// How a simulated shot ended.
enum class TAusgang : std::uint8_t {
    Offen,     // still flying at the horizon: unknown
    Station,   // hit one or more stations
    Planet,    // touched a planet
    Feldrand,  // beyond the field's limit, as the live flight ends
    Entkommen, // provably on its way beyond it, touching nothing on the way (Entkommt)
};

// The course of one simulated shot.
struct TSchussbild {
    std::uint32_t Treffer = 0; // bit i: station i hit
    // Per station, the smallest squared distance of the path from its centre.
    TAnnaeherung Annaeherung = KeineAnnaeherungen();
    int Schritte = 0;
    TAusgang Ausgang = TAusgang::Offen;
    std::int32_t Planet = 0; // the planet touched, 0 none
    TFlugpunkt Ende;         // where the forecast stopped, and how fast it moved there
    bool Bekannt() const { return Ausgang != TAusgang::Offen; }
};
// The shot of station schuetze with these values, stepped as the real flight would be until
// it ends, is provably gone, or reaches grenze steps.
TSchussbild SimuliereSchuss(const TLage& lage, int schuetze, TSchuss schuss,
                            int grenze = Vorhersagehorizont);

// Two forecasts with the same outcome: they end the same way, at the same stations or planet,
// after about as many steps (within a tenth and the escape test's period).
bool GleichesEnde(const TSchussbild& a, const TSchussbild& b);
// Two forecasts with the same outcome that also end in the same place: within Endnaehe pixels,
// a station's width with its barrel, or, leaving the field, in directions within Richtungsnaehe
// degrees.
inline constexpr double Endnaehe = 20;
inline constexpr double Richtungsnaehe = 2;
bool GleicherOrt(const TSchussbild& a, const TSchussbild& b);

// The escape criterion. Let C be the centre of the box around the planets and the stations in
// play, Rp the largest distance from C that a planet's contact reaches (centre distance +
// radius + 3), Rs that of a station's hit radius, M the planets' total mass. A body at
// distance r > Rp from C moving away from C with radial speed w, where w^2 > 4 M / (r - Rp),
// never comes nearer to C again: no planet pulls it inwards by more than M / (r - Rp)^2, and
// w^2 > 2 M / (r - Rp) is the escape condition for that pull; the factor two more covers the
// step-wise motion. Its speed can grow by at most what falling from there to infinity gives,
// so its moves are at most vmax = sqrt(v^2 + 2 M / (r - Rp)) long; with r - vmax > Rs no
// station's hit test can reach it. It flies on until the live flight's field limit ends it.
bool Entkommt(const TLage& lage, const TFlugpunkt& p);

// A shot's worth against target ziel, smaller is better: 0 hits it, a hit of another opponent
// comes next, then the closest approach; a hit of the own station is worst of all.
double Bewertung(const TSchussbild& bild, int schuetze, int ziel);
bool TrifftGegner(const TSchussbild& bild, int schuetze);

// The opponents in the order a computer prefers them: the leader in the totals first, then
// the nearest. Zeroes fill the rest.
std::array<int, MaxSpieler> Zielfolge(const TLage& lage, int schuetze);

// How far a shot repeats the shots fired at a target, the least first: not at all; the same
// outcome as one of them (GleichesEnde); the same place too (GleicherOrt); values within the
// edits' 0.01 of speed and 0.01 degrees of angle of one; the very values of one.
enum class TWiederholung : std::uint8_t { Keine, Ausgang, Ort, Nah, Schuss };

// What a computer knows of its shots at one target in this round: the latest and its closest
// approach (from the real flight once it has ended), and the shots already fired at it with
// their forecasts. While it has another choice it fires no miss at any target that looks like
// one of them, nor one at this target with the same outcome, and it never fires their values
// again.
struct TErinnerung {
    bool gueltig = false;
    TSchuss Schuss;
    double Annaeherung = KeineAnnaeherung;
    int Schuesse = 0; // fired at this target so far
    static constexpr int Gedaechtnisgroesse = 24;
    std::array<TSchuss, Gedaechtnisgroesse> Gefeuert{};     // the latest shots, cyclically
    std::array<TSchussbild, Gedaechtnisgroesse> Erwartet{}; // their forecasts
    // How far the shot s, whose forecast is bild, repeats those fired at this target.
    TWiederholung Wiederholt(TSchuss s, const TSchussbild& bild) const;
    // The same by what a player sees alone, its values and where it ends: Keine, Ort, Nah or
    // Schuss.
    TWiederholung Anblick(TSchuss s, const TSchussbild& bild) const;
};
using TGedaechtnis = std::array<TErinnerung, MaxSpieler + 1>; // per target

struct TEntscheidung {
    int Ziel = 0; // 0: no opponent in play, or the search was called off
    TSchuss Schuss;
    TSchussbild Erwartung; // the planned shot as simulated
    int Versuche = 0;      // simulated shots
    int Nachzittern = 0;   // aiming errors drawn again because the shot would hit its shooter
};

// One decision of a computer of strength art (not Mensch) at station schuetze. keim makes its
// aiming errors repeatable. abbruch, when given and set, ends the search at the next shot with
// Ziel 0.
TEntscheidung Entscheide(const TLage& lage, int schuetze, TSpielerart art,
                         const TGedaechtnis& gedaechtnis, std::uint64_t keim,
                         const std::atomic<bool>* abbruch = nullptr);

// What a shot taught, as planned: the memory of its target afterwards.
void Merke(TGedaechtnis& gedaechtnis, const TEntscheidung& e);
// What the real flight of a shot of this computer found; a shot the memory does not hold as
// the latest at some target (one of an earlier round) teaches nothing.
void MerkeFlug(TGedaechtnis& gedaechtnis, const TFlugbericht& bericht);
