#pragma once
// The course of a round: a shot is fired, a station falls, the turn passes, the round ends,
// a new round is rolled. It acts on the shared tables, owns the step hop and starts the
// flights and the debris clouds; the windows draw, sound and open dialogs by listening to its
// signals. Every signal is emitted directly, inside the call that causes it, so the order of
// what happens within one step is the order of the calls.
//
// Each colour has a seat, held by a driver (TSitzhalter): a person at this PC, a computer, or
// whatever else can decide a shot. A driver fires through its seat, and the round accepts the
// shot only from the seat whose turn it is.
#include "Grundlagen/Uhr.h"
#include "RaumschiffThreads/Flugbahn.h"
#include "RaumschiffThreads/Flugbezug.h"
#include "RaumschiffThreads/Schrittverteiler.h"
#include "Spieltabelle/Spieler.h"

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

class TRaumschiff;
class TZeichenflaeche;
class TRunde;

// Who holds a seat. The round tells every driver it knows of about each change of turn and
// each fallen station; a driver looks at the seats to see whether it is its turn. The base
// class decides nothing of its own: it is the driver of the people at this PC, whose
// decisions come from the control panel.
class TSitzhalter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // After every change of turn, and when a new round has been rolled (neueRunde).
    virtual void Zugwechsel(bool neueRunde) { (void)neueRunde; }
    // After a station has fallen and the count of stations in play was lowered.
    virtual void StationGefallen() {}
    // A flight has ended by itself: what it found, whoever fired it.
    virtual void SchussGelandet(const TFlugbericht& bericht) { (void)bericht; }
    // Decides without anyone at this PC; a round of such drivers only is never left stalled.
    virtual bool Selbsttaetig() const { return false; }
};

// One colour's seat.
class TSitz {
public:
    int Nummer() const { return m_nummer; }
    TSitzhalter* Halter() const { return m_halter; }
    bool AmZug() const;
    // The shot of this seat, the values as the control panel's edits would hold them: fired
    // when the turn is this seat's and the round is not decided, otherwise refused (false). Throws
    // Fliesskommaueberlauf for a number beyond the range of a double; nothing is fired then.
    bool Feuere(const QString& v0, const QString& phi0);
    // The values this seat is about to fire, for the control panel to show while it is on turn.
    void ZeigeWerte(const QString& v0, const QString& phi0);

private:
    friend class TRunde;
    TRunde* m_runde = nullptr;
    int m_nummer = 0;
    TSitzhalter* m_halter = nullptr;
};

class TRunde final : public QObject, public TFlugbezug {
    Q_OBJECT
public:
    // flaeche: where flights and clouds draw; it must outlive every thread of the round.
    explicit TRunde(TZeichenflaeche& flaeche, QObject* parent = nullptr);
    ~TRunde() override;

    // The seats 1..MaxSpieler.
    TSitz& Sitz(int nummer) { return m_sitze[std::size_t(nummer)]; }
    const TSitz& Sitz(int nummer) const { return m_sitze[std::size_t(nummer)]; }
    TSitzhalter* Halter(int nummer) const { return Sitz(nummer).Halter(); }
    // Gives a seat to a driver; the driver is told of every change of turn from now on.
    void Besetze(int nummer, TSitzhalter* halter);
    // The driver is told nothing more and holds no seat: before it goes.
    void Entlasse(TSitzhalter* halter);

    // What the control panel shows for the turn holder now; the turn of a fallen holder is
    // passed on with these values. Unset, the stored values in three decimals.
    std::function<std::pair<QString, QString>()> Anzeige;

    // Of two or more stations that took part, at most one still stands: nothing is fired or
    // flown any more until the next round, and the survivor keeps the turn for the evaluation
    // (the turn advance would hand it back to it after every shot). A round of one station
    // alone is never decided: its player fires on by itself.
    bool Entschieden() const;
    // The turn advance: the next slot in play after start, cyclically; start if none is.
    static int NaechsterSpieler(int start);
    // The turn to the next station in play.
    void GibZugWeiter();

    // TFlugbezug, for the flights.
    void OrbitGeaendert() override;
    void Getroffen(int schuetze, int opfer) override;
    // Station i falls: out of play, its debris, the turn if it held it, and the round-end timer
    // when one station is left.
    void LoescheSpieler(int i, double vx, double vy) override;

    // The round-end timer: 2500 ms after the count of stations has fallen to one.
    QTimer* tim_auswertung = nullptr;
    // Switches it on without restarting a running interval.
    void SchalteAuswertungEin();

    // A new planetary system for a field of this size and a place for every station in play.
    // An evaluation still open is ended first (BeendeAuswertung).
    void WuerfleRunde(QSize feld);
    // The drivers learn of the new round; call once the round is shown.
    void BeginneRunde();
    // The round's evaluation: stops the round-end timer, credits the survivor and adds the
    // round's points to the totals (following, only the survivor's message: the host's points
    // and totals are in the tables already).
    void BeendeRunde();
    // While the round's evaluation is shown.
    bool AuswertungOffen() const { return m_auswertungOffen; }
    void SetzeAuswertungOffen(bool offen) { m_auswertungOffen = offen; }
    // An open evaluation ends as "Los, weiter!" ends it: every registered player back, the
    // evaluated round's flights stopped, and the ranking told to go (AuswertungBeendet), so
    // that the next round is neither taken for evaluated nor rolled over by the ranking.
    // Nothing happens while no evaluation is open.
    void BeendeAuswertung();
    // A round in which no station has fallen for this long, with every seat in play held by
    // a driver that decides by itself, is stalled.
    static constexpr std::int64_t Stillstandszeit = 60000; // ms
    // Every named seat is held by a driver that decides by itself, and the round follows no
    // host: the only kind of round that can stall.
    bool Selbstlaufend() const;
    // The clock the stall is measured on, in ms; tests set one of their own.
    using TUhr = Uhr::TMsUhr;
    void SetzeUhr(TUhr uhr);
    // Emits Stillstand once when the round has stalled. A timer of the round calls it every
    // second, from the first round's start on and only while the round is Selbstlaufend, so
    // that a battlefield with people in play never wakes for it.
    void PruefeStillstand();
    bool StillstandstaktAktiv() const { return m_stillstandstakt.isActive(); }

    // "Los, weiter!": every flight and cloud stops after its next step, every registered
    // player is back in play.
    void HoleAlleZurueck();

    // Termination handlers of the flights and clouds: delete the sender.
    void RaumschiffEnde();
    void TruemmerEnde();

    // A round that follows a host at another PC: the host decides every turn, fall, score
    // and the round's end, and this round shows what it announces. A seat held here that is on
    // turn asks the host to fire (FeuerGewuenscht) instead of firing; hits and falls found by
    // this round's own flights count for nothing, and it never stalls.
    void SetzeGefolgt(bool gefolgt);
    bool Gefolgt() const { return m_gefolgt; }
    // Following: the host launched seat i's shot number schuss with exactly these values. The
    // turn stays. None flies once the round is decided, as none would at the host.
    void FliegeAngesagt(std::int64_t schuss, int i, double v0, double phi0);
    // Following: shot schuss of seat i was launched by the host before this round followed it,
    // and is still in the air there: it flies from that launch, which was shown here vorlauf
    // ago, with the steps it missed caught up at once, whether or not its station still stands.
    void FliegeWeiter(std::int64_t schuss, int i, double v0, double phi0,
                      std::chrono::steady_clock::duration vorlauf);
    // Following: the host's flight of shot schuss ended after this many moving steps; this
    // round's flight of it, in the air or yet to come, takes no more.
    void BegrenzeFlug(std::int64_t schuss, std::int64_t bewegungen);
    // Following: the turn is seat i's.
    void SetzeZug(int i);
    // Following: station opfer falls, hit by schuetze's shot (0: by none), its debris starting
    // at (vx, vy); punkte: every seat's points of this round after the fall.
    // keim: the seed the host's debris was scattered from, so that it scatters alike here.
    void FalleAngesagt(int opfer, int schuetze, double vx, double vy,
                       const std::array<std::int32_t, MaxSpieler + 1>& punkte, quint32 keim);

    TSchrittverteiler& Verteiler() { return m_verteiler; }
    // Stops every flight and cloud for good, waits for their threads and deletes them.
    void BeendeAlleThreads();

Q_SIGNALS:
    // A text for a panel of the status bar.
    void Meldung(int panel, const QString& text);
    // The count of projectiles in flight has changed.
    void Orbit();
    // Seat i has launched a projectile.
    void Abgefeuert(int i);
    // Station i has been hit and is out of play; its debris follows.
    void Gesprengt(int i);
    // The turn is now seat i's.
    void ZugGewechselt(int i);
    // Seat i, on turn, shows the values it is about to fire.
    void WerteGezeigt(int i, const QString& v0, const QString& phi0);
    // A flight has ended; p: the planet it touched, 0 none.
    void FlugBeendet(int p);
    // The round-end timer has run out.
    void Auswertungszeit();
    // Nobody decides here, and no station has fallen for Stillstandszeit: the round should
    // be rolled anew.
    void Stillstand();
    // A number text beyond the range of a double ended a passing of the turn; shown once the
    // step is over.
    void Fehler(const QString& text);
    // Following: seat i, on turn and held here, wants these values fired; nothing flies until
    // the host announces it.
    void FeuerGewuenscht(int i, const QString& v0, const QString& phi0);
    // For PCs that follow this round: shot number schuss of seat i has been launched with these
    // values (after Abgefeuert); a flight has ended after this many moving steps, on planet p
    // (0: none; after FlugBeendet); station opfer has fallen, hit by schuetze's shot (0: none),
    // its debris starting at (vx, vy) (after Gesprengt, before anything the fall sets off).
    void Abschuss(std::int64_t schuss, int i, double v0, double phi0);
    void Flugende(std::int64_t schuss, std::int64_t bewegungen, int p);
    // keim: the random generator's seed the debris is scattered from.
    void Gefallen(int opfer, int schuetze, double vx, double vy, quint32 keim);
    // A round has begun (its drivers told), and one has been evaluated, its points in the
    // totals; neither while following.
    void RundeBegonnen();
    void RundeAusgewertet();
    // A new round is being rolled while the evaluation was open: the ranking goes.
    void AuswertungBeendet();

private:
    friend class TSitz;
    // The fire action of seat i with these edit texts.
    void feuere(int i, const QString& v0, const QString& phi0);
    // Seat i's projectile, shot number schuss, with these values; false when its thread could
    // not start.
    bool starteFlug(std::int64_t schuss, int i, double v0, double phi0,
                    std::chrono::steady_clock::duration vorlauf = {});
    // Station i's debris cloud.
    void starteWolke(int i, double vx, double vy);
    // Station i is out of play: its debris, one station fewer, the drivers told. The turn
    // and the round-end timer are the caller's.
    void nimmAusDemSpiel(int i, double vx, double vy);
    // Starts or stops the stall timer as the seats are held now. Called wherever a seat
    // changes hands, and at every change of turn for a driver that changed its kind while
    // holding its seat (a joiner back with a computer of its PC).
    void stelleStillstandstakt();

    TZeichenflaeche& m_flaeche;
    TSchrittverteiler m_verteiler;
    std::array<TSitz, MaxSpieler + 1> m_sitze{};
    std::vector<TSitzhalter*> m_halter; // every driver, in the order it first took a seat
    bool m_auswertungOffen = false;
    bool m_gefolgt = false;
    std::int64_t m_schuss =
        0; // the latest shot's number
           // In the air, by shot number; a flight deleted with the round's threads leaves a null.
    std::unordered_map<std::int64_t, QPointer<TRaumschiff>> m_fluege;
    std::unordered_map<std::int64_t, std::int64_t> m_grenzen; // following: announced ends
    int m_trefferSchuetze = 0, m_trefferOpfer = 0; // the hit whose fall is about to follow
    TUhr m_uhr;
    std::int64_t m_letzterFall = 0; // on m_uhr: the round's start or the latest fallen station
    bool m_begonnen = false;        // a first round has begun
    QTimer m_stillstandstakt;
};
