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
// A flight hands over more than one step at a time. Unpaced, a request runs Schubgroesse of its
// steps in a row, so that a worker's sleep and wake-up, which costs far more than a step, is
// paid once for all of them; more when the flight has fallen behind the others, fewer when it
// is ahead (TSchubkonten): which worker the system runs when is not ours to choose, how many
// steps each request runs is. Paced, a worker asks for its next Taktschub steps, each with its
// due time, and sleeps until they have run. Those requests wait in a list of their
// own, which the user-interface thread serves in passes: right before each frame of the
// battlefield (BedieneFaellige), or from a timer of its own, at most once a frame period,
// when no frame comes, and at once for a step already overdue when it is asked for. A pass
// runs every step due by then, of all flights merged in the order of their due times, so
// every step is on the first frame after it fell due, and a flight's worker wakes a few times
// a second, not once a step.
//
// The register only watches the threads; it owns none. A thread belongs to the battlefield
// (its parent) and is deleted by its termination handler (deleteLater), or with the
// battlefield at the program's end. Before that, Beenden() stops every thread the way a
// worker thread is stopped cleanly: raise the flag, wake every waiting or sleeping worker,
// wait for each. Since no worker then waits on the user-interface thread, waiting for them
// cannot deadlock.
#include "RaumschiffThreads/Schubkonten.h"

#include <QObject>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class QThread;

class TSchrittverteiler final : public QObject {
    Q_OBJECT
public:
    // Longest stretch of steps before the event loop runs again.
    static constexpr std::chrono::microseconds Stapelbudget{1000};
    // How long a batch waits for a worker that said it comes back at once.
    static constexpr std::chrono::microseconds Wiederkehrfrist{20};
    // How long a worker alone in the hop that will ask again at once waits awake for its step.
    static constexpr std::chrono::microseconds Spinfrist{50};

    explicit TSchrittverteiler(QObject* parent = nullptr);
    ~TSchrittverteiler() override;

    // Steps of an unpaced flight in one request when it is level with the others: so many
    // that with 200 flights on two cores the steps, not the workers' wake-ups, take the time
    // (bench_flug --nur-sofort prints how even the flights are).
    static constexpr int Schubgroesse = TSchubkonten::Grundschub;
    // Steps of a paced flight in one request: those due by the pass that runs its sixteenth,
    // a sixteenth of a second, some frames.
    static constexpr int Taktschub = 16;
    // How much later than a frame's due time the own timer of the paced steps comes, so that
    // the frame, a little late itself, runs them first.
    static constexpr std::chrono::microseconds Bildreserve{2000};

    // Worker thread: runs rumpf on the user-interface thread and returns once it has run.
    // False when the program is ending: then rumpf did not run and the worker must end.
    // kommtWieder: the worker will most likely ask for the next step at once.
    template <typename F> bool Synchronisiere(F& rumpf, bool kommtWieder = false) {
        Auftrag a;
        a.rumpf = [](void* f) {
            (*static_cast<F*>(f))();
            return false;
        };
        a.daten = &rumpf;
        a.kommtWieder = kommtWieder;
        return einreihen(a);
    }

    // Worker thread, an unpaced flight: runs schritt (a step; false when the flight's unpaced
    // steps end) on the user-interface thread Schubgroesse times in a row, more while the
    // flight is behind the others and fewer while it is ahead, and returns once they have run.
    // konto is the flight's, the same for all its requests; only the user-interface thread
    // uses it. False as for Synchronisiere.
    template <typename F> bool SynchronisiereSchritte(F& schritt, TSchubkonto& konto) {
        Auftrag a;
        a.rumpf = [](void* f) { return bool((*static_cast<F*>(f))()); };
        a.daten = &schritt;
        a.konto = &konto;
        a.kommtWieder = true;
        return einreihen(a);
    }

    // Worker thread, a paced flight: its next steps, the first due at termin, the others
    // Flugtakt apart. Each pass of the paced steps runs those due by then, until a pass has
    // run the Taktschub-th or schritt returns false; the worker sleeps meanwhile. termin
    // comes back as the due time of the next step not run. Returns at once, with nothing
    // run, while the pace is off, and when it is switched off meanwhile. False when the
    // program is ending, as for Synchronisiere.
    template <typename F>
    bool SynchronisiereImTakt(F& schritt, std::chrono::steady_clock::time_point& termin) {
        Auftrag a;
        a.rumpf = [](void* f) { return bool((*static_cast<F*>(f))()); };
        a.daten = &schritt;
        a.schub = Taktschub;
        a.termin = termin;
        const bool weiter = imTaktEinreihen(a);
        termin = a.termin;
        return weiter;
    }

    // Worker thread: sleeps until the clock reading has moved on to its next tick. False when
    // the program is ending.
    bool SchlafeBisNaechsterTakt();

    // Flights ask for at most Flugtakt steps a second unless the pace is off ("sofort"). Set
    // on the user-interface thread, read by the flights' workers before every request.
    static constexpr int Flugtakt = 256;
    static constexpr std::chrono::steady_clock::duration Taktabstand =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) /
        Flugtakt;
    void SetzeFlugtempoSofort(bool sofort);
    bool FlugtempoSofort() const { return m_sofort.load(); }

    // User-interface thread, right before a frame is shown: runs the paced steps due by now.
    void BedieneFaellige();
    // User-interface thread: the time between two frames of the display.
    void SetzeBildabstand(std::chrono::steady_clock::duration abstand);
    // Paced requests waiting for their pass; for tests.
    std::size_t WartendImTakt() const;
    // The accounts of the unpaced flights; for tests, on the user-interface thread.
    const TSchubkonten& Schubkonten() const { return m_schubkonten; }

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

Q_SIGNALS:
    // A step threw: its text, from a fresh pass of the event loop, so that the box showing it
    // opens outside the batch. The windows show it; without them it goes unreported.
    void Schrittfehler(const QString& text);

protected:
    bool event(QEvent* e) override;

private:
    enum Zustand : std::uint32_t { Wartet, Schlaeft, Fertig };
    struct Auftrag {
        bool (*rumpf)(void*) = nullptr; // false: no more of this request
        void* daten = nullptr;
        int schub = 1;
        TSchubkonto* konto = nullptr; // unpaced: the flight's account, which sets schub
        bool kommtWieder = false;
        std::chrono::steady_clock::time_point termin; // paced: due time of the next step
        bool ausgefuehrt = false;
        // Set to Fertig by the user-interface thread, once; the worker owns a from then on.
        std::atomic<std::uint32_t> zustand{Wartet};
    };
    bool einreihen(Auftrag& a);
    void warte(Auftrag& a, bool wach);
    // Marks a as done, and notes when its worker sleeps. After this a is not touched again.
    void gibZurueck(Auftrag* a);
    void weckeRunde();
    // Runs up to n calls of a's body, and counts them into gelaufen; false when one returned
    // false or threw.
    bool fuehreAus(Auftrag* a, int n, int& gelaufen);

    // The paced requests.
    bool imTaktEinreihen(Auftrag& a);
    void warteAufPass(Auftrag& a);
    static void gibTaktZurueck(Auftrag* a);
    void bedieneImTakt(bool vorBild);
    // Arms the timer for m_geplant (user-interface thread).
    void stelleTaktgeber();
    std::vector<Auftrag*> m_imTakt;  // under m_mutex
    std::vector<Auftrag*> m_faellig; // the pass's requests (user-interface thread)
    std::vector<Auftrag*> m_spaeter; // those of them with steps left for a later pass
    std::chrono::steady_clock::time_point m_geplant = Nie; // of the timer; under m_mutex
    std::chrono::steady_clock::time_point m_fruehestens;   // next pass from the timer; m_mutex
    bool m_taktAngestossen = false; // an arming event is posted; under m_mutex
    bool m_imPass = false;
    std::chrono::steady_clock::duration m_bildabstand =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::seconds(1)) /
        60;
    QTimer m_taktgeber;
    static constexpr std::chrono::steady_clock::time_point Nie =
        std::chrono::steady_clock::time_point::max();

    // Sleeping workers sleep on this word; each new value ends a round of sleep.
    std::atomic<std::uint32_t> m_weckrunde{0};
    // Set for the first worker woken in a round: it wakes the others.
    std::atomic<bool> m_weitergeben{false};
    bool m_schlaeferFertig = false; // a sleeper's step ran in this batch (user-interface thread)
    TSchubkonten m_schubkonten;     // user-interface thread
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
