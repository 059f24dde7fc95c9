#include "Runde/Rundenfunk.h"

#include "RaumschiffThreads/Planeten.h"
#include "Runde/Runde.h"

#include <utility>

TRundenstand RundenstandAusTafeln(std::int64_t runde, QSize feld) {
    TRundenstand n;
    n.runde = runde;
    n.breite = feld.width();
    n.hoehe = feld.height();
    // Planets count from 1 in the table but from 0 in the message, so planet 1 becomes
    // planeten[0]. Seats keep their number as index.
    for (int p = 1; p <= Planetenanzahl; ++p) {
        const TPlanet& q = Planeten[std::size_t(p)];
        n.planeten.push_back({q.x, q.y, q.Masse, q.Radius, q.Bild});
    }
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TSpieler& s = Spieler[std::size_t(i)];
        n.gesamt[std::size_t(i)] = s.Gesamtpunkte;
        // A seat with a name has a station this round; one that fell keeps its place.
        if (!s.Name.isEmpty())
            n.stationen[std::size_t(i)] = TNetzstation{s.X, s.Y, s.aktiv, s.Punkte, s.v0, s.phi0};
    }
    n.amZug = aktuellerSpieler;
    return n;
}

void UebernimmRundenstand(const TRundenstand& n) {
    // The length of the list is the count. Three planets fill Planeten[1] to Planeten[3]; older
    // entries behind them stay but lie past Planetenanzahl.
    Planetenanzahl = std::int32_t(n.planeten.size());
    for (std::size_t p = 0; p < n.planeten.size(); ++p) {
        const TNetzplanet& q = n.planeten[p];
        Planeten[p + 1] = TPlanet{q.x, q.y, q.masse, q.radius, q.bild};
    }
    // Counted anew from the standing stations: with stations at seats 1, 2 and 4, of which 2 has
    // fallen, it ends at 2.
    Spieleranzahl = 0;
    for (int i = 1; i <= MaxSpieler; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        const std::optional<TNetzstation>& st = n.stationen[std::size_t(i)];
        s.Gesamtpunkte = n.gesamt[std::size_t(i)];
        s.aktiv = st && st->stehend;
        s.Punkte = st ? st->punkte : 0;
        // Without a station the seat keeps its old position and angles; being inactive with 0
        // points takes it out of the round.
        if (st) {
            s.X = st->x;
            s.Y = st->y;
            s.v0 = st->v0;
            s.phi0 = st->phi0;
            s.phiGezeichnet = st->phi0;
        }
        if (s.aktiv) ++Spieleranzahl;
    }
    aktuellerSpieler = n.amZug;
}

void UebernimmSitze(const TSitze& sitze) {
    for (int i = 1; i <= MaxSpieler; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        s.Name = sitze.sitze[std::size_t(i)].name;
        s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
    }
}

// ---- Host ----

TRundenfunk::TRundenfunk(TRunde& runde, TSender sende, std::function<QSize()> feld,
                         TMikrosekundenuhr uhr, QObject* parent)
    : QObject(parent), m_sende(std::move(sende)), m_feld(std::move(feld)),
      m_uhr(uhr ? std::move(uhr) : TMikrosekundenuhr(&SteadyMikrosekunden)) {
    m_wertetakt.setSingleShot(true);
    m_wertetakt.setInterval(Werteabstand);
    connect(&m_wertetakt, &QTimer::timeout, this, &TRundenfunk::sendeWartendeWerte);
    // Direct: each message goes out inside the call that causes it, so their order is the
    // order of what happened.
    connect(&runde, &TRunde::Abschuss, this,
            [this](std::int64_t schuss, int i, double v0, double phi0) {
                const TAbschuss a{schuss, i, v0, phi0, m_uhr()};
                m_fluege[schuss] = a;
                funke(a);
            });
    connect(&runde, &TRunde::ZugGewechselt, this, [this](int i) { funke(TZug{i}); });
    connect(&runde, &TRunde::WerteGezeigt, this,
            [this](int i, const QString& v0, const QString& phi0) {
                // Only what a joiner's edit could hold; anything else stays at the host.
                if (!IstEdittext(v0) || !IstEdittext(phi0)) return;
                m_wartendeWerte = TWerte{i, v0, phi0};
                if (!m_wertetakt.isActive()) sendeWartendeWerte();
            });
    connect(&runde, &TRunde::Gefallen, this,
            [this](int opfer, int schuetze, double vx, double vy, quint32 keim) {
                TStationsfall f{opfer, schuetze, vx, vy, m_uhr(), {}, keim};
                for (int k = 1; k <= MaxSpieler; ++k)
                    f.punkte[std::size_t(k)] = Spieler[std::size_t(k)].Punkte;
                funke(f);
            });
    connect(&runde, &TRunde::Flugende, this,
            [this](std::int64_t schuss, std::int64_t schritte, int p) {
                m_fluege.erase(schuss);
                funke(TFlugende{schuss, schritte, p, m_uhr()});
            });
    connect(&runde, &TRunde::RundeBegonnen, this, [this] {
        // The flights of the round before end after their next step; none is of this round.
        m_fluege.clear();
        m_ausgewertet = false;
        ++m_runde;
        if (m_runde > 1) funke(TWeiter{m_runde});
        funke(Stand());
    });
    connect(&runde, &TRunde::RundeAusgewertet, this, [this] {
        m_ausgewertet = true;
        TRundenende e{m_runde, {}, {}};
        for (int k = 1; k <= MaxSpieler; ++k) {
            e.punkte[std::size_t(k)] = Spieler[std::size_t(k)].Punkte;
            e.gesamt[std::size_t(k)] = Spieler[std::size_t(k)].Gesamtpunkte;
        }
        funke(e);
    });
}

void TRundenfunk::funke(const TNachricht& n) {
    sendeWartendeWerte();
    m_sende(n);
}

void TRundenfunk::sendeWartendeWerte() {
    if (!m_wartendeWerte) return;
    m_sende(*std::exchange(m_wartendeWerte, std::nullopt));
    m_wertetakt.start();
}

TRundenstand TRundenfunk::Stand() const {
    TRundenstand n = RundenstandAusTafeln(std::max<std::int64_t>(m_runde, 1), m_feld());
    // The newest, should there ever be more than a message carries.
    auto f = m_fluege.begin();
    if (qsizetype(m_fluege.size()) > MaxFluegeImStand)
        std::advance(f, qsizetype(m_fluege.size()) - MaxFluegeImStand);
    for (; f != m_fluege.end(); ++f) n.fluege.push_back(f->second);
    n.ausgewertet = m_ausgewertet;
    return n;
}

// ---- Joiner ----

TRundenspiegel::TRundenspiegel(TRunde& runde, TMikrosekundenuhr uhr, QObject* parent)
    : QObject(parent), m_runde(runde),
      m_uhr(uhr ? std::move(uhr) : TMikrosekundenuhr(&SteadyMikrosekunden)) {
    m_runde.SetzeGefolgt(true);
    // Single shot, because plane sets it anew after each pass, for the next due message alone.
    m_takt.setSingleShot(true);
    m_takt.setTimerType(Qt::PreciseTimer);
    connect(&m_takt, &QTimer::timeout, this, &TRundenspiegel::ZeigeFaellige);
}

TRundenspiegel::~TRundenspiegel() {
    m_runde.SetzeGefolgt(false);
}

void TRundenspiegel::SetzeEigeneSitze(const std::vector<int>& sitze) {
    // Replaces the whole list. While it is empty, wende shows the host's values for every seat.
    m_eigene = sitze;
}

void TRundenspiegel::Empfange(const TNachricht& n) {
    // The limit first and at once: the flight must not pass it while the end is on its way.
    if (const auto* e = std::get_if<TFlugende>(&n)) {
        // Since the end skips the plan, it can reach the round while the launch of the same flight
        // still waits there; the shot number ties the two together.
        m_runde.BegrenzeFlug(e->schuss, e->schritte);
        return;
    }
    m_plan.Reihe(n, m_uhr());
    ZeigeFaellige();
}

void TRundenspiegel::ZeigeFaellige() {
    // The clock is read once for the pass. What falls due while it runs is caught by plane, whose
    // wait then comes out as 0.
    for (const TNachricht& n : m_plan.Faellige(m_uhr())) wende(n);
    plane();
}

void TRundenspiegel::plane() {
    const std::optional<std::int64_t> naechste = m_plan.NaechsteFaelligkeit();
    if (!naechste) {
        m_takt.stop();
        return;
    }
    // Rounded up to the millisecond: a timer a little late shows the message on time at the
    // next frame, one early would only wake for nothing.
    const std::int64_t warten = std::max<std::int64_t>(0, (*naechste - m_uhr() + 999) / 1000);
    // Capped at a minute, which also keeps the value within int. A wait of 90 s wakes after 60,
    // finds nothing due and is planned again for the rest.
    m_takt.start(int(std::min<std::int64_t>(warten, 60'000)));
}

void TRundenspiegel::wende(const TNachricht& n) {
    if (const auto* a = std::get_if<TAbschuss>(&n)) {
        m_runde.FliegeAngesagt(a->schuss, a->sitz, a->v0, a->phi0);
    } else if (const auto* z = std::get_if<TZug>(&n)) {
        m_runde.SetzeZug(z->sitz);
    } else if (const auto* w = std::get_if<TWerte>(&n)) {
        if (std::find(m_eigene.begin(), m_eigene.end(), w->sitz) == m_eigene.end())
            m_runde.Sitz(w->sitz).ZeigeWerte(w->v0, w->phi0);
    } else if (const auto* f = std::get_if<TStationsfall>(&n)) {
        m_runde.FalleAngesagt(f->opfer, f->schuetze, f->vx, f->vy, f->punkte, f->keim);
    } else if (const auto* e = std::get_if<TRundenende>(&n)) {
        for (int k = 1; k <= MaxSpieler; ++k) {
            Spieler[std::size_t(k)].Punkte = e->punkte[std::size_t(k)];
            Spieler[std::size_t(k)].Gesamtpunkte = e->gesamt[std::size_t(k)];
        }
        Q_EMIT Rundenende();
    } else if (std::holds_alternative<TWeiter>(n)) {
        m_runde.HoleAlleZurueck();
        Q_EMIT Weiter();
    } else if (const auto* r = std::get_if<TRundenstand>(&n)) {
        // The flights of the round before stop after their next step.
        Abbruch = true;
        UebernimmRundenstand(*r);
        Q_EMIT NeueRunde(QSize(r->breite, r->hoehe));
        // Coming in the middle of a round: the shots in the air fly from their launches, as
        // if announced then, so that each ends where the host's does; once drawn on the new
        // field, which would clear them.
        const std::int64_t jetzt = m_uhr();
        for (const TAbschuss& f : r->fluege) {
            const std::int64_t vorher =
                std::max<std::int64_t>(0, jetzt - m_plan.Anzeigezeit(f.uhr));
            m_runde.FliegeWeiter(f.schuss, f.sitz, f.v0, f.phi0, std::chrono::microseconds(vorher));
        }
        // A round already over shows its ranking, whose Rundenende went out before this PC came.
        if (r->ausgewertet) Q_EMIT Rundenende();
    } else if (const auto* s = std::get_if<TSitze>(&n)) {
        UebernimmSitze(*s);
        Q_EMIT SitzeGeaendert(*s);
    }
}
