#pragma once
// The driver, at the host, of a seat held by a person at another PC: it fires the shots and
// shows the values that its joiner sends, and nothing else, only while the seat is on turn.
// While the joiner is away a stand-in (the game's computer driver) holds the seat; the joiner
// takes it back at the first change of turn after its return that leaves the seat off turn,
// so that the stand-in is never dropped in the middle of its own turn.
#include "Runde/Runde.h"

class TGastgeber;

class TNetzsitz final : public TSitzhalter {
    Q_OBJECT
public:
    // Drives seat sitz of runde from what gastgeber hands on for it; the caller gives it the
    // seat (TRunde::Besetze).
    TNetzsitz(TRunde& runde, TGastgeber& gastgeber, int sitz, QObject* parent = nullptr);
    // Leaves the round: it holds no seat and hears nothing more.
    ~TNetzsitz() override;

    int Nummer() const { return m_sitz; }
    // Who plays the seat while its joiner is away; without one the seat waits for its return.
    void SetzeVertreter(TSitzhalter* vertreter) { m_vertreter = vertreter; }
    // The joiner is away (until it has taken the seat back).
    bool Abwesend() const { return m_abwesend || m_zurueck; }

    void Zugwechsel(bool neueRunde) override;
    // A computer plays it, at its joiner's PC or here while the joiner is away.
    bool Selbsttaetig() const override;

Q_SIGNALS:
    // The stand-in holds the seat now.
    void Vertreten(int sitz);
    // The joiner holds the seat again.
    void Zurueckgenommen(int sitz);

private:
    bool haeltZug() const;
    void feuer(int sitz, const QString& v0, const QString& phi0);
    void werte(int sitz, const QString& v0, const QString& phi0);
    void weg(const QList<int>& sitze);
    void zurueck(const QList<int>& sitze, const QString& name);

    TRunde& m_runde;
    TGastgeber& m_gastgeber;
    int m_sitz;
    TSitzhalter* m_vertreter = nullptr;
    bool m_abwesend = false; // its joiner is away
    bool m_zurueck = false;  // back, the seat not yet taken back
};
