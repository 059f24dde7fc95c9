#include "Netz/Verbindung.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>
#include <algorithm>

bool TNachrichteneimer::Nimm(std::int64_t jetzt, int rate, int schub) {
    if (marken < 0) {
        marken = schub;
    } else if (jetzt > zuletzt) {
        marken = std::min<double>(schub, marken + double(jetzt - zuletzt) * rate / 1e6);
    }
    zuletzt = std::max(zuletzt, jetzt);
    if (marken < 1) return false;
    marken -= 1;
    return true;
}

TVerbindung::TVerbindung(QTcpSocket* socket, TRolle gegenseite, QObject* parent)
    : QObject(parent), m_socket(socket), m_gegenseite(gegenseite) {
    m_socket->setParent(this);
    m_socket->setReadBufferSize(Lesepuffer);
    // Small messages that should go out at once: a shot waits for no other bytes.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(m_socket, &QTcpSocket::readyRead, this, &TVerbindung::lies);
    connect(m_socket, &QTcpSocket::disconnected, this,
            [this] { meldeGetrennt(m_socket->errorString()); });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket->state() == QAbstractSocket::UnconnectedState)
            meldeGetrennt(m_socket->errorString());
    });
    // Bytes that came before this object took the socket over.
    if (m_socket->bytesAvailable() > 0) setzeFort();
}

QByteArray TVerbindung::Rahmen(const QByteArray& cbor) {
    QByteArray r(Rahmenkopf, '\0');
    qToBigEndian(quint32(cbor.size()), r.data());
    return r + cbor;
}

bool TVerbindung::Sende(const TNachricht& n) {
    if (m_beendet) return false;
    const QByteArray cbor = KodiereNachricht(n);
    if (cbor.size() > MaxNachrichtengroesse) return false;
    const QByteArray rahmen = Rahmen(cbor);
    if (m_socket->bytesToWrite() + rahmen.size() > MaxUngesendet) {
        // Ended from the event loop: the caller may be walking a list of connections.
        m_beendet = true;
        QTimer::singleShot(0, this, [this] {
            Q_EMIT Fehler(
                TProtokollfehler::Stau,
                QStringLiteral("liest nicht: %1 Bytes warten").arg(m_socket->bytesToWrite()));
            m_socket->abort();
        });
        return false;
    }
    m_socket->write(rahmen);
    return true;
}

void TVerbindung::Verabschiede(TAbschied grund) {
    Sende(TTschuess{grund});
    Schliesse();
}

void TVerbindung::Schliesse() {
    m_beendet = true;
    m_socket->disconnectFromHost();
    // A side that reads nothing would keep the goodbye, and the socket, for ever.
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        QTimer::singleShot(Abschiedsfrist, this, [this] { m_socket->abort(); });
}

void TVerbindung::setzeFort() {
    if (m_fortsetzung) return;
    m_fortsetzung = true;
    QTimer::singleShot(0, this, [this] {
        m_fortsetzung = false;
        lies();
    });
}

void TVerbindung::lies() {
    // Called again from an event loop that a handler of this one runs: the outer pass reads
    // on once the handler returns.
    if (m_liest) return;
    const QPointer<TVerbindung> selbst(this);
    m_liest = true;
    liesRahmen();
    if (selbst) m_liest = false;
}

void TVerbindung::liesRahmen() {
    const QPointer<TVerbindung> selbst(this);
    // Reads no more than the frame in hand needs, so the buffer never holds more than one
    // frame however much the other side sends.
    for (int gereicht = 0; !m_beendet;) {
        if (gereicht == NachrichtenJeDurchgang) {
            if (m_socket->bytesAvailable() > 0) setzeFort();
            return;
        }
        qsizetype bedarf = Rahmenkopf - m_puffer.size();
        if (m_puffer.size() >= Rahmenkopf) {
            const quint32 laenge = qFromBigEndian<quint32>(m_puffer.constData());
            bedarf = Rahmenkopf + qsizetype(laenge) - m_puffer.size();
        }
        if (bedarf > 0) {
            const QByteArray neu = m_socket->read(bedarf);
            if (neu.isEmpty()) return;
            m_puffer += neu;
        }
        if (m_puffer.size() < Rahmenkopf) return;
        const quint32 laenge = qFromBigEndian<quint32>(m_puffer.constData());
        // Refused on its length alone, before a byte of it is waited for.
        if (laenge > quint32(MaxNachrichtengroesse))
            return brichAb(TProtokollfehler::Uebergross,
                           QStringLiteral("Rahmen mit %1 Bytes").arg(laenge));
        if (laenge == 0)
            return brichAb(TProtokollfehler::KeinCbor, QStringLiteral("leerer Rahmen"));
        if (m_puffer.size() < Rahmenkopf + qsizetype(laenge)) continue;
        const TEmpfang e =
            DekodiereNachricht(QByteArrayView(m_puffer).sliced(Rahmenkopf), m_gegenseite);
        m_puffer.clear();
        if (!e.nachricht) return brichAb(e.fehler, e.text, e.version);
        if (!m_eimer.Nimm(m_uhr(), Nachrichtenrate, Nachrichtenschub))
            return brichAb(
                TProtokollfehler::ZuViele,
                QStringLiteral("mehr als %1 Nachrichten in der Sekunde").arg(Nachrichtenrate));
        ++gereicht;
        // A handler may end the connection, or delete it.
        Q_EMIT Empfangen(*e.nachricht);
        if (!selbst) return;
    }
}

void TVerbindung::brichAb(TProtokollfehler art, const QString& text, std::int64_t version) {
    m_puffer.clear();
    // The goodbye is still in the socket's buffer as it closes, so Getrennt comes only later,
    // from the event loop, after Fehler.
    if (art == TProtokollfehler::FremdeVersion) m_fremdeVersion = version;
    if (art == TProtokollfehler::FremdeVersion && m_antwortAufFremdeVersion)
        Sende(*m_antwortAufFremdeVersion);
    const bool zuViel = art == TProtokollfehler::ZuViele || art == TProtokollfehler::Stau;
    Verabschiede(zuViel ? TAbschied::Ueberlastung : TAbschied::UngueltigeNachricht);
    Q_EMIT Fehler(art, text);
}

void TVerbindung::meldeGetrennt(const QString& grund) {
    if (m_getrenntGemeldet) return;
    m_getrenntGemeldet = true;
    m_beendet = true;
    Q_EMIT Getrennt(grund);
}
