// The network session: the rules of a join and the clock estimate as plain functions, then a
// host and its joiners inside this process over loopback (joins, seats, foreign and invalid
// messages, lost and returning joiners, the host closing), and the host's driver of a network
// seat in a round.
#include "Grundlagen/Anwendung.h"
#include "Grundlagen/Zeichenflaeche.h"
#include "Netz/Gastgeber.h"
#include "Netz/Mitspielerverbindung.h"
#include "Netz/Sitzung.h"
#include "Netz/Verbindung.h"
#include "RaumschiffThreads/Planeten.h"
#include "Runde/Netzsitz.h"
#include "Runde/Runde.h"
#include "Runde/Sitzhinweise.h"
#include "Spieltabelle/Spieler.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Long enough for a loaded machine; the waits end as soon as their condition holds.
constexpr int Frist = 10000;

using A = TSitzart;

// A seat table from its kinds, seats 1..5; the host's own seats named after their slot.
TSitze tafel(std::initializer_list<TSitzart> arten) {
    TSitze t;
    int i = 1;
    for (const TSitzart a : arten) {
        TSitzeintrag& e = t.sitze[std::size_t(i)];
        e.art = a;
        if (a == A::MenschBeimHost || a == A::Computer) e.name = QStringLiteral("S%1").arg(i);
        ++i;
    }
    return t;
}

// The kinds of a table, as one text: "12343" for Mensch, Computer, Offen, Besetzt, Offen.
QString arten(const TSitze& t) {
    QString s;
    for (int i = 1; i <= MaxSpieler; ++i) s += QString::number(int(t.sitze[std::size_t(i)].art));
    return s;
}

// A person here, a network seat, a computer, a network seat, nobody.
const TSitze Spieltafel = tafel({A::MenschBeimHost, A::NetzOffen, A::Computer, A::NetzOffen});

// A joiner as the game has it, with a spy on each of its endings.
struct Mitspieler {
    TMitspielerverbindung v;
    QSignalSpy angenommen{&v, &TMitspielerverbindung::Angenommen};
    QSignalSpy abgelehnt{&v, &TMitspielerverbindung::Abgelehnt};
    QSignalSpy getrennt{&v, &TMitspielerverbindung::Getrennt};
    QSignalSpy sitze{&v, &TMitspielerverbindung::SitzeGeaendert};

    explicit Mitspieler(const QString& version = QStringLiteral(VORLANTH_VERSION)) : v(version) {}
    bool tritt(const TGastgeber& host, const QString& name, std::int64_t wiederkehr = 0,
               const QString& code = {}) {
        return v.Verbinde(QStringLiteral("127.0.0.1"), host.Port(),
                          code.isEmpty() ? host.Code() : code, name, wiederkehr);
    }
    bool beigetreten() {
        return QTest::qWaitFor([&] { return angenommen.count() > 0; }, Frist);
    }
    bool beendet() {
        return QTest::qWaitFor([&] { return abgelehnt.count() + getrennt.count() > 0; }, Frist);
    }
    // The socket under the connection, to lose it without a word.
    void verliere() {
        for (QTcpSocket* s : v.findChildren<QTcpSocket*>()) s->abort();
    }
};

// A joiner that writes whatever a test wants: a plain socket under a TVerbindung.
struct Roh {
    QTcpSocket* socket = new QTcpSocket;
    TVerbindung v{socket, TRolle::Gastgeber};
    QSignalSpy empfangen{&v, &TVerbindung::Empfangen};
    QSignalSpy getrennt{&v, &TVerbindung::Getrennt};

    bool verbinde(quint16 port) {
        socket->connectToHost(QHostAddress::LocalHost, port);
        return socket->waitForConnected(Frist);
    }
    bool tritt(const TGastgeber& host, const QString& name) {
        return verbinde(host.Port()) &&
               v.Sende(TBeitritt{QStringLiteral(VORLANTH_VERSION), host.Code(), name, 0}) &&
               QTest::qWaitFor([&] { return empfangen.count() >= 2; }, Frist) &&
               std::holds_alternative<TAngenommen>(nachricht(0));
    }
    TNachricht nachricht(int k) const { return empfangen.at(k).at(0).value<TNachricht>(); }
    bool hat(int typ) const {
        for (int k = 0; k < empfangen.count(); ++k)
            if (Nachrichtentyp(nachricht(k)) == typ) return true;
        return false;
    }
    bool zu() {
        return QTest::qWaitFor([&] { return getrennt.count() > 0; }, Frist);
    }
};

// A join from this loopback address with this code: the host's answer, if one came.
std::optional<TNachricht> versuche(const TGastgeber& host, const QString& von,
                                   const QString& code) {
    auto* s = new QTcpSocket;
    TVerbindung v(s, TRolle::Gastgeber);
    QSignalSpy empfangen(&v, &TVerbindung::Empfangen);
    if (!s->bind(QHostAddress(von))) return std::nullopt;
    s->connectToHost(QHostAddress::LocalHost, host.Port());
    if (!s->waitForConnected(Frist)) return std::nullopt;
    v.Sende(TBeitritt{QStringLiteral(VORLANTH_VERSION), code, QStringLiteral("Zed"), 0});
    if (!QTest::qWaitFor([&] { return empfangen.count() > 0; }, Frist)) return std::nullopt;
    return empfangen.at(0).at(0).value<TNachricht>();
}

// A host listening on loopback for the seats of the table.
struct Host {
    TGastgeber g;
    explicit Host(const TSitze& t = Spieltafel) : g(t) {}
    bool lausche() { return g.Lausche(QHostAddress::LocalHost, 0); }
};

} // namespace

class TestNetzsitzung : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---- The rules, without sockets ----

    void pruefeBeitritt_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("wiederkehr");
        QTest::addColumn<TSitze>("sitze");
        QTest::addColumn<int>("ablehnung"); // 0: accepted
        QTest::addColumn<QList<int>>("gegeben");
        QTest::addColumn<int>("rueckkehrer");
        QTest::addColumn<QString>("name");
        const QString v = QStringLiteral("1.0.0"), c = QStringLiteral("ABC234");
        const TSitze zweiOffen =
            tafel({A::MenschBeimHost, A::NetzOffen, A::Computer, A::NetzOffen});
        const TSitze einerWeg = tafel({A::MenschBeimHost, A::NetzVertreten, A::NetzBesetzt});
        QTest::newRow("der erste freie Sitz") << v << c << qint64(0) << zweiOffen << 0
                                              << QList<int>{2} << -1 << QStringLiteral("Bea");
        QTest::newRow("falscher Code")
            << v << QStringLiteral("ABC235") << qint64(0) << zweiOffen
            << int(TAblehnung::FalscherCode) << QList<int>{} << -1 << QStringLiteral("Bea");
        // The version before the code: the other version is the message that helps.
        QTest::newRow("andere Version, falscher Code")
            << QStringLiteral("1.0.1") << QStringLiteral("ABC235") << qint64(0) << zweiOffen
            << int(TAblehnung::AndereSpielversion) << QList<int>{} << -1 << QStringLiteral("Bea");
        QTest::newRow("voll") << v << c << qint64(0)
                              << tafel({A::MenschBeimHost, A::NetzBesetzt, A::Computer})
                              << int(TAblehnung::SpielVoll) << QList<int>{} << -1
                              << QStringLiteral("Bea");
        QTest::newRow("der Sitz eines Abwesenden ist nicht frei")
            << v << c << qint64(0) << einerWeg << int(TAblehnung::SpielVoll) << QList<int>{} << -1
            << QStringLiteral("Bea");
        QTest::newRow("zurück mit dem Schlüssel") << v << c << qint64(77) << einerWeg << 0
                                                  << QList<int>{2, 4} << 1 << QStringLiteral("Bea");
        QTest::newRow("zurück, die alte Verbindung noch nicht verloren")
            << v << c << qint64(55) << einerWeg << 0 << QList<int>{3} << 0 << QStringLiteral("Bea");
        QTest::newRow("unbekannter Schlüssel")
            << v << c << qint64(78) << zweiOffen << int(TAblehnung::UnbekannteWiederkehr)
            << QList<int>{} << -1 << QStringLiteral("Bea");
        QTest::newRow("Schlüssel mit falschem Code")
            << v << QStringLiteral("ABC235") << qint64(77) << einerWeg
            << int(TAblehnung::FalscherCode) << QList<int>{} << -1 << QStringLiteral("Bea");
        // A program started anew has no key: its name brings it back to its seats.
        QTest::newRow("zurück unter dem Namen ohne Schlüssel")
            << v << c << qint64(0) << einerWeg << 0 << QList<int>{2, 4} << 1
            << QStringLiteral("Cem");
        QTest::newRow("unter dem Namen eines Anwesenden nicht")
            << v << c << qint64(0) << zweiOffen << 0 << QList<int>{2} << -1
            << QStringLiteral("Bea");
    }
    void pruefeBeitritt() {
        QFETCH(QString, version);
        QFETCH(QString, code);
        QFETCH(qint64, wiederkehr);
        QFETCH(TSitze, sitze);
        QFETCH(int, ablehnung);
        QFETCH(QList<int>, gegeben);
        QFETCH(int, rueckkehrer);
        QFETCH(QString, name);
        const std::vector<TBekannterMitspieler> bekannte{
            {55, {3}, true, QStringLiteral("Bea")}, {77, {4, 2}, false, QStringLiteral("Cem")}};
        const TBeitrittsentscheid e =
            PruefeBeitritt(TBeitritt{version, code, name, wiederkehr}, QStringLiteral("1.0.0"),
                           QStringLiteral("ABC234"), sitze, bekannte);
        QCOMPARE(e.ablehnung ? int(*e.ablehnung) : 0, ablehnung);
        QCOMPARE(QList<int>(e.sitze.begin(), e.sitze.end()), gegeben);
        QCOMPARE(e.rueckkehrer, rueckkehrer);
    }

    void code() {
        auto zufall = QRandomGenerator::securelySeeded();
        for (int k = 0; k < 50; ++k) QVERIFY(IstGueltigerCode(ErzeugeCode(zufall)));
        QCOMPARE(BereinigeCode(QStringLiteral(" abc-234 ")), QStringLiteral("ABC234"));
        QVERIFY(!IstGueltigerCode(QStringLiteral("ABC23")));
        QVERIFY(!IstGueltigerCode(QStringLiteral("ABC230"))); // no 0, O, 1, I
        QVERIFY(!IstGueltigerCode(QStringLiteral("ABCÄ23")));
        QVERIFY(!IstGueltigerCode(QString::fromUtf16(u"ABC23\0", 6)));
    }

    void uhrversatz_data() {
        QTest::addColumn<QList<qint64>>("proben"); // gesendet, Gegenseite, empfangen; ...
        QTest::addColumn<qint64>("versatz");       // -1: none
        QTest::newRow("keine") << QList<qint64>{} << qint64(-1);
        QTest::newRow("eine, symmetrisch") << QList<qint64>{1000, 6000, 1200} << qint64(4900);
        QTest::newRow("Gegenseite zurück")
            << QList<qint64>{50000, 100, 50010} << qint64(100 - 50005);
        // One ping that waited long on its way back pulls the mean, not the median.
        QTest::newRow("Median von drei")
            << QList<qint64>{0, 1000, 20, 100, 1100, 120, 200, 1300, 9200} << qint64(990);
        QTest::newRow("Mitte von vier")
            << QList<qint64>{0, 100, 0, 0, 200, 0, 0, 300, 0, 0, 900, 0} << qint64(250);
        QTest::newRow("ungerade Summe") << QList<qint64>{1, 10, 2} << qint64(9);
        const qint64 g = MaxZaehler;
        QTest::newRow("am Rand der Uhr") << QList<qint64>{g - 2, g, g} << qint64(1);
    }
    void uhrversatz() {
        QFETCH(QList<qint64>, proben);
        QFETCH(qint64, versatz);
        std::vector<TUhrprobe> p;
        for (qsizetype i = 0; i + 2 < proben.size(); i += 3)
            p.push_back({proben[i], proben[i + 1], proben[i + 2]});
        const auto v = SchaetzeUhrversatz(p);
        QCOMPARE(v.has_value(), versatz != -1);
        if (v) QCOMPARE(*v, versatz);
    }

    // What every PC tells of the seats: a joiner lost or back, from two tables the host sent.
    void sitzwechseltexte_data() {
        QTest::addColumn<TSitze>("vorher");
        QTest::addColumn<TSitze>("nachher");
        QTest::addColumn<QStringList>("texte");
        const auto mit = [](TSitze t, std::initializer_list<std::pair<int, TSitzart>> sitze,
                            const QString& name) {
            for (const auto& [i, art] : sitze) t.sitze[std::size_t(i)] = {art, name};
            return t;
        };
        const auto weg = [](const QString& name) {
            return QStringLiteral("Die Verbindung zu %1 ist abgebrochen; der Computer spielt "
                                  "weiter, bis %1 zurückkommt.")
                .arg(name);
        };
        const TSitze host = tafel({A::MenschBeimHost, A::NetzOffen, A::Computer, A::NetzOffen});
        const QString jan = QStringLiteral("Jan");
        const TSitze janDa = mit(host, {{2, A::NetzBesetzt}}, jan);
        const TSitze janWeg = mit(host, {{2, A::NetzVertreten}}, jan);
        QTest::newRow("abgebrochen") << janDa << janWeg << QStringList{weg(jan)};
        QTest::newRow("wieder da")
            << janWeg << janDa << QStringList{QStringLiteral("Jan ist wieder da.")};
        QTest::newRow("wieder da, neu benannt")
            << janWeg << mit(host, {{2, A::NetzBesetzt}}, QStringLiteral("Janne"))
            << QStringList{QStringLiteral("Janne ist wieder da.")};
        QTest::newRow("zwei auf einmal, in Sitzfolge")
            << mit(janWeg, {{4, A::NetzBesetzt}}, QStringLiteral("Eva"))
            << mit(janDa, {{4, A::NetzVertreten}}, QStringLiteral("Eva"))
            << QStringList{QStringLiteral("Jan ist wieder da."), weg(QStringLiteral("Eva"))};
        QTest::newRow("zwei Sitze, ein Mitspieler")
            << mit(host, {{2, A::NetzBesetzt}, {4, A::NetzBesetzt}}, jan)
            << mit(host, {{2, A::NetzVertreten}, {4, A::NetzVertreten}}, jan)
            << QStringList{weg(jan)};
        // A joiner's first table, though a seat's joiner is away, and joins and the start.
        QTest::newRow("die erste Tafel") << TSitze{} << janWeg << QStringList{};
        QTest::newRow("neu beigetreten") << host << janDa << QStringList{};
        QTest::newRow("Spielbeginn")
            << janDa << mit(janDa, {{4, A::Frei}}, QString()) << QStringList{};
        QTest::newRow("unverändert") << janWeg << janWeg << QStringList{};
    }
    void sitzwechseltexte() {
        QFETCH(TSitze, vorher);
        QFETCH(TSitze, nachher);
        QFETCH(QStringList, texte);
        QCOMPARE(Sitzwechseltexte(vorher, nachher), texte);
    }

    // Which colours a PC plays, as its panel and status bar say it.
    void hierGespielt_data() {
        QTest::addColumn<QList<int>>("sitze"); // negative: played by this PC's computer
        QTest::addColumn<QString>("text");
        QTest::newRow("keiner") << QList<int>{} << QString();
        QTest::newRow("einer") << QList<int>{1} << QStringLiteral("An diesem PC: rot");
        QTest::newRow("Mensch und Computer")
            << QList<int>{1, -3} << QStringLiteral("An diesem PC: rot und Computer gelb");
        QTest::newRow("drei") << QList<int>{2, 4, -5}
                              << QStringLiteral("An diesem PC: grün, blau und Computer weiß");
    }
    void hierGespielt() {
        QFETCH(QList<int>, sitze);
        QFETCH(QString, text);
        std::vector<TSitzHier> hier;
        for (const int s : sitze) hier.push_back({std::abs(s), s < 0});
        QCOMPARE(HierGespieltText(hier), text);
    }

    // ---- Host and joiners over loopback ----

    // Each attempt ends in one answer; a refused one leaves the table as it was.
    void beitritt_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("code"); // empty: the host's
        QTest::addColumn<int>("vorher");   // joiners that joined before
        QTest::addColumn<int>("ablehnung");
        QTest::addColumn<QString>("text"); // a part of the refusal's text
        QTest::addColumn<QString>("danach");
        const QString v = QStringLiteral(VORLANTH_VERSION);
        QTest::newRow("richtig") << v << QString() << 0 << 0 << QString() << "14230";
        QTest::newRow("der zweite") << v << QString() << 1 << 0 << QString() << "14240";
        QTest::newRow("falscher Code")
            << v << QStringLiteral("ZZZZZZ") << 0 << int(TAblehnung::FalscherCode) << "Code"
            << "13230";
        QTest::newRow("andere Spielversion")
            << QStringLiteral("0.9.0") << QString() << 0 << int(TAblehnung::AndereSpielversion)
            << "Version " + v << "13230";
    }
    void beitritt() {
        QFETCH(QString, version);
        QFETCH(QString, code);
        QFETCH(int, vorher);
        QFETCH(int, ablehnung);
        QFETCH(QString, text);
        QFETCH(QString, danach);
        Host host;
        QVERIFY(host.lausche());
        QVERIFY(IstGueltigerCode(host.g.Code()));
        std::vector<std::unique_ptr<Mitspieler>> fruehere;
        for (int k = 0; k < vorher; ++k) {
            fruehere.push_back(std::make_unique<Mitspieler>());
            QVERIFY(fruehere.back()->tritt(host.g, QStringLiteral("Früh%1").arg(k)));
            QVERIFY(fruehere.back()->beigetreten());
        }
        QSignalSpy beigetreten(&host.g, &TGastgeber::Beigetreten);
        Mitspieler m(version);
        QVERIFY(m.tritt(host.g, QStringLiteral("Bea"), 0, code));
        QVERIFY(ablehnung == 0 ? m.beigetreten() : m.beendet());
        if (ablehnung == 0) {
            QCOMPARE(m.abgelehnt.count(), 0);
            QCOMPARE(m.getrennt.count(), 0);
            const int sitz = 2 + 2 * vorher;
            QCOMPARE(m.angenommen.at(0).at(0).value<QList<int>>(), QList<int>{sitz});
            QVERIFY(m.v.Wiederkehr() > 0);
            QCOMPARE(beigetreten.count(), 1);
            QCOMPARE(host.g.Sitze().sitze[std::size_t(sitz)].name, QStringLiteral("Bea"));
            QTRY_VERIFY_WITH_TIMEOUT(m.sitze.count() > 0, Frist);
            QCOMPARE(m.sitze.last().at(0).value<TSitze>(), host.g.Sitze());
        } else {
            QCOMPARE(m.abgelehnt.count(), 1);
            QCOMPARE(m.abgelehnt.at(0).at(0).value<TAblehnung>(), TAblehnung(ablehnung));
            QVERIFY2(m.abgelehnt.at(0).at(1).toString().contains(text),
                     qPrintable(m.abgelehnt.at(0).at(1).toString()));
            QCOMPARE(beigetreten.count(), 0);
            // The host's goodbye after the refusal is no second ending.
            QTest::qWait(50);
            QCOMPARE(m.getrennt.count(), 0);
        }
        QCOMPARE(arten(host.g.Sitze()), danach);
        QCOMPARE(host.g.Mitspielerzahl(), vorher + (ablehnung == 0 ? 1 : 0));
    }

    // Two joiners: both see both seats taken; the port closes, a joiner already connected is
    // refused as the game is full, a later one gets no connection; a game started with a seat
    // still open leaves it out.
    void sitzeNachBeitritten() {
        Host host;
        QVERIFY(host.lausche());
        Roh spaet;
        QVERIFY(spaet.verbinde(host.g.Port()));
        QSignalSpy alle(&host.g, &TGastgeber::AlleSitzeBesetzt);
        QSignalSpy geaendert(&host.g, &TGastgeber::SitzeGeaendert);
        Mitspieler a, b;
        QVERIFY(a.tritt(host.g, QStringLiteral("Anna")));
        QVERIFY(a.beigetreten());
        QCOMPARE(alle.count(), 0);
        QVERIFY(host.g.Lauscht());
        QVERIFY(b.tritt(host.g, QStringLiteral("Bernd")));
        QVERIFY(b.beigetreten());
        QCOMPARE(alle.count(), 1);
        QCOMPARE(geaendert.count(), 2);
        QVERIFY(!host.g.Lauscht());
        const TSitze s = host.g.Sitze();
        QCOMPARE(arten(s), QStringLiteral("14240"));
        QCOMPARE(s.sitze[2].name, QStringLiteral("Anna"));
        QCOMPARE(s.sitze[4].name, QStringLiteral("Bernd"));
        for (Mitspieler* m : {&a, &b})
            QTRY_COMPARE_WITH_TIMEOUT(m->sitze.last().at(0).value<TSitze>(), s, Frist);
        QCOMPARE(b.v.Sitze(), std::vector<int>{4});
        spaet.v.Sende(
            TBeitritt{QStringLiteral(VORLANTH_VERSION), host.g.Code(), QStringLiteral("Zed"), 0});
        QVERIFY(spaet.zu());
        QCOMPARE(spaet.nachricht(0),
                 TNachricht(TAbgelehnt{TAblehnung::SpielVoll, QStringLiteral(VORLANTH_VERSION)}));
        Mitspieler nachzuegler;
        QVERIFY(nachzuegler.tritt(host.g, QStringLiteral("Zoe")));
        QVERIFY(nachzuegler.beendet());
        QCOMPARE(nachzuegler.getrennt.count(), 1);
        QVERIFY(nachzuegler.getrennt.at(0).at(0).toString().contains(
            QStringLiteral("nicht erreichbar")));
        QCOMPARE(arten(host.g.Sitze()), QStringLiteral("14240"));

        Host klein(tafel({A::MenschBeimHost, A::NetzOffen, A::NetzOffen}));
        QVERIFY(klein.lausche());
        Mitspieler c;
        QVERIFY(c.tritt(klein.g, QStringLiteral("Cem")));
        QVERIFY(c.beigetreten());
        klein.g.BeginneSpiel();
        QCOMPARE(arten(klein.g.Sitze()), QStringLiteral("14000"));
        QVERIFY(!klein.g.Lauscht());
        QTRY_COMPARE_WITH_TIMEOUT(c.sitze.last().at(0).value<TSitze>(), klein.g.Sitze(), Frist);
    }

    // A joiner of another protocol version is told so in the host's version; a joiner reads
    // such a refusal from its first field.
    void andereProtokollversion() {
        Host host;
        QVERIFY(host.lausche());
        Roh roh;
        QVERIFY(roh.verbinde(host.g.Port()));
        QByteArray beitritt = KodiereNachricht(
            TBeitritt{QStringLiteral("2.0.0"), host.g.Code(), QStringLiteral("Zed"), 0});
        QCOMPARE(beitritt.at(1), char(Protokollversion)); // [version, ...]: the version's byte
        beitritt[1] = char(Protokollversion + 1);
        roh.socket->write(TVerbindung::Rahmen(beitritt));
        QVERIFY(roh.zu());
        QCOMPARE(roh.empfangen.count(), 2);
        QCOMPARE(roh.nachricht(0), TNachricht(TAbgelehnt{TAblehnung::AndereProtokollversion,
                                                         QStringLiteral(VORLANTH_VERSION)}));
        QCOMPARE(arten(host.g.Sitze()), QStringLiteral("13230"));

        // A host of version 2, as far as a joiner of version 1 can see.
        QTcpServer fremd;
        QVERIFY(fremd.listen(QHostAddress::LocalHost, 0));
        connect(&fremd, &QTcpServer::newConnection, this, [&] {
            QTcpSocket* s = fremd.nextPendingConnection();
            QByteArray antwort = KodiereNachricht(
                TAbgelehnt{TAblehnung::AndereProtokollversion, QStringLiteral("2.0.0")});
            antwort[1] = char(Protokollversion + 1);
            s->write(TVerbindung::Rahmen(antwort));
        });
        Mitspieler m;
        QVERIFY(m.v.Verbinde(QStringLiteral("127.0.0.1"), fremd.serverPort(),
                             QStringLiteral("ABC234"), QStringLiteral("Bea")));
        QVERIFY(m.beendet());
        QCOMPARE(m.abgelehnt.count(), 1);
        QCOMPARE(m.abgelehnt.at(0).at(0).value<TAblehnung>(), TAblehnung::AndereProtokollversion);
        QVERIFY(m.abgelehnt.at(0).at(1).toString().contains(
            QStringLiteral("Netzprotokoll %1").arg(Protokollversion + 1)));
    }

    // The values and shots a joiner sends count only for its own seats.
    void fremderSitz_data() {
        QTest::addColumn<int>("sitz");
        QTest::newRow("eines anderen Mitspielers") << 4;
        QTest::newRow("des Gastgebers") << 1;
        QTest::newRow("eines Computers") << 3;
        QTest::newRow("ohne Spieler") << 5;
    }
    void fremderSitz() {
        QFETCH(int, sitz);
        Host host;
        QVERIFY(host.lausche());
        QSignalSpy feuer(&host.g, &TGastgeber::Feuer);
        QSignalSpy werte(&host.g, &TGastgeber::Werte);
        Roh a;
        QVERIFY(a.tritt(host.g, QStringLiteral("Anna")));
        Mitspieler b;
        QVERIFY(b.tritt(host.g, QStringLiteral("Bernd")));
        QVERIFY(b.beigetreten());
        // The joiner's own side does not even send for another's seat.
        QVERIFY(!b.v.SendeFeuer(2, QStringLiteral("1.000"), QStringLiteral("2.000")));

        const QString v0 = QStringLiteral("12.500"), phi0 = QStringLiteral("45.000");
        a.v.Sende(TWerte{sitz, v0, phi0});
        a.v.Sende(TFeuer{sitz, v0, phi0});
        // Its own seat after them: once that arrives, the others have been dealt with.
        a.v.Sende(TWerte{2, phi0, v0});
        a.v.Sende(TFeuer{2, v0, phi0});
        QTRY_COMPARE_WITH_TIMEOUT(feuer.count(), 1, Frist);
        QCOMPARE(feuer.at(0), (QList<QVariant>{2, v0, phi0}));
        QCOMPARE(werte.count(), 1);
        QCOMPARE(werte.at(0), (QList<QVariant>{2, phi0, v0}));
        QCOMPARE(a.getrennt.count(), 0);
        QCOMPARE(arten(host.g.Sitze()), QStringLiteral("14240"));
    }

    // Whatever is invalid ends that connection with a goodbye; the host runs on, nothing of it
    // is applied, and the next joiner gets in.
    void ungueltig_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("beigetreten"); // sent after joining
        QTest::addColumn<QString>("danach");
        const QByteArray mist = TVerbindung::Rahmen(QByteArray("\xff\x00\x13", 3));
        QByteArray riesig(4, '\xff');
        const auto rahmen = [](const TNachricht& n) {
            return TVerbindung::Rahmen(KodiereNachricht(n));
        };
        const QString v0 = QStringLiteral("1.000");
        QTest::newRow("kein CBOR") << mist << false << "13230";
        QTest::newRow("übergroß") << riesig << false << "13230";
        QTest::newRow("Nachricht des Gastgebers") << rahmen(TZug{2}) << false << "13230";
        QTest::newRow("Feuer vor dem Beitritt") << rahmen(TFeuer{2, v0, v0}) << false << "13230";
        // A joined joiner that sends something invalid is gone like a lost one.
        QTest::newRow("kein CBOR, beigetreten") << mist << true << "15230";
        QTest::newRow("zweiter Beitritt")
            << rahmen(TBeitritt{QStringLiteral(VORLANTH_VERSION), QStringLiteral("ABC234"),
                                QStringLiteral("X"), 0})
            << true << "15230";
    }
    void ungueltig() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, beigetreten);
        QFETCH(QString, danach);
        Host host;
        QVERIFY(host.lausche());
        QSignalSpy feuer(&host.g, &TGastgeber::Feuer);
        Roh roh;
        if (beigetreten)
            QVERIFY(roh.tritt(host.g, QStringLiteral("Anna")));
        else
            QVERIFY(roh.verbinde(host.g.Port()));
        roh.socket->write(bytes);
        roh.v.Sende(TFeuer{2, QStringLiteral("1.000"), QStringLiteral("1.000")});
        QVERIFY(roh.zu());
        QVERIFY(roh.hat(Typnummer<TTschuess>()));
        QCOMPARE(std::get<TTschuess>(roh.nachricht(int(roh.empfangen.count()) - 1)).grund,
                 TAbschied::UngueltigeNachricht);
        QCOMPARE(feuer.count(), 0);
        QCOMPARE(arten(host.g.Sitze()), danach);
        QVERIFY(host.g.Lauscht());
        Mitspieler m;
        QVERIFY(m.tritt(host.g, QStringLiteral("Bea")));
        QVERIFY(m.beigetreten());
    }

    // A joiner lost or silent: its seat is played by a computer; it comes back with its key
    // and takes the seat back; nobody else can have it meanwhile.
    void verlorenUndZurueck_data() {
        QTest::addColumn<bool>("still"); // silent rather than gone
        QTest::newRow("Verbindung abgebrochen") << false;
        QTest::newRow("zu lange still") << true;
    }
    void verlorenUndZurueck() {
        QFETCH(bool, still);
        std::int64_t uhr = 1'000'000;
        Host host(tafel({A::MenschBeimHost, A::NetzOffen}));
        host.g.SetzeUhr([&] { return uhr; });
        QVERIFY(host.lausche());
        QSignalSpy vertreten(&host.g, &TGastgeber::Vertreten);
        QSignalSpy zurueck(&host.g, &TGastgeber::Zurueckgekehrt);
        QSignalSpy meldung(&host.g, &TGastgeber::Meldung);
        auto a = std::make_unique<Mitspieler>();
        QVERIFY(a->tritt(host.g, QStringLiteral("Anna")));
        QVERIFY(a->beigetreten());
        const std::int64_t schluessel = a->v.Wiederkehr();
        QVERIFY(!host.g.Lauscht());

        if (still) {
            uhr += std::int64_t{TGastgeber::Stillezeit} * 1000 + 1;
            host.g.Takt();
            QVERIFY(a->beendet());
            QVERIFY(a->getrennt.at(0).at(0).toString().contains(QStringLiteral("zu lange")));
        } else {
            a->verliere();
        }
        QTRY_COMPARE_WITH_TIMEOUT(vertreten.count(), 1, Frist);
        QCOMPARE(vertreten.at(0).at(0).value<QList<int>>(), QList<int>{2});
        QCOMPARE(arten(host.g.Sitze()), QStringLiteral("15000"));
        QVERIFY(meldung.last().at(0).toString().contains(QStringLiteral("Anna")));
        QVERIFY(host.g.Lauscht());
        a.reset();

        // A new joiner does not get the seat, nor one with a key the host never gave.
        for (const std::int64_t k : {std::int64_t{0}, schluessel + 1}) {
            Mitspieler fremd;
            QVERIFY(fremd.tritt(host.g, QStringLiteral("Zed"), k));
            QVERIFY(fremd.beendet());
            QCOMPARE(fremd.abgelehnt.count(), 1);
            QCOMPARE(fremd.abgelehnt.at(0).at(0).value<TAblehnung>(),
                     k == 0 ? TAblehnung::SpielVoll : TAblehnung::UnbekannteWiederkehr);
        }

        Mitspieler wieder;
        QVERIFY(wieder.tritt(host.g, QStringLiteral("Anna"), schluessel));
        QVERIFY(wieder.beigetreten());
        QCOMPARE(wieder.angenommen.at(0).at(0).value<QList<int>>(), QList<int>{2});
        QCOMPARE(wieder.v.Wiederkehr(), schluessel);
        QCOMPARE(zurueck.count(), 1);
        QCOMPARE(zurueck.at(0).at(0).value<QList<int>>(), QList<int>{2});
        QCOMPARE(arten(host.g.Sitze()), QStringLiteral("14000"));
        QVERIFY(!host.g.Lauscht());
    }

    // A joiner dropped by the host, whose game then waits in a nested loop (a message box)
    // while its connection goes, joins again: nothing touches the connection that is gone.
    void wiederNachRauswurf_data() {
        QTest::addColumn<int>("warte"); // ms the nested loop runs
        QTest::newRow("sofort") << 0;
        QTest::newRow("nach einer Weile") << 300;
    }
    void wiederNachRauswurf() {
        QFETCH(int, warte);
        std::int64_t uhr = 1'000'000;
        Host host(tafel({A::MenschBeimHost, A::NetzOffen}));
        host.g.SetzeUhr([&] { return uhr; });
        QVERIFY(host.lausche());
        auto v = std::make_unique<TMitspielerverbindung>();
        QSignalSpy angenommen(v.get(), &TMitspielerverbindung::Angenommen);
        bool getrennt = false;
        // As the game does: the connection is given up, then the message waits for the player.
        connect(v.get(), &TMitspielerverbindung::Getrennt, this, [&] {
            getrennt = true;
            v.release()->deleteLater();
            QEventLoop schleife;
            QTimer::singleShot(warte, &schleife, &QEventLoop::quit);
            schleife.exec();
        });
        QVERIFY(v->Verbinde(QStringLiteral("127.0.0.1"), host.g.Port(), host.g.Code(),
                            QStringLiteral("Anna")));
        QVERIFY(QTest::qWaitFor([&] { return angenommen.count() > 0; }, Frist));
        const std::int64_t schluessel = v->Wiederkehr();
        // A ping and then the goodbye arrive together: the joiner's pong is still unwritten
        // when the goodbye closes its socket.
        host.g.Takt();
        uhr += std::int64_t{TGastgeber::Stillezeit} * 1000 + 1;
        host.g.Takt();
        QVERIFY(QTest::qWaitFor([&] { return getrennt; }, Frist));
        QVERIFY(QTest::qWaitFor([&] { return host.g.Lauscht(); }, Frist));
        QTest::qWait(50);

        Mitspieler wieder;
        QVERIFY(wieder.tritt(host.g, QStringLiteral("Anna"), schluessel));
        QVERIFY(wieder.beigetreten());
        QCOMPARE(arten(host.g.Sitze()), QStringLiteral("14000"));
    }

    // A joiner's shot as it goes to the host: within the panel's range as typed, beyond it as
    // the panel's edit would make it; the host takes whatever a joiner sends.
    void feuerwerte_data() {
        QTest::addColumn<QStringList>("getippt");  // v0, phi0 as the edits hold them
        QTest::addColumn<QStringList>("gesendet"); // as they go to the host
        const auto zeile = [](const char* name, QStringList getippt, QStringList gesendet) {
            QTest::newRow(name) << getippt << gesendet;
        };
        zeile("im Bereich, wie getippt", {"12.5", "45"}, {"12.5", "45"});
        zeile("halb getippt", {"-", ""}, {"-", ""});
        zeile("rückwärts", {"-10", "45"}, {"-10", "45"});
        zeile("zu schnell", {"25", "45"}, {"19.990", "45"});
        zeile("zu schnell rückwärts", {"-25", "45"}, {"-19.990", "45"});
        zeile("riesig", {"1e308", "0"}, {"19.990", "0"});
        zeile("Winkel über eine Drehung", {"5", "400"}, {"5", "40.000"});
        zeile("Winkel negativ", {"5", "-90"}, {"5", "270.000"});
        zeile("Winkel 360 gerundet", {"5", "360.000"}, {"5", "360.000"});
    }
    void feuerwerte() {
        QFETCH(QStringList, getippt);
        QFETCH(QStringList, gesendet);
        const auto [v, phi] = FeuerwerteFuerGastgeber(getippt[0], getippt[1]);
        QCOMPARE((QStringList{v, phi}), gesendet);
        QCOMPARE(PruefeFeuerwerte(v, phi), QString());
        QCOMPARE(PruefeFeuerwerte(getippt[0], getippt[1]).isEmpty(), getippt == gesendet);
    }

    // A joined peer that sends what no joiner's game sends is dropped with the goodbye that
    // says why, its seat goes to the computer, and nothing of it counts; a shot at the edge
    // of the panel's range still counts.
    void feindlicherMitspieler_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("abschied"); // -1: not dropped
        const auto rahmen = [](const TNachricht& n, int mal = 1) {
            QByteArray r;
            for (int k = 0; k < mal; ++k) r += TVerbindung::Rahmen(KodiereNachricht(n));
            return r;
        };
        const auto feuer = [&](const char* v0, const char* phi0) {
            return rahmen(TFeuer{2, QString::fromLatin1(v0), QString::fromLatin1(phi0)});
        };
        // Well beyond the burst: the budget refills while the host reads.
        const int zuViel = 3 * TVerbindung::Nachrichtenschub;
        const int ungueltig = int(TAbschied::UngueltigeNachricht);
        QTest::newRow("Pongflut") << rahmen(TPong{1, 1, 1}, zuViel) << int(TAbschied::Ueberlastung);
        QTest::newRow("Werteflut")
            << rahmen(TWerte{2, QStringLiteral("5"), QStringLiteral("5")}, zuViel)
            << int(TAbschied::Ueberlastung);
        QTest::newRow("Geschwindigkeit 25") << feuer("25", "45") << ungueltig;
        QTest::newRow("Geschwindigkeit -25") << feuer("-25", "45") << ungueltig;
        QTest::newRow("Geschwindigkeit 1e308") << feuer("1e308", "45") << ungueltig;
        QTest::newRow("Geschwindigkeit 5e254") << feuer("5e254", "45") << ungueltig;
        QTest::newRow("Winkel 400") << feuer("5", "400") << ungueltig;
        QTest::newRow("Winkel -0.5") << feuer("5", "-0.5") << ungueltig;
        QTest::newRow("am Rand des Bereichs") << feuer("19.99", "360.000") << -1;
        QTest::newRow("null") << feuer("0", "0") << -1;
        // Backwards through the own station, as the fire action fires it at any PC.
        QTest::newRow("rückwärts") << feuer("-10", "45") << -1;
    }
    void feindlicherMitspieler() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, abschied);
        Host host;
        QVERIFY(host.lausche());
        QSignalSpy feuer(&host.g, &TGastgeber::Feuer);
        QSignalSpy vertreten(&host.g, &TGastgeber::Vertreten);
        Roh roh;
        QVERIFY(roh.tritt(host.g, QStringLiteral("Anna")));
        roh.socket->write(bytes);
        if (abschied < 0) {
            QTRY_COMPARE_WITH_TIMEOUT(feuer.count(), 1, Frist);
            QCOMPARE(roh.getrennt.count(), 0);
            return;
        }
        QVERIFY(roh.zu());
        QCOMPARE(feuer.count(), 0);
        QCOMPARE(std::get<TTschuess>(roh.nachricht(int(roh.empfangen.count()) - 1)).grund,
                 TAbschied(abschied));
        QTRY_COMPARE_WITH_TIMEOUT(vertreten.count(), 1, Frist);
        QCOMPARE(arten(host.g.Sitze()), QStringLiteral("15230"));
    }

    // Connections that never join keep no joiner out: a new one makes the oldest waiting one
    // of the address with the most go, and none outlives the time to join, whatever it sends.
    void anwaerter_data() {
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<QByteArray>("bytes"); // each sends these, then nothing
        QTest::addColumn<QString>("von");      // the address they come from
        const QByteArray ping = TVerbindung::Rahmen(KodiereNachricht(TPing{1, 1}));
        QTest::newRow("zehn, die pingen") << TGastgeber::MaxAnwaerter << ping << "127.0.0.1";
        QTest::newRow("zweihundert halbe Rahmen von anderswo")
            << 200 << ping.left(6) << "127.0.0.2";
        QByteArray flut;
        for (int k = 0; k < 2 * TVerbindung::Nachrichtenschub; ++k) flut += ping;
        QTest::newRow("eine Pingflut") << 1 << flut << "127.0.0.1";
        QTest::newRow("elf, die sich verabschieden")
            << TGastgeber::MaxAnwaerter + 1
            << TVerbindung::Rahmen(KodiereNachricht(TTschuess{TAbschied::Ende})) << "127.0.0.1";
    }
    void anwaerter() {
        QFETCH(int, anzahl);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, von);
        std::int64_t uhr = 1'000'000;
        Host host;
        host.g.SetzeUhr([&] { return uhr; });
        // Only the time to join runs out here, never the joiner's silence.
        host.g.SetzeZeiten(TGastgeber::Pingabstand, 1000 * 1000 * 1000);
        QVERIFY(host.lausche());
        std::vector<std::unique_ptr<QTcpSocket>> wartende;
        for (int k = 0; k < anzahl; ++k) {
            auto s = std::make_unique<QTcpSocket>();
            QVERIFY(s->bind(QHostAddress(von)));
            s->connectToHost(QHostAddress::LocalHost, host.g.Port());
            s->write(bytes);
            wartende.push_back(std::move(s));
        }
        // Every connection has come about (and most have made way for later ones again).
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::none_of(wartende.begin(), wartende.end(), [](const auto& s) {
                    return s->state() == QAbstractSocket::ConnectingState;
                });
            },
            6 * Frist));
        QVERIFY(host.g.Anwaerterzahl() <= TGastgeber::MaxAnwaerter);

        Mitspieler m;
        QVERIFY(m.tritt(host.g, QStringLiteral("Bea")));
        QVERIFY(m.beigetreten());
        QVERIFY(host.g.Anwaerterzahl() < TGastgeber::MaxAnwaerter);

        // Past the time to join, again and again: the system may hand over connections it
        // held back for a while yet.
        QVERIFY(QTest::qWaitFor(
            [&] {
                uhr += std::int64_t{TGastgeber::Beitrittsfrist} * 1000 + 1;
                host.g.Takt();
                return std::all_of(wartende.begin(), wartende.end(), [](const auto& s) {
                    return s->state() == QAbstractSocket::UnconnectedState;
                });
            },
            6 * Frist));
        QCOMPARE(host.g.Anwaerterzahl(), 0);
        QVERIFY(m.v.IstAngenommen());
    }

    // The brake on guessing codes, as a rule: the wait per address, the budget shared by all,
    // forgetting, and one household's IPv6 addresses counted as one.
    void codebremse() {
        const std::int64_t s = 1000 * 1000;
        QCOMPARE(TCodebremse::Sperre(1), 0);
        QCOMPARE(TCodebremse::Sperre(2), s);
        QCOMPARE(TCodebremse::Sperre(4), 4 * s);
        QCOMPARE(TCodebremse::Sperre(100), 60 * s);
        QCOMPARE(TCodebremse::Schluessel(QHostAddress(QStringLiteral("::1"))),
                 TCodebremse::Schluessel(QHostAddress(QStringLiteral("::2"))));
        QVERIFY(TCodebremse::Schluessel(QHostAddress(QStringLiteral("0:0:0:1::1"))) !=
                TCodebremse::Schluessel(QHostAddress(QStringLiteral("::1"))));
        QCOMPARE(TCodebremse::Schluessel(QHostAddress(QStringLiteral("::ffff:127.0.0.7"))),
                 QStringLiteral("127.0.0.7"));

        TCodebremse b;
        const QString a = QStringLiteral("127.0.0.1");
        std::int64_t t = 5 * s;
        QVERIFY(b.DarfPruefen(a, t));
        QVERIFY(b.Falsch(a, t));
        QVERIFY(b.DarfPruefen(a, t)); // one mistype: at once again
        QVERIFY(!b.Falsch(a, t));
        QVERIFY(!b.DarfPruefen(a, t + s - 1));
        QVERIFY(b.DarfPruefen(a, t + s));
        b.Richtig(a);
        QVERIFY(b.DarfPruefen(a, t + s));
        // Many addresses, each wrong once: their second tries share the budget, full again
        // after a while.
        t += 20 * s;
        int geprueft = 0;
        for (int k = 0; k < 3 * TCodebremse::Schub; ++k) {
            const QString x = QStringLiteral("127.0.1.%1").arg(k);
            QVERIFY(b.DarfPruefen(x, t));
            b.Falsch(x, t);
            geprueft += b.DarfPruefen(x, t);
        }
        QCOMPARE(geprueft, TCodebremse::Schub);
        QVERIFY(!b.DarfPruefen(QStringLiteral("127.0.1.29"), t));
        QVERIFY(b.DarfPruefen(QStringLiteral("127.0.1.29"), t + s));
        // Forgotten after a while without a wrong code.
        b.Falsch(a, t);
        b.Falsch(a, t);
        QVERIFY(!b.DarfPruefen(a, t + 1));
        QVERIFY(b.DarfPruefen(a, t + TCodebremse::Vergessen + 1));
        // a counts twice: forgiven once it got in, it is a new address to the summary.
        QCOMPARE(b.NimmZusammenfassung(),
                 (std::pair<int, int>(3 * TCodebremse::Schub + 4, 3 * TCodebremse::Schub + 2)));
        QCOMPARE(b.NimmZusammenfassung(), (std::pair<int, int>(0, 0)));
    }

    // A guesser at another address is braked; a player here who mistypes once gets in at once.
    void codeRaten() {
        std::int64_t uhr = 1'000'000;
        Host host(tafel({A::MenschBeimHost, A::NetzOffen, A::NetzOffen}));
        host.g.SetzeUhr([&] { return uhr; });
        QVERIFY(host.lausche());
        const QString richtig = host.g.Code();
        const QString falsch = richtig == QStringLiteral("ABC234") ? QStringLiteral("ABC235")
                                                                   : QStringLiteral("ABC234");
        const QString rater = QStringLiteral("127.0.0.2"), spieler = QStringLiteral("127.0.0.1");
        const auto abgelehnt = [](const std::optional<TNachricht>& n) {
            return n && std::holds_alternative<TAbgelehnt>(*n)
                       ? std::optional(std::get<TAbgelehnt>(*n).grund)
                       : std::nullopt;
        };
        QCOMPARE(abgelehnt(versuche(host.g, rater, falsch)), TAblehnung::FalscherCode);
        QCOMPARE(abgelehnt(versuche(host.g, rater, falsch)), TAblehnung::FalscherCode);
        // Now it waits: not even the right code is checked.
        QCOMPARE(abgelehnt(versuche(host.g, rater, falsch)), TAblehnung::ZuVieleVersuche);
        QCOMPARE(abgelehnt(versuche(host.g, rater, richtig)), TAblehnung::ZuVieleVersuche);

        QCOMPARE(abgelehnt(versuche(host.g, spieler, falsch)), TAblehnung::FalscherCode);
        const std::optional<TNachricht> drin = versuche(host.g, spieler, richtig);
        QVERIFY(drin && std::holds_alternative<TAngenommen>(*drin));

        uhr += TCodebremse::Sperre(2);
        QCOMPARE(abgelehnt(versuche(host.g, rater, falsch)), TAblehnung::FalscherCode);
        QCOMPARE(abgelehnt(versuche(host.g, rater, falsch)), TAblehnung::ZuVieleVersuche);
    }

    // A joiner that stays is told of another's loss and return in the host's words, from the
    // seat tables alone.
    void sitzwechselBeimMitspieler() {
        Host host(tafel({A::MenschBeimHost, A::NetzOffen, A::NetzOffen}));
        QVERIFY(host.lausche());
        QSignalSpy meldung(&host.g, &TGastgeber::Meldung);
        auto a = std::make_unique<Mitspieler>();
        Mitspieler b;
        QVERIFY(a->tritt(host.g, QStringLiteral("Anna")));
        QVERIFY(a->beigetreten());
        QVERIFY(b.tritt(host.g, QStringLiteral("Bert")));
        QVERIFY(b.beigetreten());
        const std::int64_t schluessel = a->v.Wiederkehr();
        // What the host said and what b, folding the tables it was sent, says.
        const auto gesagt = [&] {
            QStringList texte;
            TSitze zuletzt;
            for (const QList<QVariant>& s : b.sitze) {
                texte << Sitzwechseltexte(zuletzt, s.at(0).value<TSitze>());
                zuletzt = s.at(0).value<TSitze>();
            }
            return texte;
        };
        const auto vomHost = [&] {
            QStringList texte;
            for (const QList<QVariant>& m : meldung) texte << m.at(0).toString();
            return texte;
        };
        a->verliere();
        QTRY_COMPARE_WITH_TIMEOUT(vomHost().size(), 1, Frist);
        QTRY_COMPARE_WITH_TIMEOUT(gesagt(), vomHost(), Frist);
        a.reset();
        Mitspieler wieder;
        QVERIFY(wieder.tritt(host.g, QStringLiteral("Anna"), schluessel));
        QVERIFY(wieder.beigetreten());
        QTRY_COMPARE_WITH_TIMEOUT(vomHost().size(), 2, Frist);
        QTRY_COMPARE_WITH_TIMEOUT(gesagt(), vomHost(), Frist);
        QCOMPARE(gesagt().last(), QStringLiteral("Anna ist wieder da."));
    }

    // The host closing, going away or being lost ends the game on every joiner, with a text.
    void gastgeberWeg_data() {
        QTest::addColumn<int>("wie"); // 0 closes, 1 is deleted, 2 is lost, 3 is silent
        QTest::addColumn<QString>("text");
        QTest::newRow("beendet") << 0 << "Der Gastgeber hat das Spiel beendet.";
        QTest::newRow("gelöscht") << 1 << "Der Gastgeber hat das Spiel beendet.";
        QTest::newRow("verloren") << 2 << "Die Verbindung zum Gastgeber ist abgebrochen.";
        QTest::newRow("still") << 3 << "Der Gastgeber antwortet nicht mehr.";
    }
    void gastgeberWeg() {
        QFETCH(int, wie);
        QFETCH(QString, text);
        auto host = std::make_unique<Host>();
        QVERIFY(host->lausche());
        std::int64_t uhr = 1000;
        Mitspieler a, b;
        for (Mitspieler* m : {&a, &b}) {
            m->v.SetzeUhr([&] { return uhr; });
            QVERIFY(m->tritt(host->g, QStringLiteral("M")));
            QVERIFY(m->beigetreten());
        }
        QSignalSpy vertreten(&host->g, &TGastgeber::Vertreten);
        if (wie == 0) host->g.Beende();
        if (wie == 1) host.reset();
        if (wie == 2)
            for (QTcpSocket* s : host->g.findChildren<QTcpSocket*>()) s->abort();
        if (wie == 3) {
            uhr += std::int64_t{TMitspielerverbindung::Stillezeit} * 1000 + 1;
            a.v.Takt();
            b.v.Takt();
        }
        for (Mitspieler* m : {&a, &b}) {
            QVERIFY(m->beendet());
            QCOMPARE(m->getrennt.count(), 1);
            QCOMPARE(m->getrennt.at(0).at(0).toString(), text);
            QVERIFY(!m->v.IstAngenommen());
        }
        // A host that is still there sees both go.
        if (wie >= 2) QTRY_COMPARE_WITH_TIMEOUT(vertreten.count(), 2, Frist);
    }

    // The host's announcements arrive as they were sent, in order.
    void ansagen() {
        Host host(tafel({A::MenschBeimHost, A::NetzOffen}));
        QVERIFY(host.lausche());
        Mitspieler m;
        QStringList folge;
        const auto merke = [&](const char* name) { return [&folge, name] { folge << name; }; };
        connect(&m.v, &TMitspielerverbindung::Rundenstand, this, merke("Rundenstand"));
        connect(&m.v, &TMitspielerverbindung::Werte, this, merke("Werte"));
        connect(&m.v, &TMitspielerverbindung::Abschuss, this, merke("Abschuss"));
        connect(&m.v, &TMitspielerverbindung::Zug, this, merke("Zug"));
        connect(&m.v, &TMitspielerverbindung::Stationsfall, this, merke("Stationsfall"));
        connect(&m.v, &TMitspielerverbindung::Flugende, this, merke("Flugende"));
        connect(&m.v, &TMitspielerverbindung::Rundenende, this, merke("Rundenende"));
        connect(&m.v, &TMitspielerverbindung::Weiter, this, merke("Weiter"));
        QSignalSpy abschuss(&m.v, &TMitspielerverbindung::Abschuss);
        QSignalSpy fall(&m.v, &TMitspielerverbindung::Stationsfall);
        QSignalSpy zug(&m.v, &TMitspielerverbindung::Zug);
        QVERIFY(m.tritt(host.g, QStringLiteral("Bea")));
        QVERIFY(m.beigetreten());

        TRundenstand stand;
        stand.breite = 800;
        stand.hoehe = 600;
        stand.planeten = {TNetzplanet{100, 200, 5e5, 30, 2}};
        stand.stationen[1] = TNetzstation{10, 20, true, 0};
        stand.stationen[2] = TNetzstation{700, 500, true, 0};
        const TAbschuss schuss{1, 2, 3.0, 90.125, 123456};
        TStationsfall f{1, 2, 0.5, -1.25, 200000, {}};
        f.punkte[2] = 20;
        host.g.SendeRundenstand(stand);
        host.g.SendeWerte(TWerte{1, QStringLiteral("1.000"), QStringLiteral("2.000")});
        host.g.SendeAbschuss(schuss);
        host.g.SendeZug(TZug{2});
        host.g.SendeStationsfall(f);
        host.g.SendeFlugende(TFlugende{1, 400, 0, 300000});
        host.g.SendeRundenende(TRundenende{1, f.punkte, f.punkte});
        host.g.SendeWeiter(TWeiter{2});
        QTRY_COMPARE_WITH_TIMEOUT(folge.size(), 8, Frist);
        QCOMPARE(folge, (QStringList{"Rundenstand", "Werte", "Abschuss", "Zug", "Stationsfall",
                                     "Flugende", "Rundenende", "Weiter"}));
        QCOMPARE(abschuss.at(0).at(0).value<TAbschuss>(), schuss);
        QCOMPARE(fall.at(0).at(0).value<TStationsfall>(), f);
        QCOMPARE(zug.at(0).at(0).toInt(), 2);
    }

    // A joiner's estimate of the host's clock from the pings, on clocks the test holds.
    void uhrUeberPing() {
        constexpr std::int64_t versatz = 5'000'000;
        std::int64_t uhr = 2'000'000;
        Host host(tafel({A::MenschBeimHost, A::NetzOffen}));
        host.g.SetzeUhr([&] { return uhr + versatz; });
        QVERIFY(host.lausche());
        Mitspieler m;
        m.v.SetzeUhr([&] { return uhr; });
        QSignalSpy geschaetzt(&m.v, &TMitspielerverbindung::UhrversatzGeschaetzt);
        QVERIFY(!m.v.Uhrversatz());
        QVERIFY(m.tritt(host.g, QStringLiteral("Bea")));
        QVERIFY(m.beigetreten());
        QTRY_VERIFY_WITH_TIMEOUT(geschaetzt.count() > 0, Frist);
        QCOMPARE(geschaetzt.at(0).at(0).toLongLong(), versatz);
        QCOMPARE(m.v.Gastgeberuhr(), uhr + versatz);
    }

    // ---- The host's driver of a network seat ----

    // Seat 1 a person here, seat 2 a joiner's: its shot counts only on its turn; away, a
    // stand-in plays it; back, it takes the seat at the next change of turn that leaves it off
    // turn.
    void netzsitz() {
        SpielerZuruecksetzen();
        PlanetenZuruecksetzen();
        for (int i = 1; i <= 2; ++i) {
            TSpieler& s = Spieler[std::size_t(i)];
            s.Name = QString::fromUtf16(Slotvorgaben[std::size_t(i)].name);
            s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
            s.aktiv = true;
            ++Spieleranzahl;
            s.X = 200 * i;
            s.Y = 300;
        }
        aktuellerSpieler = 1;
        TZeichenflaeche flaeche;
        flaeche.SetzeGroesse(QSize(800, 600));
        const auto eigene = std::make_unique<TRunde>(flaeche);
        TRunde& runde = *eigene;
        struct Vertreter : TSitzhalter {
            int zuege = 0;
            void Zugwechsel(bool) override { ++zuege; }
        } vertreter;
        TSitzhalter person;

        Host host(tafel({A::MenschBeimHost, A::NetzOffen}));
        QVERIFY(host.lausche());
        TNetzsitz netz(runde, host.g, 2);
        netz.SetzeVertreter(&vertreter);
        runde.Besetze(1, &person);
        runde.Besetze(2, &netz);
        QSignalSpy abgefeuert(&runde, &TRunde::Abgefeuert);
        QSignalSpy gezeigt(&runde, &TRunde::WerteGezeigt);
        QSignalSpy hostFeuer(&host.g, &TGastgeber::Feuer);
        auto m = std::make_unique<Mitspieler>();
        QVERIFY(m->tritt(host.g, QStringLiteral("Bea")));
        QVERIFY(m->beigetreten());
        // A person decides there: the round's stall rule must not count the seat.
        QVERIFY(!netz.Selbsttaetig());
        // So slow that no shot reaches anything while the test runs.
        const QString v0 = QStringLiteral("0.010"), phi0 = QStringLiteral("180.000");

        // Not its turn: handed on by the host, but not fired.
        QVERIFY(m->v.SendeFeuer(2, v0, phi0));
        QTRY_COMPARE_WITH_TIMEOUT(hostFeuer.count(), 1, Frist);
        QCOMPARE(abgefeuert.count(), 0);
        QCOMPARE(aktuellerSpieler, 1);

        QVERIFY(runde.Sitz(1).Feuere(v0, QStringLiteral("0.000")));
        QCOMPARE(aktuellerSpieler, 2);
        QVERIFY(m->v.SendeWerte(2, v0, phi0));
        QVERIFY(m->v.SendeFeuer(2, v0, phi0));
        QTRY_COMPARE_WITH_TIMEOUT(abgefeuert.count(), 2, Frist);
        QCOMPARE(abgefeuert.at(1).at(0).toInt(), 2);
        QCOMPARE(gezeigt.count(), 1);
        QCOMPARE(gezeigt.at(0), (QList<QVariant>{2, v0, phi0}));
        QCOMPARE(aktuellerSpieler, 1);

        // Away on its turn: the stand-in holds the seat and starts the turn under way.
        QVERIFY(runde.Sitz(1).Feuere(v0, QStringLiteral("0.000")));
        vertreter.zuege = 0;
        const std::int64_t schluessel = m->v.Wiederkehr();
        m->verliere();
        QTRY_VERIFY_WITH_TIMEOUT(netz.Abwesend(), Frist);
        QCOMPARE(runde.Halter(2), &vertreter);
        QCOMPARE(vertreter.zuege, 1);
        QVERIFY(netz.Selbsttaetig());
        m.reset();

        // Back on the seat's turn, under another name and now with a computer of its PC
        // playing: the stand-in keeps it until the turn has moved on; the new name is the
        // seat's at once, in the player table the ranking reads as in the seat table.
        Mitspieler wieder;
        wieder.v.SetzeComputer(true);
        QVERIFY(wieder.tritt(host.g, QStringLiteral("Berta"), schluessel));
        QVERIFY(wieder.beigetreten());
        QCOMPARE(host.g.Sitze().sitze[2].name, QStringLiteral("Berta"));
        QCOMPARE(Spieler[2].Name, QStringLiteral("Berta"));
        QVERIFY(host.g.SpieltComputer(2));
        QCOMPARE(runde.Halter(2), &vertreter);
        QVERIFY(wieder.v.SendeFeuer(2, v0, phi0));
        QTRY_COMPARE_WITH_TIMEOUT(hostFeuer.count(), 3, Frist);
        QCOMPARE(abgefeuert.count(), 3); // the stand-in's turn, not the joiner's
        runde.GibZugWeiter();            // the stand-in's turn is over
        QCOMPARE(aktuellerSpieler, 1);
        QCOMPARE(runde.Halter(2), &netz);
        QVERIFY(!netz.Abwesend());
        QVERIFY(netz.Selbsttaetig());
        runde.BeendeAlleThreads();
    }
};

int main(int argc, char** argv) {
    QTemporaryDir einstellungsordner;
    qputenv("XDG_CONFIG_HOME", einstellungsordner.path().toLocal8Bit());
    QGuiApplication anwendung(argc, argv);
    RichteAnwendungEin();
    TestNetzsitzung test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_netzsitzung.moc"
