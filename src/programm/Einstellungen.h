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

// The game's own settings.
TEinstellungen LiesEinstellungen();
void SchreibeEinstellungen(const TEinstellungen& werte);
