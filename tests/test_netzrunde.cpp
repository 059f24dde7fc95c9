// A round and the network: what the host's round announces, in its order; a joiner's round
// showing the host's announcements at their time; the round's state through the tables and
// back; a joiner's shots at a real host once its round is decided.
#include "Grundlagen/Anwendung.h"
#include "Grundlagen/Zeichenflaeche.h"
#include "Grundlagen/Zufall.h"
#include "Netz/Gastgeber.h"
#include "Netz/Mitspielerverbindung.h"
#include "RaumschiffThreads/Planeten.h"
#include "RaumschiffThreads/Raumschiff.h"
#include "Runde/Netzsitz.h"
#include "Runde/Runde.h"
#include "Runde/Rundenfunk.h"
#include "Spieltabelle/Spieler.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {

const QStringList Typnamen = {
    "",           "Beitritt", "Angenommen", "Abgelehnt", "Sitze",        "Rundenstand",
    "Werte",      "Feuer",    "Abschuss",   "Zug",       "Stationsfall", "Flugende",
    "Rundenende", "Weiter",   "Ping",       "Pong",      "Tschuess"};

// Slots 1..3 in play on a line, no planets.
void stelleDreiAuf() {
    SpielerZuruecksetzen();
    PlanetenZuruecksetzen();
    for (int i = 1; i <= 3; ++i) {
        TSpieler& s = Spieler[std::size_t(i)];
        s.Name = QString::fromUtf16(Slotvorgaben[std::size_t(i)].name);
        s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
        s.aktiv = true;
        ++Spieleranzahl;
        s.X = 100 * i;
        s.Y = 300;
    }
    aktuellerSpieler = 1;
}

// A round of those slots, every seat a person's, on the heap (a thread checker would see a
// stack slot used again as shared with the threads of a round before).
struct TDreierRunde {
    TZeichenflaeche flaeche;
    TSitzhalter person;
    std::unique_ptr<TRunde> runde;
    TDreierRunde() {
        stelleDreiAuf();
        flaeche.SetzeGroesse(QSize(800, 600));
        runde = std::make_unique<TRunde>(flaeche);
        for (int i = 1; i <= MaxSpieler; ++i) runde->Besetze(i, &person);
    }
};

// The end of a flight: its moving steps, the planet it touched, where it was.
struct TFlugschluss {
    std::int64_t bewegungen = -1;
    int planet = -1;
    double x = 0, y = 0;
};

// Records the end of the round's only flight, from its launch on; the flight is read while it
// still exists, as its end is told.
struct TFlugzeuge {
    QPointer<TRaumschiff> flug;
    TFlugschluss schluss;
    explicit TFlugzeuge(TRunde& runde) {
        QObject::connect(&runde, &TRunde::Flugende, &runde,
                         [this](std::int64_t, std::int64_t bewegungen, int planet) {
                             if (!flug) return;
                             schluss = {bewegungen, planet, flug->x, flug->y};
                         });
    }
    void merke(TRunde& runde) {
        for (QThread* t : runde.Verteiler().Threads())
            if (auto* r = qobject_cast<TRaumschiff*>(t)) flug = r;
    }
};

// A planet above slot 1's station that pulls a shot fired upwards off its straight way.
void stellePlanetAuf() {
    Planetenanzahl = 1;
    Planeten[1] = TPlanet{130, 150, 2000, 15, 1};
}

TRundenstand beispielstand() {
    TRundenstand r;
    r.runde = 3;
    r.breite = 800;
    r.hoehe = 600;
    r.planeten = {{400.5, 250.25, 6250, 50, 2}, {90, 500, 50, 10, 0}};
    r.stationen[1] = TNetzstation{120, 300, true, 20, 3.5, 271.25};
    r.stationen[2] = TNetzstation{600, 100, false, -17};
    r.stationen[4] = TNetzstation{700, 550, true, 0};
    r.gesamt = {0, 62, -17, 0, 42, 0};
    r.amZug = 4;
    return r;
}

} // namespace

class TestNetzrunde : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The state of a round through the tables and back is the same state.
    void rundenstand() {
        SpielerZuruecksetzen();
        PlanetenZuruecksetzen();
        const TRundenstand r = beispielstand();
        TSitze sitze;
        for (int i : {1, 2, 4})
            sitze.sitze[std::size_t(i)] = {TSitzart::Computer, QStringLiteral("S%1").arg(i)};
        UebernimmSitze(sitze);
        UebernimmRundenstand(r);
        QCOMPARE(Spieleranzahl, 2);
        QCOMPARE(Spieler[4].Farbe, Slotvorgaben[4].farbe);
        QVERIFY(!Spieler[3].aktiv);
        QCOMPARE(RundenstandAusTafeln(3, QSize(800, 600)), r);
    }

    // The host's round tells of everything a joiner shows, in the order it happened: the
    // round, a launch and the turn it passes, the fall it causes and the turn that leaves the
    // fallen station, the flight's end, the evaluation.
    void gastgeber() {
        TDreierRunde dreier;
        TRunde& runde = *dreier.runde;

        std::vector<TNachricht> gesendet;
        std::int64_t jetzt = 1000;
        TRundenfunk funk(
            runde, [&](const TNachricht& n) { gesendet.push_back(n); },
            [] { return QSize(800, 600); }, [&] { return jetzt; });
        runde.BeginneRunde();
        QVERIFY(runde.Sitz(1).Feuere(QStringLiteral("5"), QStringLiteral("0")));
        QTRY_COMPARE(gesendet.size(), std::size_t(6));
        runde.BeendeRunde();

        QStringList typen;
        for (const TNachricht& n : gesendet) typen << Typnamen[Nachrichtentyp(n)];
        QCOMPARE(typen, (QStringList{"Rundenstand", "Abschuss", "Zug", "Stationsfall", "Zug",
                                     "Flugende", "Rundenende"}));
        const auto& stand = std::get<TRundenstand>(gesendet[0]);
        QCOMPARE(stand.runde, 1);
        QCOMPARE(stand.stationen[2]->x, 200);
        QCOMPARE(stand.amZug, 1);
        QCOMPARE(std::get<TAbschuss>(gesendet[1]), (TAbschuss{1, 1, 5.0, 0.0, 1000}));
        QCOMPARE(std::get<TZug>(gesendet[2]).sitz, 2);
        const auto& fall = std::get<TStationsfall>(gesendet[3]);
        QCOMPARE(fall.opfer, 2);
        QCOMPARE(fall.schuetze, 1);
        QCOMPARE(fall.punkte[1], 20);
        QCOMPARE(std::get<TZug>(gesendet[4]).sitz, 3);
        QCOMPARE(std::get<TFlugende>(gesendet[5]), (TFlugende{1, 18, 0, 1000}));
        const auto& ende = std::get<TRundenende>(gesendet[6]);
        QCOMPARE(ende.runde, 1);
        QCOMPARE(ende.gesamt[1], 20);
        runde.BeendeAlleThreads();
    }

    // Values a seat shows go out at most every Werteabstand, the latest of them, and always
    // before the next announcement: a mouse that moves a thousand times a second sends no more.
    void werteGebuendelt() {
        TDreierRunde dreier;
        TRunde& runde = *dreier.runde;
        std::vector<TNachricht> gesendet;
        TRundenfunk funk(
            runde, [&](const TNachricht& n) { gesendet.push_back(n); },
            [] { return QSize(800, 600); }, [] { return std::int64_t{1000}; });
        runde.BeginneRunde();
        gesendet.clear();
        for (int k = 1; k <= 200; ++k)
            runde.Sitz(1).ZeigeWerte(QString::number(k), QStringLiteral("10"));
        QCOMPARE(gesendet.size(), std::size_t(1));
        QCOMPARE(std::get<TWerte>(gesendet[0]).v0, QStringLiteral("1"));
        // The latest after the pause, and nothing more while nothing changes.
        QTRY_COMPARE(gesendet.size(), std::size_t(2));
        QCOMPARE(std::get<TWerte>(gesendet[1]).v0, QStringLiteral("200"));
        QTest::qWait(10 * Werteabstand);
        QCOMPARE(gesendet.size(), std::size_t(2));
        // Values still waiting go before the shot they were aimed with.
        runde.Sitz(1).ZeigeWerte(QStringLiteral("7"), QStringLiteral("0"));
        runde.Sitz(1).ZeigeWerte(QStringLiteral("8"), QStringLiteral("0"));
        QVERIFY(runde.Sitz(1).Feuere(QStringLiteral("8"), QStringLiteral("0")));
        QCOMPARE(Typnamen[Nachrichtentyp(gesendet.at(3))], QStringLiteral("Werte"));
        QCOMPARE(std::get<TWerte>(gesendet[3]).v0, QStringLiteral("8"));
        QCOMPARE(Typnamen[Nachrichtentyp(gesendet.at(4))], QStringLiteral("Abschuss"));
        runde.BeendeAlleThreads();
    }

    // The host's state of a round carries the shots in the air, each as its launch was
    // announced, and says when the round has been evaluated; a new round carries neither.
    void standMitFluegenUndAuswertung() {
        TDreierRunde dreier;
        stellePlanetAuf();
        TRunde& runde = *dreier.runde;
        std::vector<TNachricht> gesendet;
        std::int64_t jetzt = 5000;
        TRundenfunk funk(
            runde, [&](const TNachricht& n) { gesendet.push_back(n); },
            [] { return QSize(800, 600); }, [&] { return jetzt; });
        runde.BeginneRunde();
        QVERIFY(runde.Sitz(1).Feuere(QStringLiteral("2"), QStringLiteral("80")));
        const std::vector<TAbschuss> imFlug{TAbschuss{1, 1, 2.0, 80.0, 5000}};
        QVERIFY(funk.Stand().fluege == imFlug);
        QVERIFY(!funk.Stand().ausgewertet);
        QSignalSpy flugende(&runde, &TRunde::Flugende);
        QVERIFY(flugende.wait(5000));
        QVERIFY(funk.Stand().fluege.empty());

        runde.LoescheSpieler(2, 0, 0);
        runde.LoescheSpieler(3, 0, 0);
        runde.BeendeRunde();
        const TRundenstand stand = funk.Stand();
        QVERIFY(stand.ausgewertet);
        QCOMPARE(stand.stationen[1]->punkte, 42);
        QCOMPARE(stand.gesamt[1], 42);

        runde.HoleAlleZurueck();
        runde.BeginneRunde();
        QVERIFY(!funk.Stand().ausgewertet);
        runde.BeendeAlleThreads();
    }

    // A joiner that comes back while the host shows the round's ranking shows it too: that
    // round's Rundenende went out before it came.
    void rueckkehrInDieRangliste() {
        TRundenstand stand = beispielstand();
        stand.ausgewertet = true;
        for (const bool ausgewertet : {false, true}) {
            TDreierRunde dreier;
            TRundenspiegel spiegel(*dreier.runde, [] { return std::int64_t{1'000'000}; });
            QSignalSpy neueRunde(&spiegel, &TRundenspiegel::NeueRunde);
            QSignalSpy rundenende(&spiegel, &TRundenspiegel::Rundenende);
            stand.ausgewertet = ausgewertet;
            spiegel.Empfange(stand);
            QCOMPARE(neueRunde.count(), 1);
            QCOMPARE(rundenende.count(), ausgewertet ? 1 : 0);
            QCOMPARE(Spieler[1].Gesamtpunkte, 62);
            dreier.runde->BeendeAlleThreads();
        }
    }

    // A joiner that comes back while a shot is in the air flies it from its launch, the steps
    // it missed caught up at once, and it ends on the same step at the same point, to the bit,
    // as the host's flight of it did.
    void rueckkehrFliegtSchuesseImFlug() {
        TRundenstand stand;
        TFlugschluss host;
        {
            TDreierRunde dreier;
            stellePlanetAuf();
            TRunde& runde = *dreier.runde;
            TFlugzeuge zeuge(runde);
            std::int64_t jetzt = 20'000'000;
            TRundenfunk funk(
                runde, [](const TNachricht&) {}, [] { return QSize(800, 600); },
                [&] { return jetzt; });
            runde.BeginneRunde();
            QVERIFY(runde.Sitz(1).Feuere(QStringLiteral("2"), QStringLiteral("80")));
            zeuge.merke(runde);
            stand = funk.Stand();
            QTRY_VERIFY_WITH_TIMEOUT(zeuge.schluss.planet >= 0, 5000);
            host = zeuge.schluss;
            runde.BeendeAlleThreads();
        }
        QCOMPARE(host.planet, 1);
        QVERIFY(host.bewegungen > 20);
        QCOMPARE(stand.fluege.size(), std::size_t(1));

        TDreierRunde dreier;
        PlanetenZuruecksetzen();
        TRunde& runde = *dreier.runde;
        TFlugzeuge zeuge(runde);
        // Back here half a second after the launch was shown, the host's clock 3 s ahead.
        std::int64_t jetzt = 20'000'000 - 3'000'000 + Anzeigeverzug + 500'000;
        TRundenspiegel spiegel(runde, [&] { return jetzt; });
        spiegel.SetzeVersatz(3'000'000);
        spiegel.Empfange(stand);
        zeuge.merke(runde);
        QVERIFY(zeuge.flug);
        QTRY_VERIFY_WITH_TIMEOUT(zeuge.schluss.planet >= 0, 5000);
        QCOMPARE(zeuge.schluss.bewegungen, host.bewegungen);
        QCOMPARE(zeuge.schluss.planet, host.planet);
        QVERIFY(std::memcmp(&zeuge.schluss.x, &host.x, sizeof(double)) == 0);
        QVERIFY(std::memcmp(&zeuge.schluss.y, &host.y, sizeof(double)) == 0);
        runde.BeendeAlleThreads();
    }

    // A station's debris scatters alike on every PC: a joiner's cloud is drawn from the seed
    // the host's was, and draws as much of the sequence.
    void truemmerGleich() {
        TZeichenflaeche flaeche;
        flaeche.SetzeGroesse(QSize(800, 600));
        quint32 keim = 0, nachher = 0;
        for (const bool gefolgt : {false, true}) {
            stelleDreiAuf();
            const auto eigene = std::make_unique<TRunde>(flaeche);
            TRunde& runde = *eigene;
            QSignalSpy gefallen(&runde, &TRunde::Gefallen);
            if (!gefolgt) {
                Zufallskeim = 12345;
                runde.LoescheSpieler(2, 3, -1);
                QCOMPARE(gefallen.count(), 1);
                keim = gefallen[0][4].value<quint32>();
                QCOMPARE(keim, 12345u);
                nachher = Zufallskeim;
            } else {
                runde.SetzeGefolgt(true);
                Zufallskeim = 999;
                runde.FalleAngesagt(2, 0, 3, -1, {}, keim);
                QCOMPARE(Zufallskeim, nachher);
            }
            Abbruch = true;
            runde.BeendeAlleThreads();
        }
    }

    // A joiner on seat 3 sends its shots in bursts to a host on 127.0.0.1: with others standing,
    // only the first of a burst flies and the turn leaves it; once its station is the last one
    // standing, nothing more flies, however the turn came to it, and it keeps the turn for the
    // evaluation.
    void schussflut_data() {
        QTest::addColumn<QList<int>>("vorher"); // stations that fall before the first burst
        QTest::addColumn<QList<int>>("danach"); // and between the first and the second
        QTest::addColumn<int>("schuesse");      // seat 3's launches in all
        QTest::addColumn<int>("zug");           // the turn at the end
        QTest::newRow("drei stehen") << QList<int>{} << QList<int>{} << 1 << 1;
        QTest::newRow("zwei stehen") << QList<int>{2} << QList<int>{} << 1 << 1;
        QTest::newRow("allein übrig") << QList<int>{1, 2} << QList<int>{} << 0 << 3;
        // The last opponent falls on its turn, which passes straight back to the seat that
        // has just fired.
        QTest::newRow("der letzte Gegner fällt am Zug") << QList<int>{2} << QList<int>{1} << 1 << 3;
    }
    void schussflut() {
        QFETCH(QList<int>, vorher);
        QFETCH(QList<int>, danach);
        QFETCH(int, schuesse);
        QFETCH(int, zug);
        constexpr int Frist = 10000;
        constexpr int Stoss = 5;
        TDreierRunde dreier;
        TRunde& runde = *dreier.runde;
        aktuellerSpieler = 3;
        TSitze tafel;
        for (int i = 1; i <= 2; ++i)
            tafel.sitze[std::size_t(i)] = {TSitzart::MenschBeimHost, Spieler[std::size_t(i)].Name};
        tafel.sitze[3].art = TSitzart::NetzOffen;
        TGastgeber host(tafel);
        QVERIFY(host.Lausche(QHostAddress::LocalHost, 0));
        TNetzsitz netz(runde, host, 3);
        runde.Besetze(3, &netz);
        QSignalSpy abgefeuert(&runde, &TRunde::Abgefeuert);
        QSignalSpy angekommen(&host, &TGastgeber::Feuer);
        TMitspielerverbindung mitspieler;
        QSignalSpy angenommen(&mitspieler, &TMitspielerverbindung::Angenommen);
        QVERIFY(mitspieler.Verbinde(QStringLiteral("127.0.0.1"), host.Port(), host.Code(),
                                    QStringLiteral("Bea")));
        QTRY_COMPARE_WITH_TIMEOUT(angenommen.count(), 1, Frist);
        // So slow that no shot reaches anything while the test runs.
        const auto stoss = [&] {
            const qsizetype bisher = angekommen.count();
            for (int k = 0; k < Stoss; ++k)
                QVERIFY(mitspieler.SendeFeuer(3, QStringLiteral("0.010"), QStringLiteral("0")));
            QTRY_COMPARE_WITH_TIMEOUT(angekommen.count(), bisher + Stoss, Frist);
        };

        for (const int i : vorher) runde.LoescheSpieler(i, 1, 0);
        stoss();
        for (const int i : danach) runde.LoescheSpieler(i, 1, 0);
        stoss();
        QCOMPARE(int(abgefeuert.count()), schuesse);
        QCOMPARE(aktuellerSpieler, zug);
        Abbruch = true;
        runde.BeendeAlleThreads();
    }

    // A joiner shows nothing of the host's before its time, then all of it in its order; an
    // announced flight end limits the flight at once, whatever waits before it; the joiner's
    // own seat's values are never overwritten by the host's echo of them.
    void mitspieler() {
        TDreierRunde dreier;
        TRunde& runde = *dreier.runde;
        std::int64_t jetzt = 10'000'000;
        TRundenspiegel spiegel(runde, [&] { return jetzt; });
        QVERIFY(runde.Gefolgt());
        spiegel.SetzeVersatz(5'000'000); // the host's clock is 5 s ahead
        spiegel.SetzeEigeneSitze({3});
        QSignalSpy abgefeuert(&runde, &TRunde::Abgefeuert);
        QSignalSpy zug(&runde, &TRunde::ZugGewechselt);
        QSignalSpy werte(&runde, &TRunde::WerteGezeigt);
        QSignalSpy gesprengt(&runde, &TRunde::Gesprengt);
        QSignalSpy flugende(&runde, &TRunde::Flugende);
        QSignalSpy rundenende(&spiegel, &TRundenspiegel::Rundenende);

        // Launched at the host a moment ago (15 s on its clock, 10 s here).
        spiegel.Empfange(TWerte{1, QStringLiteral("5"), QStringLiteral("0")});
        QCOMPARE(werte.count(), 1);
        spiegel.Empfange(TAbschuss{4, 1, 5.0, 0.0, 15'000'000 - 1000});
        spiegel.Empfange(TZug{3});
        spiegel.Empfange(TWerte{3, QStringLiteral("echo"), QStringLiteral("echo")});
        spiegel.Empfange(TFlugende{4, 5, 0, 15'000'000});
        TStationsfall fall{2, 1, 1, 0, 15'000'000, {0, 20, 0, 0, 0, 0}};
        spiegel.Empfange(fall);
        spiegel.Empfange(TRundenende{1, {0, 62, 0, 0, 0, 0}, {0, 62, 0, 0, 0, 0}});
        QCOMPARE(abgefeuert.count(), 0);

        jetzt += Anzeigeverzug - 1000 - 1;
        spiegel.ZeigeFaellige();
        QCOMPARE(abgefeuert.count(), 0);
        jetzt += 1;
        spiegel.ZeigeFaellige();
        QCOMPARE(abgefeuert.count(), 1);
        QCOMPARE(zug.count(), 1);
        QCOMPARE(aktuellerSpieler, 3);
        QCOMPARE(werte.count(), 1); // seat 3 is this PC's
        QCOMPARE(gesprengt.count(), 0);
        // The flight takes the five steps the host's did, though its own way is longer.
        QTRY_COMPARE(flugende.count(), 1);
        QCOMPARE(flugende[0][1].value<std::int64_t>(), 5);

        jetzt += 1000;
        spiegel.ZeigeFaellige();
        QCOMPARE(gesprengt.count(), 1);
        QCOMPARE(Spieler[1].Punkte, 62);
        QCOMPARE(Spieler[1].Gesamtpunkte, 62);
        QCOMPARE(rundenende.count(), 1);
        runde.BeendeAlleThreads();
    }
};

int main(int argc, char** argv) {
    QTemporaryDir einstellungsordner;
    qputenv("XDG_CONFIG_HOME", einstellungsordner.path().toLocal8Bit());
    QGuiApplication anwendung(argc, argv);
    RichteAnwendungEin();
    TestNetzrunde test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_netzrunde.moc"
