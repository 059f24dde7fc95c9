// The computer player's decisions on rounds set up here: its choice of target, its first shot
// as the real flight flies it, how it learns from misses, and a target no shot can reach.
#include "Computerspieler/Computerspieler.h"
#include "RaumschiffThreads/Raumschiff.h"
#include "Testumgebung.h"

#include <cmath>
#include <numbers>

namespace {

struct TStationsort {
    int slot;
    QPoint ort;
    int gesamt = 0;
};

struct TPlanetort {
    QPoint ort;
    int radius;
};

// The round of a row: stations, their totals and the planets, in the live tables.
void stelleAuf(const QList<TStationsort>& stationen, const QList<TPlanetort>& planeten) {
    for (const TStationsort& s : stationen)
        meldeAn(s.slot, s.ort.x(), s.ort.y()).Gesamtpunkte = s.gesamt;
    for (qsizetype k = 0; k < planeten.size(); ++k)
        setzePlanet(int(k + 1), planeten[k].ort.x(), planeten[k].ort.y(), planeten[k].radius);
}

// Flies the shot as the game would, step by step on the live tables, until it ends.
void fliege(int schuetze, TSchuss s) {
    const TSpieler& sp = Spieler[std::size_t(schuetze)];
    const TMuendung m = Muendung(sp.X, sp.Y, s.phi0);
    TRaumschiff flug(F_Universum->Runde(), &F_Universum->Runde(), F_Universum->Verteiler(),
                     F_Universum->Flaeche(), schuetze, s.v0, m.x, m.y, s.phi0, sp.Farbe);
    flug.Vorbereiten();
    flug.Startzeit = 1000.0 - 1.0 / 86400;
    for (int k = 0; flug.imFlug && k < 1'000'000; ++k) flug.Schritt();
}

} // namespace

Q_DECLARE_METATYPE(TStationsort)
Q_DECLARE_METATYPE(TPlanetort)

class TestComputer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void zielfolge_data() {
        QTest::addColumn<QList<TStationsort>>("stationen");
        QTest::addColumn<QList<int>>("folge");
        QTest::newRow("die naechste zuerst")
            << QList<TStationsort>{{1, {100, 300}}, {2, {700, 300}}, {3, {300, 100}}}
            << QList<int>{3, 2, 0, 0, 0};
        QTest::newRow("der Fuehrende vor der naechsten")
            << QList<TStationsort>{{1, {100, 300}}, {2, {700, 300}, 50}, {3, {300, 100}, 20}}
            << QList<int>{2, 3, 0, 0, 0};
        QTest::newRow("nie die eigene, nie eine gefallene")
            << QList<TStationsort>{{1, {100, 300}}, {4, {120, 330}}} << QList<int>{4, 0, 0, 0, 0};
        QTest::newRow("allein") << QList<TStationsort>{{1, {100, 300}}}
                                << QList<int>{0, 0, 0, 0, 0};
    }
    void zielfolge() {
        QFETCH(QList<TStationsort>, stationen);
        QFETCH(QList<int>, folge);
        Spielumgebung umgebung;
        stelleAuf(stationen, {});
        const auto f = Zielfolge(LageImSpiel(), 1);
        QCOMPARE(QList<int>(f.begin(), f.end()), folge);
    }

    // "stark" hits its chosen target with its first shot, flown by a real flight; "mittel"
    // needs a few shots, each one planned from the last.
    void ersterSchuss_data() {
        QTest::addColumn<QList<TStationsort>>("stationen");
        QTest::addColumn<QList<TPlanetort>>("planeten");
        QTest::addColumn<int>("ziel");
        QTest::newRow("zwischen zwei Planeten")
            << QList<TStationsort>{{1, {100, 300}}, {2, {700, 300}}}
            << QList<TPlanetort>{{{400, 150}, 25}, {{400, 450}, 25}} << 2;
        QTest::newRow("hinter einem Planeten")
            << QList<TStationsort>{{1, {100, 300}}, {2, {700, 300}}}
            << QList<TPlanetort>{{{400, 300}, 45}} << 2;
        QTest::newRow("der Fuehrende, um zwei Planeten herum")
            << QList<TStationsort>{{1, {150, 500}}, {2, {650, 120}, 30}, {3, {300, 420}}}
            << QList<TPlanetort>{{{300, 250}, 35}, {{520, 330}, 28}, {{650, 520}, 20}} << 2;
    }
    void ersterSchuss() {
        QFETCH(QList<TStationsort>, stationen);
        QFETCH(QList<TPlanetort>, planeten);
        QFETCH(int, ziel);
        Spielumgebung umgebung;
        flaeche().SetzeGroesse(QSize(800, 600));
        Uhr::SetzeTestzeit(1000.0);
        stelleAuf(stationen, planeten);
        aktuellerSpieler = 1;
        const TLage lage = LageImSpiel();

        TGedaechtnis mittel;
        int schuesse = 1;
        for (;; ++schuesse) {
            const TEntscheidung e = Entscheide(lage, 1, TSpielerart::Mittel, mittel, schuesse);
            if (e.Erwartung.Treffer & (1u << ziel)) break;
            QVERIFY2(schuesse < 5, "mittel trifft nicht in vier Schuessen");
            Merke(mittel, e);
        }
        qInfo("mittel: %d Schuesse", schuesse);

        const TEntscheidung e = Entscheide(lage, 1, TSpielerart::Stark, TGedaechtnis{}, 1);
        QCOMPARE(e.Ziel, ziel);
        QCOMPARE(e.Erwartung.Treffer, 1u << ziel);
        fliege(1, e.Schuss);
        QVERIFY(!Spieler[std::size_t(ziel)].aktiv);
        QCOMPARE(Spieler[1].Punkte, 20);
    }

    // Walled in by planets, the only opponent cannot be reached: every strength fires its
    // closest miss at it after a bounded search, and none hits its own station.
    void unerreichbar_data() {
        QTest::addColumn<TSpielerart>("art");
        QTest::newRow("leicht") << TSpielerart::Leicht;
        QTest::newRow("mittel") << TSpielerart::Mittel;
        QTest::newRow("stark") << TSpielerart::Stark;
    }
    void unerreichbar() {
        QFETCH(TSpielerart, art);
        Spielumgebung umgebung;
        QList<TPlanetort> ring;
        for (int k = 0; k < 8; ++k) {
            const double a = k * std::numbers::pi / 4;
            ring.push_back({QPoint(int(600 + 50 * std::cos(a)), int(300 + 50 * std::sin(a))), 30});
        }
        stelleAuf({{1, {100, 300}}, {2, {600, 300}}}, ring);
        const TLage lage = LageImSpiel();
        TGedaechtnis g;
        for (int k = 0; k < 3; ++k) {
            const TEntscheidung e = Entscheide(lage, 1, art, g, k);
            QCOMPARE(e.Ziel, 2);
            QCOMPARE(e.Erwartung.Treffer, 0u);
            QVERIFY(e.Erwartung.Annaeherung[2] < KeineAnnaeherung);
            QVERIFY(e.Schuss.v0 >= KleinsteGeschwindigkeit &&
                    e.Schuss.v0 <= GroessteGeschwindigkeit);
            Merke(g, e);
            QVERIFY(g[2].gueltig);
        }
    }

    // A search called off ends at once, with no target.
    void abbruch() {
        Spielumgebung umgebung;
        stelleAuf({{1, {100, 300}}, {2, {700, 300}}}, {{{400, 300}, 45}});
        const std::atomic<bool> abgebrochen{true};
        const TEntscheidung e =
            Entscheide(LageImSpiel(), 1, TSpielerart::Stark, TGedaechtnis{}, 1, &abgebrochen);
        QCOMPARE(e.Ziel, 0);
        QVERIFY(e.Versuche <= 1);
    }

    // The values a computer fires are those the edits show and the fire action reads back.
    void alsEingabe() {
        const TSchuss s = AlsEingabe({4.12345, 365.4321});
        QCOMPARE(s.v0, 4.123);
        QCOMPARE(s.phi0, 5.432);
    }
};

VORLANTH_TEST_MAIN(TestComputer)
#include "test_computer.moc"
