#include "Netz/Ankuendigung.h"

#include "Grundlagen/Schriftzeichen.h"
#include "Netz/Cborlesen.h"

#include <QCborArray>
#include <QCborStreamReader>
#include <QCborValue>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QUdpSocket>
#include <algorithm>
#include <limits>

namespace {

constexpr qsizetype MaxVersionslaenge = 32;
constexpr std::int64_t MaxProtokollversion = std::numeric_limits<std::int32_t>::max();
// The fields after the version: kennung, name, spielversion, protokollversion, port, frei,
// netzsitze.
constexpr qsizetype Feldanzahl = 8;
// A game that falls silent leaves the list at the first tick after Vergessenszeit has passed, so
// about 3.0 to 3.5 seconds after its last datagram.
constexpr int Raeumtakt = 500; // ms

// Being noreturn, it lets the checks below go on without an else: past a call, the value is known
// to be good. The refusal ends in the catch of DekodiereAnkuendigung.
[[noreturn]] void weise(TProtokollfehler art, const QString& text) {
    WeiseAb(art, text);
}

[[noreturn]] void bereich(const char* feld) {
    weise(TProtokollfehler::AusserhalbBereich,
          QString::fromLatin1(feld) + QStringLiteral(" liegt außerhalb des Bereichs"));
}

// The type is checked before the range, so a text in a number's place is reported as FalscheForm
// and not as AusserhalbBereich. Both limits are inclusive. The range check on 64 bits is what
// makes the callers' narrowing casts lossless.
std::int64_t ganz(const QCborValue& v, const char* feld, std::int64_t min, std::int64_t max) {
    if (!v.isInteger())
        weise(TProtokollfehler::FalscheForm,
              QString::fromLatin1(feld) + QStringLiteral(" ist keine ganze Zahl"));
    const std::int64_t x = v.toInteger();
    if (x < min || x > max) bereich(feld);
    return x;
}

QString text(const QCborValue& v, const char* feld) {
    if (!v.isString())
        weise(TProtokollfehler::FalscheForm,
              QString::fromLatin1(feld) + QStringLiteral(" ist kein Text"));
    return v.toString();
}

} // namespace

QString BereinigeRechnernamen(const QString& name) {
    return BereinigeZeile(name, MaxRechnernamenslaenge, MaxRechnernamensbytes);
}

QString Spielname(const TSitze& sitze, const QString& rechnername) {
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TSitzeintrag& s = sitze.sitze[std::size_t(i)];
        if (s.art == TSitzart::MenschBeimHost && !s.name.isEmpty())
            return BereinigeRechnernamen(s.name);
    }
    return BereinigeRechnernamen(rechnername);
}

QByteArray KodiereAnkuendigung(const TAnkuendigung& a) {
    // The decoder reads these fields by index, so their order and number must match it and
    // Feldanzahl.
    const QCborArray felder{qint64{Ankuendigungsversion},
                            QString::fromLatin1(Ankuendigungskennung),
                            a.name,
                            a.spielversion,
                            qint64{a.protokollversion},
                            int(a.port),
                            a.frei,
                            a.netzsitze};
    return QCborValue(felder).toCbor();
}

TAnkuendigungsempfang DekodiereAnkuendigung(QByteArrayView daten) {
    TAnkuendigungsempfang e;
    try {
        const QCborArray f =
            LiesCborListe(daten, MaxAnkuendigungsgroesse, QStringLiteral("Ankündigung"));
        if (f.isEmpty() || !f.at(0).isInteger())
            weise(TProtokollfehler::FalscheForm, QStringLiteral("ohne Version"));
        // The version is compared before the number of fields, so a datagram of another version
        // with, say, nine fields is reported as FremdeVersion and not as malformed.
        if (f.at(0).toInteger() != Ankuendigungsversion)
            weise(TProtokollfehler::FremdeVersion,
                  QStringLiteral("Ankündigungsversion %1").arg(f.at(0).toInteger()));
        if (f.size() != Feldanzahl)
            weise(TProtokollfehler::FalscheForm, QStringLiteral("%1 Felder").arg(f.size()));
        if (text(f.at(1), "kennung") != QLatin1String(Ankuendigungskennung))
            weise(TProtokollfehler::FalscheForm, QStringLiteral("fremde Kennung"));
        TAnkuendigung a;
        a.name = BereinigeRechnernamen(text(f.at(2), "name"));
        a.spielversion = text(f.at(3), "spielversion");
        if (a.spielversion.isEmpty() || a.spielversion.size() > MaxVersionslaenge)
            bereich("spielversion");
        // Printable ASCII without the space, '!' to '~'. Unlike the name, which is cleaned, a
        // version text with any other character refuses the whole datagram.
        for (const QChar c : a.spielversion)
            if (c.unicode() <= u' ' || c.unicode() > u'~') bereich("spielversion");
        a.protokollversion = ganz(f.at(4), "protokollversion", 1, MaxProtokollversion);
        a.port = quint16(ganz(f.at(5), "port", 1, 65535));
        // Field 7 is read before field 6 because it is the upper limit for frei: with netzsitze 2,
        // a frei of 3 is refused.
        a.netzsitze = int(ganz(f.at(7), "netzsitze", 1, MaxSpieler));
        a.frei = int(ganz(f.at(6), "frei", 0, a.netzsitze));
        // Set only after every check has passed, so a refused datagram leaves the optional empty
        // and a half-filled announcement does not get out.
        e.ankuendigung = std::move(a);
    } catch (const TUngueltig& u) {
        e.fehler = u.art;
        e.text = u.text;
    }
    return e;
}

QList<QHostAddress> Rundrufadressen() {
    QList<QHostAddress> ziele;
    for (const QNetworkInterface& schnittstelle : QNetworkInterface::allInterfaces()) {
        const auto art = schnittstelle.flags();
        if (!(art & QNetworkInterface::IsUp) || !(art & QNetworkInterface::IsRunning) ||
            !(art & QNetworkInterface::CanBroadcast) || (art & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& eintrag : schnittstelle.addressEntries()) {
            const QHostAddress rundruf = eintrag.broadcast();
            // Entries without a broadcast address, such as IPv6 ones, give a null address and fail
            // the protocol test. Two interfaces in the same subnet share one broadcast address,
            // which is kept once so that the datagram is not sent there twice.
            if (rundruf.protocol() == QAbstractSocket::IPv4Protocol && !ziele.contains(rundruf))
                ziele.append(rundruf);
        }
    }
    if (ziele.isEmpty()) ziele.append(QHostAddress(QHostAddress::Broadcast));
    return ziele;
}

// ---- TAnkuendiger ----

TAnkuendiger::TAnkuendiger(QObject* parent) : QObject(parent), m_socket(new QUdpSocket(this)) {
    m_takt.setInterval(Vorgabetakt);
    connect(&m_takt, &QTimer::timeout, this, &TAnkuendiger::sende);
}

TAnkuendiger::~TAnkuendiger() = default;

void TAnkuendiger::SetzeZiel(const QHostAddress& adresse, quint16 port) {
    m_ziel = adresse;
    m_zielport = port;
}

void TAnkuendiger::SetzeTakt(int ms) {
    m_takt.setInterval(ms);
}

void TAnkuendiger::Beginne(const TAnkuendigung& a) {
    m_ankuendigung = a;
    // Starting a running timer restarts it, so the next regular datagram follows a full interval
    // after the one sent here.
    m_takt.start();
    sende();
}

void TAnkuendiger::Aktualisiere(const TAnkuendigung& a) {
    m_ankuendigung = a;
    if (Laeuft()) sende();
}

void TAnkuendiger::Beende() {
    // No farewell is sent: listeners drop the game once Vergessenszeit has passed without a
    // datagram.
    m_takt.stop();
}

void TAnkuendiger::sende() {
    const QByteArray daten = KodiereAnkuendigung(m_ankuendigung);
    // The interfaces are asked anew each time: a laptop may join a network while it waits.
    const QList<QHostAddress> ziele = m_ziel ? QList<QHostAddress>{*m_ziel} : Rundrufadressen();
    // A datagram that cannot go (no network yet) is simply tried again at the next tick.
    for (const QHostAddress& ziel : ziele) m_socket->writeDatagram(daten, ziel, m_zielport);
}

// ---- TSpielsucher ----

TSpielsucher::TSpielsucher(QObject* parent)
    : QObject(parent), m_socket(new QUdpSocket(this)), m_uhr(Uhr::SteadyMs) {
    connect(m_socket, &QUdpSocket::readyRead, this, &TSpielsucher::lies);
    m_raeumtakt.setInterval(Raeumtakt);
    connect(&m_raeumtakt, &QTimer::timeout, this, &TSpielsucher::VergissAlte);
}

TSpielsucher::~TSpielsucher() = default;

bool TSpielsucher::Lausche(quint16 port, const QHostAddress& an) {
    // Releases an earlier binding, since a socket that is already bound cannot be bound again;
    // Lausche can thus be called anew with another port.
    m_socket->abort();
    // ShareAddress lets a second game on this PC bind the same port; every socket bound to it
    // receives the broadcasts.
    if (!m_socket->bind(an, port,
                        QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return false;
    m_raeumtakt.start();
    return true;
}

quint16 TSpielsucher::Port() const {
    return m_socket->localPort();
}

void TSpielsucher::SetzeUhr(Uhr::TMsUhr uhr) {
    m_uhr = std::move(uhr);
}

void TSpielsucher::VergissAlte() {
    const std::int64_t jetzt = m_uhr();
    // A game exactly Vergessenszeit old stays: heard at 10000, it is kept at 13000 and dropped at
    // 13001. remove_if preserves the order of the rest.
    const auto alt = std::remove_if(m_spiele.begin(), m_spiele.end(), [&](const auto& s) {
        return jetzt - s.gehoert > Vergessenszeit;
    });
    if (alt == m_spiele.end()) return;
    m_spiele.erase(alt, m_spiele.end());
    Q_EMIT Geaendert();
}

void TSpielsucher::lies() {
    bool geaendert = false;
    for (int gelesen = 0; m_socket->hasPendingDatagrams(); ++gelesen) {
        // Beyond the budget a datagram is taken off the socket unread: a host announces itself
        // every second, and what a flood displaces now comes again.
        if (gelesen >= DatagrammeJeDurchgang) {
            m_socket->receiveDatagram(0);
            continue;
        }
        // Read whatever size it has, so that an oversized one is taken off the socket too.
        const QNetworkDatagram d = m_socket->receiveDatagram(MaxAnkuendigungsgroesse + 1);
        const TAnkuendigungsempfang e = DekodiereAnkuendigung(d.data());
        if (!e.ankuendigung) continue;
        QHostAddress von = d.senderAddress();
        // A socket bound to both kinds reports an IPv4 sender in its IPv6 form.
        bool ok = false;
        const quint32 v4 = von.toIPv4Address(&ok);
        if (ok) von = QHostAddress(v4);
        const std::int64_t jetzt = m_uhr();
        const auto gleich = std::find_if(m_spiele.begin(), m_spiele.end(), [&](const auto& s) {
            return s.adresse == von && s.ankuendigung.port == e.ankuendigung->port;
        });
        if (gleich == m_spiele.end()) {
            const auto vonDort = std::count_if(m_spiele.begin(), m_spiele.end(),
                                               [&](const auto& s) { return s.adresse == von; });
            if (m_spiele.size() >= MaxSpiele || std::size_t(vonDort) >= MaxSpieleJeAdresse)
                continue;
            m_spiele.push_back({von, *e.ankuendigung, jetzt});
            geaendert = true;
        } else {
            if (!(gleich->ankuendigung == *e.ankuendigung)) geaendert = true;
            gleich->ankuendigung = *e.ankuendigung;
            gleich->gehoert = jetzt;
        }
    }
    if (geaendert) Q_EMIT Geaendert();
    VergissAlte();
}
