#include "Computerspieler/Computerzug.h"

#include "Grundlagen/Schriftzeichen.h"
#include "Grundlagen/Threadstart.h"
#include "Grundlagen/Zahlen.h"

#include <QThread>
#include <algorithm>
#include <limits>
#include <utility>

TComputerzug::TComputerzug(TRunde& runde, std::function<bool()> wartet, QObject* parent)
    : TSitzhalter(parent), m_runde(runde), m_wartet(std::move(wartet)) {
    SetzeUhr({});
    m_wecker.setSingleShot(true);
    connect(&m_wecker, &QTimer::timeout, this, &TComputerzug::versucheZuFeuern);
}

TComputerzug::~TComputerzug() {
    Beenden();
}

void TComputerzug::abbrechen() {
    if (m_abbruch) m_abbruch->store(true);
    m_abbruch.reset();
    m_auftrag = 0;
    m_ergebnis.reset();
    m_gezeigt = false;
    m_aussetzen = false;
    m_wecker.stop();
}

void TComputerzug::SetzeUhr(TUhr uhr) {
    m_uhr = uhr ? std::move(uhr) : TUhr(&Uhr::SteadyMs);
}

void TComputerzug::weckeIn(std::int64_t ms) {
    m_wecker.start(int(std::clamp<std::int64_t>(ms, 1, std::numeric_limits<int>::max())));
}

void TComputerzug::WarteAufDenker() {
    for (QThread* t : m_denker) t->wait();
}

void TComputerzug::Beenden() {
    abbrechen();
    m_beendet = true;
    // Each worker sees its flag at its next simulated shot; their results, queued to this
    // object, are dropped with it or by the cleared turn.
    for (QThread* t : m_denker) t->wait();
    for (QThread* t : m_denker) delete t;
    m_denker.clear();
}

void TComputerzug::StationGefallen() {
    if (Spieleranzahl < 2) abbrechen();
}

void TComputerzug::SchussGelandet(const TFlugbericht& bericht) {
    const int s = bericht.Schuetze;
    if (s < 1 || s > MaxSpieler || m_runde.Halter(s) != this) return;
    MerkeFlug(m_gedaechtnis[std::size_t(s)], bericht);
}

void TComputerzug::Zugwechsel(bool neueRunde) {
    abbrechen();
    if (neueRunde) m_gedaechtnis.fill(TGedaechtnis{});
    if (m_beendet) return;
    const int s = aktuellerSpieler;
    if (Spieleranzahl < 2 || m_runde.Halter(s) != this) return;
    // A seat whose station has fallen only passes the turn on, as the fire button does; with
    // only computers in play nobody else would.
    if (!Spieler[std::size_t(s)].aktiv && !NurComputerImSpiel()) return;

    m_schuetze = s;
    m_auftrag = ++m_zuege;
    if (!Spieler[std::size_t(s)].aktiv) {
        // Nothing to show: it only waits out the pause.
        m_ergebnis = TEntscheidung{};
        m_gezeigt = true;
        m_feuerzeit = m_uhr() + m_bedenkzeit;
        weckeIn(m_bedenkzeit);
        return;
    }
    auto abbruch = std::make_shared<std::atomic<bool>>(false);
    m_abbruch = abbruch;
    const std::uint64_t auftrag = m_auftrag;
    QThread* denker = QThread::create([this, abbruch, auftrag, s, lage = LageImSpiel(),
                                       art = Spielweise(Spielerarten[std::size_t(s)]),
                                       gedaechtnis = m_gedaechtnis[std::size_t(s)]] {
        // Below the flights and the user-interface thread, whose steps must not wait on it.
        QThread::currentThread()->setPriority(QThread::LowPriority);
        const TEntscheidung e = Entscheide(lage, s, art, gedaechtnis, auftrag, abbruch.get());
        if (abbruch->load()) return;
        // Queued to this object on the user-interface thread; dropped if it is gone.
        QMetaObject::invokeMethod(
            this, [this, auftrag, e] { ergebnis(auftrag, e); }, Qt::QueuedConnection);
    });
    m_denker.push_back(denker);
    connect(denker, &QThread::finished, this, [this, denker] {
        // Beenden may have waited for it and deleted it while this call was queued.
        const auto it = std::find(m_denker.begin(), m_denker.end(), denker);
        if (it == m_denker.end()) return;
        m_denker.erase(it);
        denker->deleteLater();
    });
    if (StarteThread(*denker)) return;
    // The system refused the thread: the seat sits this turn out after the pause, so that
    // the game goes on, and the next turn tries again.
    m_denker.pop_back();
    delete denker;
    m_abbruch.reset();
    m_aussetzen = true;
    m_ergebnis = TEntscheidung{};
    m_gezeigt = true;
    m_feuerzeit = m_uhr() + m_bedenkzeit;
    Q_EMIT m_runde.Meldung(1,
                           Isoliere(Spieler[std::size_t(s)].Name) +
                               QStringLiteral(" setzt aus: der Computer kann nicht nachdenken."));
    weckeIn(m_bedenkzeit);
}

void TComputerzug::ergebnis(std::uint64_t auftrag, const TEntscheidung& e) {
    if (auftrag != m_auftrag) return; // a thought of a turn that has passed
    m_ergebnis = e;
    m_abbruch.reset();
    versucheZuFeuern();
}

bool TComputerzug::darfFeuern() const {
    // Not into a person's aiming, and not while the round is being evaluated.
    if (m_wartet && m_wartet()) return false;
    return !m_runde.AuswertungOffen();
}

bool TComputerzug::zeigtWerte(const QString& v0, const QString& phi0) const {
    return m_gezeigt && (!m_runde.Anzeige || m_runde.Anzeige() == std::pair{v0, phi0});
}

void TComputerzug::versucheZuFeuern() {
    if (m_auftrag == 0 || !m_ergebnis) return;
    const int s = m_schuetze;
    if (aktuellerSpieler != s || Spieleranzahl < 2) {
        abbrechen();
        return;
    }
    // The values are neither shown nor fired while a person aims: a drag begun in the
    // person's own turn keeps what the panel shows, and the pause starts once it is over.
    if (!darfFeuern()) {
        weckeIn(Nachsehzeit);
        return;
    }
    if (m_aussetzen) {
        if (const std::int64_t rest = m_feuerzeit - m_uhr(); rest > 0) {
            weckeIn(rest);
            return;
        }
        abbrechen();
        m_runde.GibZugWeiter();
        return;
    }
    const TEntscheidung e = *m_ergebnis;
    const TSpieler& spieler = Spieler[std::size_t(s)];
    // A fallen seat only passes the turn on, with its values as they are.
    QString v0 = DreiDezimalen(spieler.v0), phi0 = DreiDezimalen(spieler.phi0);
    if (spieler.aktiv) {
        // Its target fell while it thought or showed its aim: plan afresh on the tables as
        // they are now.
        if (e.Ziel == 0 || !Spieler[std::size_t(e.Ziel)].aktiv) {
            Zugwechsel(false);
            return;
        }
        v0 = DreiDezimalen(e.Schuss.v0);
        phi0 = DreiDezimalen(e.Schuss.phi0);
        // The pause starts when the values are shown, however long the search took, and
        // again if anything changed them since: what is fired has been seen for a pause.
        if (!zeigtWerte(v0, phi0)) {
            m_runde.Sitz(s).ZeigeWerte(v0, phi0);
            m_gezeigt = true;
            m_feuerzeit = m_uhr() + m_bedenkzeit;
        }
    }
    if (const std::int64_t rest = m_feuerzeit - m_uhr(); rest > 0) {
        weckeIn(rest);
        return;
    }
    Merke(m_gedaechtnis[std::size_t(s)], e);
    abbrechen();
    m_runde.Sitz(s).Feuere(v0, phi0);
}
