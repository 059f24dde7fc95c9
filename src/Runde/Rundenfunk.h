#pragma once
// Between a round and the network: at the host, what the round does becomes announcements
// (TRundenfunk); at a joiner, the host's announcements are shown on the round that follows it,
// each at its time (TRundenspiegel). Both work on the shared tables, as the round does.
#include "Netz/Nachrichten.h"
#include "Netz/Sitzung.h"
#include "Netz/Zeitplan.h"

#include <QObject>
#include <QSize>
#include <QTimer>
#include <functional>
#include <map>
#include <optional>

class TRunde;

// The round as the tables hold it now, as round number runde on a field of this size.
TRundenstand RundenstandAusTafeln(std::int64_t runde, QSize feld);
// Writes a round's state into the tables: planets, stations, points, totals, the turn.
// Seats without a station take no part in it.
void UebernimmRundenstand(const TRundenstand& stand);
// Who holds which seat, into the player table: the names, and the colours fixed per slot.
void UebernimmSitze(const TSitze& sitze);

// At the host: every launch, turn, shown value, fall, flight end, round start and round end
// of the round goes out as a message, in the order it happens. Shown values go out at most
// every Werteabstand, the latest of them, and always before whatever happens next.
class TRundenfunk final : public QObject {
    Q_OBJECT
public:
    using TSender = std::function<void(const TNachricht&)>;
    // feld: the field's size for the round's state, asked for at each round's start.
    TRundenfunk(TRunde& runde, TSender sende, std::function<QSize()> feld,
                TMikrosekundenuhr uhr = {}, QObject* parent = nullptr);
    // The current round's state, for a joiner that comes in the middle of it: with the shots
    // in the air, and whether its ranking is already shown.
    TRundenstand Stand() const;

private:
    void funke(const TNachricht& n);
    void sendeWartendeWerte();

    TSender m_sende;
    std::optional<TWerte> m_wartendeWerte;
    QTimer m_wertetakt; // runs for Werteabstand after values went out
    std::function<QSize()> m_feld;
    TMikrosekundenuhr m_uhr;
    std::int64_t m_runde = 0;
    std::map<std::int64_t, TAbschuss> m_fluege; // in the air, as announced, by shot number
    bool m_ausgewertet = false;
};

// At a joiner: the host's announcements applied to the round that follows it, each a fixed
// delay after the host's clock says it happened; an announced flight end limits the flight
// at once, so that it never shows a step the host's flight did not take.
class TRundenspiegel final : public QObject {
    Q_OBJECT
public:
    // runde is set to follow.
    explicit TRundenspiegel(TRunde& runde, TMikrosekundenuhr uhr = {}, QObject* parent = nullptr);
    // The round decides for itself again.
    ~TRundenspiegel() override;
    // The host's clock minus this PC's, in microseconds.
    void SetzeVersatz(std::int64_t versatz) { m_plan.SetzeVersatz(versatz); }
    // The seats held at this PC: their values come from this PC's panel, never from the host.
    void SetzeEigeneSitze(const std::vector<int>& sitze);
    // A message from the host.
    void Empfange(const TNachricht& n);
    // Whatever is due by now; the spiegel's timer calls it, tests too.
    void ZeigeFaellige();

Q_SIGNALS:
    // A new round is in the tables; the window draws it, then calls the round's BeginneRunde.
    void NeueRunde(QSize feld);
    // Who holds which seat has changed (names in the player table).
    void SitzeGeaendert(const TSitze& sitze);
    // The round is over, its points and totals in the tables: the ranking, waiting for the
    // host's "Los, weiter!".
    void Rundenende();
    // The host pressed "Los, weiter!": the ranking closes; the next round's state follows.
    void Weiter();

private:
    void wende(const TNachricht& n);
    void plane();

    TRunde& m_runde;
    TMikrosekundenuhr m_uhr;
    TZeitplan m_plan;
    std::vector<int> m_eigene;
    QTimer m_takt;
};
