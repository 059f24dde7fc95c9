#include "Runde/Netzsitz.h"

#include "Grundlagen/Zahlen.h"
#include "Netz/Gastgeber.h"

TNetzsitz::TNetzsitz(TRunde& runde, TGastgeber& gastgeber, int sitz, QObject* parent)
    : TSitzhalter(parent), m_runde(runde), m_gastgeber(gastgeber), m_sitz(sitz) {
    connect(&gastgeber, &TGastgeber::Feuer, this, &TNetzsitz::feuer);
    connect(&gastgeber, &TGastgeber::Werte, this, &TNetzsitz::werte);
    connect(&gastgeber, &TGastgeber::Vertreten, this, &TNetzsitz::weg);
    connect(&gastgeber, &TGastgeber::Zurueckgekehrt, this, &TNetzsitz::zurueck);
}

TNetzsitz::~TNetzsitz() {
    m_runde.Entlasse(this);
}

bool TNetzsitz::Selbsttaetig() const {
    return m_abwesend || m_gastgeber.SpieltComputer(m_sitz);
}

bool TNetzsitz::haeltZug() const {
    return m_runde.Halter(m_sitz) == this && m_runde.Sitz(m_sitz).AmZug();
}

void TNetzsitz::feuer(int sitz, const QString& v0, const QString& phi0) {
    if (sitz != m_sitz) return;
    if (!haeltZug()) {
        qCDebug(lcNetz) << "Feuer für Sitz" << sitz << "ignoriert: nicht am Zug";
        return;
    }
    try {
        if (!m_runde.Sitz(m_sitz).Feuere(v0, phi0))
            qCDebug(lcNetz) << "Feuer für Sitz" << sitz << "ignoriert: die Runde ist entschieden";
    } catch (const TFliesskommaueberlauf&) {
        // The decoder refuses a shot whose number is beyond a double; should one come through
        // all the same, it is not fired and the seat keeps its turn.
        qCInfo(lcNetz) << "Feuer für Sitz" << sitz << "ignoriert: Zahl zu groß";
    }
}

void TNetzsitz::werte(int sitz, const QString& v0, const QString& phi0) {
    if (sitz != m_sitz) return;
    if (haeltZug()) m_runde.Sitz(m_sitz).ZeigeWerte(v0, phi0);
}

void TNetzsitz::weg(const QList<int>& sitze) {
    if (!sitze.contains(m_sitz)) return;
    m_abwesend = true;
    m_zurueck = false;
    if (!m_vertreter || m_runde.Halter(m_sitz) != this) return;
    m_runde.Besetze(m_sitz, m_vertreter);
    // A stand-in takes over a turn already under way as if it had just begun.
    if (m_runde.Sitz(m_sitz).AmZug()) m_vertreter->Zugwechsel(false);
    Q_EMIT Vertreten(m_sitz);
}

void TNetzsitz::zurueck(const QList<int>& sitze, const QString& name) {
    if (!sitze.contains(m_sitz)) return;
    // The name of its latest join, as the seat table every joiner gets says: in the status
    // line, the hit messages and the ranking here as well.
    Spieler[std::size_t(m_sitz)].Name = name;
    if (!m_abwesend) return;
    m_abwesend = false;
    m_zurueck = true;
}

void TNetzsitz::Zugwechsel(bool neueRunde) {
    (void)neueRunde;
    if (!m_zurueck || m_runde.Sitz(m_sitz).AmZug()) return;
    m_zurueck = false;
    if (m_runde.Halter(m_sitz) == this) return;
    m_runde.Besetze(m_sitz, this);
    Q_EMIT Zurueckgenommen(m_sitz);
}
