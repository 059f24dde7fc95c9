// The start of a round on the screen: the round rolls a new planetary system and a place for
// every station in play, the window clears and draws it.
#include "Universum/F_Universum.h"

#include <QScreen>

namespace {
// Shown after "Info: " at every round start.
const QString Kontaktadresse = QStringLiteral("vorlanth@example.org");
} // namespace

void TF_Universum::BereiteFeldVor() {
    // A maximised window's client area lies within the screen's available area.
    if (const QScreen* schirm = screen()) m_flaeche.Reserviere(schirm->availableGeometry().size());
}

void TF_Universum::NeuesSpiel() {
    m_runde.WuerfleRunde(size());
    // A window not yet shown has had no resize event; the picture must be its size all the same.
    ZeigeRunde(size());
}

void TF_Universum::ZeigeRunde(QSize feld) {
    BesetzeSitze();
    m_feld = feld;
    // The client area's size, or the field's where it is shown scaled.
    m_flaeche.SetzeGroesse(Anzeige().skaliert() ? feld : size());
    m_flaeche.SetzePinselfarbe(Farbe::Schwarz);
    m_flaeche.FuelleBisRand(1, 1, Farbe::Fuchsia);
    VergissZielhilfen();
    // A button still held from the last round is no press in this one.
    m_gedrueckt = {};

    ZeichnePlanetenNeu();
    // In a network game every round says which colours this PC plays.
    slprint(1,
            m_hierGespielt.isEmpty() ? QStringLiteral("Info: ") + Kontaktadresse : m_hierGespielt);
    SpielerwerteAnzeigen();
    m_runde.BeginneRunde();
}
