// Rubber-band aiming and the trajectory preview. Both aids are drawn in XOR and erased by
// drawing them once more from their stored values; nothing stores the pixels under them.
#include "Grundlagen/Runden.h"
#include "Grundlagen/Zahlen.h"
#include "RaumschiffThreads/Flugbahn.h"
#include "RaumschiffThreads/Planeten.h"
#include "Spieltabelle/Spieler.h"
#include "Universum/Edittext.h"
#include "Universum/F_Universum.h"

#include <QLineEdit>
#include <cmath>
#include <numbers>

namespace {

constexpr int Vorschauschritte = 500;
constexpr double Hoechstgeschwindigkeit = 10;

struct TZiel {
    double winkel; // degrees in [0, 360)
    double v;
};

// The aim of a band from the station to the pointer: the shot goes the opposite way of the
// pull, like a slingshot's, faster the longer the band.
TZiel zielAusBand(int stationX, int stationY, int x, int y) {
    // From the pointer to the station, y pointing up.
    const double dx = double(stationX) - x;
    const double dy = double(y) - stationY;
    double winkel;
    if (dx == 0)
        winkel = dy >= 0 ? 90 : -90;
    else
        winkel = std::atan(dy / dx) * 180 / std::numbers::pi;
    if (dx < 0)
        winkel += 180;
    else if (dy < 0)
        winkel += 360;
    double v = 0.1 * std::sqrt(dx * dx + dy * dy);
    if (v > Hoechstgeschwindigkeit) v = Hoechstgeschwindigkeit;
    return {winkel, v};
}

} // namespace

void TF_Universum::FormMouseMove(Qt::MouseButtons knoepfe, Qt::KeyboardModifiers tasten, int x,
                                 int y) {
    if (!(knoepfe & Qt::LeftButton)) return;
    // Nobody here aims for a seat held elsewhere.
    if (!PersonAmZug()) return;
    const TSpieler& s = Spieler[std::size_t(aktuellerSpieler)];
    const TZiel ziel = zielAusBand(s.X, s.Y, x, y);

    // A changed angle text redraws the station in copy mode. Aids still on the screen there
    // would be overdrawn and their XOR erase would then leave stray pixels, so they go first
    // and are drawn again afterwards, on top of the station.
    ZeichneGummiband(x, y, true);
    Bahnvorschau(true, 0, 0);
    SetzeEditText(b_phi0, DreiDezimalen(ziel.winkel));
    SetzeEditText(b_v0, DreiDezimalen(ziel.v));
    ZeichneGummiband(x, y, false);
    // The preview shows while Shift is held, and only then.
    if (tasten & Qt::ShiftModifier) Bahnvorschau(false, ziel.winkel, ziel.v);
}

void TF_Universum::SchalteVorschau(bool umschalt) {
    // Only while a band is drawn for the person on turn here.
    if (!GummibandGezeichnet || !PersonAmZug()) return;
    if (!umschalt) {
        Bahnvorschau(true, 0, 0);
    } else if (!VorschauGezeichnet) {
        // The aim of the band on the screen, as its last move computed it.
        const TZiel ziel =
            zielAusBand(GummibandStartX, GummibandStartY, GummibandEndeX, GummibandEndeY);
        Bahnvorschau(false, ziel.winkel, ziel.v);
    }
}

void TF_Universum::FormMouseUp(int, int) {
    BeendeZielhilfen();
    b_neueschiffeClick();
}

void TF_Universum::BeendeZielhilfen() {
    ZeichneGummiband(0, 0, true);
    Bahnvorschau(true, 0, 0);
}

void TF_Universum::VergissZielhilfen() {
    GummibandGezeichnet = false;
    VorschauGezeichnet = false;
}

void TF_Universum::ZeichneGummiband(int x, int y, bool nurLoeschen) {
    m_flaeche.SetzeStiftbreite(1);
    m_flaeche.SetzeStiftfarbe(Farbe::Gruen);
    if (GummibandGezeichnet) {
        // From the stored ends, wherever the station and the pointer are now.
        m_flaeche.moveTo(GummibandStartX, GummibandStartY);
        m_flaeche.SetzeStiftmodus(TZeichenflaeche::Modus::Xor);
        m_flaeche.lineTo(GummibandEndeX, GummibandEndeY);
        m_flaeche.SetzeStiftmodus(TZeichenflaeche::Modus::Kopieren);
        GummibandGezeichnet = false;
    }
    if (nurLoeschen) return;
    const TSpieler& s = Spieler[std::size_t(aktuellerSpieler)];
    GummibandStartX = s.X;
    GummibandStartY = s.Y;
    GummibandEndeX = x;
    GummibandEndeY = y;
    m_flaeche.moveTo(GummibandStartX, GummibandStartY);
    m_flaeche.SetzeStiftmodus(TZeichenflaeche::Modus::Xor);
    m_flaeche.lineTo(GummibandEndeX, GummibandEndeY);
    m_flaeche.SetzeStiftmodus(TZeichenflaeche::Modus::Kopieren);
    GummibandGezeichnet = true;
}

void TF_Universum::Bahnvorschau(bool nurLoeschen, double winkel, double v) {
    if (VorschauGezeichnet) ZeichneBahnvorschau();
    if (nurLoeschen) return;
    const TSpieler& s = Spieler[std::size_t(aktuellerSpieler)];
    // The barrel tip, where a shot starts.
    const TMuendung m = Muendung(s.X, s.Y, winkel);
    VorschauX = m.x;
    VorschauY = m.y;
    VorschauWinkel = winkel;
    VorschauV = v;
    ZeichneBahnvorschau();
}

void TF_Universum::ZeichneBahnvorschau() {
    TFlugpunkt p = Abschuss(VorschauX, VorschauY, VorschauV, VorschauWinkel);
    m_flaeche.SetzeStiftmodus(TZeichenflaeche::Modus::Xor);
    m_flaeche.SetzeStiftfarbe(Farbe::Teal);
    m_flaeche.SetzeStiftbreite(1);
    m_flaeche.moveTo(Runden(p.x), Runden(p.y));
    for (int k = 1;; ++k) {
        // A projectile's pulls and planet tests; only the contact ends the path, and the
        // point moves on once more even then. Stations and the field limit do not stop it.
        const bool kontakt =
            Planetenwirkung(Planeten, Planetenanzahl, p.x, p.y, p.vx, p.vy, GrenzeRakete).Kontakt !=
            0;
        Vorruecken(p);
        // Each line leaves out its end pixel, so every joint is drawn once and a second
        // drawing restores every pixel.
        m_flaeche.lineTo(Runden(p.x), Runden(p.y));
        if (kontakt || k == Vorschauschritte) break;
    }
    VorschauGezeichnet = !VorschauGezeichnet;
}
