#pragma once
// The computer players: the driver of every seat a computer holds. When the turn reaches such
// a seat it takes a copy of the tables and searches on a worker thread (one the system refuses
// makes the seat sit the turn out after the pause, with a message). Once the decision is
// known the seat shows its values, which the control panel and the barrel show as a person's;
// they stay there for a pause so that people can follow, and then the seat fires them. A
// person's aiming and the round's evaluation make it wait; a turn change, a new round or the
// end of the game drops its thought at once.
#include "Computerspieler/Computerspieler.h"
#include "Grundlagen/Uhr.h"
#include "Runde/Runde.h"

#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThread;

class TComputerzug final : public TSitzhalter {
public:
    // How long the chosen values are shown before the shot.
    static constexpr int Bedenkzeit = 1000; // ms
    // How often a computer that may not show or fire yet looks again.
    static constexpr int Nachsehzeit = 200; // ms

    // wartet: whether a person here is aiming, so that no shot may come now.
    TComputerzug(TRunde& runde, std::function<bool()> wartet, QObject* parent = nullptr);
    ~TComputerzug() override;

    // User-interface thread, after every change of turn; neueRunde also forgets what the
    // computers learnt. Drops any thought under way and starts the next one if the turn is a
    // seat of this driver's.
    void Zugwechsel(bool neueRunde) override;
    // After a station fell: with the round over, the thought is dropped. (A fallen target is
    // noticed before the values are shown and again before the shot.)
    void StationGefallen() override;
    // A shot of one of this driver's computers has landed: what it found is what the computer
    // plans its next shot at that target from.
    void SchussGelandet(const TFlugbericht& bericht) override;
    bool Selbsttaetig() const override { return true; }
    // Drops every thought, waits for the workers and starts none any more.
    void Beenden();

    // A search is running or its shot is waiting to be fired.
    bool Denkt() const { return m_auftrag != 0; }
    void SetzeBedenkzeit(int ms) { m_bedenkzeit = ms; }
    // The clock the pause is measured on, in ms; tests set one of their own.
    using TUhr = Uhr::TMsUhr;
    void SetzeUhr(TUhr uhr);
    // Turns planned so far; for tests.
    std::uint64_t Zuege() const { return m_zuege; }
    // Blocks until every search under way has ended, without running the event loop, so that
    // its result waits in the queue; for tests.
    void WarteAufDenker();

private:
    void abbrechen();
    void ergebnis(std::uint64_t auftrag, const TEntscheidung& e);
    void versucheZuFeuern();
    bool darfFeuern() const;
    // The control panel shows these values, written by this thought.
    bool zeigtWerte(const QString& v0, const QString& phi0) const;
    void weckeIn(std::int64_t ms);

    TRunde& m_runde;
    std::function<bool()> m_wartet;
    std::uint64_t m_auftrag = 0; // the thought under way; 0 none
    std::uint64_t m_zuege = 0;
    int m_schuetze = 0;
    std::shared_ptr<std::atomic<bool>> m_abbruch;
    std::optional<TEntscheidung> m_ergebnis;
    bool m_gezeigt = false;        // the values are shown (or there are none to show)
    bool m_aussetzen = false;      // no thought could start: the turn passes after the pause
    std::int64_t m_feuerzeit = 0;  // on m_uhr: the shot may go from here on
    int m_bedenkzeit = Bedenkzeit; // ms
    TUhr m_uhr;
    QTimer m_wecker;
    std::array<TGedaechtnis, MaxSpieler + 1> m_gedaechtnis{}; // per computer, this round
    std::vector<QThread*> m_denker;                           // workers not yet finished
    bool m_beendet = false;
};
