#pragma once
// The game's sound effects: one short sound for each of a few events, played without
// waiting for anything. Where no sound device is found the game stays silent.
#include <QString>
#include <functional>

enum class TKlang { Start, Einschlag, Explosion, Auswertung };
inline constexpr int Klanganzahl = 4;

// Resource of the sound, a 16-bit PCM WAV file made by tools/klanggenerator.
QString Klangdatei(TKlang klang);

// User-interface thread. Plays the sound if sound is on; the same sound may sound several
// times at once.
void SpieleKlang(TKlang klang);

void SetzeTon(bool an);
bool TonAn();

// Tests watch which events play which sound: every sound played with sound on is handed
// here first.
extern std::function<void(TKlang)> Klangzeuge;
