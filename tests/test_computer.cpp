// The computer player's decisions on rounds set up here: its choice of target, its first shot
// as the real flight flies it, how it learns from misses, a target no shot can reach, the
// forecast against the live step, the escape criterion and shots that would hit the shooter.
#include "Computerspieler/Computerspieler.h"
#include "RaumschiffThreads/Raumschiff.h"
#include "Runde/Aufstellung.h"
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

// Flies the shot as the game would, step by step on the live tables, until it ends; what the
// flight reports to the shooter.
TFlugbericht fliege(int schuetze, TSchuss s) {
    const TSpieler& sp = Spieler[std::size_t(schuetze)];
    const TMuendung m = Muendung(sp.X, sp.Y, s.phi0);
    TRaumschiff flug(F_Universum->Runde(), &F_Universum->Runde(), F_Universum->Verteiler(),
                     F_Universum->Flaeche(), schuetze, s.v0, m.x, m.y, s.phi0, sp.Farbe);
    flug.Vorbereiten();
    flug.Startzeit = 1000.0 - 1.0 / 86400;
    for (int k = 0; flug.imFlug && k < 1'000'000; ++k) flug.Schritt();
    TFlugbericht b;
    b.Schuetze = schuetze;
    b.v0 = s.v0;
    b.phi0 = s.phi0;
    b.Treffer = flug.Treffer;
    b.Planet = flug.Planet;
    b.Annaeherung = flug.Annaeherung;
    return b;
}

// The live step from p on the tables of l, with no limit but a generous one: how it ends.
TSchrittbefund fliegeWeiter(const TLage& l, TFlugpunkt p) {
    for (int k = 0; k < 2'000'000; ++k) {
        const TSchrittbefund b = Flugschritt(l.Planeten, l.Planetenanzahl, l.Stationen, p);
        if (!b.imFlug()) return b;
    }
    return {};
}

// A generated round of the stations 1..n, with these totals.
TLage erzeugt(std::uint32_t keim, double breite, double hoehe, int n, QList<int> gesamt = {}) {
    std::array<bool, MaxSpieler + 1> aktiv{};
    for (int i = 1; i <= n; ++i) aktiv[std::size_t(i)] = true;
    Zufallskeim = keim;
    TLage l = LageAusAufstellung(Aufstellen(breite, hoehe, aktiv), aktiv);
    for (int i = 1; i <= n && i <= gesamt.size(); ++i)
        l.Gesamtpunkte[std::size_t(i)] = gesamt[i - 1];
    return l;
}

// The station 1 at (100, 300) and its only opponent at (600, 300), walled in by eight planets.
TLage ring() {
    TLage l;
    l.Planetenanzahl = 8;
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        l.Planeten[std::size_t(k + 1)] =
            TPlanet{double(int(600 + 50 * std::cos(a))), double(int(300 + 50 * std::sin(a))),
                    30 * 30 * 30 * 0.05, 30, 0};
    }
    l.Stationen[1] = {100, 300, true};
    l.Stationen[2] = {600, 300, true};
    return l;
}

TSchussbild bild(TAusgang ausgang, double annaeherung, std::uint32_t treffer = 0) {
    TSchussbild b;
    b.Ausgang = ausgang;
    b.Treffer = treffer;
    b.Annaeherung[2] = annaeherung;
    return b;
}

} // namespace

Q_DECLARE_METATYPE(TStationsort)
Q_DECLARE_METATYPE(TPlanetort)
Q_DECLARE_METATYPE(TLage)
Q_DECLARE_METATYPE(TSchussbild)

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
    // closest miss at it after a bounded search, never one it fired before, and none hits its
    // own station.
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
        QList<TSchuss> gefeuert;
        for (int k = 0; k < 10; ++k) {
            const TEntscheidung e = Entscheide(lage, 1, art, g, k);
            QCOMPARE(e.Ziel, 2);
            // Never the same miss twice.
            QVERIFY(!gefeuert.contains(e.Schuss));
            gefeuert << e.Schuss;
            QCOMPARE(e.Erwartung.Treffer, 0u);
            QVERIFY(e.Erwartung.Annaeherung[2] < KeineAnnaeherung);
            QVERIFY(e.Schuss.v0 >= KleinsteGeschwindigkeit &&
                    e.Schuss.v0 <= GroessteGeschwindigkeit);
            Merke(g, e);
            QVERIFY(g[2].gueltig);
        }
    }

    // Generated rounds in which some first shot hits an opponent, among them rounds whose fan
    // of first shots holds long flights: "stark" hits with its first shot, as the live step
    // flies it.
    void ersterSchussErzeugt_data() {
        QTest::addColumn<std::uint32_t>("keim");
        QTest::addColumn<QSize>("feld");
        QTest::addColumn<int>("stationen");
        QTest::addColumn<int>("schuetze");
        QTest::newRow("1280x1024, Keim 0xecc6e476") << 0xecc6e476u << QSize(1280, 1024) << 3 << 2;
        QTest::newRow("1920x1080, Keim 0xfd8fb852") << 0xfd8fb852u << QSize(1920, 1080) << 2 << 2;
        QTest::newRow("3840x2160, Keim 0xff82f4c9") << 0xff82f4c9u << QSize(3840, 2160) << 2 << 2;
        QTest::newRow("3840x2160, Keim 0xce612656") << 0xce612656u << QSize(3840, 2160) << 5 << 3;
    }
    void ersterSchussErzeugt() {
        QFETCH(std::uint32_t, keim);
        QFETCH(QSize, feld);
        QFETCH(int, stationen);
        QFETCH(int, schuetze);
        const TLage l = erzeugt(keim, feld.width(), feld.height(), stationen);
        const TEntscheidung e = Entscheide(l, schuetze, TSpielerart::Stark, TGedaechtnis{}, 1);
        const TStation& st = l.Stationen[std::size_t(schuetze)];
        const TMuendung m = Muendung(st.X, st.Y, e.Schuss.phi0);
        const TSchrittbefund b = fliegeWeiter(l, Abschuss(m.x, m.y, e.Schuss.v0, e.Schuss.phi0));
        QVERIFY2(TrifftGegner(e.Erwartung, schuetze) && b.Treffer == e.Erwartung.Treffer,
                 qPrintable(QStringLiteral("v0 %1 phi0 %2: planet %3, stations 0x%4")
                                .arg(e.Schuss.v0)
                                .arg(e.Schuss.phi0)
                                .arg(b.Planeten.Kontakt)
                                .arg(b.Treffer, 0, 16)));
    }

    // Where no shot hits, "stark" fires, with what it remembers, shots that end otherwise
    // than every earlier one: at another planet, or much earlier or later, or leaving in
    // another direction. Once it has tried every outcome its fan offers, it still fires none
    // that lands where an earlier one did, nor values within 0.01 and 0.01 degrees of one.
    void keineWiederholung_data() {
        QTest::addColumn<TLage>("lage");
        QTest::addColumn<int>("schuetze");
        QTest::addColumn<int>("verschieden"); // the first shots of which no two end alike
        QTest::newRow("Ring aus Planeten") << ring() << 1 << 20;
        QTest::newRow("3840x2160, Keim 0x1fd4f702")
            << erzeugt(0x1fd4f702u, 3840, 2160, 2) << 2 << 20;
        QTest::newRow("3840x2160, Keim 0xebce3abd, alles versucht")
            << erzeugt(0xebce3abdu, 3840, 2160, 2) << 2 << 0;
        QTest::newRow("3840x2160, Keim 0xbb2a164f, zwei Ziele")
            << erzeugt(0xbb2a164fu, 3840, 2160, 3) << 3 << 0;
    }
    void keineWiederholung() {
        QFETCH(TLage, lage);
        QFETCH(int, schuetze);
        QFETCH(int, verschieden);
        TGedaechtnis g;
        QList<TEntscheidung> frueher;
        for (int k = 0; k < 20; ++k) {
            const TEntscheidung e = Entscheide(lage, schuetze, TSpielerart::Stark, g, k);
            QVERIFY(e.Ziel != 0);
            QVERIFY(!TrifftGegner(e.Erwartung, schuetze));
            for (const TEntscheidung& f : frueher) {
                const QByteArray wo =
                    QStringLiteral("shot %1: v0 %2 phi0 %3, earlier v0 %4 phi0 %5")
                        .arg(k + 1)
                        .arg(e.Schuss.v0)
                        .arg(e.Schuss.phi0)
                        .arg(f.Schuss.v0)
                        .arg(f.Schuss.phi0)
                        .toUtf8();
                QVERIFY2(std::abs(e.Schuss.v0 - f.Schuss.v0) > 0.0105 ||
                             std::abs(std::remainder(e.Schuss.phi0 - f.Schuss.phi0, 360.0)) >
                                 0.0105,
                         wo.constData());
                QVERIFY2(!GleicherOrt(e.Erwartung, f.Erwartung), wo.constData());
                if (k < verschieden)
                    QVERIFY2(!GleichesEnde(e.Erwartung, f.Erwartung), wo.constData());
            }
            frueher << e;
            Merke(g, e);
        }
    }

    // A shot's worth at its target, smaller is better: every known miss before a shot whose
    // outcome is unknown, and among those the closer first.
    void bewertung_data() {
        QTest::addColumn<TSchussbild>("besser");
        QTest::addColumn<TSchussbild>("schlechter");
        QTest::newRow("Treffer vor knappem Fehlschuss")
            << bild(TAusgang::Station, 0, 1u << 2) << bild(TAusgang::Planet, 1);
        QTest::newRow("bekannt weit vor ungewiss nah")
            << bild(TAusgang::Planet, 4e7) << bild(TAusgang::Offen, 1);
        QTest::newRow("ungewiss nah vor ungewiss weit")
            << bild(TAusgang::Offen, 100) << bild(TAusgang::Offen, 4e6);
        QTest::newRow("ungewiss vor der eigenen Station")
            << bild(TAusgang::Offen, 4e7) << bild(TAusgang::Station, 0, 1u << 1);
    }
    void bewertung() {
        QFETCH(TSchussbild, besser);
        QFETCH(TSchussbild, schlechter);
        QVERIFY(Bewertung(besser, 1, 2) < Bewertung(schlechter, 1, 2));
    }

    // The straight shot planned on an empty sky meets a planet put in its way: the flight's
    // report teaches "stark", whose second shot is another and hits.
    void zweiterSchussNachFehlschuss() {
        Spielumgebung umgebung;
        flaeche().SetzeGroesse(QSize(800, 600));
        Uhr::SetzeTestzeit(1000.0);
        stelleAuf({{1, {100, 300}}, {2, {700, 300}}}, {});
        aktuellerSpieler = 1;
        TGedaechtnis g;
        const TEntscheidung erster = Entscheide(LageImSpiel(), 1, TSpielerart::Stark, g, 1);
        QCOMPARE(erster.Erwartung.Treffer, 1u << 2);
        Merke(g, erster);

        setzePlanet(1, 400, 300, 45);
        const TFlugbericht b = fliege(1, erster.Schuss);
        QVERIFY(Spieler[2].aktiv);
        QCOMPARE(b.Planet, 1);
        MerkeFlug(g, b);
        QCOMPARE(g[2].Annaeherung, b.Annaeherung[2]);

        const TEntscheidung zweiter = Entscheide(LageImSpiel(), 1, TSpielerart::Stark, g, 2);
        QVERIFY(!(zweiter.Schuss == erster.Schuss));
        fliege(1, zweiter.Schuss);
        QVERIFY(!Spieler[2].aktiv);
    }

    // Beside a heavy planet no shot slower than 10 gets away from it as far as the target:
    // from the muzzle, at most 160 px from the planet's centre, a speed of 10 leaves an energy
    // of 50 - M / 160, below -M / 1700 where the target is. "stark" finds a faster one.
    void schnellerAlsZehn() {
        Spielumgebung umgebung;
        flaeche().SetzeGroesse(QSize(1920, 1080));
        Uhr::SetzeTestzeit(1000.0);
        stelleAuf({{1, {100, 500}}, {2, {1800, 500}}}, {{{100, 650}, 60}});
        const double masse = Planeten[1].Masse;
        QVERIFY(50 - masse / 160 < -masse / 1700);
        aktuellerSpieler = 1;
        const TEntscheidung e = Entscheide(LageImSpiel(), 1, TSpielerart::Stark, TGedaechtnis{}, 1);
        QCOMPARE(e.Erwartung.Treffer, 1u << 2);
        QVERIFY(e.Schuss.v0 > 10);
        QVERIFY(e.Schuss.v0 <= GroessteGeschwindigkeit);
        fliege(1, e.Schuss);
        QVERIFY(!Spieler[2].aktiv);
    }

    // One planet at (500, 400), radius 30, and a station above it at (500, 300): states 750 px
    // above the centre of the two, on the line through the station.
    void entkommt_data() {
        QTest::addColumn<double>("vy");
        QTest::addColumn<bool>("entkommt");
        QTest::addColumn<std::uint32_t>("treffer"); // of the live flight from there
        // Outside the old field, with more than the escape energy, but moving back: the old
        // forecast gave it up, and it comes down on the station.
        QTest::newRow("auf dem Rueckweg") << 3.0 << false << (1u << 1);
        QTest::newRow("schnell hinaus") << -3.0 << true << 0u;
        QTest::newRow("zu langsam, faellt zurueck") << -1.0 << false << (1u << 1);
        QTest::newRow("knapp ueber der Fluchtenergie, unbewiesen") << -2.1 << false << 0u;
    }
    void entkommt() {
        QFETCH(double, vy);
        QFETCH(bool, entkommt);
        QFETCH(std::uint32_t, treffer);
        TLage l;
        l.Planetenanzahl = 1;
        l.Planeten[1] = TPlanet{500, 400, 30 * 30 * 30 * 0.05, 30, 0};
        l.Stationen[1] = {500, 300, true};
        TFlugpunkt p;
        p.x = 500;
        p.y = 350 - 750;
        p.xAlt = p.xVorher = 500;
        p.yAlt = p.yVorher = std::int64_t(p.y);
        p.vy = vy;
        QCOMPARE(Entkommt(l, p), entkommt);
        const TSchrittbefund b = fliegeWeiter(l, p);
        QVERIFY(!b.imFlug());
        QCOMPARE(b.Treffer, treffer);
        if (entkommt) QVERIFY(b.Planeten.Ausserhalb && b.Planeten.Kontakt == 0);
    }

    // Over a fan of shots on generated rounds, every forecast with a known outcome is the live
    // flight's: the same stations hit, a planet touched exactly when the flight touches one,
    // and a shot called escaped leaves the field touching nothing.
    void vorhersageIstFlug() {
        int entkommen = 0, bekannt = 0;
        for (std::uint32_t keim : {11u, 4242u, 39596u}) {
            const TLage l = erzeugt(keim, 1024, 768, 3);
            for (int k = 0; k < 36; ++k)
                for (double v0 : {0.0, 2.5, 5.0, 9.0, 14.0, 19.99}) {
                    const TSchuss s = AlsEingabe({v0, k * 10.0 + 3});
                    const TSchussbild bild = SimuliereSchuss(l, 2, s);
                    if (!bild.Bekannt()) continue;
                    ++bekannt;
                    const TStation& st = l.Stationen[2];
                    const TMuendung m = Muendung(st.X, st.Y, s.phi0);
                    const TSchrittbefund b = fliegeWeiter(l, Abschuss(m.x, m.y, s.v0, s.phi0));
                    QVERIFY(!b.imFlug());
                    QCOMPARE(b.Treffer, bild.Treffer);
                    QCOMPARE(b.Planeten.Kontakt != 0, bild.Ausgang == TAusgang::Planet);
                    if (bild.Ausgang == TAusgang::Entkommen) {
                        ++entkommen;
                        QVERIFY(b.Planeten.Ausserhalb);
                    }
                }
        }
        QVERIFY(entkommen > 50);
        QVERIFY(bekannt > 500);
    }

    // After its aiming error, no strength fires a shot whose flight would hit its own station.
    void nieAufSichSelbst_data() {
        QTest::addColumn<std::uint32_t>("keim");
        QTest::addColumn<QList<int>>("gesamt");
        QTest::newRow("Keim 39596") << 39596u << QList<int>{12, 19, 26};
        QTest::newRow("Keim 39597") << 39597u << QList<int>{0, 0, 0};
        QTest::newRow("Keim 7") << 7u << QList<int>{40, 3, 9};
    }
    void nieAufSichSelbst() {
        QFETCH(std::uint32_t, keim);
        QFETCH(QList<int>, gesamt);
        const TLage l = erzeugt(keim, 1024, 768, 3, gesamt);
        for (TSpielerart art : {TSpielerart::Leicht, TSpielerart::Mittel, TSpielerart::Stark})
            for (int schuetze = 1; schuetze <= 3; ++schuetze)
                for (std::uint64_t zufall : {520u, 1u, 77u}) {
                    const TEntscheidung e = Entscheide(l, schuetze, art, TGedaechtnis{}, zufall);
                    QVERIFY(e.Ziel != 0);
                    QVERIFY(!(e.Erwartung.Treffer & (1u << schuetze)));
                    const TStation& st = l.Stationen[std::size_t(schuetze)];
                    const TMuendung m = Muendung(st.X, st.Y, e.Schuss.phi0);
                    const TSchrittbefund b =
                        fliegeWeiter(l, Abschuss(m.x, m.y, e.Schuss.v0, e.Schuss.phi0));
                    QVERIFY2(!(b.Treffer & (1u << schuetze)),
                             qPrintable(QStringLiteral("%1 at %2: v0 %3 phi0 %4")
                                            .arg(Artname(art))
                                            .arg(schuetze)
                                            .arg(e.Schuss.v0)
                                            .arg(e.Schuss.phi0)));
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
