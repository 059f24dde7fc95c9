#include "RaumschiffThreads/Schrittverteiler.h"

#include "Grundlagen/Uhr.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <algorithm>
#include <climits>
#if defined(__linux__)
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {
const QEvent::Type Stapelereignis = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type Taktereignis = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

TSchrittverteiler::TSchrittverteiler(QObject* parent) : QObject(parent) {
    m_taktgeber.setSingleShot(true);
    m_taktgeber.setTimerType(Qt::PreciseTimer);
    connect(&m_taktgeber, &QTimer::timeout, this, [this] { bedieneImTakt(false); });
}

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
    // Only a worker that will ask again at once is worth the spin: a paced one sleeps anyway.
    warte(a, allein && a.kommtWieder);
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
// atomic wait does first: a worker that has decided to sleep sleeps at once. The sleep may
// end without cause; callers look again.
void schlafeSolange(std::atomic<std::uint32_t>& wort, std::uint32_t wert) {
#if defined(__linux__)
    syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&wort), FUTEX_WAIT_PRIVATE, wert, nullptr,
            nullptr, 0);
#else
    wort.wait(wert);
#endif
}

// Wakes up to n sleepers on the word; true when somebody was woken.
bool wecke(std::atomic<std::uint32_t>& wort, int n) {
#if defined(__linux__)
    return syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&wort), FUTEX_WAKE_PRIVATE, n,
                   nullptr, nullptr, 0) > 0;
#else
    if (n == 1)
        wort.notify_one();
    else
        wort.notify_all();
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
    for (;;) {
        // The round is read before the step's state: a round that ends after this reading
        // changes the word, and the sleep below then returns at once.
        const std::uint32_t runde = m_weckrunde.load();
        if (a.zustand.load() == Fertig) return;
        schlafeSolange(m_weckrunde, runde);
        // The first one woken wakes the others, so the user-interface thread pays for one.
        if (m_weitergeben.exchange(false)) wecke(m_weckrunde, INT_MAX);
    }
}

void TSchrittverteiler::gibZurueck(Auftrag* a) {
    if (a->zustand.exchange(Fertig) == Schlaeft) m_schlaeferFertig = true;
}

// User-interface thread: a new round of the wake-up word ends the sleep of every worker
// whose step has run. One of them is woken here; it wakes the rest.
void TSchrittverteiler::weckeRunde() {
    if (!m_schlaeferFertig) return;
    m_schlaeferFertig = false;
    m_weitergeben.store(true);
    m_weckrunde.fetch_add(1);
    if (!wecke(m_weckrunde, 1)) m_weitergeben.store(false); // all of them still awake
}

bool TSchrittverteiler::event(QEvent* e) {
    if (e->type() == Taktereignis) {
        {
            std::lock_guard sperre(m_mutex);
            m_taktAngestossen = false;
        }
        stelleTaktgeber();
        return true;
    }
    if (e->type() != Stapelereignis) return QObject::event(e);
    stapelAusfuehren();
    return true;
}

bool TSchrittverteiler::fuehreAus(Auftrag* a, int n, int& gelaufen) {
    // Nothing may unwind through the waiting worker or the event loop.
    gelaufen = 0;
    try {
        while (gelaufen < n) {
            ++gelaufen;
            if (!a->rumpf(a->daten)) return false;
        }
        return true;
    } catch (const std::exception& fehler) {
        const QString text = QString::fromUtf8(fehler.what());
        QMetaObject::invokeMethod(
            this, [this, text] { Q_EMIT Schrittfehler(text); }, Qt::QueuedConnection);
    } catch (...) {
    }
    return false;
}

void TSchrittverteiler::stapelAusfuehren() {
    using Uhrwerk = std::chrono::steady_clock;
    const auto frist = Uhrwerk::now() + Stapelbudget;
    {
        std::lock_guard sperre(m_mutex);
        m_angestossen = false;
    }
    bool wiederkehrErwartet = false;
    // The steps run in rounds: a round is what was queued when it began, so a worker that
    // asks again within a round waits for the next one, as everybody else, and no flight
    // takes two steps while another takes one.
    std::size_t rundeRest = 0;
    for (;;) {
        if (rundeRest == 0) {
            // The round has run: its sleepers come back together.
            weckeRunde();
            if (wiederkehrErwartet && m_wartend.load() == 0) {
                const auto bis = std::min(frist, Uhrwerk::now() + Wiederkehrfrist);
                // Spinning, not yielding: a yield is a system call, and the worker is back
                // within a microsecond.
                for (unsigned k = 1; m_wartend.load() == 0; ++k) {
                    kurzePause();
                    if (k % 64 == 0 && Uhrwerk::now() >= bis) break;
                }
            }
            rundeRest = m_wartend.load();
            if (rundeRest == 0) break;
        }
        Auftrag* a = nullptr;
        {
            std::lock_guard sperre(m_mutex);
            if (m_warteschlange.empty()) break;
            a = m_warteschlange.front();
            m_warteschlange.pop_front();
            m_wartend.store(m_warteschlange.size());
        }
        if (a->konto) a->schub = TeileSchubZu(m_schubkonten, *a->konto);
        int gelaufen = 0;
        const bool weiter = fuehreAus(a, a->schub, gelaufen);
        if (a->konto) VerbucheSchub(m_schubkonten, *a->konto, gelaufen, weiter);
        a->ausgefuehrt = true;
        --rundeRest;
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
    std::vector<Auftrag*> zurueck;
    bool gewechselt = false;
    {
        // Under the lock, so that no paced request comes in after the switch and waits.
        std::lock_guard sperre(m_mutex);
        gewechselt = m_sofort.exchange(sofort) != sofort;
        if (sofort) zurueck.swap(m_imTakt);
    }
    // A flight whose last unpaced request ran to its end before the switch goes on paced
    // without closing its account; so all of them close here.
    if (gewechselt) SchliesseSchubkonten(m_schubkonten);
    // Their workers go on unpaced from where they are, without waiting for the due time.
    for (Auftrag* a : zurueck) gibTaktZurueck(a);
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
        for (Auftrag* a : m_imTakt) gibTaktZurueck(a);
        m_imTakt.clear();
    }
    m_taktgeber.stop();
    m_schlaeferFertig = false;
    m_weckrunde.fetch_add(1);
    wecke(m_weckrunde, INT_MAX);
    m_wecker.notify_all();
    // Every worker now runs to its end without waiting on this thread.
    for (QThread* t : Threads()) t->wait();
    if (benachrichtigt) QCoreApplication::removePostedEvents(benachrichtigt, QEvent::MetaCall);
}

// ---------------------------------------------------------------------------------------
// Paced flights.

bool TSchrittverteiler::imTaktEinreihen(Auftrag& a) {
    bool anstossen = false;
    {
        std::lock_guard sperre(m_mutex);
        if (m_ende.load()) return false;
        if (m_sofort.load()) return true;
        m_imTakt.push_back(&a);
        // The timer is moved only to an earlier time; most requests find it set already. A
        // step overdue already (a new flight, or a worker held up) is served at once.
        const auto jetzt = std::chrono::steady_clock::now();
        const auto wann = a.termin <= jetzt ? jetzt : std::max(a.termin, m_fruehestens);
        if (wann < m_geplant) {
            m_geplant = wann;
            if (!m_taktAngestossen) anstossen = m_taktAngestossen = true;
        }
    }
    if (anstossen) QCoreApplication::postEvent(this, new QEvent(Taktereignis));
    warteAufPass(a);
    return a.ausgefuehrt || !m_ende.load();
}

// A paced worker sleeps on its own request: a pass serves only the due ones, and the others
// sleep on.
void TSchrittverteiler::warteAufPass(Auftrag& a) {
    std::uint32_t erwartet = Wartet;
    if (!a.zustand.compare_exchange_strong(erwartet, Schlaeft)) return; // done meanwhile
    while (a.zustand.load() != Fertig) schlafeSolange(a.zustand, Schlaeft);
}

void TSchrittverteiler::gibTaktZurueck(Auftrag* a) {
    // The wake-up names the word after the worker may have gone on; at worst it ends the
    // sleep of that worker's next request early, which then looks again and sleeps on.
    auto* wort = &a->zustand;
    if (wort->exchange(Fertig) == Schlaeft) wecke(*wort, 1);
}

void TSchrittverteiler::BedieneFaellige() {
    bedieneImTakt(true);
}

void TSchrittverteiler::SetzeBildabstand(std::chrono::steady_clock::duration abstand) {
    m_bildabstand = abstand;
}

std::size_t TSchrittverteiler::WartendImTakt() const {
    std::lock_guard sperre(m_mutex);
    return m_imTakt.size();
}

void TSchrittverteiler::bedieneImTakt(bool vorBild) {
    using Uhrwerk = std::chrono::steady_clock;
    // A step that runs a nested event loop must not start a pass inside this one.
    if (m_imPass) return;
    m_imPass = true;
    const auto jetzt = Uhrwerk::now();
    m_faellig.clear();
    {
        std::lock_guard sperre(m_mutex);
        auto rest = m_imTakt.begin();
        for (Auftrag* a : m_imTakt) {
            if (a->termin <= jetzt)
                m_faellig.push_back(a);
            else
                *rest++ = a;
        }
        m_imTakt.erase(rest, m_imTakt.end());
    }
    const bool bedient = !m_faellig.empty();
    // All due steps in the order of their due times, as if each had been asked for on its own
    // when it fell due. A request whose next step is not due yet waits for a later pass; one
    // that has run all its steps, or whose flight has ended, goes back to its worker.
    m_spaeter.clear();
    while (!m_faellig.empty()) {
        const auto naechster = std::min_element(
            m_faellig.begin(), m_faellig.end(),
            [](const Auftrag* x, const Auftrag* y) { return x->termin < y->termin; });
        Auftrag* a = *naechster;
        int gelaufen = 0;
        const bool weiter = fuehreAus(a, 1, gelaufen) && !m_ende.load();
        a->ausgefuehrt = true;
        a->termin += Taktabstand;
        --a->schub;
        if (weiter && a->termin <= jetzt) continue;
        m_faellig.erase(naechster);
        // Handed back only with its next step not due yet, so that the worker does not come
        // back with an overdue one and call for another pass.
        if (weiter && a->schub > 0)
            m_spaeter.push_back(a);
        else
            gibTaktZurueck(a); // a belongs to the worker from here on
    }
    {
        std::lock_guard sperre(m_mutex);
        // A step that ended the hop in a nested event loop: nobody else hands these back.
        if (m_ende.load())
            for (Auftrag* a : m_spaeter) gibTaktZurueck(a);
        else
            m_imTakt.insert(m_imTakt.end(), m_spaeter.begin(), m_spaeter.end());
        // Right before a frame, the next frame comes first; from the timer, no frame came.
        m_fruehestens = jetzt + m_bildabstand + (vorBild ? Bildreserve : Uhrwerk::duration{});
        auto frueh = Nie;
        for (const Auftrag* a : m_imTakt) frueh = std::min(frueh, a->termin);
        // Served flights come back at once for their next steps: the timer waits for them.
        if (frueh != Nie || bedient)
            m_geplant = std::max(frueh == Nie ? m_fruehestens : frueh, m_fruehestens);
        else
            m_geplant = Nie;
    }
    m_imPass = false;
    stelleTaktgeber();
}

void TSchrittverteiler::stelleTaktgeber() {
    using namespace std::chrono;
    steady_clock::time_point wann;
    {
        std::lock_guard sperre(m_mutex);
        wann = m_geplant;
    }
    if (wann == Nie || m_ende.load()) {
        m_taktgeber.stop();
        return;
    }
    // Whole milliseconds, rounded up: never before the due time.
    const auto ms = ceil<milliseconds>(wann - steady_clock::now()).count();
    m_taktgeber.start(int(std::clamp<decltype(ms)>(ms, 0, 1000)));
}
