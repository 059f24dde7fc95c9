#pragma once
// Computer opponents: who plays each colour, and how a computer chooses its shot. Plain
// functions on a copy of the tables, so that the search can run on a worker while the game
// goes on, and tests and benchmarks can call it on rounds they set up.
#include "RaumschiffThreads/Flugbahn.h"

#include <QString>
#include <array>
#include <atomic>
#include <cstdint>
#include <limits>

enum class TSpielerart : std::uint8_t { Mensch, Leicht, Mittel, Stark };
inline constexpr int Spielerartenanzahl = 4;
// As the registration dialog lists them.
QString Artname(TSpielerart art);

// Who plays each colour, 1..5 (index 0 unused); chosen in the registration dialog and kept
// for the whole run, like the names.
extern std::array<TSpielerart, MaxSpieler + 1> Spielerarten;
bool IstComputer(int spieler);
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

// Shots still flying after this many steps count as misses at their closest approach.
inline constexpr int Schrittgrenze = 2500;
// The speeds a computer chooses from.
inline constexpr double KleinsteGeschwindigkeit = 1;
inline constexpr double GroessteGeschwindigkeit = 10;

struct TSchuss {
    double v0 = 0;
    double phi0 = 0; // degrees in [0, 360)
};
// The values the control panel's edits show for a shot and the fire action reads back.
TSchuss AlsEingabe(TSchuss s);

inline constexpr double KeineAnnaeherung = std::numeric_limits<double>::infinity();

// The course of one simulated shot.
struct TSchussbild {
    std::uint32_t Treffer = 0; // bit i: station i hit
    // Per station, the smallest squared distance of the path from its centre.
    std::array<double, MaxSpieler + 1> Annaeherung{};
    int Schritte = 0;
};
// The shot of station schuetze with these values, stepped as the real flight would be until
// it ends or reaches grenze steps.
TSchussbild SimuliereSchuss(const TLage& lage, int schuetze, TSchuss schuss,
                            int grenze = Schrittgrenze);

// A shot's worth against target ziel, smaller is better: 0 hits it, a hit of another opponent
// comes next, then the closest approach; a hit of the own station is worst of all.
double Bewertung(const TSchussbild& bild, int schuetze, int ziel);
bool TrifftGegner(const TSchussbild& bild, int schuetze);

// The opponents in the order a computer prefers them: the leader in the totals first, then
// the nearest. Zeroes fill the rest.
std::array<int, MaxSpieler> Zielfolge(const TLage& lage, int schuetze);

// The last shot at one target in this round and its closest approach; where the next shot at
// it starts.
struct TErinnerung {
    bool gueltig = false;
    TSchuss Schuss;
    double Annaeherung = KeineAnnaeherung;
    int Schuesse = 0; // fired at this target so far
};
using TGedaechtnis = std::array<TErinnerung, MaxSpieler + 1>; // per target

struct TEntscheidung {
    int Ziel = 0; // 0: no opponent in play, or the search was called off
    TSchuss Schuss;
    TSchussbild Erwartung; // the planned shot as simulated
    int Versuche = 0;      // simulated shots
};

// One decision of a computer of strength art (not Mensch) at station schuetze. keim makes its
// aiming errors repeatable. abbruch, when given and set, ends the search at the next shot with
// Ziel 0.
TEntscheidung Entscheide(const TLage& lage, int schuetze, TSpielerart art,
                         const TGedaechtnis& gedaechtnis, std::uint64_t keim,
                         const std::atomic<bool>* abbruch = nullptr);

// What a shot taught: the memory of its target afterwards.
void Merke(TGedaechtnis& gedaechtnis, const TEntscheidung& e);
