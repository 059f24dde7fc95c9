// A real host's connection handling on any sequence of bytes from up to 16 peers at once, over
// 127.0.0.1: each input is split into pieces (Gastgeberstrom.h), each piece written to its
// connection and the event loop run until the host has taken it (read it all, or closed the
// connection) and this side has read the host's answers. After every piece: the host holds no
// more connections than its joiners and the pending ones it allows, its seat table (checked at
// every change too) is one the session's rules can reach, everything it sent is a valid message of
// its side, a connection that sent something invalid is closed, and a goodbye for an invalid
// message follows one. Each run has a host of its own: its interface has no way back to a fresh
// seat table. The host's clock is the run's own, moved only by the input, so that nothing depends
// on time.
#include "Fuzzpruefung.h"
#include "Gastgeberstrom.h"
#include "Netz/Gastgeber.h"
#include "Netz/Sitzung.h"
#include "Netz/Verbindung.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTcpSocket>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdint>
#include <linux/sockios.h>
#include <memory>
#include <optional>
#include <string>
#include <sys/ioctl.h>
#include <vector>

namespace {

namespace G = Gastgeberstrom;

// Event-loop passes in a row in which nothing moves before a piece counts as taken as far as
// the host will take it (a host may stop reading a peer); and passes at most in all.
constexpr int RuhigeDurchlaeufe = 20;
constexpr int MaxDurchlaeufe = 200000;

// The seats the fuzzed host opens: three network seats between a person and a computer of
// its own, which no peer may ever change.
constexpr std::array<int, 3> Netzsitze{1, 3, 5};
TSitze anfangssitze() {
    TSitze s;
    for (const int i : Netzsitze) s.sitze[std::size_t(i)] = {TSitzart::NetzOffen, {}};
    s.sitze[2] = {TSitzart::MenschBeimHost, QStringLiteral("Gast")};
    s.sitze[4] = {TSitzart::Computer, QStringLiteral("Rechner")};
    return s;
}

// The kernel's counts of a socket: bytes waiting to be read, bytes not yet sent.
int lesbar(const QTcpSocket& s) {
    int n = 0;
    return s.socketDescriptor() >= 0 && ioctl(int(s.socketDescriptor()), FIONREAD, &n) == 0 ? n : 0;
}
int ungesendet(const QTcpSocket& s) {
    int n = 0;
    return s.socketDescriptor() >= 0 && ioctl(int(s.socketDescriptor()), SIOCOUTQNSD, &n) == 0 ? n
                                                                                               : 0;
}

// What the host must make of everything one connection sent, as the protocol document says:
// a frame beyond the limit or empty, a message that is not valid from a joiner, or one out of
// order (before its join is accepted anything but a join, ping, pong or goodbye; a second join),
// or a shot for one of its own seats with values beyond the panel's range is invalid and ends
// the connection; after its own goodbye a peer's order no longer counts,
// but a frame the host reads still has to be valid.
struct TUrteil {
    bool mussSchliessen = false; // the host has to close this connection
    bool ungueltig = false;      // something in it is invalid
    std::optional<TBeitritt> beitritt;
};

TUrteil beurteile(const QByteArray& strom, bool angenommen, const std::vector<int>& sitze) {
    TUrteil u;
    bool abschied = false;
    qsizetype i = 0;
    while (i + TVerbindung::Rahmenkopf <= strom.size()) {
        const quint32 laenge = qFromBigEndian<quint32>(strom.constData() + i);
        if (laenge == 0 || laenge > quint32(MaxNachrichtengroesse)) {
            u.mussSchliessen = u.ungueltig = true;
            return u;
        }
        if (i + TVerbindung::Rahmenkopf + qsizetype(laenge) > strom.size()) break;
        const TEmpfang e = DekodiereNachricht(
            QByteArrayView(strom).sliced(i + TVerbindung::Rahmenkopf, laenge), TRolle::Mitspieler);
        i += TVerbindung::Rahmenkopf + qsizetype(laenge);
        if (!e.nachricht) {
            u.mussSchliessen = u.ungueltig = true;
            return u;
        }
        const TNachricht& n = *e.nachricht;
        bool falsch = false;
        if (const auto* b = std::get_if<TBeitritt>(&n)) {
            falsch = u.beitritt.has_value();
            if (!u.beitritt) u.beitritt = *b;
        } else if (!std::holds_alternative<TPing>(n) && !std::holds_alternative<TPong>(n) &&
                   !std::holds_alternative<TTschuess>(n)) {
            falsch = !(u.beitritt && angenommen);
            if (const auto* f = std::get_if<TFeuer>(&n);
                f && std::find(sitze.begin(), sitze.end(), f->sitz) != sitze.end())
                falsch = falsch || !PruefeFeuerwerte(f->v0, f->phi0).isEmpty();
        }
        if (falsch) {
            u.ungueltig = true;
            if (!abschied) {
                u.mussSchliessen = true;
                return u;
            }
        }
        if (std::holds_alternative<TTschuess>(n)) abschied = true;
    }
    return u;
}

[[noreturn]] void fehler(const char* was, int stueck, int verbindung, const std::string& erwartet,
                         const std::string& erhalten) {
    Fuzzfehler(was,
               "piece " + std::to_string(stueck) + ", connection " + std::to_string(verbindung),
               erwartet, erhalten);
    std::abort();
}

std::string alsText(const TSitze& s) {
    std::string t;
    for (int i = 1; i <= MaxSpieler; ++i)
        t += std::to_string(int(s.sitze[std::size_t(i)].art)) + ":" +
             s.sitze[std::size_t(i)].name.toStdString() + " ";
    return t;
}

// One connection of the peers, with everything it sent and got.
struct TKunde {
    std::unique_ptr<QTcpSocket> socket;
    quint16 port = 0; // its own, once connected
    QByteArray gesendet, empfangen;
    qsizetype gelesen = 0; // of empfangen, the frames already checked
    bool angenommen = false;
    std::vector<int> sitze;            // those its acceptance gave it
    std::optional<TAbschied> abschied; // the host's goodbye
};

class TLauf {
public:
    explicit TLauf(QByteArrayView eingabe) : m_host(anfangssitze(), G::Spielversion()) {
        m_host.SetzeUhr([this] { return m_uhr; });
        // The previous run's port again: every run's host closes connections and leaves them
        // waiting out their time in the kernel, and a new port each run would use up the
        // system's free ports within a minute of fast runs.
        static quint16 voriger = 0;
        if (!m_host.Lausche(QHostAddress::LocalHost, voriger) &&
            (voriger == 0 || !m_host.Lausche(QHostAddress::LocalHost, 0)))
            fehler("TGastgeber::Lausche", 0, 0, "listening", m_host.Fehlertext().toStdString());
        voriger = m_host.Port();
        // The corpus's joins carry the placeholder: it becomes this host's code in each
        // connection's bytes, wherever the pieces cut it.
        m_stuecke = G::Zerlege(eingabe);
        for (int nr = 0; nr < G::Verbindungen; ++nr) {
            QByteArray strom;
            for (const G::TStueck& s : m_stuecke)
                if (s.verbindung == nr) strom += s.daten;
            strom.replace(G::Platzhaltercode, m_host.Code().toLatin1());
            qsizetype i = 0;
            for (G::TStueck& s : m_stuecke)
                if (s.verbindung == nr) {
                    s.daten = strom.mid(i, s.daten.size());
                    i += s.daten.size();
                }
        }
        m_vorige = m_host.Sitze();
        QObject::connect(&m_host, &TGastgeber::SitzeGeaendert, &m_host, [this](const TSitze& s) {
            if (!(s == m_host.Sitze()))
                fehler("SitzeGeaendert", m_stueck, -1, alsText(m_host.Sitze()), alsText(s));
            // Each change on its own: one piece may hold several (a return, then a goodbye).
            pruefeSitze();
        });
        const auto nurEigene = [this](int sitz, const QString&, const QString&) {
            if (sitz < 1 || sitz > MaxSpieler ||
                m_host.Sitze().sitze[std::size_t(sitz)].art != TSitzart::NetzBesetzt)
                fehler("Werte or Feuer handed on", m_stueck, -1, "a seat a joiner holds",
                       "seat " + std::to_string(sitz) + " in " + alsText(m_host.Sitze()));
        };
        QObject::connect(&m_host, &TGastgeber::Werte, &m_host, nurEigene);
        QObject::connect(&m_host, &TGastgeber::Feuer, &m_host, nurEigene);
    }

    ~TLauf() {
        // No goodbye or close of this run may reach the next one.
        for (TKunde& k : m_kunden)
            if (k.socket) k.socket->abort();
    }

    void Laufe() {
        for (const G::TStueck& s : m_stuecke) {
            nimm(s);
            ++m_stueck;
        }
    }

private:
    void nimm(const G::TStueck& s) {
        TKunde& k = m_kunden[std::size_t(s.verbindung)];
        // A host that does not listen has no new connections. Its port is then free for any
        // other program, and a connection to it could reach that one or, with this side's
        // port drawn alike, this side itself.
        const bool neu = !k.socket || k.socket->state() == QAbstractSocket::UnconnectedState;
        if (neu && !m_host.Lauscht()) {
            k = TKunde{};
        } else if (neu) {
            k = TKunde{};
            k.socket = std::make_unique<QTcpSocket>();
            QTcpSocket* sock = k.socket.get();
            QObject::connect(sock, &QTcpSocket::readyRead, sock,
                             [&k, sock] { k.empfangen += sock->readAll(); });
            // The kernel takes the connection into the host's queue by itself; the host may
            // then refuse it.
            sock->connectToHost(QHostAddress::LocalHost, m_host.Port());
            if (sock->waitForConnected(5000)) k.port = sock->localPort();
        }
        if (k.socket && k.socket->state() == QAbstractSocket::ConnectedState &&
            !s.daten.isEmpty()) {
            k.socket->write(s.daten);
            k.gesendet += s.daten;
        }
        setzeAb();
        if (k.socket && (s.nachher & G::Schliessen)) k.socket->disconnectFromHost();
        if (s.nachher & G::Stille) {
            m_uhr += (std::int64_t{TGastgeber::Stillezeit} + 1) * 1000;
            m_host.Takt();
        }
        if (s.nachher & G::Spielbeginn) {
            m_begonnen = true;
            m_host.BeginneSpiel();
        }
        if (s.nachher & G::Ansage) m_host.SendeZug(TZug{1});
        if (s.nachher) setzeAb();
        pruefe();
    }

    // The host's end of a peer's connection: its socket, by the peer's port.
    QTcpSocket* hostseite(const TKunde& k) const {
        if (k.port == 0) return nullptr;
        for (QTcpSocket* h : m_host.findChildren<QTcpSocket*>())
            if (h->peerPort() == k.port && h->localPort() == m_host.Port()) return h;
        return nullptr;
    }

    // Whether the host has taken all a connection sent (or closed it) and this side has read
    // all the host wrote.
    bool ruhig(const TKunde& k) const {
        const QTcpSocket& s = *k.socket;
        const QTcpSocket* h = hostseite(k);
        // Closed here: once the host has seen it too.
        if (s.state() == QAbstractSocket::UnconnectedState)
            return s.bytesAvailable() == 0 && (!h || h->state() != QAbstractSocket::ConnectedState);
        if (s.state() != QAbstractSocket::ConnectedState || s.bytesToWrite() > 0 ||
            ungesendet(s) > 0 || lesbar(s) > 0 || s.bytesAvailable() > 0)
            return false;
        return h && h->state() == QAbstractSocket::ConnectedState && h->bytesToWrite() == 0 &&
               ungesendet(*h) == 0 && lesbar(*h) == 0 && h->bytesAvailable() == 0;
    }

    // What changes while bytes move, to tell a host that stopped reading from one still busy.
    std::vector<qint64> stand() const {
        std::vector<qint64> v;
        for (const TKunde& k : m_kunden)
            if (k.socket)
                v.insert(v.end(), {k.socket->state(), k.socket->bytesToWrite(),
                                   ungesendet(*k.socket), lesbar(*k.socket), k.empfangen.size()});
        for (const QTcpSocket* h : m_host.findChildren<QTcpSocket*>())
            v.insert(v.end(), {h->state(), h->bytesToWrite(), ungesendet(*h), lesbar(*h),
                               h->bytesAvailable()});
        return v;
    }

    void setzeAb() {
        std::vector<qint64> vorher;
        int gleich = 0;
        for (int n = 0; n < MaxDurchlaeufe && gleich < RuhigeDurchlaeufe; ++n) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            for (TKunde& k : m_kunden)
                if (k.socket && k.socket->bytesAvailable() > 0) k.empfangen += k.socket->readAll();
            if (std::all_of(m_kunden.begin(), m_kunden.end(),
                            [this](const TKunde& k) { return !k.socket || ruhig(k); }))
                return;
            std::vector<qint64> jetzt = stand();
            gleich = jetzt == vorher ? gleich + 1 : 0;
            vorher = std::move(jetzt);
        }
    }

    // Every whole frame the host sent since the last look, checked as a joiner checks it.
    void pruefeEmpfang(TKunde& k, int nr) {
        while (k.gelesen + TVerbindung::Rahmenkopf <= k.empfangen.size()) {
            const quint32 laenge = qFromBigEndian<quint32>(k.empfangen.constData() + k.gelesen);
            if (laenge == 0 || laenge > quint32(MaxNachrichtengroesse))
                fehler("the host's frame", m_stueck, nr, "a length of 1..65536",
                       std::to_string(laenge));
            if (k.gelesen + TVerbindung::Rahmenkopf + qsizetype(laenge) > k.empfangen.size())
                return;
            const TEmpfang e = DekodiereNachricht(
                QByteArrayView(k.empfangen).sliced(k.gelesen + TVerbindung::Rahmenkopf, laenge),
                TRolle::Gastgeber);
            k.gelesen += TVerbindung::Rahmenkopf + qsizetype(laenge);
            if (!e.nachricht)
                fehler("the host's message", m_stueck, nr, "a valid message of the host",
                       e.text.toStdString());
            if (const auto* a = std::get_if<TAngenommen>(&*e.nachricht)) {
                k.angenommen = true;
                k.sitze = a->sitze;
            }
            if (const auto* t = std::get_if<TTschuess>(&*e.nachricht)) k.abschied = t->grund;
        }
    }

    void pruefe() {
        for (int nr = 0; nr < G::Verbindungen; ++nr) {
            TKunde& k = m_kunden[std::size_t(nr)];
            if (!k.socket) continue;
            pruefeEmpfang(k, nr);
            if (!ruhig(k)) continue;
            const TUrteil u = beurteile(k.gesendet, k.angenommen, k.sitze);
            const bool offen = k.socket->state() != QAbstractSocket::UnconnectedState;
            if (u.mussSchliessen && offen)
                fehler("a connection that sent something invalid", m_stueck, nr, "closed",
                       "still open");
            if (k.abschied == TAbschied::UngueltigeNachricht && !u.ungueltig)
                fehler("the host's goodbye", m_stueck, nr, "for something invalid",
                       "an invalid message, after valid ones only");
            if (k.angenommen && (!u.beitritt || u.beitritt->code != m_host.Code() ||
                                 u.beitritt->spielversion != G::Spielversion()))
                fehler("a join accepted", m_stueck, nr, "with the host's code and version",
                       u.beitritt ? u.beitritt->code.toStdString() : "without a join");
        }
        pruefeVerbindungen();
        pruefeSitze();
    }

    // A host holds its joiners' connections and a bounded number of pending ones, whatever
    // the peers send or leave unfinished.
    void pruefeVerbindungen() const {
        int offen = 0;
        for (const QTcpSocket* h : m_host.findChildren<QTcpSocket*>())
            if (h->state() == QAbstractSocket::ConnectedState) ++offen;
        const int erlaubt = m_host.Mitspielerzahl() + TGastgeber::MaxAnwaerter;
        if (offen > erlaubt)
            fehler("connections the host holds", m_stueck, -1, "at most " + std::to_string(erlaubt),
                   std::to_string(offen));
    }

    // The host's own seats stay as they are; a network seat goes only from waiting to held or
    // left out, from held to away and back, and before the game from held to waiting (its
    // joiner left on purpose); a held seat has a name and a connected joiner.
    void pruefeSitze() {
        const TSitze& s = m_host.Sitze();
        const TSitze anfang = anfangssitze();
        int besetzt = 0;
        for (int i = 1; i <= MaxSpieler; ++i) {
            const TSitzeintrag& e = s.sitze[std::size_t(i)];
            const TSitzart vorher = m_vorige.sitze[std::size_t(i)].art;
            const bool netz = std::find(Netzsitze.begin(), Netzsitze.end(), i) != Netzsitze.end();
            bool gut = true;
            if (!netz) {
                gut = e == anfang.sitze[std::size_t(i)];
            } else {
                switch (e.art) {
                case TSitzart::NetzOffen:
                    gut = (vorher == TSitzart::NetzOffen || vorher == TSitzart::NetzBesetzt) &&
                          !m_begonnen && e.name.isEmpty();
                    break;
                case TSitzart::Frei:
                    gut = (vorher == TSitzart::NetzOffen || vorher == TSitzart::Frei) &&
                          m_begonnen && e.name.isEmpty();
                    break;
                case TSitzart::NetzBesetzt:
                    ++besetzt;
                    [[fallthrough]];
                case TSitzart::NetzVertreten:
                    gut = vorher != TSitzart::Frei && !e.name.isEmpty();
                    break;
                default:
                    gut = false;
                }
            }
            if (!gut)
                fehler("the seat table", m_stueck, -1,
                       "a table the rules reach from " + alsText(m_vorige), alsText(s));
        }
        if (besetzt != m_host.Mitspielerzahl())
            fehler("seats held", m_stueck, -1,
                   "one per connected joiner: " + std::to_string(m_host.Mitspielerzahl()),
                   alsText(s));
        if (m_host.Lauscht() && !NimmtBeitritteAn(s))
            fehler("listening", m_stueck, -1, "only while a seat waits for a joiner", alsText(s));
        m_vorige = s;
    }

    TGastgeber m_host;
    std::vector<G::TStueck> m_stuecke;
    std::int64_t m_uhr = 1'000'000;
    std::array<TKunde, G::Verbindungen> m_kunden;
    TSitze m_vorige;
    bool m_begonnen = false;
    int m_stueck = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    static int argc = 1;
    static char name[] = "fuzz_gastgeber";
    static char* argv[] = {name, nullptr};
    static QCoreApplication anwendung(argc, argv);
    // A line per join, refusal and drop would cost more than the run itself.
    static const bool leise = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("vorlanth.netz.info=false\n"
                                                        "vorlanth.netz.debug=false"));
        return true;
    }();
    (void)leise;
    {
        TLauf lauf(QByteArrayView(daten, qsizetype(groesse)));
        lauf.Laufe();
    }
    // What the host left to be deleted goes before the next run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
