#pragma once
// One end of a network game's connection: frames messages onto a TCP socket (a 4-byte
// big-endian length, then the CBOR) and hands on every whole message that arrives, decoded
// and checked. Anything invalid from the other side (a frame beyond the size limit, an empty
// one, a message that fails its checks) ends the connection: a goodbye is sent, the socket
// closes, Fehler is emitted, and nothing read after it is handed on. A handler of its signals
// that wants the connection gone deletes it later (deleteLater), never at once.
#include "Netz/Nachrichten.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>

class QTcpSocket;

class TVerbindung final : public QObject {
    Q_OBJECT
public:
    // The length in front of each message.
    static constexpr qsizetype Rahmenkopf = 4;

    // Takes over socket (connected or still connecting) as its child. gegenseite: the role of
    // the other side, whose messages are checked for it.
    TVerbindung(QTcpSocket* socket, TRolle gegenseite, QObject* parent = nullptr);

    // Sends one message; false (and nothing sent) when the connection has ended or the
    // message is beyond the size limit.
    bool Sende(const TNachricht& n);
    // Sends the goodbye and closes once it is written.
    void Verabschiede(TAbschied grund);

    // A message of another protocol version is answered with this before the goodbye: the
    // host's refusal of a joiner that speaks another version.
    void SetzeAntwortAufFremdeVersion(std::optional<TNachricht> antwort) {
        m_antwortAufFremdeVersion = std::move(antwort);
    }
    // The other side's protocol version when a message was refused for it; 0 otherwise.
    std::int64_t FremdeVersion() const { return m_fremdeVersion; }

    QTcpSocket* Socket() const { return m_socket; }
    // Since Getrennt or Fehler, nothing is sent or handed on any more.
    bool Beendet() const { return m_beendet; }

    // A message's frame: the length, then the bytes.
    static QByteArray Rahmen(const QByteArray& cbor);

Q_SIGNALS:
    // A whole, valid message from the other side.
    void Empfangen(const TNachricht& n);
    // The other side sent something invalid; the connection is being closed.
    void Fehler(TProtokollfehler art, const QString& text);
    // The connection is gone (closed by either side, or lost); once.
    void Getrennt(const QString& grund);

private:
    void lies();
    void brichAb(TProtokollfehler art, const QString& text, std::int64_t version = 0);
    void meldeGetrennt(const QString& grund);

    QTcpSocket* m_socket;
    TRolle m_gegenseite;
    QByteArray m_puffer; // the frame being read: at most its length and MaxNachrichtengroesse
    bool m_beendet = false;
    bool m_getrenntGemeldet = false;
    std::optional<TNachricht> m_antwortAufFremdeVersion;
    std::int64_t m_fremdeVersion = 0;
};
