// Drawing of the sky, the planets and the stations, and the status bar writers.
#include "Grundlagen/Bilder.h"
#include "Grundlagen/Runden.h"
#include "Grundlagen/Zufall.h"
#include "RaumschiffThreads/Planeten.h"
#include "Spieltabelle/Spieler.h"
#include "Universum/F_Universum.h"
#include "Universum/Statuszeile.h"

#include <cmath>
#include <numbers>

namespace {
constexpr int Sterne = 2000;
// The range is fixed rather than taken from the surface, so a resize leaves each star at its old
// coordinates.
constexpr int SternfeldBreite = 1600, SternfeldHoehe = 1200;
} // namespace

void TF_Universum::ZeichnePlanetenNeu() {
    m_flaeche.SetzeGroesse(Flaechengroesse()); // also before a hidden window's first resize event
    // Seed 0 every time: the same stars on every redraw and in every run.
    Zufallskeim = 0;
    for (int k = 0; k < Sterne; ++k) {
        // y is drawn before x; swapping the two lines would give another star pattern from the
        // same seed.
        const auto y = Zufallszahl(SternfeldHoehe);
        const auto x = Zufallszahl(SternfeldBreite);
        m_flaeche.SetzePixel(x, y, Farbe::Weiss);
    }
    // Without this, random numbers drawn after a redraw would continue the same fixed sequence
    // each time.
    ZufallskeimAusUhrzeit();
    for (int p = 1; p <= Planetenanzahl; ++p) ZeichnePlanetNeu(p);
    for (int i = 1; i <= MaxSpieler; ++i) ZeichneSpielerNeu(i);
}

void TF_Universum::ZeichnePlanetNeu(int p) {
    // zeigeFlugende also passes 0, for a flight that hit no planet, and relies on this return.
    if (p < 1 || p > Planetenanzahl) return;
    const TPlanet& pl = Planeten[std::size_t(p)];
    m_flaeche.ZeichneBildGestreckt(Runden(pl.x - pl.Radius), Runden(pl.y - pl.Radius),
                                   Runden(pl.x + pl.Radius), Runden(pl.y + pl.Radius),
                                   Planetenbild(pl.Bild));
}

void TF_Universum::ZeichneSpielerNeu(int i) {
    if (i < 1 || i > MaxSpieler) return;
    TSpieler& s = Spieler[std::size_t(i)];
    if (!s.aktiv) return;
    // The barrel runs from 5 pixels behind the centre to 10 in front. Screen y grows downwards, so
    // the sine is subtracted towards the tip: a station at (100, 100) with angle 90 gets a line
    // from (100, 105) to (100, 90).
    const auto rohr = [&](double winkel) {
        const double a = winkel * std::numbers::pi / 180;
        m_flaeche.moveTo(Runden(s.X - 5 * std::cos(a)), Runden(s.Y + 5 * std::sin(a)));
        m_flaeche.lineTo(Runden(s.X + 10 * std::cos(a)), Runden(s.Y - 10 * std::sin(a)));
    };
    // ZeichneBahnvorschau leaves the pen in XOR mode, in which the black line below would erase
    // nothing.
    m_flaeche.SetzeStiftmodus(TZeichenflaeche::Modus::Kopieren);
    m_flaeche.SetzeStiftbreite(1);
    m_flaeche.SetzeStiftfarbe(Farbe::Schwarz);
    // Erases the old barrel at the angle it was last drawn with, so this must come before
    // phiGezeichnet is overwritten. The body and the new barrel follow, because the black line
    // also cuts through the body.
    rohr(s.phiGezeichnet);
    s.phiGezeichnet = s.phi0;
    m_flaeche.SetzeStiftfarbe(s.Farbe);
    m_flaeche.Ellipse(s.X - 5, s.Y - 5, s.X + 5, s.Y + 5);
    rohr(s.phi0);
}

void TF_Universum::slprint(int panel, const QString& text) {
    Statuszeile->SetzeText(panel, text.left(255));
    // SetzeText only stores the text; repaint shows it before this call returns, even if the
    // caller keeps the event loop busy.
    Statuszeile->repaint();
}

QString TF_Universum::Statustext(int panel) const {
    return Statuszeile->Text(panel);
}

void TF_Universum::orbitinfo() {
    slprint(0, QString::number(RaketenImOrbit) + QStringLiteral(" Raketen im Orbit"));
}
