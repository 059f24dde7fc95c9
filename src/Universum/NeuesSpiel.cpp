// Round generation: a new planetary system and a place for every station in play.
#include "../Auswertungsunit/Auswertung.h"
#include "../Computerspieler/Computerzug.h"
#include "../RaumschiffThreads/Planeten.h"
#include "../Spielernameneingabe/Spieler.h"
#include "../programm/Zufall.h"
#include "Aufstellung.h"
#include "F_Universum.h"

namespace {
// Shown after "Info: " at every round start.
const QString Kontaktadresse = QStringLiteral("vorlanth@example.org");
} // namespace

void TF_Universum::NeuesSpiel() {
    if (Auswertung) {
        Auswertung->hide();
        Auswertung->close();
    }
    ZufallskeimAusUhrzeit();
    std::array<bool, MaxSpieler + 1> aktiv{};
    for (int i = 1; i <= MaxSpieler; ++i) aktiv[std::size_t(i)] = Spieler[std::size_t(i)].aktiv;
    const TAufstellung a = Aufstellen(width(), height(), aktiv);
    Planetenanzahl = a.Planetenanzahl;
    // Beyond the new count the table keeps what earlier rounds left; nothing reads it there.
    for (int p = 1; p <= a.Planetenanzahl; ++p)
        Planeten[std::size_t(p)] = a.Planeten[std::size_t(p)];

    // A window not yet shown has had no resize event; the picture must be its size all the same.
    m_feld = size();
    m_flaeche.setzeGroesse(size());
    m_flaeche.setzePinselfarbe(Farbe::Schwarz);
    m_flaeche.fuelleBisRand(1, 1, Farbe::Fuchsia);
    VergissZielhilfen();
    // A button still held from the last round is no press in this one.
    m_gedrueckt = {};

    for (int i = 1; i <= MaxSpieler; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        if (!s.aktiv) continue;
        s.X = a.X[std::size_t(i)];
        s.Y = a.Y[std::size_t(i)];
        s.Punkte = 0;
    }

    ZeichnePlanetenNeu();
    slprint(1, QStringLiteral("Info: ") + Kontaktadresse);
    SpielerwerteAnzeigen();
    m_computerzug->Zugwechsel(true);
}
