// The framed connection over a loopback TCP connection inside this process: whole messages
// both ways however the bytes are cut, and every invalid frame ends the connection cleanly.
#include "Netz/Verbindung.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>
#include <memory>

namespace {

// Long enough for a loaded machine; the waits end as soon as their signal comes.
constexpr int Frist = 10000;

const TAbschuss abschuss{7, 2, 12.5, 45.0, 1000};

QByteArray laenge(quint32 n) {
    QByteArray r(4, '\0');
    qToBigEndian(n, r.data());
    return r;
}

// A listening host on 127.0.0.1 and a joiner's plain socket connected to it; the host's end is
// a TVerbindung, the joiner's stays raw so that a test can write any bytes.
struct Paar {
    QTcpServer server;
    std::unique_ptr<QTcpSocket> roh = std::make_unique<QTcpSocket>();
    std::unique_ptr<TVerbindung> host;

    bool verbinde() {
        if (!server.listen(QHostAddress::LocalHost, 0)) return false;
        roh->connectToHost(QHostAddress::LocalHost, server.serverPort());
        if (!roh->waitForConnected(Frist)) return false;
        if (!server.hasPendingConnections() && !server.waitForNewConnection(Frist)) return false;
        host = std::make_unique<TVerbindung>(server.nextPendingConnection(), TRolle::Mitspieler);
        server.close(); // one joiner is all a test needs
        return true;
    }
};

// The message of the k-th Empfangen signal a spy has seen.
TNachricht nachricht(const QSignalSpy& spy, int k) {
    return spy.at(k).at(0).value<TNachricht>();
}

// Waits until spy has at least n signals.
bool warte(QSignalSpy& spy, int n) {
    QDeadlineTimer frist(Frist);
    while (spy.count() < n && !frist.hasExpired())
        spy.wait(int(std::max<qint64>(1, frist.remainingTime())));
    return spy.count() >= n;
}

} // namespace

class TestNetzverbindung : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Both ends as TVerbindung: messages arrive whole and in order, each way.
    void beideRichtungen() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        auto* s = new QTcpSocket;
        TVerbindung mitspieler(s, TRolle::Gastgeber);
        s->connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(server.waitForNewConnection(Frist));
        QVERIFY(s->waitForConnected(Frist));
        TVerbindung host(server.nextPendingConnection(), TRolle::Mitspieler);
        QSignalSpy beimHost(&host, &TVerbindung::Empfangen);
        QSignalSpy beimMitspieler(&mitspieler, &TVerbindung::Empfangen);

        const TBeitritt beitritt{QStringLiteral("1.0.0"), QStringLiteral("K7XQ2M"),
                                 QStringLiteral("Bea"), 0};
        QVERIFY(mitspieler.Sende(beitritt));
        const TNachricht ping = TPing{1, 500};
        QVERIFY(mitspieler.Sende(ping));
        QVERIFY(warte(beimHost, 2));
        QCOMPARE(nachricht(beimHost, 0), TNachricht(beitritt));
        QCOMPARE(nachricht(beimHost, 1), ping);

        const TNachricht angenommen = TAngenommen{{3}, 42};
        QVERIFY(host.Sende(angenommen));
        QVERIFY(host.Sende(abschuss));
        QVERIFY(warte(beimMitspieler, 2));
        QCOMPARE(nachricht(beimMitspieler, 0), angenommen);
        QCOMPARE(nachricht(beimMitspieler, 1), TNachricht(abschuss));
    }

    // The bytes cut anywhere, or several frames in one piece: the same messages.
    void zerstueckelt_data() {
        QTest::addColumn<int>("stueck");
        QTest::newRow("byteweise") << 1;
        QTest::newRow("drei bytes") << 3;
        QTest::newRow("alles auf einmal") << 100000;
    }
    void zerstueckelt() {
        QFETCH(int, stueck);
        Paar p;
        QVERIFY(p.verbinde());
        QSignalSpy empfangen(p.host.get(), &TVerbindung::Empfangen);
        QSignalSpy fehler(p.host.get(), &TVerbindung::Fehler);
        const QList<TNachricht> gesendet{
            TFeuer{2, QStringLiteral("1.000"), QStringLiteral("2.000")},
            TBeitritt{QStringLiteral("1.0.0"), QStringLiteral("ABCDEF"), QString(500, u'x'), 3},
            TTschuess{}};
        QByteArray bytes;
        for (const TNachricht& n : gesendet) bytes += TVerbindung::Rahmen(KodiereNachricht(n));
        for (qsizetype i = 0; i < bytes.size(); i += stueck) {
            p.roh->write(bytes.mid(i, stueck));
            // Each piece on its own way, so the receiver really sees it alone.
            QVERIFY(p.roh->waitForBytesWritten(Frist));
            if (stueck < 4) QCoreApplication::processEvents();
        }
        QVERIFY(warte(empfangen, 3));
        QCOMPARE(fehler.count(), 0);
        QCOMPARE(nachricht(empfangen, 0), gesendet.at(0));
        const auto beitritt = std::get<TBeitritt>(nachricht(empfangen, 1));
        QCOMPARE(beitritt.name, QString(MaxNamenslaenge, u'x'));
        QCOMPARE(nachricht(empfangen, 2), gesendet.at(2));
    }

    // Each refused: the error, a goodbye to the sender, the connection closed, and the valid
    // message written after it never handed on.
    void ungueltig_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TProtokollfehler>("art");
        QTest::newRow("rahmen zu lang")
            << laenge(quint32(MaxNachrichtengroesse) + 1) << TProtokollfehler::Uebergross;
        QTest::newRow("rahmen riesig") << laenge(0xffffffffu) << TProtokollfehler::Uebergross;
        QTest::newRow("leerer rahmen") << laenge(0) << TProtokollfehler::KeinCbor;
        QTest::newRow("kein cbor")
            << TVerbindung::Rahmen(QByteArray("\xff\xfe", 2)) << TProtokollfehler::KeinCbor;
        QTest::newRow("vom gastgeber")
            << TVerbindung::Rahmen(KodiereNachricht(abschuss)) << TProtokollfehler::NichtErlaubt;
        QTest::newRow("fremde version") << TVerbindung::Rahmen(QByteArray("\x83\x09\x09\x01", 4))
                                        << TProtokollfehler::FremdeVersion;
    }
    void ungueltig() {
        QFETCH(QByteArray, bytes);
        QFETCH(TProtokollfehler, art);
        Paar p;
        QVERIFY(p.verbinde());
        QSignalSpy empfangen(p.host.get(), &TVerbindung::Empfangen);
        QSignalSpy fehler(p.host.get(), &TVerbindung::Fehler);
        QSignalSpy getrennt(p.host.get(), &TVerbindung::Getrennt);
        QSignalSpy rohGetrennt(p.roh.get(), &QTcpSocket::disconnected);

        // A valid message first, then the invalid bytes, then one that must not count.
        const TNachricht erster = TPing{1, 1};
        p.roh->write(TVerbindung::Rahmen(KodiereNachricht(erster)));
        p.roh->write(bytes);
        p.roh->write(TVerbindung::Rahmen(KodiereNachricht(TPing{2, 2})));
        QVERIFY(warte(fehler, 1));
        QCOMPARE(fehler.at(0).at(0).value<TProtokollfehler>(), art);
        QVERIFY(!fehler.at(0).at(1).toString().isEmpty());
        QVERIFY(p.host->Beendet());
        QVERIFY(!p.host->Sende(TPing{3, 3}));

        // The sender reads the goodbye, then the end of the connection.
        QVERIFY(warte(rohGetrennt, 1));
        const QByteArray antwort = p.roh->readAll();
        QCOMPARE(antwort,
                 TVerbindung::Rahmen(KodiereNachricht(TTschuess{TAbschied::UngueltigeNachricht})));
        QVERIFY(warte(getrennt, 1));
        QCOMPARE(empfangen.count(), 1);
        QCOMPARE(nachricht(empfangen, 0), erster);
    }

    // A frame's length beyond the limit is refused at once, without waiting for its bytes.
    void uebergrossOhneZuWarten() {
        Paar p;
        QVERIFY(p.verbinde());
        QSignalSpy fehler(p.host.get(), &TVerbindung::Fehler);
        p.roh->write(laenge(quint32(MaxNachrichtengroesse) + 1) + QByteArray(100, '\0'));
        QVERIFY(warte(fehler, 1));
        QCOMPARE(fehler.at(0).at(0).value<TProtokollfehler>(), TProtokollfehler::Uebergross);
    }

    // The largest frame is still taken.
    void groessterRahmen() {
        Paar p;
        QVERIFY(p.verbinde());
        QSignalSpy empfangen(p.host.get(), &TVerbindung::Empfangen);
        TBeitritt b{QStringLiteral("1.0.0"), QStringLiteral("ABCDEF"), QStringLiteral("x"), 0};
        b.name = QString(MaxNachrichtengroesse - KodiereNachricht(b).size() - 1, u'x');
        const QByteArray cbor = KodiereNachricht(b);
        QCOMPARE(cbor.size(), MaxNachrichtengroesse);
        p.roh->write(TVerbindung::Rahmen(cbor));
        QVERIFY(warte(empfangen, 1));
    }

    // The other side closing is reported once; nothing is sent after it.
    void gegenseiteSchliesst() {
        Paar p;
        QVERIFY(p.verbinde());
        QSignalSpy getrennt(p.host.get(), &TVerbindung::Getrennt);
        p.roh->disconnectFromHost();
        QVERIFY(warte(getrennt, 1));
        QVERIFY(p.host->Beendet());
        QVERIFY(!p.host->Sende(TPing{1, 1}));
        QCoreApplication::processEvents();
        QCOMPARE(getrennt.count(), 1);
    }

    // The budget of messages: a burst at once, then the rate; an idle while fills it up to
    // the burst, never beyond.
    void eimer_data() {
        QTest::addColumn<QList<qint64>>("zeiten"); // µs of each message
        QTest::addColumn<int>("angenommen");       // messages the budget takes
        const int r = TVerbindung::Nachrichtenrate, s = TVerbindung::Nachrichtenschub;
        QTest::newRow("ein Schub") << QList<qint64>(s + 1, 5) << s;
        QList<qint64> danach(s, 5);
        for (int k = 0; k < r; ++k) danach << 1'000'005;
        QTest::newRow("eine Sekunde später die Rate") << danach << s + r;
        QList<qint64> lange(s, 5);
        for (int k = 0; k <= s; ++k) lange << 3'600'000'000;
        QTest::newRow("nach einer Stunde nur ein Schub") << lange << 2 * s;
        QTest::newRow("die Uhr geht zurück") << (QList<qint64>(s, 1'000'000) << 0 << 5) << s;
    }
    void eimer() {
        QFETCH(QList<qint64>, zeiten);
        QFETCH(int, angenommen);
        TNachrichteneimer e;
        int n = 0;
        for (const qint64 t : zeiten)
            n += e.Nimm(t, TVerbindung::Nachrichtenrate, TVerbindung::Nachrichtenschub);
        QCOMPARE(n, angenommen);
    }

    // More than the other side may send ends the connection with the goodbye for it; as much
    // as it may send arrives whole, however far it runs past what is read ahead.
    void grenzen_data() {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<bool>("zuViele");
        const int s = TVerbindung::Nachrichtenschub;
        QTest::newRow("ein Schub, weit über den Lesepuffer") << s << false;
        QTest::newRow("einer zu viel") << s + 1 << true;
        QTest::newRow("eine Flut") << 20 * s << true;
    }
    void grenzen() {
        QFETCH(int, anzahl);
        QFETCH(bool, zuViele);
        Paar p;
        QVERIFY(p.verbinde());
        p.host->SetzeUhr([] { return std::int64_t{1000}; });
        QSignalSpy empfangen(p.host.get(), &TVerbindung::Empfangen);
        QSignalSpy fehler(p.host.get(), &TVerbindung::Fehler);
        const QString text(255, u'7');
        const QByteArray werte = TVerbindung::Rahmen(KodiereNachricht(TWerte{1, text, text}));
        QVERIFY(qsizetype(TVerbindung::Nachrichtenschub) * werte.size() >
                2 * TVerbindung::Lesepuffer);
        for (int k = 0; k < anzahl; ++k) p.roh->write(werte);
        if (zuViele) {
            QVERIFY(warte(fehler, 1));
            QCOMPARE(fehler.at(0).at(0).value<TProtokollfehler>(), TProtokollfehler::ZuViele);
            QCOMPARE(empfangen.count(), TVerbindung::Nachrichtenschub);
            // The goodbye says why.
            QByteArray angekommen;
            QVERIFY(QTest::qWaitFor(
                [&] {
                    angekommen += p.roh->readAll();
                    return p.roh->state() != QAbstractSocket::ConnectedState;
                },
                Frist));
            angekommen += p.roh->readAll();
            // Closing with unread bytes resets the connection, which may drop the goodbye.
            if (anzahl == TVerbindung::Nachrichtenschub + 1 || !angekommen.isEmpty())
                QCOMPARE(angekommen,
                         TVerbindung::Rahmen(KodiereNachricht(TTschuess{TAbschied::Ueberlastung})));
        } else {
            QVERIFY(warte(empfangen, anzahl));
            QCOMPARE(fehler.count(), 0);
            QCOMPARE(nachricht(empfangen, anzahl - 1), TNachricht(TWerte{1, text, text}));
        }
    }

    // A side that reads nothing: what waits to be written to it stays bounded, and the
    // connection ends, from the event loop, not inside the send.
    void liestNicht() {
        Paar p;
        QVERIFY(p.verbinde());
        QSignalSpy fehler(p.host.get(), &TVerbindung::Fehler);
        QSignalSpy getrennt(p.host.get(), &TVerbindung::Getrennt);
        const QString text(255, u'7');
        // Twice the bound in all, if nothing stopped it.
        int gesendet = 0;
        while (gesendet < 4000 && p.host->Sende(TWerte{1, text, text})) ++gesendet;
        QVERIFY(gesendet < 4000);
        QVERIFY(p.host->Socket()->bytesToWrite() <= TVerbindung::MaxUngesendet);
        QVERIFY(qsizetype(gesendet) * 520 >= TVerbindung::MaxUngesendet / 2);
        QCOMPARE(fehler.count(), 0);
        QVERIFY(warte(fehler, 1));
        QCOMPARE(fehler.at(0).at(0).value<TProtokollfehler>(), TProtokollfehler::Stau);
        QVERIFY(warte(getrennt, 1));
    }
};

QTEST_GUILESS_MAIN(TestNetzverbindung)
#include "test_netzverbindung.moc"
