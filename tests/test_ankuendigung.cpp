// The announcement of a waiting game: the datagram's codec, and announcer and searcher over the
// loopback address only.
#include "Kernumgebung.h"
#include "Netz/Ankuendigung.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QUdpSocket>
#include <QtTest>

// Lets the test tables store the type in a QVariant; the macro must stand outside every namespace
// and before addColumn and QFETCH use the type.
Q_DECLARE_METATYPE(TAnkuendigung)

namespace {

// The defaults form a valid announcement, 2 of 3 seats free, so a row that spoils one value fails
// for that value alone.
TAnkuendigung ankuendigung(quint16 port = 4711, int frei = 2, int netzsitze = 3) {
    return {QStringLiteral("wohnzimmer"),
            QStringLiteral("1.0.0"),
            Protokollversion,
            port,
            frei,
            netzsitze};
}

// The datagram's fields as the encoder writes them, to be spoilt one at a time.
QByteArray mit(qsizetype i, const QCborValue& wert) {
    // Decoding the good datagram and encoding it again keeps every other field intact. As the rows
    // below use them, the positions are 0 format version, 1 identifier, 2 name, 3 game version, 4
    // protocol version, 5 port, 6 free seats, 7 network seats.
    QCborArray a = QCborValue::fromCbor(KodiereAnkuendigung(ankuendigung())).toArray();
    a[i] = wert;
    return QCborValue(a).toCbor();
}

} // namespace

class TestAnkuendigung : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kodierung_data();
    void kodierung();
    void ungueltig_data();
    void ungueltig();
    void spielKommtUndGeht();
    void zweiSucherAufEinemPort();
    void vieleSpiele();
};

void TestAnkuendigung::kodierung_data() {
    QTest::addColumn<TAnkuendigung>("gesendet");
    QTest::addColumn<TAnkuendigung>("erwartet");
    const TAnkuendigung a = ankuendigung();
    QTest::newRow("gewöhnlich") << a << a;
    QTest::newRow("Ränder") << ankuendigung(65535, 5, 5) << ankuendigung(65535, 5, 5);
    QTest::newRow("voll") << ankuendigung(1, 0, 1) << ankuendigung(1, 0, 1);
    TAnkuendigung leer = a;
    leer.name.clear();
    QTest::newRow("ohne Namen") << leer << leer;
    TAnkuendigung lang = a, gekuerzt = a;
    lang.name = QString(40, u'x') + u'\n';
    gekuerzt.name = QString(MaxRechnernamenslaenge, u'x');
    QTest::newRow("langer Name gekürzt") << lang << gekuerzt;
    TAnkuendigung steuer = a, bereinigt = a;
    steuer.name = QStringLiteral("Kü\u0007che\u2028");
    bereinigt.name = QStringLiteral("Küche");
    QTest::newRow("Steuerzeichen") << steuer << bereinigt;
    // A name that would turn the address after it in the list of games around.
    TAnkuendigung gedreht = a, geradeaus = a;
    gedreht.name = QStringLiteral("Küche\u202E\u2067");
    geradeaus.name = QStringLiteral("Küche");
    QTest::newRow("Richtungszeichen") << gedreht << geradeaus;
    TAnkuendigung breit = a, gekappt = a;
    breit.name = QStringLiteral("👍🏽").repeated(20);
    gekappt.name = QStringLiteral("👍🏽").repeated(int(MaxRechnernamensbytes / 8));
    QTest::newRow("Bytes gekappt") << breit << gekappt;
    TAnkuendigung andere = a;
    andere.protokollversion = 7;
    andere.spielversion = QStringLiteral("2.0.0~beta");
    QTest::newRow("andere Versionen des Spiels") << andere << andere;
}

void TestAnkuendigung::kodierung() {
    QFETCH(TAnkuendigung, gesendet);
    QFETCH(TAnkuendigung, erwartet);
    const TAnkuendigungsempfang e = DekodiereAnkuendigung(KodiereAnkuendigung(gesendet));
    // A failed check leaves the function here, so the dereference below is reached only with a
    // value; the decoder's text then shows the reason.
    QVERIFY2(e.ankuendigung, qPrintable(e.text));
    QCOMPARE(e.fehler, TProtokollfehler::Keiner);
    QCOMPARE(*e.ankuendigung, erwartet);
}

void TestAnkuendigung::ungueltig_data() {
    QTest::addColumn<QByteArray>("daten");
    QTest::addColumn<TProtokollfehler>("fehler");
    using F = TProtokollfehler;
    const QByteArray gut = KodiereAnkuendigung(ankuendigung());
    QTest::newRow("andere Version") << mit(0, 2) << F::FremdeVersion;
    QTest::newRow("Version als Text") << mit(0, QStringLiteral("1")) << F::FalscheForm;
    TAnkuendigung riesig = ankuendigung();
    // Holds only while the encoder sends the name uncut: shortening is the decoder's part, and the
    // size of the datagram is judged before it.
    riesig.name = QString(MaxAnkuendigungsgroesse, u'x');
    QTest::newRow("zu lang") << KodiereAnkuendigung(riesig) << F::Uebergross;
    QTest::newRow("leer") << QByteArray() << F::KeinCbor;
    QTest::newRow("abgeschnitten") << gut.left(gut.size() - 1) << F::KeinCbor;
    // A char appends one real zero byte, where the literal "\0" would append nothing. A complete
    // item with anything behind it is refused.
    QTest::newRow("Bytes danach") << gut + '\0' << F::KeinCbor;
    QTest::newRow("keine Liste") << QCborValue(QCborMap{{1, 1}}).toCbor() << F::FalscheForm;
    // The number of fields must match exactly: one too few is refused here, one too many below.
    QCborArray kurz = QCborValue::fromCbor(gut).toArray();
    kurz.removeLast();
    QTest::newRow("Feld fehlt") << QCborValue(kurz).toCbor() << F::FalscheForm;
    QCborArray lang = QCborValue::fromCbor(gut).toArray();
    lang.append(0);
    QTest::newRow("Feld zu viel") << QCborValue(lang).toCbor() << F::FalscheForm;
    QTest::newRow("fremde Kennung") << mit(1, QStringLiteral("Artillerie")) << F::FalscheForm;
    QTest::newRow("Name als Bytes") << mit(2, QByteArray("abc")) << F::FalscheForm;
    QTest::newRow("Port als Text") << mit(5, QStringLiteral("4711")) << F::FalscheForm;
    // Equal to 1 in value but encoded as a floating-point number, so the decoder has to check the
    // type and not just convert.
    QTest::newRow("frei als Gleitkommazahl") << mit(6, 1.0) << F::FalscheForm;
    QTest::newRow("Spielversion leer") << mit(3, QString()) << F::AusserhalbBereich;
    QTest::newRow("Spielversion mit Leerzeichen")
        << mit(3, QStringLiteral("1.0 beta")) << F::AusserhalbBereich;
    QTest::newRow("Protokollversion 0") << mit(4, 0) << F::AusserhalbBereich;
    QTest::newRow("Port 0") << mit(5, 0) << F::AusserhalbBereich;
    QTest::newRow("Port 65536") << mit(5, 65536) << F::AusserhalbBereich;
    QTest::newRow("frei negativ") << mit(6, -1) << F::AusserhalbBereich;
    // The upper limit is another field: 4 free against the 3 network seats of the default.
    QTest::newRow("mehr frei als Sitze") << mit(6, 4) << F::AusserhalbBereich;
    QTest::newRow("keine Netzsitze") << mit(7, 0) << F::AusserhalbBereich;
    QTest::newRow("sechs Netzsitze") << mit(7, 6) << F::AusserhalbBereich;
}

void TestAnkuendigung::ungueltig() {
    QFETCH(QByteArray, daten);
    QFETCH(TProtokollfehler, fehler);
    const TAnkuendigungsempfang e = DekodiereAnkuendigung(daten);
    QVERIFY(!e.ankuendigung);
    QCOMPARE(e.fehler, fehler);
    QVERIFY(!e.text.isEmpty());
}

// Two games of one PC are announced, the searcher lists both, follows a change, ignores what is
// no announcement, keeps a game that goes on announcing and forgets the one that stopped.
void TestAnkuendigung::spielKommtUndGeht() {
    // The searcher reads this variable as its clock, so adding to it makes games age at once,
    // while the waits below still run in real time.
    std::int64_t jetzt = 1000;
    TSpielsucher sucher;
    sucher.SetzeUhr([&] { return jetzt; });
    // Port 0 lets the system choose a free port, which the announcers then get from Port().
    QVERIFY(sucher.Lausche(0, QHostAddress::LocalHost));
    int meldungen = 0;
    connect(&sucher, &TSpielsucher::Geaendert, this, [&] { ++meldungen; });

    TAnkuendiger erster, zweiter;
    for (TAnkuendiger* a : {&erster, &zweiter}) {
        a->SetzeZiel(QHostAddress::LocalHost, sucher.Port());
        a->SetzeTakt(20);
    }
    erster.Beginne(ankuendigung(4711, 2, 3));
    zweiter.Beginne(ankuendigung(4712, 1, 1));
    QVERIFY(LaufeSchleife(5000, [&] { return sucher.Spiele().size() == 2; }));
    // Looks the game up afresh on every call, because the list may change whenever the event loop
    // runs; null if the port is not listed.
    const auto spiel = [&](quint16 port) -> const TAngekuendigtesSpiel* {
        for (const TAngekuendigtesSpiel& s : sucher.Spiele())
            if (s.ankuendigung.port == port) return &s;
        return nullptr;
    };
    QVERIFY(spiel(4711) && spiel(4712));
    QCOMPARE(spiel(4711)->adresse, QHostAddress(QHostAddress::LocalHost));
    QCOMPARE(spiel(4711)->ankuendigung, ankuendigung(4711, 2, 3));
    QVERIFY(meldungen > 0);

    // Something else on the port changes nothing.
    QUdpSocket fremd;
    fremd.writeDatagram(QByteArray("kein Spiel"), QHostAddress::LocalHost, sucher.Port());
    erster.Aktualisiere(ankuendigung(4711, 1, 3));
    QVERIFY(LaufeSchleife(5000, [&] { return spiel(4711)->ankuendigung.frei == 1; }));
    QCOMPARE(sucher.Spiele().size(), std::size_t(2));

    // Heard again and again: still listed long after it was first heard.
    for (int i = 0; i < 2; ++i) {
        // Each step stays below the limit but both together exceed it: with a limit of 3000, 2000
        // twice makes 4000. A searcher counting from the first hearing would drop the games.
        jetzt += TSpielsucher::Vergessenszeit * 2 / 3;
        QVERIFY(LaufeSchleife(5000, [&] {
            // Equality with the advanced clock proves that a datagram arrived after the step.
            return spiel(4711) && spiel(4711)->gehoert == jetzt && spiel(4712) &&
                   spiel(4712)->gehoert == jetzt;
        }));
    }
    sucher.VergissAlte();
    QCOMPARE(sucher.Spiele().size(), std::size_t(2));

    // Stopped: once the datagrams on their way have arrived, it is not heard again and goes.
    zweiter.Beende();
    QVERIFY(!zweiter.Laeuft());
    // Without a condition this runs the full 200 ms. A late datagram handled after the clock moves
    // would get the new time and keep the stopped game listed.
    LaufeSchleife(200);
    jetzt += TSpielsucher::Vergessenszeit + 1;
    // The game still announcing must be heard at the new time first, or it would be forgotten
    // along with the stopped one.
    QVERIFY(LaufeSchleife(5000, [&] { return spiel(4711) && spiel(4711)->gehoert == jetzt; }));
    LaufeSchleife(200);
    sucher.VergissAlte();
    QCOMPARE(sucher.Spiele().size(), std::size_t(1));
    QVERIFY(spiel(4711));
}

// A second game on the same PC can listen on the same port.
void TestAnkuendigung::zweiSucherAufEinemPort() {
    TSpielsucher erster, zweiter;
    QVERIFY(erster.Lausche(0, QHostAddress::LocalHost));
    QVERIFY(zweiter.Lausche(erster.Port(), QHostAddress::LocalHost));
    QCOMPARE(zweiter.Port(), erster.Port());
}

// Whatever senders make up, the list stays short: a few games an address, a few dozen in all;
// a game of another address still gets its row.
void TestAnkuendigung::vieleSpiele() {
    TSpielsucher sucher;
    QVERIFY(sucher.Lausche(0, QHostAddress::LocalHost));
    const auto von = [&](const QString& adresse, quint16 ab, int anzahl) {
        QUdpSocket s;
        if (!s.bind(QHostAddress(adresse))) return false;
        for (int k = 0; k < anzahl; ++k)
            s.writeDatagram(KodiereAnkuendigung(ankuendigung(quint16(ab + k), 1, 1)),
                            QHostAddress::LocalHost, sucher.Port());
        return true;
    };
    const auto vonDort = [&](const QString& adresse) {
        return std::count_if(sucher.Spiele().begin(), sucher.Spiele().end(),
                             [&](const auto& g) { return g.adresse == QHostAddress(adresse); });
    };
    QVERIFY(von(QStringLiteral("127.0.0.2"), 1000, 200));
    QVERIFY(LaufeSchleife(5000, [&] {
        return vonDort(QStringLiteral("127.0.0.2")) == TSpielsucher::MaxSpieleJeAdresse;
    }));
    TAnkuendiger echt;
    echt.SetzeZiel(QHostAddress::LocalHost, sucher.Port());
    echt.SetzeTakt(20);
    echt.Beginne(ankuendigung(4711, 1, 2));
    QVERIFY(LaufeSchleife(5000, [&] { return vonDort(QStringLiteral("127.0.0.1")) == 1; }));
    for (int k = 3; k < 3 + int(TSpielsucher::MaxSpiele); ++k)
        QVERIFY(von(QStringLiteral("127.0.0.%1").arg(k), 2000, 1));
    QVERIFY(LaufeSchleife(5000, [&] { return sucher.Spiele().size() == TSpielsucher::MaxSpiele; }));
    LaufeSchleife(200);
    QCOMPARE(sucher.Spiele().size(), TSpielsucher::MaxSpiele);
    QCOMPARE(vonDort(QStringLiteral("127.0.0.2")), qsizetype(TSpielsucher::MaxSpieleJeAdresse));
    QCOMPARE(vonDort(QStringLiteral("127.0.0.1")), 1);
}

VORLANTH_KERNTEST_MAIN(TestAnkuendigung)
#include "test_ankuendigung.moc"
