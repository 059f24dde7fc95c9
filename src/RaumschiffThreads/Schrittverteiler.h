#pragma once
// The synchronised call of the flight and debris threads, and the register of those threads.
//
// A worker asks for one step to run on the user-interface thread and waits until it has run
// (the platform's Synchronize). Requests are queued here, and one posted event at a time, of
// low priority, runs the queued steps in the order in which they came, for at most
// Stapelbudget; then the event loop gets its turn (timers, input, repaints) before the next
// batch. One queued call per step instead would leave the loop only the gaps between steps.
//
// At the end of the battlefield's life Beenden() stops every thread: no step runs any more,
// waiting and sleeping workers are released, every thread is waited for and deleted. Since
// no worker then waits on the user-interface thread, waiting for them cannot deadlock.
#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <semaphore>
#include <vector>

class QThread;

class TSchrittverteiler final : public QObject {
public:
    // Longest stretch of steps before the event loop runs again.
    static constexpr std::chrono::microseconds Stapelbudget{1000};

    explicit TSchrittverteiler(QObject* parent = nullptr);
    ~TSchrittverteiler() override;

    // Worker thread: runs rumpf on the user-interface thread and returns once it has run.
    // False when the program is ending: then rumpf did not run and the worker must end.
    template <typename F> bool Synchronisiere(F& rumpf) {
        Auftrag a;
        a.rumpf = [](void* f) { (*static_cast<F*>(f))(); };
        a.daten = &rumpf;
        return einreihen(a);
    }

    // Worker thread: sleeps until the clock reading has moved on to its next tick. False when
    // the program is ending.
    bool SchlafeBisNaechsterTakt();

    // User-interface thread: a thread object is born / deleted.
    void Anmelden(QThread* t);
    void Abmelden(QThread* t);
    // Thread objects not yet deleted.
    std::size_t Anzahl() const;
    std::vector<QThread*> Threads() const;

    // User-interface thread. Stops and deletes every thread; further requests return false at
    // once. The termination notifications of the stopped threads, posted to benachrichtigt,
    // are dropped with them: call this only when that object's life is ending too.
    void Beenden(QObject* benachrichtigt);
    bool Beendet() const { return m_ende.load(); }

protected:
    bool event(QEvent* e) override;

private:
    struct Auftrag {
        void (*rumpf)(void*) = nullptr;
        void* daten = nullptr;
        bool ausgefuehrt = false;
        std::binary_semaphore fertig{0};
    };
    bool einreihen(Auftrag& a);
    void stapelAusfuehren();

    mutable std::mutex m_mutex;
    std::condition_variable m_wecker; // for sleeping clouds, signalled by Beenden()
    std::deque<Auftrag*> m_warteschlange;
    bool m_angestossen = false; // a batch event is posted and not yet begun
    std::atomic<bool> m_ende{false};
    std::vector<QThread*> m_threads;
};
