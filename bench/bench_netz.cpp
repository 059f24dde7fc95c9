// Figures, never judged: a network game of three PCs, each PC a process of its own (the
// player and planet tables are per process), on the loopback address only. The program
// starts itself as the host (a round on a drawing surface, no window, with the host's
// connections, the round's messages and two network seats; no announcement on the local
// network) and as two joiners (a round that follows the host's), and:
//  (a) times each joiner's fire action to the shot's launch at the host and on the other
//      joiner's round (which shows it the fixed display delay after the host's launch; printed
//      with and without it), over many shots that end on a planet at once;
//  (b) counts the bytes each PC sends and receives (the kernel's count of each TCP socket)
//      while 10 long shots are in the air, and while they are launched;
//  (c) measures the processor time of a joiner, and of a round of this PC flying the same 10
//      shots, over the same window;
//  (d) lets a peer of this program flood the host with pings (as fast as its socket takes
//      them, never reading) for a while, once before joining and once after a real join, and
//      prints the host's memory (idle, peak, growth), the joiners' latency from fire action to
//      launch at the host and at the other joiner beside the same without a flooder, and
//      whether and when the host dropped the flooder, with which goodbye.
// Each run is a set of fresh processes; three runs, min and median of each figure.
//   bench_netz [--laeufe N] [--schuesse N] [--verzug MS] [--flutdauer S] [--nur-flut]
// --schuesse: latency shots per joiner (default 60); --verzug: also the latency with a relay
// in the joiners' way that holds every byte for MS ms in each direction (default 50: a round
// trip of 100 ms; 0 leaves it out); --flutdauer: the flood's length (default 30 s);
// --nur-flut: (d) alone.
#include "Benchumgebung.h"
#include "Grundlagen/Zeichenflaeche.h"
#include "Hauptprogramm/Fenster.h"
#include "Netz/Gastgeber.h"
#include "Netz/Mitspielerverbindung.h"
#include "Netz/Verbindung.h"
#include "Netz/Zeitplan.h"
#include "RaumschiffThreads/Planeten.h"
#include "Runde/Netzsitz.h"
#include "Runde/Runde.h"
#include "Runde/Rundenfunk.h"
#include "Spieltabelle/Spieler.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <linux/tcp.h>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>

namespace {

constexpr int Langschuesse = 5;      // per joiner: 10 shots in the air
constexpr int Fenstervorlauf = 1000; // ms after the 10th launch before the window opens
constexpr int Fensterdauer = 5000;   // ms
constexpr int Prozessfrist = 240;    // s: every process ends by then, whatever happens
// A segment's IPv4 and TCP headers with timestamps, as loopback carries them.
constexpr int Kopfbytes = 52;

std::int64_t jetzt() {
    return SteadyMikrosekunden();
}

// A line for the program that started this process, at once.
__attribute__((format(printf, 1, 2))) void zeile(const char* format, ...) {
    va_list werte;
    va_start(werte, format);
    std::vprintf(format, werte);
    va_end(werte);
    std::fflush(stdout);
}

double prozessorMikrosekunden() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) * 1e6 +
           double(r.ru_utime.tv_usec + r.ru_stime.tv_usec);
}

// A figure of this process's memory from the kernel, in KiB: VmRSS now, VmHWM the peak since
// the start or since setzeSpitzeZurueck.
long speicherKiB(const char* feld) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char z[256];
    long kib = -1;
    const std::size_t n = std::strlen(feld);
    while (std::fgets(z, sizeof z, f))
        if (std::strncmp(z, feld, n) == 0 && z[n] == ':') kib = std::atol(z + n + 1);
    std::fclose(f);
    return kib;
}
void setzeSpitzeZurueck() {
    if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

// What the kernel counted on a process's game sockets.
struct TZaehler {
    double cpu = 0, uhr = 0;
    std::uint64_t aus = 0, ein = 0, segAus = 0, segEin = 0;
};

TZaehler zaehle(const QObject& wurzel) {
    TZaehler z;
    z.cpu = prozessorMikrosekunden();
    z.uhr = double(jetzt());
    for (const QTcpSocket* s : wurzel.findChildren<QTcpSocket*>()) {
        tcp_info i{};
        socklen_t n = sizeof i;
        if (s->socketDescriptor() < 0 ||
            getsockopt(int(s->socketDescriptor()), IPPROTO_TCP, TCP_INFO, &i, &n) != 0)
            continue;
        z.aus += i.tcpi_bytes_acked;
        z.ein += i.tcpi_bytes_received;
        z.segAus += i.tcpi_segs_out;
        z.segEin += i.tcpi_segs_in;
    }
    return z;
}

// "name cpu-ms/s sent-B/s received-B/s segments-out/s segments-in/s" between two counts.
void gibAus(const char* name, const TZaehler& a, const TZaehler& b) {
    const double s = (b.uhr - a.uhr) / 1e6;
    zeile("%s %.3f %.1f %.1f %.2f %.2f\n", name, (b.cpu - a.cpu) / 1000 / s,
          double(b.aus - a.aus) / s, double(b.ein - a.ein) / s, double(b.segAus - a.segAus) / s,
          double(b.segEin - a.segEin) / s);
}

// The same round everywhere: two stations either side of a small planet. The short shots end
// on the planet after some 40 steps; the long ones fly away from it for some 25 s.
void stelleAuf() {
    SpielerZuruecksetzen();
    PlanetenZuruecksetzen();
    Planeten[1] = TPlanet{400, 300, 50, 10, 0};
    Planetenanzahl = 1;
    for (int i = 1; i <= 2; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        s.Name = QStringLiteral("Sitz %1").arg(i);
        s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
        s.aktiv = true;
        s.X = i == 1 ? 200 : 600;
        s.Y = 300;
    }
    Spieleranzahl = 2;
    aktuellerSpieler = 1;
}

// Seat i's k-th shot (1-based) of a joiner that fires `kurz` short ones first.
std::pair<QString, QString> schuss(int i, int k, int kurz) {
    const bool lang = k > kurz;
    const bool rechts = (i == 1) != lang; // seat 1 aims right at the planet, seat 2 left
    return {lang ? QStringLiteral("5") : QStringLiteral("4"),
            rechts ? QStringLiteral("0") : QStringLiteral("180")};
}

// Counts the launches of a round: the k-th of each seat is printed, and once every shot of
// the run has gone (gesamt; 0: never) the window is measured on `wurzel`'s sockets, then
// `fertig`.
class TStartzaehler : public QObject {
public:
    TStartzaehler(TRunde& runde, const QObject& wurzel, int gesamt, std::function<void()> fertig)
        : m_wurzel(wurzel), m_gesamt(gesamt), m_fertig(std::move(fertig)) {
        connect(&runde, &TRunde::Abgefeuert, this, [this](int i) {
            const int k = ++m_je[i];
            zeile("start %d %d %lld\n", i, k, static_cast<long long>(jetzt()));
            if (m_gesamt == 0) return;
            if (++m_alle == m_gesamt - 2 * Langschuesse + 1) m_folge = zaehle(m_wurzel);
            if (m_alle == m_gesamt) QTimer::singleShot(Fenstervorlauf, this, [this] { miss(); });
        });
    }

private:
    void miss() {
        const TZaehler a = zaehle(m_wurzel);
        // Precise: a coarse timer moves a 5 s interval by up to 250 ms either way.
        QTimer::singleShot(Fensterdauer, Qt::PreciseTimer, this, [this, a] {
            const TZaehler b = zaehle(m_wurzel);
            gibAus("fenster", a, b);
            gibAus("folge", m_folge, b);
            m_fertig();
        });
    }
    const QObject& m_wurzel;
    int m_gesamt;
    std::function<void()> m_fertig;
    std::map<int, int> m_je;
    int m_alle = 0;
    TZaehler m_folge;
};

void frist() {
    QTimer::singleShot(Prozessfrist * 1000, [] {
        zeile("fehler frist\n");
        std::_Exit(3);
    });
}

// ---- The host ----

// dauer > 0: the flood phase's host, with netzsitze network seats (the third one for a peer
// that joins only to flood; it has no station). It prints its memory when the round begins
// and, dauer ms later, its peak and present memory, and ends; a seat beyond the two stations
// that is lost is a flooder dropped, not an error.
int gastgeber(int kurz, int netzsitze = 2, int dauer = 0) {
    frist();
    stelleAuf();
    TZeichenflaeche flaeche;
    flaeche.SetzeGroesse(QSize(800, 600));
    TRunde runde(flaeche);
    runde.Verteiler().SetzeFlugtempoSofort(false);
    TSitze sitze;
    for (int i = 1; i <= std::clamp(netzsitze, 2, MaxSpieler); ++i)
        sitze.sitze[std::size_t(i)] = {TSitzart::NetzOffen, Spieler[std::size_t(i)].Name};
    if (netzsitze > 2) sitze.sitze[3].name = QStringLiteral("Flut");
    TGastgeber g(sitze);
    if (!g.Lausche(QHostAddress::LocalHost, 0)) {
        zeile("fehler %s\n", qPrintable(g.Fehlertext()));
        return 1;
    }
    zeile("zugang %d %s\n", int(g.Port()), qPrintable(g.Code()));

    std::array<std::unique_ptr<TNetzsitz>, 3> netzsitz;
    std::unique_ptr<TRundenfunk> funk;
    bool ende = false;
    TStartzaehler zaehler(runde, g, dauer > 0 ? 0 : 2 * (kurz + Langschuesse), [&ende] {
        // The joiners measure a display delay later and leave only when the host ends the
        // game: a joiner's goodbye that came before the end of this window would be taken for
        // a lost joiner.
        ende = true;
        QTimer::singleShot(3000, [] { QCoreApplication::quit(); });
    });
    QObject::connect(&g, &TGastgeber::AlleSitzeBesetzt, &g, [&] {
        g.BeginneSpiel();
        for (int i = 1; i <= 2; ++i) {
            Spieler[std::size_t(i)].Name = g.Sitze().sitze[std::size_t(i)].name;
            netzsitz[std::size_t(i)] = std::make_unique<TNetzsitz>(runde, g, i);
            runde.Besetze(i, netzsitz[std::size_t(i)].get());
        }
        funk = std::make_unique<TRundenfunk>(
            runde, [&g](const TNachricht& n) { g.Verbreite(n); }, [] { return QSize(800, 600); });
        g.AktuellerStand = [&funk] { return std::optional<TRundenstand>(funk->Stand()); };
        runde.BeginneRunde();
        if (dauer <= 0) return;
        setzeSpitzeZurueck();
        const long ruhe = speicherKiB("VmRSS");
        zeile("runde %lld %ld\n", static_cast<long long>(jetzt()), ruhe);
        QTimer::singleShot(dauer, &g, [&ende] { ende = true; });
        QTimer::singleShot(dauer + 3000, &g, [ruhe] {
            zeile("rss %ld %ld %ld\n", ruhe, speicherKiB("VmHWM"), speicherKiB("VmRSS"));
            QCoreApplication::quit();
        });
    });
    QObject::connect(&g, &TGastgeber::Vertreten, &g, [&ende](const QList<int>& s, const QString&) {
        if (s.value(0) > 2) {
            zeile("abgeworfen %d %lld\n", s.value(0), static_cast<long long>(jetzt()));
            return;
        }
        if (ende) return;
        zeile("fehler Mitspieler verloren (Sitz %d)\n", s.value(0));
        std::_Exit(2);
    });
    const int rc = QCoreApplication::exec();
    g.Beende(TAbschied::Ende);
    runde.BeendeAlleThreads();
    return rc;
}

// ---- A joiner ----

// dauer > 0: the flood phase's joiner, which fires short shots for dauer ms from its round's
// start, then ends a second later.
int mitspieler(quint16 port, const QString& code, const QString& name, int kurz, int dauer = 0) {
    frist();
    SpielerZuruecksetzen();
    PlanetenZuruecksetzen();
    TZeichenflaeche flaeche;
    flaeche.SetzeGroesse(QSize(800, 600));
    // Before the round: the round reads its seats' holders up to its end, the mirror's too.
    TSitzhalter person;
    TRunde runde(flaeche);
    runde.Verteiler().SetzeFlugtempoSofort(false);
    TMitspielerverbindung v;
    TRundenspiegel spiegel(runde);
    int eigener = 0, gefeuert = 0;
    bool fertig = false;
    std::int64_t bis = 0; // the flood phase: no shot after this
    std::map<int, int> angekommen;

    const auto feuere = [&] {
        if (!eigener || !runde.Sitz(eigener).AmZug() || gefeuert >= kurz + Langschuesse) return;
        if (dauer > 0 && (bis == 0 || jetzt() > bis)) return;
        const auto [v0, phi0] = schuss(eigener, gefeuert + 1, kurz);
        const std::int64_t t = jetzt();
        if (!runde.Sitz(eigener).Feuere(v0, phi0)) return;
        ++gefeuert;
        zeile("feuer %d %d %lld\n", eigener, gefeuert, static_cast<long long>(t));
    };
    // As a player would: a moment after the turn is shown, never inside the step that shows it.
    const auto amZug = [&] { QTimer::singleShot(10, &runde, feuere); };

    using V = TMitspielerverbindung;
    QObject::connect(&v, &V::Angenommen, &v, [&](const QList<int>& s, qint64) {
        eigener = s.value(0);
        spiegel.SetzeEigeneSitze({eigener});
        runde.Besetze(eigener, &person);
        zeile("sitz %d\n", eigener);
    });
    QObject::connect(&v, &V::Abgelehnt, &v, [](TAblehnung, const QString& text) {
        zeile("fehler %s\n", qPrintable(text));
        std::_Exit(2);
    });
    // Measured, it waits for the host to end the game, which it does once its own window is
    // over.
    QObject::connect(&v, &V::Getrennt, &v, [&fertig](const QString& text) {
        if (fertig) {
            QCoreApplication::quit();
            return;
        }
        zeile("fehler %s\n", qPrintable(text));
        std::_Exit(2);
    });
    // The arrival is timed before the round that follows sees the launch (Angesagt comes after).
    QObject::connect(&v, &V::Abschuss, &v, [&](const TAbschuss& a) {
        zeile("ankunft %d %d %lld\n", a.sitz, ++angekommen[a.sitz],
              static_cast<long long>(jetzt()));
    });
    QObject::connect(&v, &V::Angesagt, &v, [&](const TNachricht& n) { spiegel.Empfange(n); });
    QObject::connect(&v, &V::UhrversatzGeschaetzt, &v,
                     [&](qint64 versatz) { spiegel.SetzeVersatz(versatz); });
    QObject::connect(&runde, &TRunde::FeuerGewuenscht, &v, &V::SendeFeuer);
    QObject::connect(&spiegel, &TRundenspiegel::NeueRunde, &runde, [&](QSize) {
        runde.BeginneRunde();
        if (dauer > 0 && bis == 0) {
            bis = jetzt() + std::int64_t{dauer} * 1000;
            QTimer::singleShot(dauer + 1000, &runde, [&fertig] {
                fertig = true;
                QCoreApplication::quit();
            });
        }
        amZug();
    });
    QObject::connect(&runde, &TRunde::ZugGewechselt, &runde, [&](int i) {
        if (i == eigener) amZug();
    });
    TStartzaehler zaehler(runde, v, dauer > 0 ? 0 : 2 * (kurz + Langschuesse),
                          [&fertig] { fertig = true; });
    v.Verbinde(QStringLiteral("127.0.0.1"), port, code, name);
    const int rc = QCoreApplication::exec();
    v.Trenne();
    runde.BeendeAlleThreads();
    return rc;
}

// ---- The same 10 shots on a round of this PC ----

int lokal() {
    frist();
    stelleAuf();
    TZeichenflaeche flaeche;
    flaeche.SetzeGroesse(QSize(800, 600));
    TSitzhalter person;
    TRunde runde(flaeche);
    runde.Verteiler().SetzeFlugtempoSofort(false);
    for (int i = 1; i <= 2; ++i) runde.Besetze(i, &person);
    runde.BeginneRunde();
    TStartzaehler zaehler(runde, runde, 2 * Langschuesse, [] { QCoreApplication::quit(); });
    // The pace of the network game's turns: each shot a display delay after the one before.
    QTimer takt;
    int gefeuert = 0;
    QObject::connect(&takt, &QTimer::timeout, &runde, [&] {
        const int i = aktuellerSpieler;
        const auto [v0, phi0] = schuss(i, 1, 0);
        runde.Sitz(i).Feuere(v0, phi0);
        if (++gefeuert == 2 * Langschuesse) takt.stop();
    });
    takt.start(int(Anzeigeverzug / 1000) + 20);
    const int rc = QCoreApplication::exec();
    runde.BeendeAlleThreads();
    return rc;
}

// ---- The relay that holds every byte for a while ----

class TVerzoegerer final : public QObject {
public:
    TVerzoegerer(quint16 ziel, int verzugMs) : m_ziel(ziel), m_verzug(verzugMs * 1000) {
        connect(&m_server, &QTcpServer::newConnection, this, &TVerzoegerer::neu);
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    quint16 Port() const { return m_server.serverPort(); }

private:
    // One direction: what came in, with the moment it may go on.
    struct TStrecke {
        QTcpSocket* nach = nullptr;
        std::deque<std::pair<std::int64_t, QByteArray>> warten;
        QTimer takt;
    };
    void neu() {
        while (QTcpSocket* a = m_server.nextPendingConnection()) {
            a->setParent(this);
            auto* b = new QTcpSocket(this);
            b->connectToHost(QHostAddress::LocalHost, m_ziel);
            for (QTcpSocket* s : {a, b}) s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
            verbinde(a, b);
            verbinde(b, a);
        }
    }
    void verbinde(QTcpSocket* von, QTcpSocket* nach) {
        auto& st = *m_strecken.emplace_back(std::make_unique<TStrecke>());
        st.nach = nach;
        st.takt.setSingleShot(true);
        st.takt.setTimerType(Qt::PreciseTimer);
        connect(von, &QTcpSocket::readyRead, this, [this, von, &st] {
            st.warten.emplace_back(jetzt() + m_verzug, von->readAll());
            if (!st.takt.isActive()) plane(st);
        });
        connect(&st.takt, &QTimer::timeout, this, [this, &st] {
            while (!st.warten.empty() && st.warten.front().first <= jetzt()) {
                st.nach->write(st.warten.front().second);
                st.warten.pop_front();
            }
            plane(st);
        });
        connect(von, &QTcpSocket::disconnected, nach, &QTcpSocket::disconnectFromHost);
    }
    void plane(TStrecke& st) {
        if (st.warten.empty()) return;
        st.takt.start(
            int(std::max<std::int64_t>(0, (st.warten.front().first - jetzt() + 999) / 1000)));
    }
    QTcpServer m_server;
    quint16 m_ziel;
    std::int64_t m_verzug;
    std::vector<std::unique_ptr<TStrecke>> m_strecken;
};

// ---- The runs, from the program that started them ----

struct TAusgabe {
    std::map<std::pair<int, int>, double> feuer, ankunft, start; // (seat, k) -> µs
    std::map<std::string, std::vector<double>> fenster;          // "fenster", "folge"
    int sitz = 0;
    QString fehler;
};

TAusgabe lies(const QByteArray& text) {
    TAusgabe a;
    for (const QByteArray& z : text.split('\n')) {
        const QList<QByteArray> w = z.trimmed().split(' ');
        if (w.size() == 4 && (w[0] == "feuer" || w[0] == "ankunft" || w[0] == "start")) {
            auto& m = w[0] == "feuer" ? a.feuer : w[0] == "ankunft" ? a.ankunft : a.start;
            m[{w[1].toInt(), w[2].toInt()}] = w[3].toDouble();
        } else if (w.size() == 6 && (w[0] == "fenster" || w[0] == "folge")) {
            for (int i = 1; i < 6; ++i) a.fenster[w[0].toStdString()].push_back(w[i].toDouble());
        } else if (w.size() == 2 && w[0] == "sitz") {
            a.sitz = w[1].toInt();
        } else if (w[0] == "fehler") {
            a.fehler = QString::fromUtf8(z);
        }
    }
    return a;
}

// Runs the processes to their end, within the deadline; false if one did not end in time or
// ended otherwise than cleanly.
bool warte(const std::vector<QProcess*>& p, int sekunden) {
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        const bool laeuft = std::any_of(
            p.begin(), p.end(), [](QProcess* q) { return q->state() != QProcess::NotRunning; });
        if (!laeuft) break;
        if (uhr.elapsed() > sekunden * 1000) {
            for (QProcess* q : p) q->kill();
            for (QProcess* q : p) q->waitForFinished(5000);
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return std::all_of(p.begin(), p.end(), [](QProcess* q) {
        return q->exitStatus() == QProcess::NormalExit && q->exitCode() == 0;
    });
}

struct TLauf {
    // Latency figures in ms per shot, by name; window figures per PC.
    std::map<std::string, std::vector<double>> ms;
    std::map<std::string, std::vector<double>> fenster;
    bool gut = false;
};

TLauf laufe(const QString& selbst, int kurz, int verzugMs) {
    TLauf lauf;
    QProcess host;
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.start(selbst, {QStringLiteral("--gastgeber"), QString::number(kurz)});
    QByteArray hostText;
    QElapsedTimer uhr;
    uhr.start();
    int port = 0;
    QString code;
    while (port == 0 && uhr.elapsed() < 20000 && host.state() != QProcess::NotRunning) {
        host.waitForReadyRead(50);
        hostText += host.readAllStandardOutput();
        for (const QByteArray& z : hostText.split('\n')) {
            const QList<QByteArray> w = z.trimmed().split(' ');
            if (w.size() == 3 && w[0] == "zugang") {
                port = w[1].toInt();
                code = QString::fromLatin1(w[2]);
            }
        }
    }
    if (port == 0) {
        std::printf("  the host did not open: %s\n", hostText.constData());
        host.kill();
        host.waitForFinished();
        return lauf;
    }
    std::unique_ptr<TVerzoegerer> relais;
    if (verzugMs > 0) {
        relais = std::make_unique<TVerzoegerer>(quint16(port), verzugMs);
        port = relais->Port();
    }
    QProcess a, b;
    int n = 0;
    for (QProcess* j : {&a, &b}) {
        j->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        j->start(selbst, {QStringLiteral("--mitspieler"), QString::number(port), code,
                          QStringLiteral("Netz%1").arg(++n), QString::number(kurz)});
    }
    const bool gut = warte({&host, &a, &b}, Prozessfrist);
    hostText += host.readAllStandardOutput();
    const TAusgabe h = lies(hostText);
    const TAusgabe ja = lies(a.readAllStandardOutput()), jb = lies(b.readAllStandardOutput());
    if (!gut) {
        std::printf("  a run failed: %s %s %s\n", qPrintable(h.fehler), qPrintable(ja.fehler),
                    qPrintable(jb.fehler));
        return lauf;
    }
    for (const auto& [feuernd, ander] : {std::pair{&ja, &jb}, std::pair{&jb, &ja}}) {
        const int i = feuernd->sitz;
        for (int k = 1; k <= kurz; ++k) {
            const auto t0 = feuernd->feuer.find({i, k});
            const auto th = h.start.find({i, k});
            const auto ta = ander->ankunft.find({i, k});
            const auto to = ander->start.find({i, k});
            const auto te = feuernd->start.find({i, k});
            if (t0 == feuernd->feuer.end() || th == h.start.end() || ta == ander->ankunft.end() ||
                to == ander->start.end() || te == feuernd->start.end())
                continue;
            lauf.ms["host"].push_back((th->second - t0->second) / 1000);
            lauf.ms["angekommen"].push_back((ta->second - t0->second) / 1000);
            lauf.ms["gezeigt"].push_back((to->second - t0->second) / 1000);
            lauf.ms["ohneVerzug"].push_back((to->second - t0->second - double(Anzeigeverzug)) /
                                            1000);
            lauf.ms["eigen"].push_back((te->second - t0->second) / 1000);
        }
    }
    for (const auto& [name, aus] : {std::pair{"host", &h}, std::pair{"joiner", &ja}})
        for (const auto& [art, werte] : aus->fenster)
            lauf.fenster[std::string(name) + " " + art] = werte;
    lauf.gut = lauf.ms["host"].size() >= std::size_t(2 * kurz);
    if (!lauf.gut)
        std::printf("  a run matched only %zu of %d shots\n", lauf.ms["host"].size(), 2 * kurz);
    return lauf;
}

std::vector<double> lokalesFenster(const QString& selbst) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(selbst, {QStringLiteral("--lokal")});
    if (!warte({&p}, 60)) return {};
    return lies(p.readAllStandardOutput()).fenster["fenster"];
}

// min and median of one figure over the runs.
void minMedian(const char* was, std::vector<double> v, const char* einheit) {
    if (v.empty()) return;
    std::sort(v.begin(), v.end());
    std::printf("  %-58s min %8.2f  median %8.2f %s\n", was, v.front(), v[v.size() / 2], einheit);
}

void latenzen(const std::vector<TLauf>& laeufe, const char* wie) {
    std::printf("\n== From a joiner's fire action to the shot launched, %s (%zu runs, shots per "
                "run: %zu)\n",
                wie, laeufe.size(), laeufe.empty() ? 0 : laeufe[0].ms.at("host").size());
    const std::pair<const char*, const char*> namen[] = {
        {"host", "at the host"},
        {"angekommen", "announcement arrives at the other joiner"},
        {"gezeigt", "at the other joiner (display delay included)"},
        {"ohneVerzug", "at the other joiner, less the display delay"},
        {"eigen", "at the firing joiner itself"}};
    for (const auto& [schluessel, text] : namen)
        for (const double p : {0.5, 0.99}) {
            std::vector<double> v;
            for (const TLauf& l : laeufe) v.push_back(Perzentil(l.ms.at(schluessel), p));
            char was[128];
            std::snprintf(was, sizeof was, "%s, %s", text, p == 0.5 ? "median" : "p99");
            minMedian(was, v, "ms");
        }
}

// ---- The flood phase: a host, two joiners, and a peer that pings as fast as it can ----

enum class TFlut { Keine, VorBeitritt, NachBeitritt };

// A process of the flood phase whose output is read as it comes.
struct TTeil {
    QProcess p;
    QByteArray text;
    void lies() { text += p.readAllStandardOutput(); }
    // The words of the first line that begins with this word; empty while there is none.
    QList<QByteArray> zeile(const char* wort) const {
        for (const QByteArray& z : text.split('\n')) {
            const QList<QByteArray> w = z.trimmed().split(' ');
            if (w[0] == wort) return w;
        }
        return {};
    }
};

// What one run of the flood phase gave.
struct TFlutlauf {
    bool gut = false;
    double ruheMiB = 0, spitzeMiB = 0, endeMiB = 0;
    std::vector<double> host, ander; // ms from a joiner's fire action to the launch
    double gesendetMiB = 0;          // what the flooder wrote
    double abgeworfenNachS = -1;     // when the host dropped the flooder, from the flood's start
    int abschied = -1;               // the host's goodbye to it, when one came
    int abwuerfe = 0;                // connections of the flooder the host closed
    int abgewiesen = 0;              // its tries to come back that found no listening host
};

// Waits, handling events, until bedingung holds or ms have passed.
bool warteAuf(const std::function<bool()>& bedingung, int ms) {
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The flooder's pings, framed: a block written again and again.
QByteArray pingblock() {
    QByteArray b;
    for (int i = 0; i < 4096; ++i) b += TVerbindung::Rahmen(KodiereNachricht(TPing{i, jetzt()}));
    return b;
}

// What the host sent the flooder, read after the flood: the host's clock in the last pong
// before a goodbye (the moment it dropped the flooder), and the goodbye. Only frames short
// enough to be a goodbye are decoded, and the one before each.
struct TNachlese {
    QByteArray rest, voriger;
    std::int64_t uhrVorAbschied = -1;
    int abschied = -1;
    void nimm(const QByteArray& neu) {
        rest += neu;
        qsizetype i = 0;
        while (abschied < 0 && i + TVerbindung::Rahmenkopf <= rest.size()) {
            const quint32 n = qFromBigEndian<quint32>(rest.constData() + i);
            if (i + TVerbindung::Rahmenkopf + qsizetype(n) > rest.size()) break;
            const QByteArray cbor = rest.mid(i + TVerbindung::Rahmenkopf, n);
            i += TVerbindung::Rahmenkopf + qsizetype(n);
            if (n <= 8)
                if (const TEmpfang e = DekodiereNachricht(cbor, TRolle::Gastgeber); e.nachricht)
                    if (const auto* t = std::get_if<TTschuess>(&*e.nachricht)) {
                        abschied = int(t->grund);
                        if (const TEmpfang p = DekodiereNachricht(voriger, TRolle::Gastgeber);
                            p.nachricht)
                            if (const auto* pong = std::get_if<TPong>(&*p.nachricht))
                                uhrVorAbschied = pong->uhrPong;
                    }
            voriger = cbor;
        }
        rest.remove(0, i);
    }
};

TFlutlauf laufeFlut(const QString& selbst, TFlut flut, int dauerMs) {
    TFlutlauf lauf;
    TTeil host, a, b;
    const int netzsitze = flut == TFlut::NachBeitritt ? 3 : 2;
    const QString kurz = QString::number(1'000'000);
    const QString dauer = QString::number(dauerMs);
    host.p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    host.p.start(selbst, {QStringLiteral("--gastgeber"), kurz, QString::number(netzsitze), dauer});
    QList<QByteArray> zugang;
    warteAuf(
        [&] {
            host.lies();
            zugang = host.zeile("zugang");
            return zugang.size() == 3 || host.p.state() == QProcess::NotRunning;
        },
        20000);
    if (zugang.size() != 3) {
        std::printf("  the host did not open: %s\n", host.text.constData());
        host.p.kill();
        host.p.waitForFinished();
        return lauf;
    }
    const quint16 port = quint16(zugang[1].toInt());
    const QString code = QString::fromLatin1(zugang[2]);
    QTcpSocket flooder;
    // Before joining, the flooder has to come while the host still listens: before the joiners.
    if (flut == TFlut::VorBeitritt) {
        flooder.connectToHost(QHostAddress::LocalHost, port);
        flooder.waitForConnected(5000);
        flooder.write(pingblock());
    }
    int n = 0;
    for (TTeil* j : {&a, &b}) {
        j->p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        j->p.start(selbst, {QStringLiteral("--mitspieler"), QString::number(port), code,
                            QStringLiteral("Netz%1").arg(++n), kurz, dauer});
    }
    const auto alleLesen = [&] {
        for (TTeil* t : {&host, &a, &b}) t->lies();
    };
    // After joining: the two joiners first, so that the flooder takes the seat without a station.
    if (flut == TFlut::NachBeitritt) {
        warteAuf(
            [&] {
                alleLesen();
                return !a.zeile("sitz").isEmpty() && !b.zeile("sitz").isEmpty();
            },
            20000);
        flooder.connectToHost(QHostAddress::LocalHost, port);
        flooder.waitForConnected(5000);
        flooder.write(TVerbindung::Rahmen(KodiereNachricht(
            TBeitritt{QStringLiteral(VORLANTH_VERSION), code, QStringLiteral("Flut"), 0})));
        QByteArray antwort;
        warteAuf(
            [&] {
                antwort += flooder.readAll();
                return antwort.size() >= 4 + 3 ||
                       flooder.state() != QAbstractSocket::ConnectedState;
            },
            10000);
    }
    // From now on the flooder reads nothing: the host's answers pile up in front of it.
    flooder.setReadBufferSize(4096);
    QList<QByteArray> runde;
    warteAuf(
        [&] {
            alleLesen();
            runde = host.zeile("runde");
            return runde.size() == 3 || host.p.state() == QProcess::NotRunning;
        },
        30000);
    if (runde.size() != 3) {
        std::printf("  the round did not begin: %s\n", host.text.constData());
        for (TTeil* t : {&host, &a, &b}) t->p.kill();
        for (TTeil* t : {&host, &a, &b}) t->p.waitForFinished();
        return lauf;
    }
    const std::int64_t anfang = jetzt();
    if (flut != TFlut::Keine) {
        const QByteArray block = pingblock();
        std::int64_t geschrieben = 0;
        // A flooder that is dropped comes back at once, for as long as the flood lasts: the
        // host listens again while the flooder's seat is away.
        bool verbunden = flooder.state() == QAbstractSocket::ConnectedState;
        if (!verbunden) flooder.abort();
        std::int64_t naechsterVersuch = 0;
        bool versucht = false;
        while (jetzt() - anfang < std::int64_t{dauerMs} * 1000) {
            const QAbstractSocket::SocketState zustand = flooder.state();
            if (zustand == QAbstractSocket::ConnectedState) {
                verbunden = true;
                // As fast as the socket takes them: Qt's buffer is kept filled.
                if (flooder.bytesToWrite() < 4 * block.size()) {
                    flooder.write(block);
                    geschrieben += block.size();
                }
            } else if (zustand == QAbstractSocket::UnconnectedState) {
                if (verbunden) {
                    verbunden = false;
                    ++lauf.abwuerfe;
                    if (lauf.abgeworfenNachS < 0)
                        lauf.abgeworfenNachS = double(jetzt() - anfang) / 1e6;
                } else if (versucht) {
                    ++lauf.abgewiesen;
                }
                versucht = false;
                if (jetzt() >= naechsterVersuch) {
                    geschrieben -= flooder.bytesToWrite();
                    flooder.abort();
                    flooder.connectToHost(QHostAddress::LocalHost, port);
                    versucht = true;
                    naechsterVersuch = jetzt() + 50'000;
                }
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        lauf.gesendetMiB = double(geschrieben - flooder.bytesToWrite()) / (1 << 20);
        // Now what the host sent it: until a goodbye, the host's end, or the host's process.
        TNachlese nachlese;
        flooder.setReadBufferSize(0);
        warteAuf(
            [&] {
                alleLesen();
                nachlese.nimm(flooder.readAll());
                return nachlese.abschied >= 0 ||
                       flooder.state() != QAbstractSocket::ConnectedState ||
                       host.p.state() == QProcess::NotRunning;
            },
            dauerMs + 10000);
        nachlese.nimm(flooder.readAll());
        lauf.abschied = nachlese.abschied;
        if (nachlese.abschied > 0 && nachlese.uhrVorAbschied > 0 && lauf.abgeworfenNachS < 0)
            lauf.abgeworfenNachS = double(nachlese.uhrVorAbschied - anfang) / 1e6;
        flooder.abort();
    }
    std::vector<QProcess*> alle{&host.p, &a.p, &b.p};
    const bool gut = warte(alle, dauerMs / 1000 + 60);
    alleLesen();
    const TAusgabe h = lies(host.text), ja = lies(a.text), jb = lies(b.text);
    if (!gut) {
        std::printf("  a run failed: %s %s %s\n", qPrintable(h.fehler), qPrintable(ja.fehler),
                    qPrintable(jb.fehler));
        return lauf;
    }
    if (const QList<QByteArray> w = host.zeile("abgeworfen"); w.size() == 3)
        lauf.abgeworfenNachS = (w[2].toDouble() - double(anfang)) / 1e6;
    const QList<QByteArray> rss = host.zeile("rss");
    if (rss.size() != 4) return lauf;
    lauf.ruheMiB = rss[1].toDouble() / 1024;
    lauf.spitzeMiB = rss[2].toDouble() / 1024;
    lauf.endeMiB = rss[3].toDouble() / 1024;
    for (const auto& [feuernd, ander] : {std::pair{&ja, &jb}, std::pair{&jb, &ja}}) {
        const int i = feuernd->sitz;
        for (const auto& [schluessel, t0] : feuernd->feuer) {
            if (schluessel.first != i) continue;
            const auto th = h.start.find(schluessel);
            const auto ta = ander->ankunft.find(schluessel);
            if (th == h.start.end() || ta == ander->ankunft.end()) continue;
            lauf.host.push_back((th->second - t0) / 1000);
            lauf.ander.push_back((ta->second - t0) / 1000);
        }
    }
    lauf.gut = !lauf.host.empty();
    if (!lauf.gut) std::printf("  a run had no shot that came through\n");
    return lauf;
}

void flutphase(const QString& selbst, int laeufe, int dauerMs) {
    std::printf("\n== A flooding peer (pings as fast as its socket takes them, %d s, nothing "
                "read) beside a host and two joiners firing short shots; %d runs each\n",
                dauerMs / 1000, laeufe);
    const std::pair<TFlut, const char*> arten[] = {{TFlut::Keine, "quiet (no flooder)"},
                                                   {TFlut::VorBeitritt, "flood before joining"},
                                                   {TFlut::NachBeitritt, "flood after joining"}};
    std::map<TFlut, std::vector<TFlutlauf>> alle;
    // The kinds taken in turn, so that whatever else the machine does falls on each alike.
    for (int l = 0; l < laeufe; ++l)
        for (const auto& [art, text] : arten)
            if (TFlutlauf x = laufeFlut(selbst, art, dauerMs); x.gut)
                alle[art].push_back(std::move(x));
    const std::vector<TFlutlauf>& ruhig = alle[TFlut::Keine];
    for (const auto& [art, text] : arten) {
        const std::vector<TFlutlauf>& l = alle[art];
        std::printf("\n-- %s: %zu good runs, shots per run %zu\n", text, l.size(),
                    l.empty() ? std::size_t{0} : l[0].host.size());
        const auto figur = [&](const char* was, const std::function<double(const TFlutlauf&)>& f,
                               const char* einheit) {
            std::vector<double> v;
            for (const TFlutlauf& x : l) v.push_back(f(x));
            minMedian(was, v, einheit);
        };
        figur(
            "host RSS idle (the round begun)", [](auto& x) { return x.ruheMiB; }, "MiB");
        figur(
            "host RSS peak", [](auto& x) { return x.spitzeMiB; }, "MiB");
        figur(
            "host RSS growth (peak less idle; target: 10 MB)",
            [](auto& x) { return x.spitzeMiB - x.ruheMiB; }, "MiB");
        figur(
            "host RSS at the end", [](auto& x) { return x.endeMiB; }, "MiB");
        figur(
            "fire action to the launch at the host, median",
            [](auto& x) { return Perzentil(x.host, 0.5); }, "ms");
        figur(
            "fire action to the launch at the host, p99",
            [](auto& x) { return Perzentil(x.host, 0.99); }, "ms");
        figur(
            "fire action to the launch at the other joiner, median",
            [](auto& x) { return Perzentil(x.ander, 0.5); }, "ms");
        figur(
            "fire action to the launch at the other joiner, p99",
            [](auto& x) { return Perzentil(x.ander, 0.99); }, "ms");
        if (art == TFlut::Keine) continue;
        // Run i beside quiet run i: the p99's ratio (target: within 2x).
        std::vector<double> verhaeltnis;
        for (std::size_t i = 0; i < std::min(l.size(), ruhig.size()); ++i)
            verhaeltnis.push_back(Perzentil(l[i].ander, 0.99) / Perzentil(ruhig[i].ander, 0.99));
        minMedian("p99 at the other joiner over the quiet run's (target: 2)", verhaeltnis, "x");
        figur(
            "written by the flooder", [](auto& x) { return x.gesendetMiB; }, "MiB");
        figur(
            "its connections the host closed", [](auto& x) { return double(x.abwuerfe); }, "");
        figur(
            "its tries to come back that found the host not listening",
            [](auto& x) { return double(x.abgewiesen); }, "");
        for (std::size_t i = 0; i < l.size(); ++i) {
            if (l[i].abgeworfenNachS >= 0)
                std::printf("  run %zu: the host dropped the flooder after %.2f s, goodbye %s\n",
                            i + 1, l[i].abgeworfenNachS,
                            l[i].abschied >= 0 ? std::to_string(l[i].abschied).c_str()
                                               : "not seen");
            else
                std::printf("  run %zu: the host did not drop the flooder (its goodbye at the end: "
                            "%s)\n",
                            i + 1,
                            l[i].abschied >= 0 ? std::to_string(l[i].abschied).c_str()
                                               : "none seen");
        }
    }
}

int koordinator(int argc, char** argv) {
    QCoreApplication anwendung(argc, argv);
    int laeufe = 3, kurz = 60, verzug = 50, flutdauer = 30;
    bool nurFlut = false;
    for (int i = 1; i < argc; ++i) {
        const auto wert = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (std::strcmp(argv[i], "--laeufe") == 0) laeufe = std::max(1, wert());
        if (std::strcmp(argv[i], "--schuesse") == 0) kurz = std::max(1, wert());
        if (std::strcmp(argv[i], "--verzug") == 0) verzug = std::max(0, wert());
        if (std::strcmp(argv[i], "--flutdauer") == 0) flutdauer = std::max(1, wert());
        if (std::strcmp(argv[i], "--nur-flut") == 0) nurFlut = true;
    }
    // Nothing the processes do may reach the player's settings.
    QTemporaryDir einstellungen;
    qputenv("XDG_CONFIG_HOME", einstellungen.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", einstellungen.path().toLocal8Bit());
    // The joiners' goodbyes at the end are no news; warnings still show.
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "vorlanth.netz.info=false");
    const QString selbst = QCoreApplication::applicationFilePath();
    if (nurFlut) {
        flutphase(selbst, laeufe, flutdauer * 1000);
        return 0;
    }
    std::printf("Network game of three processes on 127.0.0.1: %d shots per joiner and run, "
                "display delay %lld ms, %d runs\n",
                kurz, static_cast<long long>(Anzeigeverzug / 1000), laeufe);
    std::vector<TLauf> ohne, mit;
    std::vector<std::vector<double>> lokale;
    for (int l = 0; l < laeufe; ++l) {
        if (TLauf x = laufe(selbst, kurz, 0); x.gut) ohne.push_back(std::move(x));
        if (auto f = lokalesFenster(selbst); f.size() == 5) lokale.push_back(f);
    }
    latenzen(ohne, "plain loopback");
    std::printf("\n== With 10 shots in the air (window of %d s; the launches: from the first long "
                "shot's launch to the window's end)\n",
                Fensterdauer / 1000);
    for (const char* pc : {"host", "joiner"})
        for (const char* art : {"fenster", "folge"}) {
            const std::string schluessel = std::string(pc) + " " + art;
            const char* phase = std::strcmp(art, "fenster") == 0 ? "in the air" : "launches";
            const std::pair<int, const char*> spalten[] = {{1, "payload sent"},
                                                           {2, "payload received"},
                                                           {3, "segments sent"},
                                                           {4, "segments received"}};
            for (const auto& [s, text] : spalten) {
                std::vector<double> v;
                for (const TLauf& x : ohne)
                    if (const auto f = x.fenster.find(schluessel); f != x.fenster.end())
                        v.push_back(f->second[std::size_t(s)]);
                char was[128];
                std::snprintf(was, sizeof was, "%s, %s: %s", pc, phase, text);
                minMedian(was, v, s <= 2 ? "B/s" : "1/s");
            }
            std::vector<double> leitung;
            for (const TLauf& x : ohne)
                if (const auto f = x.fenster.find(schluessel); f != x.fenster.end())
                    leitung.push_back(f->second[1] + f->second[2] +
                                      Kopfbytes * (f->second[3] + f->second[4]));
            char was[128];
            std::snprintf(was, sizeof was, "%s, %s: both ways with IP and TCP headers", pc, phase);
            minMedian(was, leitung, "B/s");
        }
    std::printf("\n== Processor time with 10 shots in the air (window of %d s)\n",
                Fensterdauer / 1000);
    for (const char* pc : {"host", "joiner"}) {
        std::vector<double> v;
        for (const TLauf& x : ohne)
            if (const auto f = x.fenster.find(std::string(pc) + " fenster"); f != x.fenster.end())
                v.push_back(f->second[0]);
        minMedian(pc == std::string("host") ? "host process" : "joiner process", v, "ms/s");
    }
    std::vector<double> v;
    for (const auto& f : lokale) v.push_back(f[0]);
    minMedian("a round of this PC, the same 10 shots", v, "ms/s");
    if (verzug > 0) {
        for (int l = 0; l < laeufe; ++l)
            if (TLauf x = laufe(selbst, kurz, verzug); x.gut) mit.push_back(std::move(x));
        char wie[96];
        std::snprintf(wie, sizeof wie, "through a relay holding each byte %d ms each way", verzug);
        latenzen(mit, wie);
    }
    flutphase(selbst, laeufe, flutdauer * 1000);
    return ohne.size() == std::size_t(laeufe) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto rolle = [&](const char* r) { return argc >= 2 && std::strcmp(argv[1], r) == 0; };
    if (!rolle("--gastgeber") && !rolle("--mitspieler") && !rolle("--lokal"))
        return koordinator(argc, argv);
    TAnwendung anwendung(argc, argv);
    if (rolle("--gastgeber") && argc >= 5)
        return gastgeber(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    if (rolle("--gastgeber") && argc >= 3) return gastgeber(std::atoi(argv[2]));
    if (rolle("--mitspieler") && argc >= 7)
        return mitspieler(quint16(std::atoi(argv[2])), QString::fromLatin1(argv[3]),
                          QString::fromLatin1(argv[4]), std::atoi(argv[5]), std::atoi(argv[6]));
    if (rolle("--mitspieler") && argc >= 6)
        return mitspieler(quint16(std::atoi(argv[2])), QString::fromLatin1(argv[3]),
                          QString::fromLatin1(argv[4]), std::atoi(argv[5]));
    if (rolle("--lokal")) return lokal();
    return 2;
}
