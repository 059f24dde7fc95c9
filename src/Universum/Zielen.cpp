// Rubber-band aiming and the trajectory preview. Both aids are drawn in XOR and erased by
// drawing them once more from their stored values; nothing stores the pixels under them.
#include "RaumschiffThreads/Flugbahn.h"
#include "RaumschiffThreads/Planeten.h"
#include "Spielernameneingabe/Spieler.h"
#include "Universum/Edittext.h"
#include "Universum/F_Universum.h"
#include "programm/Runden.h"
#include "programm/Zahlen.h"

#include <QLineEdit>
#include <cmath>
#include <numbers>

namespace {

constexpr int Vorschauschritte = 500;
constexpr double Hoechstgeschwindigkeit = 10;

} // namespace

void TF_Universum::FormMouseMove(Qt::MouseButtons knoepfe, Qt::KeyboardModifiers tasten, int x,
                                 int y) {
    if (!(knoepfe & Qt::LeftButton)) return;
    // Nobody here aims for a seat held elsewhere.
    if (!PersonAmZug()) return;
    const TSpieler& s = Spieler[std::size_t(aktuellerSpieler)];
    // From the pointer to the station, y pointing up: the shot goes the opposite way of the
    // pull, like a slingshot's.
    const double dx = double(s.X) - x;
    const double dy = double(y) - s.Y;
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

    // A changed angle text redraws the station in copy mode. Aids still on the screen there
    // would be overdrawn and their XOR erase would then leave stray pixels, so they go first
    // and are drawn again afterwards, on top of the station. A kept preview (Shift let go)
    // only needs that when the station is redrawn.
    const bool mitUmschalt = tasten & Qt::ShiftModifier;
    const QString winkeltext = DreiDezimalen(winkel);
    const bool stationNeu = b_phi0->text() != winkeltext;
    const bool alteVorschauUmsetzen = VorschauGezeichnet && !mitUmschalt && stationNeu;
    ZeichneGummiband(x, y, true);
    if (mitUmschalt || alteVorschauUmsetzen) Bahnvorschau(true, 0, 0);

    SetzeEditText(b_phi0, winkeltext);
    SetzeEditText(b_v0, DreiDezimalen(v));
    ZeichneGummiband(x, y, false);
    if (mitUmschalt)
        Bahnvorschau(false, winkel, v);
    else if (alteVorschauUmsetzen)
        ZeichneBahnvorschau(); // the last preview, unchanged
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
