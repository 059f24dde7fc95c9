#pragma once
// One end of a network game's connection: frames messages onto a TCP socket (a 4-byte
// big-endian length, then the CBOR) and hands on every whole message that arrives, decoded
// and checked. Anything invalid from the other side (a frame beyond the size limit, an empty
// one, a message that fails its checks) ends the connection: a goodbye is sent, the socket
// closes, Fehler is emitted, and nothing read after it is handed on. So does more than the
// other side may send: beyond Nachrichtenrate a second (after a first Nachrichtenschub), or
// bytes waiting to be written to it beyond MaxUngesendet because it reads nothing. What the
// connection holds is bounded either way: Qt's read buffer at Lesepuffer, one frame in hand,
// MaxUngesendet to write. A handler of its signals may delete the connection, later
// (deleteLater) or at once; nothing of it is touched after that.
#include "Netz/Nachrichten.h"
#include "Netz/Sitzung.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

class QTcpSocket;

// A budget of messages: schub at once, refilled by rate a second; the connection spends one
// for each message it hands on.
struct TNachrichteneimer {
    double marken = -1; // below 0: full, from the first message on
    std::int64_t zuletzt = 0;
    // One message at jetzt (microseconds); false when the budget is spent.
    bool Nimm(std::int64_t jetzt, int rate, int schub);
};

class TVerbindung final : public QObject {
    Q_OBJECT
public:
    // The length in front of each message.
    static constexpr qsizetype Rahmenkopf = 4;
    // What Qt reads ahead of the frame in hand, at most: beyond it the other side waits.
    static constexpr qsizetype Lesepuffer = 64 * 1024;
    // Messages handed on in one pass of the event loop; the rest follow in the next, so that
    // one busy connection never holds up the others.
    static constexpr int NachrichtenJeDurchgang = 32;
    // Messages a second the other side may send, after a first burst. A joiner sends a ping,
    // a pong and its values at most every Werteabstand; a host its announcements as well.
    static constexpr int Nachrichtenrate = 100;
    static constexpr int Nachrichtenschub = 500;
    // Bytes waiting to be written to a side that reads nothing, at most.
    static constexpr qsizetype MaxUngesendet = 1024 * 1024;
    // How long a goodbye may take to be written before the socket is closed without it.
    static constexpr int Abschiedsfrist = 5000; // ms

    // Takes over socket (connected or still connecting) as its child. gegenseite: the role of
    // the other side, whose messages are checked for it.
    TVerbindung(QTcpSocket* socket, TRolle gegenseite, QObject* parent = nullptr);

    // Sends one message; false (and nothing sent) when the connection has ended, the message
    // is beyond the size limit or the other side has not read what waits for it.
    bool Sende(const TNachricht& n);
    // Sends the goodbye and closes once it is written.
    void Verabschiede(TAbschied grund);
    // Closes once what waits is written, without a word: the answer to the other's goodbye.
    void Schliesse();

    // A message of another protocol version is answered with this before the goodbye: the
    // host's refusal of a joiner that speaks another version.
    void SetzeAntwortAufFremdeVersion(std::optional<TNachricht> antwort) {
        m_antwortAufFremdeVersion = std::move(antwort);
    }
    // The other side's protocol version when a message was refused for it; 0 otherwise.
    std::int64_t FremdeVersion() const { return m_fremdeVersion; }

    // The clock the message rate is measured on (microseconds); tests set one.
    void SetzeUhr(TMikrosekundenuhr uhr) { m_uhr = std::move(uhr); }

    QTcpSocket* Socket() const { return m_socket; }
    // Since Getrennt or Fehler, nothing is sent or handed on any more.
    bool Beendet() const { return m_beendet; }

    // A message's frame: the length, then the bytes.
    static QByteArray Rahmen(const QByteArray& cbor);

Q_SIGNALS:
    // A whole, valid message from the other side.
    void Empfangen(const TNachricht& n);
    // The other side sent something invalid or too much; the connection is being closed.
    void Fehler(TProtokollfehler art, const QString& text);
    // The connection is gone (closed by either side, or lost); once.
    void Getrennt(const QString& grund);

private:
    void lies();
    void liesRahmen();
    void setzeFort();
    void brichAb(TProtokollfehler art, const QString& text, std::int64_t version = 0);
    void meldeGetrennt(const QString& grund);

    QTcpSocket* m_socket;
    TRolle m_gegenseite;
    QByteArray m_puffer; // the frame being read: at most its length and MaxNachrichtengroesse
    bool m_beendet = false;
    bool m_getrenntGemeldet = false;
    bool m_liest = false;       // inside lies(): a nested event loop's call waits for it
    bool m_fortsetzung = false; // a pass for what the budget left is queued
    std::optional<TNachricht> m_antwortAufFremdeVersion;
    std::int64_t m_fremdeVersion = 0;
    TMikrosekundenuhr m_uhr = SteadyMikrosekunden;
    TNachrichteneimer m_eimer;
};
