#include "Netz/Gastgeber.h"

#include "Netz/Verbindung.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <map>
#include <tuple>

namespace {

// One handler per message type, for std::visit.
template <typename... F> struct TJe : F... { using F::operator()...; };
// Lets TJe{...} take its base types from the lambdas it is given.
template <typename... F> TJe(F...) -> TJe<F...>;

// The records keep seats as std::vector, while the signals carry QList.
QList<int> alsListe(const std::vector<int>& v) {
    return QList<int>(v.begin(), v.end());
}

} // namespace

TGastgeber::TGastgeber(const TSitze& sitze, const QString& spielversion, QObject* parent)
    : QObject(parent), m_sitze(sitze), m_spielversion(spielversion),
      m_code(ErzeugeCode(*QRandomGenerator::system())), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &TGastgeber::neueVerbindung);
    // The timer is only set up here; Lausche starts it once the server listens.
    m_takt.setInterval(Pingabstand);
    connect(&m_takt, &QTimer::timeout, this, &TGastgeber::Takt);
}

TGastgeber::~TGastgeber() {
    Beende();
    // The goodbyes are in the sockets' buffers; what a socket closing now reports is no
    // longer this host's business.
    for (TVerbindung* v : findChildren<TVerbindung*>(Qt::FindDirectChildrenOnly)) {
        // This also reaches connections that Beende no longer knows, such as that of a joiner
        // refused a moment ago, whose record is already erased.
        v->Socket()->flush();
        // The handlers from neueVerbindung work on this host's members, so they are cut off before
        // those members go.
        disconnect(v, nullptr, this, nullptr);
    }
}

bool TGastgeber::Lausche(const QHostAddress& adresse, quint16 port) {
    m_adresse = adresse;
    m_port = port;
    m_gewuenscht = true;
    m_fehlertext.clear();
    // Without a waiting seat pruefeLauschen would not open the port and would leave no error text,
    // so this case gets its own.
    if (!NimmtBeitritteAn(m_sitze)) {
        m_fehlertext = QStringLiteral("Kein Sitz wartet auf einen Mitspieler.");
        return false;
    }
    pruefeLauschen();
    if (!m_server->isListening()) return false;
    m_takt.start();
    return true;
}

bool TGastgeber::Lauscht() const {
    return m_server->isListening();
}

int TGastgeber::Anwaerterzahl() const {
    return int(std::count_if(m_teilnehmer.begin(), m_teilnehmer.end(),
                             [](const TTeilnehmer& t) { return !t.angenommen && t.verbindung; }));
}

int TGastgeber::Mitspielerzahl() const {
    // A joiner that is away keeps its accepted record, so the connection has to be tested too.
    return int(std::count_if(m_teilnehmer.begin(), m_teilnehmer.end(),
                             [](const TTeilnehmer& t) { return t.angenommen && t.verbindung; }));
}

void TGastgeber::SetzeZeiten(int pingabstandMs, int stillezeitMs) {
    m_takt.setInterval(pingabstandMs);
    // Milliseconds become microseconds, the unit of m_uhr: 10000 gives 10,000,000. Widening first
    // matters for long times, since 3,000,000 ms times 1000 no longer fits a 32-bit int.
    m_stillezeit = std::int64_t{stillezeitMs} * 1000;
}

void TGastgeber::BeginneSpiel() {
    m_begonnen = true;
    bool geaendert = false;
    for (int i = 1; i <= MaxSpieler; ++i) {
        TSitzeintrag& e = m_sitze.sitze[std::size_t(i)];
        if (e.art != TSitzart::NetzOffen) continue;
        e = TSitzeintrag{};
        geaendert = true;
    }
    if (geaendert) sitzeGeaendert();
}

void TGastgeber::Beende(TAbschied grund) {
    // A second call finds nothing wanted and no records and does nothing, so the destructor may
    // call this after an explicit Beende.
    if (!m_gewuenscht && m_teilnehmer.empty()) return;
    m_gewuenscht = false;
    m_takt.stop();
    m_server->close();
    // Each connection goes once its goodbye is written (Getrennt, then deleted); until then
    // nothing it sends is taken.
    std::vector<QPointer<TVerbindung>> offen;
    for (const TTeilnehmer& t : m_teilnehmer)
        if (t.verbindung) offen.push_back(t.verbindung);
    // With the records gone, teilnehmer finds nothing for these connections, so empfange and
    // verloren return at once. The goodbyes below therefore neither mark seats as substituted nor
    // report a lost joiner.
    m_teilnehmer.clear();
    for (const QPointer<TVerbindung>& v : offen) {
        if (!v) continue;
        v->Verabschiede(grund);
        // The goodbye may already have led to the connection's deletion, hence the second test of
        // the pointer.
        if (v) v->Socket()->flush();
    }
}

void TGastgeber::Takt() {
    const std::int64_t jetzt = m_uhr();
    std::vector<QPointer<TVerbindung>> still, saeumig;
    for (const TTeilnehmer& t : m_teilnehmer) {
        if (!t.verbindung) continue;
        if (!t.angenommen && jetzt - t.seit > std::int64_t{Beitrittsfrist} * 1000)
            saeumig.push_back(t.verbindung);
        else if (jetzt - t.zuletzt > m_stillezeit)
            still.push_back(t.verbindung);
        else if (t.angenommen)
            t.verbindung->Sende(TPing{m_pingnummer, jetzt});
    }
    ++m_pingnummer;
    for (const QPointer<TVerbindung>& v : saeumig) {
        TTeilnehmer* t = v ? teilnehmer(v) : nullptr;
        if (t)
            brichAb(*t, TAbschied::Zeitueberschreitung,
                    QStringLiteral("nicht rechtzeitig beigetreten"));
    }
    for (const QPointer<TVerbindung>& v : still) {
        TTeilnehmer* t = v ? teilnehmer(v) : nullptr;
        if (t) brichAb(*t, TAbschied::Zeitueberschreitung, QStringLiteral("zu lange still"));
    }
    // One line a minute for all wrong codes, not one a guess.
    if (jetzt - m_zusammengefasst >= std::int64_t{Zusammenfassungsabstand} * 1000) {
        m_zusammengefasst = jetzt;
        if (const auto [falsch, adressen] = m_bremse.NimmZusammenfassung(); falsch > 0)
            qCInfo(lcNetz) << falsch << "falsche Codes von" << adressen << "Adressen";
    }
}

void TGastgeber::neueVerbindung() {
    while (m_server->hasPendingConnections()) {
        QTcpSocket* s = m_server->nextPendingConnection();
        if (!m_gewuenscht) {
            s->abort();
            s->deleteLater();
            continue;
        }
        // A connection still waiting to join makes way: the oldest of the address that has the
        // most of them. Connections that never join cannot keep out a joiner from elsewhere,
        // and a real joiner asks within moments of connecting.
        if (Anwaerterzahl() >= MaxAnwaerter) {
            std::map<QString, int> jeAdresse;
            for (const TTeilnehmer& t : m_teilnehmer)
                if (!t.angenommen) ++jeAdresse[t.adresse];
            const auto weichend = std::min_element(
                m_teilnehmer.begin(), m_teilnehmer.end(),
                [&](const TTeilnehmer& a, const TTeilnehmer& b) {
                    const auto rang = [&](const TTeilnehmer& t) {
                        return std::tuple(t.angenommen, -jeAdresse[t.adresse], t.seit);
                    };
                    return rang(a) < rang(b);
                });
            const QPointer<TVerbindung> alt = weichend->verbindung;
            qCDebug(lcNetz) << "wartende Verbindung von" << weichend->adresse << "geschlossen";
            m_teilnehmer.erase(weichend);
            if (alt) {
                alt->Socket()->abort();
                alt->deleteLater();
            }
        }
        auto* v = new TVerbindung(s, TRolle::Mitspieler, this);
        // A joiner of another protocol version is told so in this version's refusal.
        v->SetzeAntwortAufFremdeVersion(
            TAbgelehnt{TAblehnung::AndereProtokollversion, m_spielversion});
        TTeilnehmer t;
        t.verbindung = v;
        t.zuletzt = t.seit = m_uhr();
        t.adresse = TCodebremse::Schluessel(s->peerAddress());
        m_teilnehmer.push_back(std::move(t));
        connect(v, &TVerbindung::Empfangen, this,
                [this, v](const TNachricht& n) { empfange(v, n); });
        connect(v, &TVerbindung::Fehler, this, [this, v](TProtokollfehler, const QString& text) {
            // Only a joiner's is worth a line: connections that never joined may come by the
            // thousand.
            const TTeilnehmer* t = teilnehmer(v);
            if (t && t->angenommen)
                qCInfo(lcNetz).noquote() << "Nachricht von" << t->name << "abgewiesen:" << text;
            else
                qCDebug(lcNetz).noquote() << "Nachricht einer Verbindung abgewiesen:" << text;
            verloren(v, text);
        });
        connect(v, &TVerbindung::Getrennt, this, [this, v](const QString& grund) {
            verloren(v, grund);
            v->deleteLater();
        });
    }
}

// The result points into the vector and is void after the next push_back or erase.
TGastgeber::TTeilnehmer* TGastgeber::teilnehmer(const TVerbindung* v) {
    const auto it = std::find_if(m_teilnehmer.begin(), m_teilnehmer.end(),
                                 [v](const TTeilnehmer& t) { return t.verbindung == v; });
    return it == m_teilnehmer.end() ? nullptr : &*it;
}

// The order of the tests matters: sitz comes from the network and may be out of range. It is used
// as an index only after it was found among the joiner's own seats.
bool TGastgeber::haeltSitz(const TTeilnehmer& t, int sitz) const {
    return t.angenommen && std::find(t.sitze.begin(), t.sitze.end(), sitz) != t.sitze.end() &&
           m_sitze.sitze[std::size_t(sitz)].art == TSitzart::NetzBesetzt;
}

void TGastgeber::empfange(TVerbindung* v, const TNachricht& n) {
    TTeilnehmer* t = teilnehmer(v);
    if (!t) return;
    t->zuletzt = m_uhr();
    // Before its acceptance a joiner may only ask to join, ping and leave.
    const bool vorzeitig = !t->angenommen && !std::holds_alternative<TBeitritt>(n) &&
                           !std::holds_alternative<TPing>(n) && !std::holds_alternative<TPong>(n) &&
                           !std::holds_alternative<TTschuess>(n);
    if (vorzeitig)
        return brichAb(*t, TAbschied::UngueltigeNachricht,
                       QStringLiteral("Nachricht vor dem Beitritt"));
    std::visit(
        TJe{[&](const TBeitritt& b) {
                if (t->angenommen)
                    brichAb(*t, TAbschied::UngueltigeNachricht, QStringLiteral("zweiter Beitritt"));
                else
                    beitritt(*t, b);
            },
            [&](const TPing& p) {
                v->Sende(TPong{p.nummer, p.uhr, m_uhr()});
            },
            [&](const TTschuess& a) {
                // Left on purpose before the game: no seat to keep for a return.
                if (t->angenommen && !m_begonnen && a.grund == TAbschied::Ende)
                    gibFrei(v);
                else
                    verloren(v, QStringLiteral("verabschiedet"));
                // Nothing more is taken from it, and it holds nothing here.
                v->Schliesse();
            },
            [&](const TWerte& w) {
                if (haeltSitz(*t, w.sitz))
                    Q_EMIT Werte(w.sitz, w.v0, w.phi0);
                else
                    qCDebug(lcNetz) << "Werte für Sitz" << w.sitz << "von" << t->name
                                    << "ignoriert: nicht dessen Sitz";
            },
            [&](const TFeuer& f) {
                if (!haeltSitz(*t, f.sitz))
                    qCDebug(lcNetz) << "Feuer für Sitz" << f.sitz << "von" << t->name
                                    << "ignoriert: nicht dessen Sitz";
                // A joiner's own panel never sends such a shot: it comes from elsewhere.
                else if (const QString fehler = PruefeFeuerwerte(f.v0, f.phi0); !fehler.isEmpty())
                    brichAb(*t, TAbschied::UngueltigeNachricht, fehler);
                else
                    Q_EMIT Feuer(f.sitz, f.v0, f.phi0);
            },
            // A pong only shows the joiner is there; the decoder lets nothing else through.
            [](const auto&) {}},
        n);
}

// Draws until no record has the key. The upper bound is exclusive, so keys run from 1 to
// MaxZaehler - 1; 0 stays free for a joiner without an earlier key. Joiners that are away are
// compared too, as their records remain.
std::int64_t TGastgeber::neuerSchluessel() const {
    for (;;) {
        const auto k =
            std::int64_t(QRandomGenerator::system()->bounded(quint64{1}, quint64(MaxZaehler)));
        if (std::none_of(m_teilnehmer.begin(), m_teilnehmer.end(),
                         [k](const TTeilnehmer& t) { return t.wiederkehr == k; }))
            return k;
    }
}

void TGastgeber::beitritt(TTeilnehmer& t, const TBeitritt& b) {
    std::vector<TBekannterMitspieler> bekannte;
    std::vector<std::size_t> index;
    for (std::size_t i = 0; i < m_teilnehmer.size(); ++i) {
        const TTeilnehmer& k = m_teilnehmer[i];
        if (!k.angenommen) continue;
        bekannte.push_back({k.wiederkehr, k.sitze, !k.verbindung.isNull(), k.name});
        index.push_back(i);
    }
    const std::int64_t jetzt = m_uhr();
    // A guess is not even checked while its address waits.
    if (!m_bremse.DarfPruefen(t.adresse, jetzt)) return lehneAb(t, TAblehnung::ZuVieleVersuche);
    const TBeitrittsentscheid e = PruefeBeitritt(b, m_spielversion, m_code, m_sitze, bekannte);
    if (e.ablehnung == TAblehnung::FalscherCode && m_bremse.Falsch(t.adresse, jetzt))
        qCInfo(lcNetz) << "falscher Code von" << t.adresse;
    if (e.ablehnung) return lehneAb(t, *e.ablehnung);
    m_bremse.Richtig(t.adresse);

    const bool zurueck = e.rueckkehrer >= 0;
    TTeilnehmer* neu = &t;
    if (zurueck) {
        // The returning joiner's record takes the new connection; the pending one goes.
        TTeilnehmer& alt = m_teilnehmer[index[std::size_t(e.rueckkehrer)]];
        const QPointer<TVerbindung> vorige = alt.verbindung;
        alt.verbindung = t.verbindung;
        alt.zuletzt = t.zuletzt;
        const TVerbindung* v = t.verbindung;
        m_teilnehmer.erase(m_teilnehmer.begin() + (&t - m_teilnehmer.data()));
        neu = teilnehmer(v);
        // Its old connection, not yet noticed as lost, is closed without a word.
        if (vorige) vorige->Socket()->abort();
    } else {
        t.angenommen = true;
        t.wiederkehr = neuerSchluessel();
        t.sitze = e.sitze;
    }
    if (!neu || !neu->verbindung) return;
    neu->name = b.name;
    neu->computer = b.computer;
    neu->verbindung->SetzeAntwortAufFremdeVersion(std::nullopt);
    for (const int s : e.sitze) m_sitze.sitze[std::size_t(s)] = {TSitzart::NetzBesetzt, b.name};
    qCDebug(lcNetz) << b.name << (zurueck ? "ist zurück auf" : "nimmt") << "Sitz" << e.sitze;

    const QPointer<TVerbindung> v = neu->verbindung;
    v->Sende(TAngenommen{e.sitze, neu->wiederkehr});
    sitzeGeaendert();
    if (AktuellerStand)
        if (const std::optional<TRundenstand> stand = AktuellerStand(); stand && v)
            v->Sende(*stand);
    const QList<int> sitze = alsListe(e.sitze);
    if (zurueck) {
        Q_EMIT Meldung(Rueckkehrtext(b.name));
        Q_EMIT Zurueckgekehrt(sitze, b.name);
    } else {
        Q_EMIT Beigetreten(sitze, b.name);
    }
    if (FreierNetzsitz(m_sitze) == 0) Q_EMIT AlleSitzeBesetzt();
}

void TGastgeber::Verbreite(const TNachricht& n) {
    // What a joiner would refuse from the host is never sent.
    if (DarfSenden(TRolle::Gastgeber, Nachrichtentyp(n))) sendeAllen(n);
}

// A joiner that is away still counts, so the answer stays the same while its seats are
// substituted. A seat nobody holds gives false.
bool TGastgeber::SpieltComputer(int sitz) const {
    for (const TTeilnehmer& t : m_teilnehmer)
        if (t.angenommen && std::find(t.sitze.begin(), t.sitze.end(), sitz) != t.sitze.end())
            return t.computer;
    return false;
}

// The record goes before the refusal is sent, so nothing more from this connection is taken. t is
// void after the erase, hence the copied pointer.
void TGastgeber::lehneAb(TTeilnehmer& t, TAblehnung grund) {
    qCDebug(lcNetz) << "Beitritt abgelehnt:" << int(grund);
    const QPointer<TVerbindung> v = t.verbindung;
    m_teilnehmer.erase(m_teilnehmer.begin() + (&t - m_teilnehmer.data()));
    if (!v) return;
    v->Sende(TAbgelehnt{grund, m_spielversion});
    v->Verabschiede(TAbschied::Ende);
}

void TGastgeber::brichAb(TTeilnehmer& t, TAbschied grund, const QString& warum) {
    if (t.angenommen)
        qCInfo(lcNetz) << "Verbindung zu" << t.name << "getrennt:" << warum;
    else
        qCDebug(lcNetz) << "Verbindung von" << t.adresse << "getrennt:" << warum;
    const QPointer<TVerbindung> v = t.verbindung;
    if (!v) return;
    verloren(v, warum);
    if (v) v->Verabschiede(grund);
}

void TGastgeber::verloren(TVerbindung* v, const QString& grund) {
    TTeilnehmer* t = teilnehmer(v);
    if (!t) return;
    if (!t->angenommen) {
        m_teilnehmer.erase(m_teilnehmer.begin() + (t - m_teilnehmer.data()));
        return;
    }
    t->verbindung = nullptr;
    for (const int s : t->sitze) m_sitze.sitze[std::size_t(s)].art = TSitzart::NetzVertreten;
    qCInfo(lcNetz) << t->name << "ist nicht mehr verbunden:" << grund;
    const QList<int> sitze = alsListe(t->sitze);
    const QString name = t->name;
    sitzeGeaendert();
    Q_EMIT Meldung(Verlorentext(name));
    Q_EMIT Vertreten(sitze, name);
}

void TGastgeber::gibFrei(TVerbindung* v) {
    TTeilnehmer* t = teilnehmer(v);
    if (!t) return;
    qCInfo(lcNetz) << t->name << "ist gegangen, bevor das Spiel begann";
    for (const int s : t->sitze) m_sitze.sitze[std::size_t(s)] = {TSitzart::NetzOffen, QString()};
    m_teilnehmer.erase(m_teilnehmer.begin() + (t - m_teilnehmer.data()));
    sitzeGeaendert();
}

void TGastgeber::sendeAllen(const TNachricht& n) {
    // Pending connections are left out, since a joiner breaks off when an announcement comes
    // before its answer.
    for (const TTeilnehmer& t : m_teilnehmer)
        if (t.angenommen && t.verbindung) t.verbindung->Sende(n);
}

// The signal comes last, so a slot that asks Lauscht or Sitze already sees the new state.
void TGastgeber::sitzeGeaendert() {
    sendeAllen(m_sitze);
    pruefeLauschen();
    Q_EMIT SitzeGeaendert(m_sitze);
}

// Brings the server in line with what is wanted and does nothing if it already is, so it can be
// called after any seat change.
void TGastgeber::pruefeLauschen() {
    const bool soll = m_gewuenscht && NimmtBeitritteAn(m_sitze);
    if (soll && !m_server->isListening()) {
        if (m_server->listen(m_adresse, m_port)) {
            // With port 0 the system picks one. Keeping it means that a later reopening uses the
            // port the joiners already know.
            m_port = m_server->serverPort();
        } else {
            m_fehlertext = m_server->errorString();
            qCInfo(lcNetz) << "kein Lauschen auf Port" << m_port << ":" << m_fehlertext;
            Q_EMIT Meldung(
                QStringLiteral("Port %1 ist nicht zu haben: %2").arg(m_port).arg(m_fehlertext));
        }
    } else if (!soll && m_server->isListening()) {
        // Closing ends only the taking of new connections; the joiners already connected stay.
        m_server->close();
    }
}
