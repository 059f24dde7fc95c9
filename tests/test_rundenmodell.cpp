// The round's course without any window: short scripted rounds, the signals they give in their
// order, and the tables after every step; the report of a landed flight to the drivers, and a
// round of self-deciding drivers that stalls, and when the stall is looked for.
#include "Grundlagen/Anwendung.h"
#include "Grundlagen/Zeichenflaeche.h"
#include "RaumschiffThreads/Planeten.h"
#include "Runde/Runde.h"
#include "Spieltabelle/Spieler.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

namespace {

// A driver that only writes down what it is told.
class TProtokollhalter final : public TSitzhalter {
public:
    explicit TProtokollhalter(QStringList& protokoll) : m_protokoll(protokoll) {}
    void Zugwechsel(bool neueRunde) override {
        m_protokoll << (neueRunde ? QStringLiteral("H neue Runde") : QStringLiteral("H Zug"));
    }
    void StationGefallen() override { m_protokoll << QStringLiteral("H gefallen"); }

private:
    QStringList& m_protokoll;
};

// Turn, stations in play, who is in play, points and totals of slots 1..3.
QString tafel() {
    QString aktiv, punkte, gesamt;
    for (int i = 1; i <= 3; ++i) {
        const TSpieler& s = Spieler[std::size_t(i)];
        if (s.aktiv) aktiv += QString::number(i);
        punkte += (i > 1 ? "," : "") + QString::number(s.Punkte);
        gesamt += (i > 1 ? "," : "") + QString::number(s.Gesamtpunkte);
    }
    return QStringLiteral("= Zug %1, %2 im Spiel (%3), Punkte %4, total %5")
        .arg(aktuellerSpieler)
        .arg(Spieleranzahl)
        .arg(aktiv, punkte, gesamt);
}

// A driver that decides by itself, or a person, and keeps the reports of landed flights.
class TBerichtshalter final : public TSitzhalter {
public:
    explicit TBerichtshalter(bool selbst) : Selbst(selbst) {}
    void SchussGelandet(const TFlugbericht& b) override { Berichte.push_back(b); }
    bool Selbsttaetig() const override { return Selbst; }
    std::vector<TFlugbericht> Berichte;
    bool Selbst;
};

void stelleDreiAuf(int spieler) {
    SpielerZuruecksetzen();
    PlanetenZuruecksetzen();
    for (int i = 1; i <= spieler; ++i) {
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

} // namespace

class TestRundenmodell : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Steps, separated by ';': "F i v0 phi0" seat i fires, "T s o" the shot of s hits o,
    // "L i" station i falls, "O" the ranking opens, "E" the round is evaluated, "Z" everybody
    // back, "N" a new round;
    // following a host: "G" from now on, "A i v0 phi0" the host launched i's shot, "S i" the
    // turn is i's, "X o s p1,p2,p3" o falls to s's shot with these points.
    void skript_data() {
        QTest::addColumn<int>("spieler"); // slots 1..spieler in play
        QTest::addColumn<QString>("skript");
        QTest::addColumn<QStringList>("erwartet");
        QTest::newRow("Schuss, der Zug geht weiter")
            << 2 << QStringLiteral("F 1 2.5 45; F 2 3 10")
            << QStringList{"Abgefeuert 1", "Zug 2",
                           "H Zug",        "= Zug 2, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0",
                           "Abgefeuert 2", "Zug 1",
                           "H Zug",        "= Zug 1, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0"};
        QTest::newRow("ein Sitz nicht am Zug feuert nicht")
            << 2 << QStringLiteral("F 2 3 10")
            << QStringList{"abgelehnt", "= Zug 1, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0"};
        QTest::newRow("Treffer, Rundenende, Auswertung, neue Runde")
            << 2 << QStringLiteral("F 1 2.5 45; T 1 2; L 2; E; Z; N")
            << QStringList{"Abgefeuert 1", "Zug 2", "H Zug",
                           "= Zug 2, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0",
                           "Meldung 1: Spieler grün wurde von Spieler rot getroffen. (20 Punkte "
                           "für Spieler rot)",
                           "= Zug 2, 2 im Spiel (12), Punkte 20,0,0, total 0,0,0",
                           // The turn holder falls: the turn passes with the panel's values.
                           "Gesprengt 2", "Zug 1", "H Zug", "H gefallen", "Auswertung laeuft",
                           "= Zug 1, 1 im Spiel (1), Punkte 20,0,0, total 0,0,0",
                           "Meldung 1: Spieler rot hat überlebt! (42 Bonuspunkte)",
                           "= Zug 1, 1 im Spiel (1), Punkte 62,0,0, total 62,0,0",
                           "= Zug 1, 2 im Spiel (12), Punkte 62,0,0, total 62,0,0", "H neue Runde",
                           "= Zug 1, 2 im Spiel (12), Punkte 0,0,0, total 62,0,0"};
        // However the new round is asked for, the ranking's end comes first, as its button's.
        QTest::newRow("eine neue Runde unter der offenen Rangliste")
            << 2 << QStringLiteral("L 2; O; E; N")
            << QStringList{"Gesprengt 2",
                           "H gefallen",
                           "Auswertung laeuft",
                           "= Zug 1, 1 im Spiel (1), Punkte 0,0,0, total 0,0,0",
                           "= Zug 1, 1 im Spiel (1), Punkte 0,0,0, total 0,0,0",
                           "Meldung 1: Spieler rot hat überlebt! (42 Bonuspunkte)",
                           "= Zug 1, 1 im Spiel (1), Punkte 42,0,0, total 42,0,0",
                           "Auswertung beendet",
                           "H neue Runde",
                           "= Zug 1, 2 im Spiel (12), Punkte 0,0,0, total 42,0,0"};
        // The double click in the middle of a round: a station fallen in it stays out.
        QTest::newRow("eine neue Runde mitten in der Runde")
            << 3 << QStringLiteral("L 2; N")
            << QStringList{"Gesprengt 2", "H gefallen",
                           "= Zug 1, 2 im Spiel (13), Punkte 0,0,0, total 0,0,0", "H neue Runde",
                           "= Zug 1, 2 im Spiel (13), Punkte 0,0,0, total 0,0,0"};
        QTest::newRow("eine Station fällt, die nicht am Zug ist; drei im Spiel")
            << 3 << QStringLiteral("L 2; F 1 1 0; F 3 1 0")
            << QStringList{"Gesprengt 2",
                           "H gefallen",
                           "= Zug 1, 2 im Spiel (13), Punkte 0,0,0, total 0,0,0",
                           "Abgefeuert 1",
                           "Zug 3",
                           "H Zug",
                           "= Zug 3, 2 im Spiel (13), Punkte 0,0,0, total 0,0,0",
                           "Abgefeuert 3",
                           "Zug 1",
                           "H Zug",
                           "= Zug 1, 2 im Spiel (13), Punkte 0,0,0, total 0,0,0"};
        // Decided, nothing flies until the evaluation: the turn advance would hand the turn
        // straight back to the survivor after every shot.
        QTest::newRow("der Überlebende feuert nicht mehr")
            << 2 << QStringLiteral("L 2; F 1 1 0; E")
            << QStringList{"Gesprengt 2",
                           "H gefallen",
                           "Auswertung laeuft",
                           "= Zug 1, 1 im Spiel (1), Punkte 0,0,0, total 0,0,0",
                           "abgelehnt",
                           "= Zug 1, 1 im Spiel (1), Punkte 0,0,0, total 0,0,0",
                           "Meldung 1: Spieler rot hat überlebt! (42 Bonuspunkte)",
                           "= Zug 1, 1 im Spiel (1), Punkte 42,0,0, total 42,0,0"};
        QTest::newRow("eine Station allein feuert ein ums andere Mal")
            << 1 << QStringLiteral("F 1 1 0; F 1 1 0")
            << QStringList{"Abgefeuert 1", "Zug 1",
                           "H Zug",        "= Zug 1, 1 im Spiel (1), Punkte 0,0,0, total 0,0,0",
                           "Abgefeuert 1", "Zug 1",
                           "H Zug",        "= Zug 1, 1 im Spiel (1), Punkte 0,0,0, total 0,0,0"};
        QTest::newRow("Eigentreffer, die letzten beiden fallen: niemand überlebt")
            << 2 << QStringLiteral("T 1 1; L 1; L 2; E")
            << QStringList{"Meldung 1: Spieler rot wurde von Spieler rot getroffen. (17 "
                           "Strafpunkte für Spieler rot)",
                           "= Zug 1, 2 im Spiel (12), Punkte -17,0,0, total 0,0,0", "Gesprengt 1",
                           "Zug 2", "H Zug", "H gefallen", "Auswertung laeuft",
                           "= Zug 2, 1 im Spiel (2), Punkte -17,0,0, total 0,0,0",
                           // The last one has the turn and nobody to pass it to.
                           "Gesprengt 2", "Zug 2", "H Zug", "H gefallen",
                           "= Zug 2, 0 im Spiel (), Punkte -17,0,0, total 0,0,0",
                           "Meldung 1: Niemand hat überlebt!",
                           "= Zug 2, 0 im Spiel (), Punkte -17,0,0, total -17,0,0"};
        QTest::newRow("gefolgt: ein Wunsch statt eines Schusses, der Zug bleibt")
            << 2 << QStringLiteral("G; F 1 2.5 45; F 2 3 10")
            << QStringList{"= Zug 1, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0", "Wunsch 1 2.5 45",
                           "= Zug 1, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0", "abgelehnt",
                           "= Zug 1, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0"};
        QTest::newRow("gefolgt: Abschuss, Zug, Fall und Ende, wie angesagt")
            << 2 << QStringLiteral("G; A 1 2.5 45; S 2; T 1 2; L 2; X 2 1 20,0,0; S 1; E")
            << QStringList{
                   "= Zug 1, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0", "Abgefeuert 1",
                   "= Zug 1, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0", "Zug 2", "H Zug",
                   "= Zug 2, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0",
                   // What this PC's own flight finds counts for nothing.
                   "= Zug 2, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0",
                   "= Zug 2, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0",
                   "Meldung 1: Spieler grün wurde von Spieler rot getroffen. (20 Punkte für "
                   "Spieler rot)",
                   // Neither the turn nor the round-end timer: the host announces both.
                   "Gesprengt 2", "H gefallen",
                   "= Zug 2, 1 im Spiel (1), Punkte 20,0,0, total 0,0,0", "Zug 1", "H Zug",
                   "= Zug 1, 1 im Spiel (1), Punkte 20,0,0, total 0,0,0",
                   "Meldung 1: Spieler rot hat überlebt! (42 Bonuspunkte)",
                   "= Zug 1, 1 im Spiel (1), Punkte 20,0,0, total 0,0,0"};
        QTest::newRow("gefolgt: entschieden, weder Wunsch noch angesagter Schuss")
            << 2 << QStringLiteral("G; X 2 1 20,0,0; F 1 2.5 45; A 1 2.5 45")
            << QStringList{"= Zug 1, 2 im Spiel (12), Punkte 0,0,0, total 0,0,0",
                           "Meldung 1: Spieler grün wurde von Spieler rot getroffen. (20 Punkte "
                           "für Spieler rot)",
                           "Gesprengt 2",
                           "H gefallen",
                           "= Zug 1, 1 im Spiel (1), Punkte 20,0,0, total 0,0,0",
                           "abgelehnt",
                           "= Zug 1, 1 im Spiel (1), Punkte 20,0,0, total 0,0,0",
                           "= Zug 1, 1 im Spiel (1), Punkte 20,0,0, total 0,0,0"};
    }
    void skript() {
        QFETCH(int, spieler);
        QFETCH(QString, skript);
        QFETCH(QStringList, erwartet);
        SpielerZuruecksetzen();
        PlanetenZuruecksetzen();
        for (int i = 1; i <= 3; ++i) {
            TSpieler& s = Spieler[std::size_t(i)];
            if (i <= spieler) s.Name = QString::fromUtf16(Slotvorgaben[std::size_t(i)].name);
            s.Farbe = Slotvorgaben[std::size_t(i)].farbe;
            s.aktiv = i <= spieler;
            if (s.aktiv) ++Spieleranzahl;
            s.X = 100 * i;
            s.Y = 300;
        }
        aktuellerSpieler = 1;

        TZeichenflaeche flaeche;
        flaeche.SetzeGroesse(QSize(800, 600));
        QStringList protokoll;
        TProtokollhalter halter(protokoll);
        TSitzhalter person;
        {
            // On the heap: the threads of an earlier row ended in a wait that the thread checker
            // cannot see into (Qt's own), and a stack slot used again would look shared with them.
            const auto eigene = std::make_unique<TRunde>(flaeche);
            TRunde& runde = *eigene;
            for (int i = 1; i <= MaxSpieler; ++i) runde.Besetze(i, i == 2 ? &halter : &person);
            runde.Anzeige = [] { return std::pair{QStringLiteral("7"), QStringLiteral("8")}; };
            connect(&runde, &TRunde::Meldung, this, [&](int panel, const QString& text) {
                protokoll << QStringLiteral("Meldung %1: %2").arg(panel).arg(text);
            });
            connect(&runde, &TRunde::Abgefeuert, this,
                    [&](int i) { protokoll << QStringLiteral("Abgefeuert %1").arg(i); });
            connect(&runde, &TRunde::Gesprengt, this,
                    [&](int i) { protokoll << QStringLiteral("Gesprengt %1").arg(i); });
            connect(&runde, &TRunde::ZugGewechselt, this,
                    [&](int i) { protokoll << QStringLiteral("Zug %1").arg(i); });
            connect(&runde, &TRunde::AuswertungBeendet, this,
                    [&] { protokoll << QStringLiteral("Auswertung beendet"); });
            connect(&runde, &TRunde::FeuerGewuenscht, this,
                    [&](int i, const QString& v0, const QString& phi0) {
                        protokoll << QStringLiteral("Wunsch %1 %2 %3").arg(i).arg(v0, phi0);
                    });

            for (const QString& schritt : skript.split(u';', Qt::SkipEmptyParts)) {
                const QStringList w = schritt.simplified().split(u' ');
                const auto zahl = [&](int k) { return w[k].toInt(); };
                const bool liefVorher = runde.tim_auswertung->isActive();
                if (w[0] == u"F") {
                    if (!runde.Sitz(zahl(1)).Feuere(w[2], w[3])) protokoll << "abgelehnt";
                } else if (w[0] == u"T") {
                    runde.Getroffen(zahl(1), zahl(2));
                } else if (w[0] == u"L") {
                    runde.LoescheSpieler(zahl(1), 1, 0);
                } else if (w[0] == u"O") {
                    runde.SetzeAuswertungOffen(true);
                } else if (w[0] == u"E") {
                    runde.BeendeRunde();
                    QVERIFY(!runde.tim_auswertung->isActive());
                } else if (w[0] == u"Z") {
                    runde.HoleAlleZurueck();
                    QVERIFY(Abbruch);
                } else if (w[0] == u"G") {
                    runde.SetzeGefolgt(true);
                } else if (w[0] == u"A") {
                    runde.FliegeAngesagt(1, zahl(1), w[2].toDouble(), w[3].toDouble());
                } else if (w[0] == u"S") {
                    runde.SetzeZug(zahl(1));
                } else if (w[0] == u"X") {
                    std::array<std::int32_t, MaxSpieler + 1> punkte{};
                    const QStringList p = w[3].split(u',');
                    for (int k = 0; k < p.size(); ++k) punkte[std::size_t(k + 1)] = p[k].toInt();
                    runde.FalleAngesagt(zahl(1), zahl(2), 1, 0, punkte, 1);
                } else if (w[0] == u"N") {
                    runde.WuerfleRunde(QSize(800, 600));
                    QVERIFY(Planetenanzahl >= 1);
                    for (int i = 1; i <= 2; ++i) QVERIFY(Spieler[std::size_t(i)].X > 0);
                    QVERIFY(!runde.AuswertungOffen());
                    runde.BeginneRunde();
                }
                if (runde.tim_auswertung->isActive() && !liefVorher)
                    protokoll << QStringLiteral("Auswertung laeuft");
                protokoll << tafel();
            }
            // A fallen turn holder's values are those the panel showed.
            if (skript.contains(QStringLiteral("T 1 2; L 2")) && !skript.startsWith(u'G')) {
                QCOMPARE(Spieler[2].v0, 7.0);
                QCOMPARE(Spieler[2].phi0, 8.0);
            }
        }
        QCOMPARE(protokoll, erwartet);
    }

    // A flight that ends by itself reports to every driver what it found; one stopped by a new
    // round reports nothing.
    void flugbericht() {
        stelleDreiAuf(3);
        TZeichenflaeche flaeche;
        flaeche.SetzeGroesse(QSize(800, 600));
        TBerichtshalter halter(false);
        // On the heap, as in the script rows.
        const auto eigene = std::make_unique<TRunde>(flaeche);
        TRunde& runde = *eigene;
        for (int i = 1; i <= MaxSpieler; ++i) runde.Besetze(i, &halter);
        QSignalSpy ende(&runde, &TRunde::FlugBeendet);

        QVERIFY(runde.Sitz(1).Feuere(QStringLiteral("5"), QStringLiteral("0")));
        QTRY_COMPARE(ende.count(), 1);
        QCOMPARE(halter.Berichte.size(), std::size_t(1));
        const TFlugbericht& b = halter.Berichte[0];
        QCOMPARE(b.Schuetze, 1);
        QCOMPARE(b.v0, 5.0);
        QCOMPARE(b.phi0, 0.0);
        QCOMPARE(b.Treffer, 1u << 2);
        QCOMPARE(b.Planet, 0);
        QVERIFY(b.Annaeherung[2] <= 34);
        // It came no nearer to station 3 than the hit on station 2 let it.
        QVERIFY(b.Annaeherung[3] >= 100 * 100 && b.Annaeherung[3] < 115 * 115);

        // Into an empty sky, stopped by the next round.
        QVERIFY(runde.Sitz(aktuellerSpieler).Feuere(QStringLiteral("5"), QStringLiteral("90")));
        QTest::qWait(50);
        Abbruch = true;
        QTRY_COMPARE(ende.count(), 2);
        QCOMPARE(halter.Berichte.size(), std::size_t(1));
    }

    // What a following PC needs of a shot: the host announces its launch, the fall it causes
    // and how many steps moved it; a following round flies the announced shot the same number
    // of steps, or fewer when told, and its own hit takes no station.
    void folgen_data() {
        QTest::addColumn<bool>("gefolgt");
        QTest::addColumn<int>("grenze"); // announced before the launch; 0: none
        QTest::newRow("Gastgeber") << false << 0;
        QTest::newRow("gefolgt") << true << 0;
        QTest::newRow("gefolgt, vom Gastgeber begrenzt") << true << 10;
    }
    void folgen() {
        QFETCH(bool, gefolgt);
        QFETCH(int, grenze);
        stelleDreiAuf(3);
        TZeichenflaeche flaeche;
        flaeche.SetzeGroesse(QSize(800, 600));
        TSitzhalter person;
        const auto eigene = std::make_unique<TRunde>(flaeche);
        TRunde& runde = *eigene;
        for (int i = 1; i <= MaxSpieler; ++i) runde.Besetze(i, &person);
        QSignalSpy abschuss(&runde, &TRunde::Abschuss);
        QSignalSpy gefallen(&runde, &TRunde::Gefallen);
        QSignalSpy ende(&runde, &TRunde::Flugende);
        runde.SetzeGefolgt(gefolgt);
        if (grenze) runde.BegrenzeFlug(7, grenze);
        if (gefolgt)
            runde.FliegeAngesagt(7, 1, 5.0, 0.0);
        else
            QVERIFY(runde.Sitz(1).Feuere(QStringLiteral("5"), QStringLiteral("0")));
        QTRY_COMPARE(ende.count(), 1);
        const std::int64_t schuss = gefolgt ? 7 : 1;
        QCOMPARE(ende[0][0].value<std::int64_t>(), schuss);
        // Station 2, 100 px along the line of fire, is hit in the 18th step that moves.
        QCOMPARE(ende[0][1].value<std::int64_t>(), grenze ? grenze : 18);
        QCOMPARE(ende[0][2].toInt(), 0);
        if (gefolgt) {
            QCOMPARE(abschuss.count(), 0);
            QCOMPARE(gefallen.count(), 0);
            QVERIFY(Spieler[2].aktiv);
            QCOMPARE(Spieler[1].Punkte, 0);
        } else {
            QCOMPARE(abschuss.count(), 1);
            QCOMPARE(abschuss[0], (QList<QVariant>{qint64(1), 1, 5.0, 0.0}));
            QCOMPARE(gefallen.count(), 1);
            QCOMPARE(gefallen[0][0].toInt(), 2);
            QCOMPARE(gefallen[0][1].toInt(), 1);
            QVERIFY(!Spieler[2].aktiv);
        }
        runde.BeendeAlleThreads();
    }

    // With every named seat held by a driver that decides by itself, a round in which no
    // station has fallen for a minute has stalled, once per minute; with a person in play, or
    // with the round over, it never has.
    void stillstand_data() {
        QTest::addColumn<bool>("mensch");
        QTest::addColumn<int>("faelle");          // stations that fall at 30 s
        QTest::addColumn<QList<int>>("zeiten");   // s on the round's clock, each looked at
        QTest::addColumn<QList<int>>("erwartet"); // stalls so far at each
        QTest::newRow("nur Computer")
            << false << 0 << QList<int>{59, 60, 61, 119, 120} << QList<int>{0, 1, 1, 1, 2};
        QTest::newRow("ein Mensch") << true << 0 << QList<int>{60, 600} << QList<int>{0, 0};
        QTest::newRow("eine Station faellt")
            << false << 1 << QList<int>{60, 89, 90} << QList<int>{0, 0, 1};
        QTest::newRow("die Runde ist aus") << false << 2 << QList<int>{90, 600} << QList<int>{0, 0};
    }
    void stillstand() {
        QFETCH(bool, mensch);
        QFETCH(int, faelle);
        QFETCH(QList<int>, zeiten);
        QFETCH(QList<int>, erwartet);
        stelleDreiAuf(3);
        TZeichenflaeche flaeche;
        flaeche.SetzeGroesse(QSize(800, 600));
        TBerichtshalter computer(true), person(false);
        // On the heap, as in the script rows.
        const auto eigene = std::make_unique<TRunde>(flaeche);
        TRunde& runde = *eigene;
        std::int64_t jetzt = 5000;
        runde.SetzeUhr([&jetzt] { return jetzt; });
        for (int i = 1; i <= MaxSpieler; ++i)
            runde.Besetze(i, mensch && i == 2 ? &person : &computer);
        QSignalSpy stillstand(&runde, &TRunde::Stillstand);
        runde.BeginneRunde();
        const std::int64_t beginn = jetzt;
        jetzt = beginn + 30000;
        for (int k = 0; k < faelle; ++k) runde.LoescheSpieler(3 - k, 1, 0);
        for (qsizetype k = 0; k < zeiten.size(); ++k) {
            jetzt = beginn + zeiten[k] * 1000;
            runde.PruefeStillstand();
            QCOMPARE(int(stillstand.count()), erwartet[k]);
        }
        runde.BeendeAlleThreads();
    }

    // The stall timer wakes the program every second: only in a round that can stall, so that
    // a battlefield with people in play, or none yet, never wakes for it. Seats 1..3 named;
    // sitze: who holds them ('C' a driver that decides by itself, 'M' a person), then, after
    // the round's start, wechsel: "i C"/"i M" seat i to another driver, "i wird C" seat i's
    // driver starts to decide by itself and the turn passes, "folgt" the round follows a host.
    void stillstandstakt_data() {
        QTest::addColumn<QString>("sitze");
        QTest::addColumn<bool>("beginnt");
        QTest::addColumn<QString>("wechsel");
        QTest::addColumn<bool>("vorher"); // active after the start
        QTest::addColumn<bool>("nachher");
        QTest::newRow("Menschen") << "MMM" << true << "" << false << false;
        QTest::newRow("ein Mensch dabei") << "CMC" << true << "" << false << false;
        QTest::newRow("nur Computer") << "CCC" << true << "" << true << true;
        QTest::newRow("nur Computer, vor der ersten Runde")
            << "CCC" << false << "" << false << false;
        QTest::newRow("ein Computer übernimmt den Sitz eines Menschen")
            << "CMC" << true << "2 C" << false << true;
        QTest::newRow("ein Mensch übernimmt den Sitz eines Computers")
            << "CCC" << true << "2 M" << true << false;
        QTest::newRow("der Halter entscheidet nun selbst")
            << "CMC" << true << "2 wird C" << false << true;
        QTest::newRow("einem Gastgeber folgend") << "CCC" << true << "folgt" << true << false;
    }
    void stillstandstakt() {
        QFETCH(QString, sitze);
        QFETCH(bool, beginnt);
        QFETCH(QString, wechsel);
        QFETCH(bool, vorher);
        QFETCH(bool, nachher);
        stelleDreiAuf(3);
        TZeichenflaeche flaeche;
        flaeche.SetzeGroesse(QSize(800, 600));
        TBerichtshalter computer(true), person(false), wechselnd(false);
        const auto eigene = std::make_unique<TRunde>(flaeche);
        TRunde& runde = *eigene;
        for (int i = 1; i <= 3; ++i)
            runde.Besetze(i, sitze[i - 1] == u'C' ? &computer : i == 2 ? &wechselnd : &person);
        if (beginnt) runde.BeginneRunde();
        QCOMPARE(runde.StillstandstaktAktiv(), vorher);
        const QStringList w = wechsel.split(u' ');
        if (wechsel == u"folgt") {
            runde.SetzeGefolgt(true);
        } else if (w.size() == 3) {
            wechselnd.Selbst = true;
            runde.GibZugWeiter();
        } else if (w.size() == 2) {
            runde.Besetze(w[0].toInt(), w[1] == u"C" ? &computer : &person);
        }
        QCOMPARE(runde.StillstandstaktAktiv(), nachher);
        runde.SetzeGefolgt(false);
        runde.BeendeAlleThreads();
    }
};

int main(int argc, char** argv) {
    QTemporaryDir einstellungsordner;
    qputenv("XDG_CONFIG_HOME", einstellungsordner.path().toLocal8Bit());
    QGuiApplication anwendung(argc, argv);
    RichteAnwendungEin();
    TestRundenmodell test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_rundenmodell.moc"
