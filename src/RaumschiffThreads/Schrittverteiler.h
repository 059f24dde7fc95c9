#pragma once
// The synchronised call of the flight and debris threads, and the register of those threads.
//
// A worker asks for one step to run on the user-interface thread and waits until it has run.
// Requests are queued here, and one posted event at a time, of low priority, runs the queued
// steps in the order in which they came, for at most Stapelbudget; then the event loop gets
// its turn (timers, input, repaints) before the next batch. One queued call per step instead
// would leave the loop only the gaps between steps.
// A worker that will ask again at once (a flight) says so; after its step the batch waits up
// to Wiederkehrfrist for its next request instead of putting the user-interface thread to
// sleep and having it woken again, which would cost a lone projectile most of its speed
// (bench_flug prints the steps per second of one flight).
//
// The hand-back is as cheap: such a worker, when alone in the hop, spins up to Spinfrist on
// its request's state, so the batch hands its step back with one atomic store and no system
// call. With others in the hop it sleeps at once (a spinner would come back before woken
// sleepers and take their turns). Sleepers sleep on one shared word, not on their own
// requests. The batch runs in rounds, each of what was queued when it began. It does not
// wake a sleeper when its step has run; once the round has run, or when the batch hands the
// event loop its turn, it changes the word and wakes one sleeper, which wakes all the others
// with one more call. Waking a thread costs the waker several microseconds; so the
// user-interface thread pays for one per round.
//
// The register only watches the threads; it owns none. A thread belongs to the battlefield
// (its parent) and is deleted by its termination handler (deleteLater), or with the
// battlefield at the program's end. Before that, Beenden() stops every thread the way a
// worker thread is stopped cleanly: raise the flag, wake every waiting or sleeping worker,
// wait for each. Since no worker then waits on the user-interface thread, waiting for them
// cannot deadlock.
#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class QThread;

class TSchrittverteiler final : public QObject {
public:
    // Longest stretch of steps before the event loop runs again.
    static constexpr std::chrono::microseconds Stapelbudget{1000};
    // How long a batch waits for a worker that said it comes back at once.
    static constexpr std::chrono::microseconds Wiederkehrfrist{20};
    // How long a worker alone in the hop that will ask again at once waits awake for its step.
    static constexpr std::chrono::microseconds Spinfrist{50};

    explicit TSchrittverteiler(QObject* parent = nullptr);
    ~TSchrittverteiler() override;

    // Worker thread: runs rumpf on the user-interface thread and returns once it has run.
    // False when the program is ending: then rumpf did not run and the worker must end.
    // kommtWieder: the worker will most likely ask for the next step at once.
    template <typename F> bool Synchronisiere(F& rumpf, bool kommtWieder = false) {
        Auftrag a;
        a.rumpf = [](void* f) { (*static_cast<F*>(f))(); };
        a.daten = &rumpf;
        a.kommtWieder = kommtWieder;
        return einreihen(a);
    }

    // Worker thread: sleeps until the clock reading has moved on to its next tick. False when
    // the program is ending.
    bool SchlafeBisNaechsterTakt();

    // Flights ask for at most Flugtakt steps a second unless the pace is off ("sofort"). Set
    // on the user-interface thread, read by the flights' workers before every step.
    static constexpr int Flugtakt = 256;
    void SetzeFlugtempoSofort(bool sofort);
    bool FlugtempoSofort() const { return m_sofort.load(); }
    // Worker thread: sleeps on the steady clock until termin, or less when the pace is
    // switched off meanwhile. False when the program is ending.
    bool SchlafeBis(std::chrono::steady_clock::time_point termin);

    // User-interface thread: watches a thread object from its birth until it is deleted.
    void Anmelden(QThread* t);
    // Thread objects not yet deleted.
    std::size_t Anzahl() const;
    std::vector<QThread*> Threads() const;

    // User-interface thread. Stops every registered thread and waits for it; further requests
    // return false at once. The termination notifications of the stopped threads, posted to
    // benachrichtigt, are dropped: nothing is drawn any more, and the threads go with their
    // parent. Call this only when that object's life is ending too.
    void Beenden(QObject* benachrichtigt);
    bool Beendet() const { return m_ende.load(); }

protected:
    bool event(QEvent* e) override;

private:
    enum Zustand : std::uint32_t { Wartet, Schlaeft, Fertig };
    struct Auftrag {
        void (*rumpf)(void*) = nullptr;
        void* daten = nullptr;
        bool kommtWieder = false;
        bool ausgefuehrt = false;
        // Set to Fertig by the user-interface thread, once; the worker owns a from then on.
        std::atomic<std::uint32_t> zustand{Wartet};
    };
    bool einreihen(Auftrag& a);
    void warte(Auftrag& a, bool wach);
    // Marks a as done, and notes when its worker sleeps. After this a is not touched again.
    void gibZurueck(Auftrag* a);
    void weckeRunde();

    // Sleeping workers sleep on this word; each new value ends a round of sleep.
    std::atomic<std::uint32_t> m_weckrunde{0};
    // Set for the first worker woken in a round: it wakes the others.
    std::atomic<bool> m_weitergeben{false};
    bool m_schlaeferFertig = false; // a sleeper's step ran in this batch (user-interface thread)
    void stapelAusfuehren();

    mutable std::mutex m_mutex;
    std::condition_variable m_wecker; // for sleeping workers, signalled by Beenden()
    std::deque<Auftrag*> m_warteschlange;
    std::atomic<std::size_t> m_wartend{0}; // its size, to be watched without the lock
    bool m_angestossen = false;            // a batch event is posted and not yet begun
    std::atomic<bool> m_ende{false};
    std::atomic<std::size_t> m_imVerteiler{0}; // workers between asking and having their step back
    std::atomic<bool> m_sofort{false};
    std::vector<QThread*> m_threads;
};
