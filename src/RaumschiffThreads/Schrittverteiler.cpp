#include "Schrittverteiler.h"

#include "../programm/Fehlerbox.h"
#include "../programm/Uhr.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <algorithm>
#include <climits>
#if defined(__linux__)
#include <linux/futex.h>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {
const QEvent::Type Stapelereignis = static_cast<QEvent::Type>(QEvent::registerEventType());
}

TSchrittverteiler::TSchrittverteiler(QObject* parent) : QObject(parent) {}

TSchrittverteiler::~TSchrittverteiler() {
    Beenden(nullptr);
}

bool TSchrittverteiler::einreihen(Auftrag& a) {
    bool anstossen = false;
    bool allein = false;
    {
        std::lock_guard sperre(m_mutex);
        if (m_ende.load()) return false;
        allein = m_imVerteiler.fetch_add(1) == 0;
        m_warteschlange.push_back(&a);
        m_wartend.store(m_warteschlange.size());
        if (!m_angestossen) anstossen = m_angestossen = true;
    }
    if (anstossen)
        QCoreApplication::postEvent(this, new QEvent(Stapelereignis), Qt::LowEventPriority);
    warte(a, allein);
    m_imVerteiler.fetch_sub(1);
    return a.ausgefuehrt;
}

namespace {
inline void kurzePause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Sleeping and waking on a word, without the spinning and yielding that the library's
// atomic wait does first: a worker that has decided to sleep sleeps at once. Either may
// return without cause; callers look at the word again. The sleep ends after a few
// milliseconds at the latest: a wake-up that met another sleeper on a reused address (and
// so did not pass the wake-ups on) costs at most that long.
void schlafeSolange(std::atomic<std::uint32_t>& wort, std::uint32_t wert) {
#if defined(__linux__)
    const timespec hoechstens{0, 5'000'000};
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&wort), FUTEX_WAIT_PRIVATE, wert,
            &hoechstens, nullptr, 0);
#else
    wort.wait(wert);
#endif
}

// Wakes whoever sleeps on the word, if anybody; true when somebody was woken. The word may
// belong to an object that is gone by now: the call uses the address only.
bool wecke(std::atomic<std::uint32_t>* wort) {
#if defined(__linux__)
    return syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(wort), FUTEX_WAKE_PRIVATE, INT_MAX,
                   nullptr, nullptr, 0) > 0;
#else
    wort->notify_all();
    return true;
#endif
}
} // namespace

void TSchrittverteiler::warte(Auftrag& a, bool wach) {
    if (wach) {
        const auto bis = std::chrono::steady_clock::now() + Spinfrist;
        for (unsigned k = 1;; ++k) {
            if (a.zustand.load() == Fertig) return;
            kurzePause();
            if (k % 64 == 0 && std::chrono::steady_clock::now() >= bis) break;
        }
    }
    std::uint32_t erwartet = Wartet;
    if (!a.zustand.compare_exchange_strong(erwartet, Schlaeft)) return; // done meanwhile
    while (a.zustand.load() != Fertig) {
        schlafeSolange(a.zustand, Schlaeft);
        // Woken, perhaps for someone else: pass the wake-ups on.
        if (m_notiertAnzahl.load() > 0) weckeNotierte(false);
    }
}

void TSchrittverteiler::gibZurueck(Auftrag* a) {
    auto* wort = &a->zustand;
    if (a->zustand.exchange(Fertig) == Schlaeft) m_runde.push_back(wort);
}

void TSchrittverteiler::weckeNotierte(bool bisEinerWach) {
    for (;;) {
        std::atomic<std::uint32_t>* wort = nullptr;
        {
            std::lock_guard sperre(m_weckMutex);
            if (m_notiert.empty()) return;
            wort = m_notiert.back();
            m_notiert.pop_back();
            m_notiertAnzahl.store(m_notiert.size());
        }
        // Nobody woken: that worker saw its step done before it fell asleep, and has gone.
        if (wecke(wort) && bisEinerWach) return;
    }
}

// User-interface thread: hands the sleepers noted in this batch to the wake-up chain.
void TSchrittverteiler::weckeRunde() {
    if (m_runde.empty()) return;
    {
        std::lock_guard sperre(m_weckMutex);
        // Oldest last: they are woken first.
        m_notiert.insert(m_notiert.begin(), m_runde.rbegin(), m_runde.rend());
        m_notiertAnzahl.store(m_notiert.size());
    }
    m_runde.clear();
    weckeNotierte(true);
}

bool TSchrittverteiler::event(QEvent* e) {
    if (e->type() != Stapelereignis) return QObject::event(e);
    stapelAusfuehren();
    return true;
}

void TSchrittverteiler::stapelAusfuehren() {
    using Uhrwerk = std::chrono::steady_clock;
    const auto frist = Uhrwerk::now() + Stapelbudget;
    {
        std::lock_guard sperre(m_mutex);
        m_angestossen = false;
    }
    bool wiederkehrErwartet = false;
    for (;;) {
        // Every queued step has run: the sleepers among them come back in one round.
        if (m_wartend.load() == 0) weckeRunde();
        if (wiederkehrErwartet && m_wartend.load() == 0) {
            const auto bis = std::min(frist, Uhrwerk::now() + Wiederkehrfrist);
            // Spinning, not yielding: a yield is a system call, and the worker is back within
            // a microsecond.
            for (unsigned k = 1; m_wartend.load() == 0; ++k) {
                kurzePause();
                if (k % 64 == 0 && Uhrwerk::now() >= bis) break;
            }
        }
        Auftrag* a = nullptr;
        {
            std::lock_guard sperre(m_mutex);
            if (m_warteschlange.empty()) break;
            a = m_warteschlange.front();
            m_warteschlange.pop_front();
            m_wartend.store(m_warteschlange.size());
        }
        // Nothing may unwind through the waiting worker or the event loop.
        try {
            a->rumpf(a->daten);
        } catch (const std::exception& fehler) {
            const QString text = QString::fromUtf8(fehler.what());
            QMetaObject::invokeMethod(
                this, [text] { ZeigeFehler(text); }, Qt::QueuedConnection);
        } catch (...) {
        }
        a->ausgefuehrt = true;
        wiederkehrErwartet = a->kommtWieder;
        gibZurueck(a); // a belongs to the worker from here on
        if (Uhrwerk::now() >= frist) break;
    }
    weckeRunde();
    bool anstossen = false;
    {
        std::lock_guard sperre(m_mutex);
        if (!m_warteschlange.empty() && !m_angestossen) anstossen = m_angestossen = true;
    }
    if (anstossen)
        QCoreApplication::postEvent(this, new QEvent(Stapelereignis), Qt::LowEventPriority);
}

bool TSchrittverteiler::SchlafeBisNaechsterTakt() {
    // A tick is 1/64 s, so tick boundaries in UTC are those of local time too (every offset
    // from UTC is a whole number of seconds). A little margin makes sure the reading changed.
    // The rest is slept on the steady clock: a jump of the wall clock must not stall a cloud.
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const auto naechster = (us / Uhr::TaktMikrosekunden + 1) * Uhr::TaktMikrosekunden + 200;
    std::unique_lock sperre(m_mutex);
    return !m_wecker.wait_for(sperre, microseconds(naechster - us),
                              [this] { return m_ende.load(); });
}

void TSchrittverteiler::SetzeFlugtempoSofort(bool sofort) {
    {
        // Under the lock, so that a worker between its test and its wait cannot miss it.
        std::lock_guard sperre(m_mutex);
        m_sofort.store(sofort);
    }
    if (sofort) m_wecker.notify_all();
}

bool TSchrittverteiler::SchlafeBis(std::chrono::steady_clock::time_point termin) {
    std::unique_lock sperre(m_mutex);
    m_wecker.wait_until(sperre, termin, [this] { return m_ende.load() || m_sofort.load(); });
    return !m_ende.load();
}

void TSchrittverteiler::Anmelden(QThread* t) {
    {
        std::lock_guard sperre(m_mutex);
        m_threads.push_back(t);
    }
    // Bound to the register: should the thread outlive it, the watch simply ends.
    connect(t, &QObject::destroyed, this, [this, t] {
        std::lock_guard sperre(m_mutex);
        m_threads.erase(std::remove(m_threads.begin(), m_threads.end(), t), m_threads.end());
    });
}

std::size_t TSchrittverteiler::Anzahl() const {
    std::lock_guard sperre(m_mutex);
    return m_threads.size();
}

std::vector<QThread*> TSchrittverteiler::Threads() const {
    std::lock_guard sperre(m_mutex);
    return m_threads;
}

void TSchrittverteiler::Beenden(QObject* benachrichtigt) {
    {
        std::lock_guard sperre(m_mutex);
        m_ende.store(true);
        for (Auftrag* a : m_warteschlange) gibZurueck(a); // not run: ausgefuehrt stays false
        m_warteschlange.clear();
        m_wartend.store(0);
    }
    {
        std::lock_guard sperre(m_weckMutex);
        m_notiert.insert(m_notiert.end(), m_runde.begin(), m_runde.end());
        m_notiertAnzahl.store(m_notiert.size());
    }
    m_runde.clear();
    weckeNotierte(false);
    m_wecker.notify_all();
    // Every worker now runs to its end without waiting on this thread.
    for (QThread* t : Threads()) t->wait();
    if (benachrichtigt) QCoreApplication::removePostedEvents(benachrichtigt, QEvent::MetaCall);
}
