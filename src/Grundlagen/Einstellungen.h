#pragma once
// What a player switches on the battlefield, remembered between runs in the platform's
// standard place for settings (organisation and application name of the application object).
// A file that cannot be read, or a value that is none of the known ones, means the default.
#include <QString>

class QSettings;

struct TEinstellungen {
    bool FlugtempoSofort = false; // "Flugtempo": "normal" or "sofort"
    bool TonAn = true;            // "Ton": "an" or "aus"
};

TEinstellungen LiesEinstellungen(const QSettings& quelle);
void SchreibeEinstellungen(QSettings& ziel, const TEinstellungen& werte);

// Larger settings files are no settings of this game: they count as absent.
inline constexpr qint64 GroessteEinstellungsdatei = 64 * 1024;

// Where the game's own settings live.
QString Einstellungsdatei();
// The game's own settings. Only a regular file is read (never a link, a pipe or a device),
// and it is read without blocking; a damaged or oversized one counts as absent.
TEinstellungen LiesEinstellungen();
// Writes a new regular file beside the old one and renames it into place, so that a link
// there is replaced and its target never touched, and a failed write leaves the old file as
// it was. The other keys of a sound old file are kept. False when nothing was written.
bool SchreibeEinstellungen(const TEinstellungen& werte);

// What the join window remembers of the last join; each text at most MaxVorgabenlaenge
// characters (a longer one counts as absent).
struct TBeitrittsvorgaben {
    QString Adresse;
    QString Port;
    QString Name;
    bool operator==(const TBeitrittsvorgaben&) const = default;
};
inline constexpr qsizetype MaxVorgabenlaenge = 255;
// Read and written as the settings above, in the same file, each keeping the other's keys.
TBeitrittsvorgaben LiesBeitrittsvorgaben();
bool SchreibeBeitrittsvorgaben(const TBeitrittsvorgaben& werte);
