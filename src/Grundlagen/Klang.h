#pragma once
// The game's sound effects: one short sound for each of a few events, played without
// waiting for anything. The sounds are mixed on a worker thread and sent to the sound server;
// where none answers the game stays silent and tries again at the next sound.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <span>

enum class TKlang { Start, Einschlag, Explosion, Auswertung };
inline constexpr int Klanganzahl = 4;

// Resource of the sound, a 16-bit PCM WAV file made by tools/klanggenerator.
QString Klangdatei(TKlang klang);

// User-interface thread. Plays the sound if sound is on; the same sound may sound several
// times at once. Never waits for the sound server.
void SpieleKlang(TKlang klang);

void SetzeTon(bool an);
bool TonAn();

// Tests watch which events play which sound: every sound played with sound on is handed
// here first.
extern std::function<void(TKlang)> Klangzeuge;

// Where the mixed sound goes: one connection to the sound server, made when a sound is due
// and given up when the sound has ended or the connection fails. Used on the worker thread.
class TKlangausgabe {
public:
    virtual ~TKlangausgabe() = default;
    // False when no server takes the connection.
    virtual bool Oeffne(int abtastrate) = 0;
    // Waits while the server's buffer is full; false when the connection is gone.
    virtual bool Schreibe(std::span<const qint16> block) = 0;
    // Waits until what was written has been played.
    virtual void Leere() = 0;
};
using TKlangausgabefabrik = std::function<std::unique_ptr<TKlangausgabe>()>;

// User-interface thread. Tests put a stand-in for the sound server here; nullptr gives the
// real one again. Sounds still playing are dropped.
void SetzeKlangausgabe(TKlangausgabefabrik fabrik);
