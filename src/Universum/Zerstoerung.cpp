// What the round's events look and sound like on the battlefield.
#include "Computerspieler/Computerzug.h"
#include "Fensterbau/Fehlerbox.h"
#include "Grundlagen/Bilder.h"
#include "Grundlagen/Klang.h"
#include "RaumschiffThreads/Planeten.h"
#include "Spieltabelle/Spieler.h"
#include "Universum/Edittext.h"
#include "Universum/F_Universum.h"

#include <QLineEdit>

void TF_Universum::verbindeRunde() {
    // Direct: each runs inside the call that caused it, within the step that caused that.
    constexpr auto direkt = Qt::DirectConnection;
    connect(&m_runde, &TRunde::Meldung, this, &TF_Universum::slprint, direkt);
    connect(&m_runde, &TRunde::Orbit, this, &TF_Universum::orbitinfo, direkt);
    connect(
        &m_runde, &TRunde::Abgefeuert, this, [] { SpieleKlang(TKlang::Start); }, direkt);
    connect(&m_runde, &TRunde::Gesprengt, this, &TF_Universum::zeigeGesprengt, direkt);
    connect(
        &m_runde, &TRunde::ZugGewechselt, this,
        [this](int i) {
            ZeichneSpielerNeu(i);
            SpielerwerteAnzeigen();
        },
        direkt);
    connect(&m_runde, &TRunde::WerteGezeigt, this, &TF_Universum::zeigeWerte, direkt);
    connect(&m_runde, &TRunde::FlugBeendet, this, &TF_Universum::zeigeFlugende, direkt);
    connect(
        &m_runde, &TRunde::Fehler, this, [](const QString& text) { ZeigeFehler(text); }, direkt);
    // A round of computers that has stalled is rolled anew, as the double click on the name
    // would; the flights still out end with it, so that none orbits into the next round.
    connect(&m_runde, &TRunde::Stillstand, this, [this] {
        Abbruch = true;
        NeuesSpiel();
        slprint(1, QStringLiteral("Eine Minute lang ist keine Station gefallen: neue Runde!"));
    });
    // A fallen turn holder passes the turn on with what the panel shows.
    m_runde.Anzeige = [this] { return std::pair{b_v0->text(), b_phi0->text()}; };
}

void TF_Universum::zeigeGesprengt(int i) {
    const TSpieler& s = Spieler[std::size_t(i)];
    m_flaeche.SetzeStiftmodus(TZeichenflaeche::Modus::Kopieren);
    m_flaeche.SetzeStiftbreite(1);
    m_flaeche.SetzeStiftfarbe(Farbe::Schwarz);
    m_flaeche.ZeichneBild(s.X - 10, s.Y - 10, Spielbild(Blast_));
    SpieleKlang(TKlang::Explosion);
}

void TF_Universum::zeigeFlugende(int p) {
    if (p != 0) SpieleKlang(TKlang::Einschlag);
    ZeichnePlanetNeu(p);
}

void TF_Universum::zeigeWerte(int i, const QString& v0, const QString& phi0) {
    // A person here shows their own values as they type them; the echo is not written back.
    if (i != aktuellerSpieler || (m_netzspiel && PersonAmZug())) return;
    // Through the edits' own change handlers, so the barrel turns to the values.
    SetzeEditText(b_v0, v0);
    SetzeEditText(b_phi0, phi0);
}

void TF_Universum::BeendeAlleThreads() {
    m_computerzug->Beenden();
    m_runde.BeendeAlleThreads();
}
