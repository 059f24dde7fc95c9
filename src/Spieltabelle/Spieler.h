#pragma once
// The five player slots and the counters that go with them. Slots are 1-based; index 0 of the
// table is unused, so that 0 can mean "nobody" as everywhere in the game.
#include "Grundlagen/Farben.h"

#include <QString>
#include <array>
#include <cstdint>

struct TSpieler {
    QString Name;       // at most 12 characters; empty: the slot takes no part
    Farbwert Farbe = 0; // fixed per slot
    std::int32_t X = 0; // station centre in client pixels
    std::int32_t Y = 0;
    double v0 = 0;                 // launch speed, pixels per step
    double phi0 = 0;               // launch angle, degrees, 0 right, 90 up
    double phiGezeichnet = 0;      // angle of the barrel now on the screen, to erase it
    bool aktiv = false;            // in play in this round
    std::int32_t Punkte = 0;       // this round
    std::int32_t Gesamtpunkte = 0; // over all finished rounds
};

inline constexpr int MaxSpieler = 5;
inline constexpr int MaxNamenslaenge = 12;
// Bytes of UTF-8 a name may take: twelve characters of any script with room to spare.
inline constexpr qsizetype MaxNamensbytes = 64;

// A name as the game takes it, typed or from the network: one line without control or
// bidirectional formatting characters, cut to MaxNamenslaenge characters and MaxNamensbytes.
QString BereinigeNamen(const QString& name);

extern std::array<TSpieler, MaxSpieler + 1> Spieler;
extern std::int32_t Spieleranzahl;    // stations still in play
extern std::int32_t aktuellerSpieler; // whose turn it is, 1..5

struct TSlotvorgabe {
    Farbwert farbe;
    const char16_t* name;
};
// Colour and default name per slot, 1..5 (index 0 unused).
extern const std::array<TSlotvorgabe, MaxSpieler + 1> Slotvorgaben;

// Back to the values at program start; for tests.
void SpielerZuruecksetzen();
