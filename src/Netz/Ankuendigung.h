#pragma once
// The announcement of a waiting network game on the local network: while a game is open and
// waiting for players its host sends one small UDP datagram a second to the broadcast address
// (docs/netzprotokoll.md, "Announcement"); a PC that wants to join listens for them and lists
// the games it hears. Nothing here is needed to join: an address typed by hand does as well.
#include "Grundlagen/Uhr.h"
#include "Netz/Nachrichten.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <vector>

class QUdpSocket;

// The UDP port the announcements go to (a firewall lets it in for the list of games).
inline constexpr quint16 Ankuendigungsport = 47311;
// Raised whenever the datagram's form changes; other versions are not listed.
inline constexpr std::int64_t Ankuendigungsversion = 1;
// The largest datagram taken; a sound one is well below 200 bytes.
inline constexpr qsizetype MaxAnkuendigungsgroesse = 512;
// The first field after the version: a datagram of some other program on the same port is no
// game of this one.
inline constexpr char Ankuendigungskennung[] = "Vorlanth";
// A host's name is cut to this many characters and bytes of UTF-8.
inline constexpr int MaxRechnernamenslaenge = 32;
inline constexpr qsizetype MaxRechnernamensbytes = 128;

// What a waiting game says about itself.
struct TAnkuendigung {
    QString name;         // the game's (Spielname), shown in the list of games
    QString spielversion; // the game's version at the host
    std::int64_t protokollversion = Protokollversion;
    quint16 port = 0;  // the TCP port it takes joiners on
    int frei = 0;      // network seats still free, 0..netzsitze
    int netzsitze = 1; // network seats in all, 1..MaxSpieler
    bool operator==(const TAnkuendigung&) const = default;
};

// What the decoder made of a datagram: the announcement, or why it was refused.
struct TAnkuendigungsempfang {
    std::optional<TAnkuendigung> ankuendigung;
    TProtokollfehler fehler = TProtokollfehler::Keiner;
    QString text; // the refused field, for the log
};

QByteArray KodiereAnkuendigung(const TAnkuendigung& a);
// One announcement from a datagram, every field checked; the name is cleaned and cut.
TAnkuendigungsempfang DekodiereAnkuendigung(QByteArrayView daten);

// A host's name as it is announced and heard, cleaned as a player's name is (BereinigeNamen),
// cut to MaxRechnernamenslaenge characters and MaxRechnernamensbytes.
QString BereinigeRechnernamen(const QString& name);

// The name a game is listed by: the first person who plays at the host, else (a host of
// computers only) the PC's name; cleaned as an announced name.
QString Spielname(const TSitze& sitze, const QString& rechnername);

// The IPv4 broadcast addresses of this PC's running interfaces (loopback left out); the
// limited broadcast address when there are none.
QList<QHostAddress> Rundrufadressen();

// Sends a game's announcement while it waits for players: once at the start and on every
// change, otherwise once per interval, until Beende or its end.
class TAnkuendiger final : public QObject {
    Q_OBJECT
public:
    static constexpr int Vorgabetakt = 1000; // ms

    explicit TAnkuendiger(QObject* parent = nullptr);
    ~TAnkuendiger() override;

    // One target instead of the broadcast addresses: tests send to the loopback address only.
    void SetzeZiel(const QHostAddress& adresse, quint16 port);
    void SetzeTakt(int ms);

    void Beginne(const TAnkuendigung& a);
    // A seat taken or given back: the new state goes out at once.
    void Aktualisiere(const TAnkuendigung& a);
    void Beende();
    bool Laeuft() const { return m_takt.isActive(); }
    const TAnkuendigung& Ankuendigung() const { return m_ankuendigung; }

private:
    void sende();

    QUdpSocket* m_socket;
    QTimer m_takt;
    TAnkuendigung m_ankuendigung;
    std::optional<QHostAddress> m_ziel; // none: the broadcast addresses
    quint16 m_zielport = Ankuendigungsport;
};

// A game heard on the network.
struct TAngekuendigtesSpiel {
    QHostAddress adresse; // where the announcement came from
    TAnkuendigung ankuendigung;
    std::int64_t gehoert = 0; // the searcher's clock at the last announcement
};

// Listens for announcements and keeps the list of the games heard within the last
// Vergessenszeit, one per host address and port, in the order first heard.
class TSpielsucher final : public QObject {
    Q_OBJECT
public:
    static constexpr int Vergessenszeit = 3000; // ms, three announcements missed
    // Games listed at most, and at most from one address (a PC may open a few on other
    // ports): whatever a sender makes up, the list stays short and others keep their rows.
    static constexpr std::size_t MaxSpiele = 32;
    static constexpr std::size_t MaxSpieleJeAdresse = 4;
    // Datagrams read in one pass of the event loop; more are taken off unread.
    static constexpr int DatagrammeJeDurchgang = 64;

    explicit TSpielsucher(QObject* parent = nullptr);
    ~TSpielsucher() override;

    // Binds the port shared, so that two games on one PC can both listen; port 0 takes a free
    // one (tests), an address other than AnyIPv4 listens on that one only. False when the port
    // cannot be bound (the list then stays empty; joining by address still works).
    bool Lausche(quint16 port = Ankuendigungsport, const QHostAddress& an = QHostAddress::AnyIPv4);
    quint16 Port() const;
    // Tests hand in a clock of their own; the default is the steady clock.
    void SetzeUhr(Uhr::TMsUhr uhr);

    const std::vector<TAngekuendigtesSpiel>& Spiele() const { return m_spiele; }
    // Drops the games not heard for Vergessenszeit; also done twice a second by itself.
    void VergissAlte();

Q_SIGNALS:
    // A game appeared, changed or went.
    void Geaendert();

private:
    void lies();

    QUdpSocket* m_socket;
    QTimer m_raeumtakt;
    Uhr::TMsUhr m_uhr;
    std::vector<TAngekuendigtesSpiel> m_spiele;
};
