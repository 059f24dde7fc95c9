#pragma once
// A computer's turn on the battlefield: when the turn reaches a computer's station it takes a
// copy of the tables and searches on a worker thread. Once the decision is known it writes the
// values into the control panel, so that the edits and the barrel show them, leaves them there
// for a pause so that people can follow, and then presses the fire button, as a person would.
// A person's aiming and the evaluation window make it wait; a turn change, a new round or the
// end of the battlefield drops its thought at once.
#include "Computerspieler.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThread;
class TF_Universum;

class TComputerzug final : public QObject {
public:
    // How long the chosen values stay in the panel before the shot.
    static constexpr int Bedenkzeit = 1000; // ms
    // How often a computer that may not show or fire yet looks again.
    static constexpr int Nachsehzeit = 200; // ms

    explicit TComputerzug(TF_Universum& universum);
    ~TComputerzug() override;

    // User-interface thread, after every change of turn; neueRunde also forgets what the
    // computers learnt. Drops any thought under way and starts the next one if the turn is a
    // computer's.
    void Zugwechsel(bool neueRunde);
    // After a station fell: with the round over, the thought is dropped. (A fallen target is
    // noticed before the values are shown and again before the shot.)
    void StationGefallen();
    // Drops every thought, waits for the workers and starts none any more.
    void Beenden();

    // A search is running or its shot is waiting to be fired.
    bool Denkt() const { return m_auftrag != 0; }
    void setzeBedenkzeit(int ms) { m_bedenkzeit = ms; }
    // The clock the pause is measured on, in ms; tests set one of their own.
    using TUhr = std::function<std::int64_t()>;
    void setzeUhr(TUhr uhr);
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
    // The panel shows the decision's values, written by this thought.
    bool zeigtWerte(const TEntscheidung& e) const;
    void weckeIn(std::int64_t ms);

    TF_Universum& m_universum;
    std::uint64_t m_auftrag = 0; // the thought under way; 0 none
    std::uint64_t m_zuege = 0;
    int m_schuetze = 0;
    std::shared_ptr<std::atomic<bool>> m_abbruch;
    std::optional<TEntscheidung> m_ergebnis;
    bool m_gezeigt = false;        // the values are in the panel (or there are none to show)
    std::int64_t m_feuerzeit = 0;  // on m_uhr: the shot may go from here on
    int m_bedenkzeit = Bedenkzeit; // ms
    TUhr m_uhr;
    QTimer m_wecker;
    std::array<TGedaechtnis, MaxSpieler + 1> m_gedaechtnis{}; // per computer, this round
    std::vector<QThread*> m_denker;                           // workers not yet finished
    bool m_beendet = false;
};
