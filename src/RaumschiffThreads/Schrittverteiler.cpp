#include "Schrittverteiler.h"

#include "../programm/Fehlerbox.h"
#include "../programm/Uhr.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <algorithm>
#include <thread>

namespace {
const QEvent::Type Stapelereignis = static_cast<QEvent::Type>(QEvent::registerEventType());
}

TSchrittverteiler::TSchrittverteiler(QObject* parent) : QObject(parent) {}

TSchrittverteiler::~TSchrittverteiler() {
    Beenden(nullptr);
}

bool TSchrittverteiler::einreihen(Auftrag& a) {
    bool anstossen = false;
    {
        std::lock_guard sperre(m_mutex);
        if (m_ende.load()) return false;
        m_warteschlange.push_back(&a);
        m_wartend.store(m_warteschlange.size());
        if (!m_angestossen) anstossen = m_angestossen = true;
    }
    if (anstossen)
        QCoreApplication::postEvent(this, new QEvent(Stapelereignis), Qt::LowEventPriority);
    a.fertig.acquire();
    return a.ausgefuehrt;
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
        if (wiederkehrErwartet && m_wartend.load() == 0) {
            const auto bis = std::min(frist, Uhrwerk::now() + Wiederkehrfrist);
            while (m_wartend.load() == 0 && Uhrwerk::now() < bis) std::this_thread::yield();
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
        a->fertig.release(); // a belongs to the worker from here on
        if (Uhrwerk::now() >= frist) break;
    }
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
    std::lock_guard sperre(m_mutex);
    m_threads.push_back(t);
}

void TSchrittverteiler::Abmelden(QThread* t) {
    std::lock_guard sperre(m_mutex);
    m_threads.erase(std::remove(m_threads.begin(), m_threads.end(), t), m_threads.end());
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
        for (Auftrag* a : m_warteschlange) a->fertig.release(); // not run: ausgefuehrt stays false
        m_warteschlange.clear();
        m_wartend.store(0);
    }
    m_wecker.notify_all();
    // Every worker now runs to its end without waiting on this thread.
    for (QThread* t : Threads()) t->wait();
    // Their termination notifications would name deleted objects.
    if (benachrichtigt) QCoreApplication::removePostedEvents(benachrichtigt, QEvent::MetaCall);
    for (QThread* t : Threads()) delete t; // each one leaves the register in its destructor
    std::lock_guard sperre(m_mutex);
    m_threads.clear();
}
