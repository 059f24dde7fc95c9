#include "Netz/Verbindung.h"

#include <QTcpSocket>
#include <QtEndian>

TVerbindung::TVerbindung(QTcpSocket* socket, TRolle gegenseite, QObject* parent)
    : QObject(parent), m_socket(socket), m_gegenseite(gegenseite) {
    m_socket->setParent(this);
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
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &TVerbindung::lies, Qt::QueuedConnection);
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
    m_socket->write(Rahmen(cbor));
    return true;
}

void TVerbindung::Verabschiede(TAbschied grund) {
    Sende(TTschuess{grund});
    m_beendet = true;
    m_socket->disconnectFromHost();
}

void TVerbindung::lies() {
    // Reads no more than the frame in hand needs, so the buffer never holds more than one
    // frame however much the other side sends.
    while (!m_beendet) {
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
        // A handler may end the connection; the loop then stops.
        Q_EMIT Empfangen(*e.nachricht);
    }
}

void TVerbindung::brichAb(TProtokollfehler art, const QString& text, std::int64_t version) {
    m_puffer.clear();
    // The goodbye is still in the socket's buffer as it closes, so Getrennt comes only later,
    // from the event loop, after Fehler.
    if (art == TProtokollfehler::FremdeVersion) m_fremdeVersion = version;
    if (art == TProtokollfehler::FremdeVersion && m_antwortAufFremdeVersion)
        Sende(*m_antwortAufFremdeVersion);
    Verabschiede(TAbschied::UngueltigeNachricht);
    Q_EMIT Fehler(art, text);
}

void TVerbindung::meldeGetrennt(const QString& grund) {
    if (m_getrenntGemeldet) return;
    m_getrenntGemeldet = true;
    m_beendet = true;
    Q_EMIT Getrennt(grund);
}
