#include "Runde/Runde.h"

#include "Grundlagen/Schriftzeichen.h"
#include "Grundlagen/Threadstart.h"
#include "Grundlagen/Zahlen.h"
#include "Grundlagen/Zufall.h"
#include "RaumschiffThreads/Flugbahn.h"
#include "RaumschiffThreads/Planeten.h"
#include "RaumschiffThreads/Raumschiff.h"
#include "RaumschiffThreads/Truemmer.h"
#include "Runde/Aufstellung.h"

#include <algorithm>
#include <utility>

namespace {
constexpr int Bonuspunkte = 42;
constexpr int Auswertungsverzug = 2500; // ms
} // namespace

bool TSitz::AmZug() const {
    return m_nummer == aktuellerSpieler;
}

bool TSitz::Feuere(const QString& v0, const QString& phi0) {
    if (!m_runde || !AmZug() || m_runde->Entschieden()) return false;
    if (m_runde->Gefolgt()) {
        // The same texts the host will take: a number beyond a double's range throws here,
        // as it would at a fire action of this PC, and nothing is asked for.
        TextZuZahl(v0);
        TextZuZahl(phi0);
        Q_EMIT m_runde->FeuerGewuenscht(m_nummer, v0, phi0);
        return true;
    }
    m_runde->feuere(m_nummer, v0, phi0);
    return true;
}

void TSitz::ZeigeWerte(const QString& v0, const QString& phi0) {
    if (m_runde && AmZug()) Q_EMIT m_runde->WerteGezeigt(m_nummer, v0, phi0);
}

TRunde::TRunde(TZeichenflaeche& flaeche, QObject* parent) : QObject(parent), m_flaeche(flaeche) {
    for (int i = 0; i <= MaxSpieler; ++i) {
        m_sitze[std::size_t(i)].m_runde = this;
        m_sitze[std::size_t(i)].m_nummer = i;
    }
    tim_auswertung = new QTimer(this);
    tim_auswertung->setSingleShot(false);
    tim_auswertung->setInterval(Auswertungsverzug);
    // A coarse timer may fire 5 % early or late, depending on the phase within the second.
    tim_auswertung->setTimerType(Qt::PreciseTimer);
    connect(tim_auswertung, &QTimer::timeout, this, &TRunde::Auswertungszeit);
    SetzeUhr({});
    m_stillstandstakt.setInterval(1000);
    connect(&m_stillstandstakt, &QTimer::timeout, this, &TRunde::PruefeStillstand);
}

void TRunde::SetzeUhr(TUhr uhr) {
    m_uhr = uhr ? std::move(uhr) : TUhr(&Uhr::SteadyMs);
    m_letzterFall = m_uhr();
}

bool TRunde::Selbstlaufend() const {
    if (m_gefolgt) return false;
    for (int i = 1; i <= MaxSpieler; ++i) {
        if (Spieler[std::size_t(i)].Name.isEmpty()) continue;
        const TSitzhalter* h = Halter(i);
        if (!h || !h->Selbsttaetig()) return false; // people decide for themselves
    }
    return true;
}

void TRunde::stelleStillstandstakt() {
    const bool laufen = m_begonnen && Selbstlaufend();
    if (laufen == m_stillstandstakt.isActive()) return;
    if (laufen)
        m_stillstandstakt.start();
    else
        m_stillstandstakt.stop();
}

void TRunde::PruefeStillstand() {
    if (Spieleranzahl < 2 || tim_auswertung->isActive() || m_auswertungOffen || !Selbstlaufend())
        return;
    const std::int64_t jetzt = m_uhr();
    if (jetzt - m_letzterFall < Stillstandszeit) return;
    m_letzterFall = jetzt;
    Q_EMIT Stillstand();
}

TRunde::~TRunde() {
    BeendeAlleThreads();
}

void TRunde::Besetze(int nummer, TSitzhalter* halter) {
    m_sitze[std::size_t(nummer)].m_halter = halter;
    if (halter && std::find(m_halter.begin(), m_halter.end(), halter) == m_halter.end())
        m_halter.push_back(halter);
    stelleStillstandstakt();
}

void TRunde::Entlasse(TSitzhalter* halter) {
    m_halter.erase(std::remove(m_halter.begin(), m_halter.end(), halter), m_halter.end());
    for (TSitz& s : m_sitze)
        if (s.m_halter == halter) s.m_halter = nullptr;
    stelleStillstandstakt();
}

void TRunde::SetzeGefolgt(bool gefolgt) {
    m_gefolgt = gefolgt;
    stelleStillstandstakt();
}

bool TRunde::Entschieden() const {
    if (Spieleranzahl > 1) return false;
    int teilnehmer = 0;
    for (int i = 1; i <= MaxSpieler; ++i)
        if (!Spieler[std::size_t(i)].Name.isEmpty()) ++teilnehmer;
    return teilnehmer > 1;
}

int TRunde::NaechsterSpieler(int start) {
    int i = start;
    for (;;) {
        i = i + 1 > MaxSpieler ? 1 : i + 1;
        // The return to the start is tested first, so at most five steps.
        if (i == start) return i;
        if (Spieler[std::size_t(i)].aktiv) return i;
    }
}

void TRunde::feuere(int i, const QString& v0, const QString& phi0) {
    TSpieler& s = Spieler[std::size_t(i)];
    // Stored exactly as converted: no clamping, no normalising on this path. A conversion
    // that overflows throws, and nothing after it happens.
    s.v0 = TextZuZahl(v0);
    s.phi0 = TextZuZahl(phi0);
    Abbruch = false;
    if (s.aktiv) {
        const std::int64_t schuss = ++m_schuss;
        if (starteFlug(schuss, i, s.v0, s.phi0)) {
            Q_EMIT Abgefeuert(i);
            Q_EMIT Abschuss(schuss, i, s.v0, s.phi0);
        }
    }
    GibZugWeiter();
}

bool TRunde::starteFlug(std::int64_t schuss, int i, double v0, double phi0,
                        std::chrono::steady_clock::duration vorlauf) {
    const TSpieler& s = Spieler[std::size_t(i)];
    const TMuendung m = Muendung(s.X, s.Y, phi0);
    auto* flug =
        new TRaumschiff(*this, this, m_verteiler, m_flaeche, i, v0, m.x, m.y, phi0, s.Farbe);
    flug->Vorlauf = vorlauf;
    if (const auto g = m_grenzen.find(schuss); g != m_grenzen.end()) flug->Grenze = g->second;
    // The only connection to finished: the handler deletes the flight.
    connect(flug, &QThread::finished, this, &TRunde::RaumschiffEnde);
    // A flight whose thread the system refuses ends here; it was never counted in.
    if (!StarteThread(*flug)) {
        delete flug;
        return false;
    }
    m_fluege[schuss] = flug;
    return true;
}

void TRunde::FliegeAngesagt(std::int64_t schuss, int i, double v0, double phi0) {
    if (i < 1 || i > MaxSpieler || Entschieden()) return;
    TSpieler& s = Spieler[std::size_t(i)];
    s.v0 = v0;
    s.phi0 = phi0;
    Abbruch = false;
    if (s.aktiv && starteFlug(schuss, i, v0, phi0)) Q_EMIT Abgefeuert(i);
}

void TRunde::FliegeWeiter(std::int64_t schuss, int i, double v0, double phi0,
                          std::chrono::steady_clock::duration vorlauf) {
    if (i < 1 || i > MaxSpieler || m_fluege.count(schuss)) return;
    Abbruch = false;
    starteFlug(schuss, i, v0, phi0, vorlauf);
}

void TRunde::BegrenzeFlug(std::int64_t schuss, std::int64_t bewegungen) {
    // The flight's steps run on this thread: the limit holds from its next step on.
    if (const auto f = m_fluege.find(schuss); f != m_fluege.end() && f->second)
        f->second->Grenze = bewegungen;
    m_grenzen[schuss] = bewegungen;
}

void TRunde::SetzeZug(int i) {
    if (i < 1 || i > MaxSpieler) return;
    aktuellerSpieler = i;
    Q_EMIT ZugGewechselt(i);
    for (TSitzhalter* h : m_halter) h->Zugwechsel(false);
}

void TRunde::FalleAngesagt(int opfer, int schuetze, double vx, double vy,
                           const std::array<std::int32_t, MaxSpieler + 1>& punkte, quint32 keim) {
    if (opfer < 1 || opfer > MaxSpieler || !Spieler[std::size_t(opfer)].aktiv) return;
    if (schuetze >= 1 && schuetze <= MaxSpieler) {
        const TTrefferwertung w = Trefferwertung(schuetze, Spieler[std::size_t(schuetze)].Name,
                                                 opfer, Spieler[std::size_t(opfer)].Name);
        Q_EMIT Meldung(1, w.Meldung);
    }
    for (int k = 1; k <= MaxSpieler; ++k) Spieler[std::size_t(k)].Punkte = punkte[std::size_t(k)];
    Zufallskeim = keim;
    nimmAusDemSpiel(opfer, vx, vy);
}

void TRunde::GibZugWeiter() {
    aktuellerSpieler = NaechsterSpieler(aktuellerSpieler);
    Q_EMIT ZugGewechselt(aktuellerSpieler);
    for (TSitzhalter* h : m_halter) h->Zugwechsel(false);
    stelleStillstandstakt();
}

void TRunde::OrbitGeaendert() {
    Q_EMIT Orbit();
}

void TRunde::Getroffen(int schuetze, int opfer) {
    if (m_gefolgt) return; // the host scores
    m_trefferSchuetze = schuetze;
    m_trefferOpfer = opfer;
    TSpieler& s = Spieler[std::size_t(schuetze)];
    const TTrefferwertung w =
        Trefferwertung(schuetze, s.Name, opfer, Spieler[std::size_t(opfer)].Name);
    s.Punkte += w.Punkte;
    Q_EMIT Meldung(1, w.Meldung);
}

void TRunde::LoescheSpieler(int i, double vx, double vy) {
    if (m_gefolgt) return; // the station falls when the host says so
    TSpieler& s = Spieler[std::size_t(i)];
    s.aktiv = false;
    Q_EMIT Gesprengt(i);
    // A hit's fall follows it within the same step.
    const int schuetze = m_trefferOpfer == i ? m_trefferSchuetze : 0;
    m_trefferSchuetze = m_trefferOpfer = 0;
    Q_EMIT Gefallen(i, schuetze, vx, vy, Zufallskeim);
    starteWolke(i, vx, vy);

    if (i == aktuellerSpieler) {
        // A fire action that fails on an edit text (1e400) must not cut the destruction
        // short, and its error box must not open inside the projectile's step. Nothing of the
        // failing edit is stored and nothing is launched, but the turn leaves the fallen
        // station all the same: the last station standing must hold it at the round's end.
        // The box follows once the step is over.
        const auto [v0, phi0] =
            Anzeige ? Anzeige() : std::pair{DreiDezimalen(s.v0), DreiDezimalen(s.phi0)};
        try {
            feuere(i, v0, phi0);
        } catch (const std::exception& fehler) {
            GibZugWeiter();
            const QString text = QString::fromUtf8(fehler.what());
            QMetaObject::invokeMethod(
                this, [this, text] { Q_EMIT Fehler(text); }, Qt::QueuedConnection);
        }
    }

    Spieleranzahl -= 1;
    m_letzterFall = m_uhr();
    if (Spieleranzahl == 1) SchalteAuswertungEin();
    for (TSitzhalter* h : m_halter) h->StationGefallen();
}

void TRunde::starteWolke(int i, double vx, double vy) {
    const TSpieler& s = Spieler[std::size_t(i)];
    auto* wolke = new TTruemmer(this, m_verteiler, m_flaeche, s.Farbe, vx, vy, s.X, s.Y);
    connect(wolke, &QThread::finished, this, &TRunde::TruemmerEnde);
    if (!StarteThread(*wolke)) delete wolke; // no cloud, the destruction goes on
}

void TRunde::nimmAusDemSpiel(int i, double vx, double vy) {
    Spieler[std::size_t(i)].aktiv = false;
    Q_EMIT Gesprengt(i);
    starteWolke(i, vx, vy);
    Spieleranzahl -= 1;
    m_letzterFall = m_uhr();
    for (TSitzhalter* h : m_halter) h->StationGefallen();
}

void TRunde::SchalteAuswertungEin() {
    if (!tim_auswertung->isActive()) tim_auswertung->start();
}

void TRunde::BeendeAuswertung() {
    if (!m_auswertungOffen) return;
    HoleAlleZurueck();
    m_auswertungOffen = false;
    Q_EMIT AuswertungBeendet();
}

void TRunde::WuerfleRunde(QSize feld) {
    BeendeAuswertung();
    ZufallskeimAusUhrzeit();
    std::array<bool, MaxSpieler + 1> aktiv{};
    for (int i = 1; i <= MaxSpieler; ++i) aktiv[std::size_t(i)] = Spieler[std::size_t(i)].aktiv;
    const TAufstellung a = Aufstellen(feld.width(), feld.height(), aktiv);
    Planetenanzahl = a.Planetenanzahl;
    // Beyond the new count the table keeps what earlier rounds left; nothing reads it there.
    for (int p = 1; p <= a.Planetenanzahl; ++p)
        Planeten[std::size_t(p)] = a.Planeten[std::size_t(p)];
    for (int i = 1; i <= MaxSpieler; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        if (!s.aktiv) continue;
        s.X = a.X[std::size_t(i)];
        s.Y = a.Y[std::size_t(i)];
        s.Punkte = 0;
    }
}

void TRunde::BeginneRunde() {
    m_letzterFall = m_uhr();
    m_begonnen = true;
    stelleStillstandstakt();
    for (TSitzhalter* h : m_halter) h->Zugwechsel(true);
    if (!m_gefolgt) Q_EMIT RundeBegonnen();
}

void TRunde::BeendeRunde() {
    tim_auswertung->stop();
    TSpieler& ueberlebender = Spieler[std::size_t(aktuellerSpieler)];
    // With the last two stations fallen within the delay, the turn holder is no survivor.
    if (ueberlebender.aktiv) {
        Q_EMIT Meldung(1, Isoliere(ueberlebender.Name) +
                              QStringLiteral(" hat überlebt! (42 Bonuspunkte)"));
        if (!m_gefolgt) ueberlebender.Punkte += Bonuspunkte;
    } else {
        Q_EMIT Meldung(1, QStringLiteral("Niemand hat überlebt!"));
    }
    // A following round has the host's points and totals already.
    if (m_gefolgt) return;
    for (int i = 1; i <= MaxSpieler; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        s.Gesamtpunkte += s.Punkte;
    }
    Q_EMIT RundeAusgewertet();
}

void TRunde::HoleAlleZurueck() {
    Abbruch = true;
    // Every flight stops; what was announced of them is done with.
    m_grenzen.clear();
    Spieleranzahl = 0;
    for (int i = 1; i <= MaxSpieler; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        s.aktiv = !s.Name.isEmpty();
        if (s.aktiv) ++Spieleranzahl;
    }
}

void TRunde::RaumschiffEnde() {
    const int p = Trefferplanet;
    Trefferplanet = 0;
    Q_EMIT FlugBeendet(p);
    auto* flug = qobject_cast<TRaumschiff*>(sender());
    for (auto f = m_fluege.begin(); flug && f != m_fluege.end(); ++f) {
        if (f->second != flug) continue;
        Q_EMIT Flugende(f->first, flug->Bewegungen, p);
        m_grenzen.erase(f->first);
        m_fluege.erase(f);
        break;
    }
    if (flug && flug->Gelandet) {
        TFlugbericht bericht;
        bericht.Schuetze = flug->Schuetze;
        bericht.v0 = flug->v0;
        bericht.phi0 = flug->phi0;
        bericht.Treffer = flug->Treffer;
        bericht.Planet = flug->Planet;
        bericht.Annaeherung = flug->Annaeherung;
        for (TSitzhalter* h : m_halter) h->SchussGelandet(bericht);
    }
    if (QObject* s = sender()) s->deleteLater();
}

void TRunde::TruemmerEnde() {
    if (QObject* wolke = sender()) wolke->deleteLater();
}

void TRunde::BeendeAlleThreads() {
    m_verteiler.Beenden(this);
}
