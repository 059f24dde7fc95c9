#include "Netz/Mitspielerverbindung.h"

#include "Grundlagen/Zahlen.h"
#include "Netz/Verbindung.h"

#include <QTcpSocket>
#include <algorithm>
#include <utility>

namespace {

// One handler per message type, for std::visit.
template <typename... F> struct TJe : F... { using F::operator()...; };
// Needed so that TJe{...} can be written without naming the lambdas' types.
template <typename... F> TJe(F...) -> TJe<F...>;

// Why no connection to the host came about, for the player.
QString unerreichbar(QAbstractSocket::SocketError fehler, const QString& qtText) {
    switch (fehler) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("Der Gastgeber ist nicht erreichbar: unter dieser Adresse und "
                              "diesem Port wartet kein Spiel auf Mitspieler.");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("Der Gastgeber ist nicht erreichbar: diesen Rechner gibt es im "
                              "Netz nicht.");
    case QAbstractSocket::RemoteHostClosedError:
        return QStringLiteral("Der Gastgeber hat die Verbindung geschlossen.");
    default:
        return QStringLiteral("Der Gastgeber ist nicht erreichbar (%1).").arg(qtText);
    }
}

} // namespace

TMitspielerverbindung::TMitspielerverbindung(const QString& spielversion, QObject* parent)
    : QObject(parent), m_spielversion(spielversion) {
    m_takt.setInterval(Pingabstand);
    connect(&m_takt, &QTimer::timeout, this, &TMitspielerverbindung::Takt);
    m_wertetakt.setSingleShot(true);
    m_wertetakt.setInterval(Werteabstand);
    connect(&m_wertetakt, &QTimer::timeout, this, &TMitspielerverbindung::sendeWartendeWerte);
}

TMitspielerverbindung::~TMitspielerverbindung() {
    if (m_verbindung) {
        // Cut off first, so that the goodbye cannot lead to a signal from an object that is going
        // away.
        disconnect(m_verbindung, nullptr, this, nullptr);
        if (!m_ende) m_verbindung->Verabschiede(TAbschied::Ende);
        // The event loop may not get to this socket again, so the goodbye is pushed out now.
        m_verbindung->Socket()->flush();
    }
}

bool TMitspielerverbindung::Verbinde(const QString& host, quint16 port, const QString& code,
                                     const QString& name, std::int64_t wiederkehr) {
    TBeitritt b{m_spielversion, BereinigeCode(code), BereinigeNamen(name), wiederkehr, m_computer};
    // Everything is checked before Trenne, so a refused call leaves a running attempt untouched.
    // The name is tested after cleaning, because one that looks filled may end up empty.
    if (!IstGueltigerCode(b.code) || b.name.isEmpty() || wiederkehr < 0 || wiederkehr > MaxZaehler)
        return false;
    Trenne();
    m_beitritt = b;
    m_angenommen = false;
    m_ende = false;
    m_sitze.clear();
    m_wiederkehr = 0;
    // Samples from an earlier host say nothing about this one's clock.
    m_proben.clear();
    // Silence counts from the start of the attempt, so a host that never answers runs into the
    // same limit.
    m_zuletzt = m_uhr();

    auto* s = new QTcpSocket;
    auto* v = new TVerbindung(s, TRolle::Gastgeber, this);
    m_verbindung = v;
    // The join is sent only once the socket is up, and not if this attempt has been given up
    // meanwhile.
    connect(s, &QTcpSocket::connected, v, [v, this] {
        if (v == m_verbindung) v->Sende(m_beitritt);
    });
    connect(v, &TVerbindung::Empfangen, this, [this, v](const TNachricht& n) {
        if (v == m_verbindung) empfange(n);
    });
    connect(v, &TVerbindung::Fehler, this, [this, v](TProtokollfehler art, const QString& text) {
        if (v == m_verbindung) fehler(art, text);
    });
    connect(v, &TVerbindung::Getrennt, this, [this, v](const QString& grund) {
        if (v == m_verbindung) getrennt(grund);
        // Outside the comparison, so that connections already replaced are deleted as well.
        v->deleteLater();
    });
    s->connectToHost(host, port);
    // The timer runs before the acceptance too, though only to notice silence; Takt sends no pings
    // until then.
    m_takt.start();
    return true;
}

void TMitspielerverbindung::Trenne() {
    m_takt.stop();
    m_wertetakt.stop();
    m_wartendeWerte.reset();
    const bool offen = !m_ende;
    m_ende = true;
    // The old connection goes once its goodbye is written; it is no longer this one.
    const QPointer<TVerbindung> alt = m_verbindung;
    m_verbindung = nullptr;
    if (alt && offen) {
        alt->Verabschiede(TAbschied::Ende);
        // Out at once: this object, and the connection with it, may go before the socket's
        // next pass. The close this may end in is no longer this one's to report.
        if (alt) alt->Socket()->flush();
    }
}

void TMitspielerverbindung::SetzeZeiten(int pingabstandMs, int stillezeitMs) {
    m_takt.setInterval(pingabstandMs);
    m_stillezeit = std::int64_t{stillezeitMs} * 1000;
}

bool TMitspielerverbindung::istMeinSitz(int sitz) const {
    return std::find(m_sitze.begin(), m_sitze.end(), sitz) != m_sitze.end();
}

bool TMitspielerverbindung::SendeWerte(int sitz, const QString& v0, const QString& phi0) {
    if (!IstAngenommen() || !istMeinSitz(sitz) || !m_verbindung) return false;
    if (!IstEdittext(v0) || !IstEdittext(phi0)) return false;
    m_wartendeWerte = TWerte{sitz, v0, phi0};
    if (!m_wertetakt.isActive()) sendeWartendeWerte();
    return true;
}

void TMitspielerverbindung::sendeWartendeWerte() {
    if (!m_wartendeWerte) return;
    const TWerte w = *std::exchange(m_wartendeWerte, std::nullopt);
    if (!IstAngenommen() || !m_verbindung) return;
    m_verbindung->Sende(w);
    m_wertetakt.start();
}

bool TMitspielerverbindung::SendeFeuer(int sitz, const QString& v0, const QString& phi0) {
    if (!IstAngenommen() || !istMeinSitz(sitz) || !m_verbindung) return false;
    std::pair<QString, QString> w;
    try {
        w = FeuerwerteFuerGastgeber(v0, phi0);
    } catch (const TFliesskommaueberlauf&) {
        return false;
    }
    // The host sees the values the shot was aimed with before it.
    sendeWartendeWerte();
    if (!m_verbindung) return false;
    return m_verbindung->Sende(TFeuer{sitz, w.first, w.second});
}

std::optional<std::int64_t> TMitspielerverbindung::Uhrversatz() const {
    return SchaetzeUhrversatz(m_proben);
}

void TMitspielerverbindung::Takt() {
    if (m_ende || !m_verbindung) return;
    const std::int64_t jetzt = m_uhr();
    // Silence is tested before the next ping. With 10 s the attempt ends at the first tick after
    // more than 10,000,000 µs without a message.
    if (jetzt - m_zuletzt > m_stillezeit) {
        // A socket that is still connecting has nobody to say goodbye to, and its text says
        // unreachable rather than no longer answering.
        if (m_verbindung->Socket()->state() != QAbstractSocket::ConnectedState) {
            beende(QStringLiteral("Der Gastgeber ist nicht erreichbar."));
            return;
        }
        m_verbindung->Verabschiede(TAbschied::Zeitueberschreitung);
        beende(QStringLiteral("Der Gastgeber antwortet nicht mehr."));
        return;
    }
    if (m_angenommen) m_verbindung->Sende(TPing{m_pingnummer++, jetzt});
}

void TMitspielerverbindung::beende(const QString& text) {
    m_takt.stop();
    m_wertetakt.stop();
    m_wartendeWerte.reset();
    m_ende = true;
    if (m_verbindung) m_verbindung->Socket()->disconnectFromHost();
    m_verbindung = nullptr;
    Q_EMIT Getrennt(text);
}

void TMitspielerverbindung::brichAb(const QString& text) {
    qCInfo(lcNetz) << "ungültige Nachricht des Gastgebers:" << text;
    // The goodbye has to come before beende, which lets go of the connection.
    if (m_verbindung) m_verbindung->Verabschiede(TAbschied::UngueltigeNachricht);
    beende(QStringLiteral("Der Gastgeber hat eine ungültige Nachricht gesendet (%1).").arg(text));
}

void TMitspielerverbindung::empfange(const TNachricht& n) {
    if (m_ende) return;
    // A handler of what is signalled here may delete this connection.
    const QPointer<TMitspielerverbindung> selbst(this);
    const std::int64_t jetzt = m_uhr();
    m_zuletzt = jetzt;
    // Before the answer to the join only the answer, pings and the goodbye may come.
    const bool antwort =
        std::holds_alternative<TAngenommen>(n) || std::holds_alternative<TAbgelehnt>(n);
    if (m_angenommen == antwort && !std::holds_alternative<TPing>(n) &&
        !std::holds_alternative<TPong>(n) && !std::holds_alternative<TTschuess>(n))
        return brichAb(m_angenommen ? QStringLiteral("zweite Antwort auf den Beitritt")
                                    : QStringLiteral("Nachricht vor der Antwort"));
    std::visit(TJe{[&](const TAngenommen& a) {
                       m_angenommen = true;
                       m_sitze = a.sitze;
                       m_wiederkehr = a.wiederkehr;
                       // The first estimate of the clock at once, not after a ping interval.
                       m_verbindung->Sende(TPing{m_pingnummer++, jetzt});
                       Q_EMIT Angenommen(QList<int>(a.sitze.begin(), a.sitze.end()), a.wiederkehr);
                   },
                   [&](const TAbgelehnt& a) {
                       m_takt.stop();
                       m_wertetakt.stop();
                       m_ende = true;
                       m_verbindung = nullptr;
                       Q_EMIT Abgelehnt(a.grund,
                                        Ablehnungstext(a.grund, a.spielversion, m_spielversion));
                   },
                   [&](const TTschuess& t) {
                       Q_EMIT Verabschiedet(t.grund);
                       beende(Abschiedstext(t.grund));
                   },
                   [&](const TPing& p) {
                       m_verbindung->Sende(TPong{p.nummer, p.uhr, jetzt});
                   },
                   [&](const TPong& p) {
                       // Only an answer to a ping of this side, and one that came back after it
                       // left.
                       if (p.nummer >= m_pingnummer || p.uhrPing > jetzt) return;
                       m_proben.push_back({p.uhrPing, p.uhrPong, jetzt});
                       if (m_proben.size() > Probenzahl) m_proben.erase(m_proben.begin());
                       Q_EMIT UhrversatzGeschaetzt(*Uhrversatz());
                   },
                   [&](const TSitze& s) { Q_EMIT SitzeGeaendert(s); },
                   [&](const TRundenstand& r) { Q_EMIT Rundenstand(r); },
                   [&](const TWerte& w) { Q_EMIT Werte(w.sitz, w.v0, w.phi0); },
                   [&](const TAbschuss& a) { Q_EMIT Abschuss(a); },
                   [&](const TZug& z) { Q_EMIT Zug(z.sitz); },
                   [&](const TStationsfall& f) { Q_EMIT Stationsfall(f); },
                   [&](const TFlugende& f) { Q_EMIT Flugende(f); },
                   [&](const TRundenende& r) { Q_EMIT Rundenende(r); },
                   [&](const TWeiter& w) { Q_EMIT Weiter(w.runde); },
                   // The decoder lets no joiner's message through from the host.
                   [](const auto&) {}},
               n);
    if (!selbst || m_ende) return;
    const int typ = Nachrichtentyp(n);
    if (typ >= Typnummer<TSitze>() && typ <= Typnummer<TWeiter>()) Q_EMIT Angesagt(n);
}

void TMitspielerverbindung::fehler(TProtokollfehler art, const QString& text) {
    if (m_ende) return;
    // A host of another protocol version refuses in its own version: only its number is read.
    if (art == TProtokollfehler::FremdeVersion && !m_angenommen) {
        const QString gastgeber = QString::number(m_verbindung->FremdeVersion());
        m_takt.stop();
        m_ende = true;
        m_verbindung = nullptr;
        Q_EMIT Abgelehnt(TAblehnung::AndereProtokollversion,
                         Ablehnungstext(TAblehnung::AndereProtokollversion, gastgeber,
                                        QString::number(Protokollversion)));
        return;
    }
    qCInfo(lcNetz) << "ungültige Nachricht des Gastgebers:" << text;
    // TVerbindung has said goodbye and is closing.
    if (art == TProtokollfehler::ZuViele || art == TProtokollfehler::Stau)
        beende(QStringLiteral("Der Gastgeber sendet mehr, als das Spiel erlaubt (%1); die "
                              "Verbindung ist getrennt.")
                   .arg(text));
    else
        beende(
            QStringLiteral("Der Gastgeber hat eine ungültige Nachricht gesendet (%1).").arg(text));
}

// Only an unexpected closing gets past the first test; after a goodbye, a refusal or an error
// m_ende is already set.
void TMitspielerverbindung::getrennt(const QString& grund) {
    if (m_ende) return;
    qCInfo(lcNetz) << "Verbindung zum Gastgeber getrennt:" << grund;
    // The text is built before beende runs, while the socket's error can still be read through
    // m_verbindung. A refused connection, for example, gives the text that no game waits at this
    // address and port.
    beende(m_angenommen ? QStringLiteral("Die Verbindung zum Gastgeber ist abgebrochen.")
                        : unerreichbar(m_verbindung->Socket()->error(), grund));
}
