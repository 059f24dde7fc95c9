// The step hop's hand-over of several steps in one request, with plain worker threads and
// step bodies that only note what ran: the paced pass runs the due steps of all requests in
// the order of their due times, every one that is due; an unpaced request runs Schubgroesse
// steps in a row, more for a flight behind the others and fewer for one ahead; requests go
// back unrun when the pace is switched off or the hop ends. And the rule of those shares
// itself, on plain accounts.
#include "Kernumgebung.h"
#include "RaumschiffThreads/Schrittverteiler.h"
#include "RaumschiffThreads/Schubkonten.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Uhrwerk = std::chrono::steady_clock;

// A worker thread; should a check fail while it waits, the hop's end releases it.
struct TArbeiter {
    explicit TArbeiter(TSchrittverteiler& v) : v(v) {}
    ~TArbeiter() {
        if (!faden.joinable()) return;
        v.Beenden(nullptr);
        faden.join();
    }
    TSchrittverteiler& v;
    std::thread faden;
};

// A worker's paced request: the due time it hands in, the one it gets back, its result.
struct TGetaktet : TArbeiter {
    using TArbeiter::TArbeiter;
    Uhrwerk::time_point termin;
    std::atomic<bool> zurueck{false};
    bool ergebnis = false;

    // ende: the call that returns false, as a flight that ends with it (0: none).
    void starte(std::vector<char>& folge, char name, int ende) {
        faden = std::thread([this, &folge, name, ende] {
            int n = 0;
            auto schritt = [&] {
                folge.push_back(name); // user-interface thread: one pass at a time
                return ++n != ende;
            };
            ergebnis = v.SynchronisiereImTakt(schritt, termin);
            zurueck = true;
        });
    }
};

// Waits on this thread, without the event loop, until n paced requests wait in the hop.
bool wartenImTakt(const TSchrittverteiler& v, std::size_t n) {
    const auto bis = Uhrwerk::now() + std::chrono::seconds(10);
    while (v.WartendImTakt() < n) {
        if (Uhrwerk::now() > bis) return false;
        QThread::usleep(200);
    }
    return true;
}

// Unpaced flights whose workers come back at their own rates, each request shared out by the
// accounts: je8[k] is how often flight k asks in eight rounds (8: every round, 1: every
// eighth, 16: twice a round), spread evenly over them.
struct TSofortfluege {
    explicit TSofortfluege(QList<int> je8)
        : je8(std::move(je8)), konten(std::size_t(this->je8.size())),
          schritte(std::size_t(this->je8.size())) {}

    void Runden(int n) {
        for (int ende = runde + n; runde < ende; ++runde)
            for (std::size_t k = 0; k < konten.size(); ++k) {
                const int q = je8[qsizetype(k)];
                for (int m = (runde + 1) * q / 8 - runde * q / 8; m > 0; --m) Frage(k);
            }
    }
    void Frage(std::size_t k) {
        const int schub = TeileSchubZu(alle, konten[k]);
        VerbucheSchub(alle, konten[k], schub, true);
        schritte[k] += schub;
    }
    double Mittel() const {
        return double(std::accumulate(schritte.begin(), schritte.end(), std::int64_t(0))) /
               double(schritte.size());
    }

    QList<int> je8;
    TSchubkonten alle;
    std::vector<TSchubkonto> konten;
    std::vector<std::int64_t> schritte;
    int runde = 0;
};

// One unpaced request of a worker thread of its own, through the hop; the steps it ran.
int sofortAnfrage(TSchrittverteiler& v, TSchubkonto& konto) {
    int n = 0;
    std::atomic<bool> zurueck{false};
    TArbeiter arbeiter(v);
    arbeiter.faden = std::thread([&] {
        auto schritt = [&] {
            ++n;
            return true;
        };
        v.SynchronisiereSchritte(schritt, konto);
        zurueck = true;
    });
    if (!LaufeSchleife(10000, [&] { return zurueck.load(); })) return -1;
    arbeiter.faden.join();
    return n;
}

} // namespace

class TestSchrittverteiler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Three flights: a and b a second overdue, b one millisecond after a, and c due in ten
    // seconds. One pass runs every due step of a and b in the order of their due times, so
    // alternately, until b's flight ends with its third; c waits on, and comes back unrun
    // when the pace is switched off.
    void getakteteNachTermin() {
        TSchrittverteiler v;
        const auto start = Uhrwerk::now() - std::chrono::seconds(1);
        std::vector<char> folge;
        TGetaktet a(v), b(v), c(v);
        a.termin = start;
        b.termin = start + std::chrono::milliseconds(1);
        c.termin = Uhrwerk::now() + std::chrono::seconds(10);
        const auto cTermin = c.termin;
        a.starte(folge, 'a', 0);
        b.starte(folge, 'b', 3);
        c.starte(folge, 'c', 0);
        QVERIFY(wartenImTakt(v, 3));
        v.BedieneFaellige();
        QTRY_VERIFY(a.zurueck && b.zurueck);
        // All of a's due steps, however many the pass found due: caught up at once.
        const QByteArray lauf(folge.data(), qsizetype(folge.size()));
        const qsizetype vonA = lauf.count('a');
        QVERIFY2(vonA > TSchrittverteiler::Flugtakt, lauf.constData());
        QCOMPARE(lauf, QByteArray("ababab") + QByteArray(vonA - 3, 'a'));
        QVERIFY(a.ergebnis && b.ergebnis);
        QVERIFY(a.termin == start + vonA * TSchrittverteiler::Taktabstand);
        QVERIFY(a.termin > Uhrwerk::now() - std::chrono::milliseconds(500));
        QVERIFY(b.termin ==
                start + std::chrono::milliseconds(1) + 3 * TSchrittverteiler::Taktabstand);
        QVERIFY(!c.zurueck);
        QCOMPARE(v.WartendImTakt(), std::size_t(1));
        v.SetzeFlugtempoSofort(true);
        QTRY_VERIFY(c.zurueck);
        QVERIFY(c.ergebnis);
        QVERIFY(c.termin == cTermin);
        QCOMPARE(qsizetype(folge.size()), lauf.size());
    }

    // A request that is not due yet when the hop ends: it comes back unrun with false, and so
    // does every later one.
    void beendenGibtGetakteteZurueck() {
        TSchrittverteiler v;
        std::vector<char> folge;
        TGetaktet a(v);
        a.termin = Uhrwerk::now() + std::chrono::seconds(10);
        a.starte(folge, 'a', 0);
        QVERIFY(wartenImTakt(v, 1));
        v.Beenden(nullptr);
        QTRY_VERIFY(a.zurueck);
        QVERIFY(!a.ergebnis);
        TGetaktet b(v);
        b.termin = Uhrwerk::now() - std::chrono::seconds(1);
        b.starte(folge, 'b', 0);
        QTRY_VERIFY(b.zurueck);
        QVERIFY(!b.ergebnis);
        QVERIFY(folge.empty());
    }

    // Unpaced: one request runs Schubgroesse steps in a row, or fewer when its flight ends;
    // then its account closes.
    void sofortImSchub_data() {
        QTest::addColumn<int>("ende");
        QTest::addColumn<int>("erwartet");
        QTest::addColumn<int>("offen");
        QTest::newRow("fliegt weiter") << 0 << TSchrittverteiler::Schubgroesse << 1;
        QTest::newRow("endet im fuenften") << 5 << 5 << 0;
        QTest::newRow("endet im ersten") << 1 << 1 << 0;
    }
    void sofortImSchub() {
        QFETCH(int, ende);
        QFETCH(int, erwartet);
        QFETCH(int, offen);
        TSchrittverteiler v;
        v.SetzeFlugtempoSofort(true);
        int n = 0;
        std::atomic<bool> zurueck{false};
        bool ergebnis = false;
        TSchubkonto konto;
        TArbeiter arbeiter(v);
        arbeiter.faden = std::thread([&] {
            auto schritt = [&] { return ++n != ende; };
            ergebnis = v.SynchronisiereSchritte(schritt, konto);
            zurueck = true;
        });
        QVERIFY(LaufeSchleife(10000, [&] { return zurueck.load(); }));
        QVERIFY(ergebnis);
        QCOMPARE(n, erwartet);
        QCOMPARE(v.Schubkonten().Anzahl, std::int64_t(offen));
    }

    // A step that throws: the worker gets its answer, and the text comes out through
    // Schrittfehler, from a later pass of the event loop, for the windows' error box.
    void schrittfehlerGehtHinaus() {
        TSchrittverteiler v;
        QSignalSpy fehler(&v, &TSchrittverteiler::Schrittfehler);
        std::atomic<bool> zurueck{false};
        TArbeiter arbeiter(v);
        arbeiter.faden = std::thread([&] {
            auto rumpf = [] { throw std::runtime_error("Kaputt"); };
            v.Synchronisiere(rumpf);
            zurueck = true;
        });
        QVERIFY(LaufeSchleife(10000, [&] { return zurueck.load() && fehler.count() == 1; }));
        QCOMPARE(fehler.at(0).at(0).toString(), QStringLiteral("Kaputt"));
    }

    // Through the hop: b asks once while a asks ten times; then b, behind, gets more than
    // Schubgroesse and a, ahead, fewer. Once the pace has been switched, the accounts start
    // anew and b, asking first, gets Schubgroesse.
    void sofortNachKonto() {
        TSchrittverteiler v;
        v.SetzeFlugtempoSofort(true);
        TSchubkonto a, b;
        QCOMPARE(sofortAnfrage(v, a), TSchrittverteiler::Schubgroesse);
        QCOMPARE(sofortAnfrage(v, b), TSchrittverteiler::Schubgroesse);
        for (int k = 0; k < 10; ++k) QVERIFY(sofortAnfrage(v, a) > 0);
        QVERIFY(sofortAnfrage(v, b) > TSchrittverteiler::Schubgroesse);
        const int vorn = sofortAnfrage(v, a);
        QVERIFY2(vorn > 0 && vorn < TSchrittverteiler::Schubgroesse,
                 qPrintable(QString::number(vorn)));
        for (int k = 0; k < 10; ++k) QVERIFY(sofortAnfrage(v, a) > 0);
        v.SetzeFlugtempoSofort(false);
        v.SetzeFlugtempoSofort(true);
        QCOMPARE(sofortAnfrage(v, b), TSchrittverteiler::Schubgroesse);
    }

    // The share of one request, from the accounts as they stand: three open accounts, with a
    // mean of 1000 (of 5000 for the lag forgiven).
    void schubZuteilung_data() {
        QTest::addColumn<qint64>("summe");
        QTest::addColumn<qint64>("stand");
        QTest::addColumn<bool>("offen");
        QTest::addColumn<int>("schub");
        QTest::addColumn<qint64>("standDanach");
        QTest::addColumn<qint64>("anzahlDanach");
        using K = TSchubkonten;
        QTest::newRow("gleichauf")
            << qint64(3000) << qint64(1000) << true << K::Grundschub << qint64(1000) << qint64(3);
        QTest::newRow("zurueck") << qint64(3000) << qint64(900) << true << K::Grundschub + 100
                                 << qint64(900) << qint64(3);
        QTest::newRow("weiter zurueck als ein Nachholschub")
            << qint64(3000) << qint64(1000 - K::Nachholschub - 300) << true
            << K::Grundschub + K::Nachholschub << qint64(1000 - K::Nachholschub - 300) << qint64(3);
        QTest::newRow("jenseits der Grenze erlassen")
            << qint64(15000) << qint64(1000) << true << K::Grundschub + K::Nachholschub
            << qint64(5000 - K::Rueckstandsgrenze) << qint64(3);
        QTest::newRow("etwas vorn") << qint64(3000) << qint64(1010) << true << K::Grundschub - 10
                                    << qint64(1010) << qint64(3);
        QTest::newRow("weit vorn")
            << qint64(3000) << qint64(5000) << true << K::Mindestschub << qint64(5000) << qint64(3);
        // A new flight, or one whose account the pace switch closed: opened at the mean.
        QTest::newRow("neu") << qint64(3000) << qint64(0) << false << K::Grundschub << qint64(1000)
                             << qint64(4);
    }
    void schubZuteilung() {
        QFETCH(qint64, summe);
        QFETCH(qint64, stand);
        QFETCH(bool, offen);
        QFETCH(int, schub);
        QFETCH(qint64, standDanach);
        QFETCH(qint64, anzahlDanach);
        TSchubkonten alle;
        alle.Summe = summe;
        alle.Anzahl = 3;
        alle.Epoche = 7;
        TSchubkonto k{stand, offen ? 7u : 6u};
        QCOMPARE(TeileSchubZu(alle, k), schub);
        QCOMPARE(k.Stand, standDanach);
        QCOMPARE(k.Epoche, 7u);
        QCOMPARE(alle.Anzahl, anzahlDanach);
        // The sum stays that of the accounts' Stand.
        QCOMPARE(alle.Summe, summe - (offen ? stand : 0) + standDanach);
    }

    // Booking a request: its steps count, and when the flight's unpaced steps end with it, its
    // account leaves the mean. After the pace switch every account is closed, and a request
    // booked into a closed account changes nothing.
    void schubVerbuchen() {
        TSchubkonten alle;
        TSchubkonto a, b;
        QCOMPARE(TeileSchubZu(alle, a), TSchubkonten::Grundschub);
        VerbucheSchub(alle, a, 32, true);
        QCOMPARE(TeileSchubZu(alle, b), TSchubkonten::Grundschub);
        QCOMPARE(b.Stand, 32);
        VerbucheSchub(alle, b, 5, false);
        QCOMPARE(alle.Anzahl, 1);
        QCOMPARE(alle.Summe, 32);
        QCOMPARE(TeileSchubZu(alle, b), TSchubkonten::Grundschub); // opened anew at the mean
        QCOMPARE(b.Stand, 32);
        SchliesseSchubkonten(alle);
        VerbucheSchub(alle, a, 32, true);
        VerbucheSchub(alle, b, 32, false);
        QCOMPARE(alle.Anzahl, 0);
        QCOMPARE(alle.Summe, 0);
        QCOMPARE(TeileSchubZu(alle, a), TSchubkonten::Grundschub);
        QCOMPARE(a.Stand, 0);
        QCOMPARE(alle.Anzahl, 1);
    }

    // Flights whose workers come back at different rates get the same steps, within a few
    // percent: the late ones catch up, the early ones wait.
    void gleicheAnteile_data() {
        QTest::addColumn<QList<int>>("je8");
        const auto viele = [](int n, int q) { return QList<int>(n, q); };
        QTest::newRow("einer jede zweite Runde") << QList<int>{4} + viele(9, 8);
        QTest::newRow("einer jede achte Runde") << QList<int>{1} + viele(9, 8);
        QTest::newRow("die Haelfte seltener") << viele(10, 3) + viele(10, 8);
        QTest::newRow("zwei, einer selten") << QList<int>{1, 8};
        QTest::newRow("einer doppelt so oft") << QList<int>{16} + viele(9, 8);
        QList<int> jederZehnte = viele(200, 8);
        for (qsizetype k = 0; k < jederZehnte.size(); k += 10) jederZehnte[k] = 2;
        QTest::newRow("200, jeder zehnte selten") << jederZehnte;
    }
    void gleicheAnteile() {
        QFETCH(QList<int>, je8);
        TSofortfluege f(je8);
        f.Runden(4000);
        const auto [wenigste, meiste] = std::minmax_element(f.schritte.begin(), f.schritte.end());
        const double mittel = f.Mittel();
        QVERIFY2(
            double(*wenigste) / mittel >= 0.95 && double(*meiste) / mittel <= 1.05,
            qPrintable(QStringLiteral("%1 .. %2 of %3").arg(*wenigste).arg(*meiste).arg(mittel)));
    }

    // A flight whose worker was away for long catches up about Rueckstandsgrenze, not all it
    // missed.
    void langeFortErlassen() {
        TSofortfluege f(QList<int>(10, 8));
        f.Runden(1);
        f.je8[0] = 0;
        f.Runden(1000);
        f.je8[0] = 8;
        const auto vorher = f.schritte;
        f.Runden(1000);
        std::int64_t andere = 0;
        for (std::size_t k = 1; k < f.schritte.size(); ++k) andere += f.schritte[k] - vorher[k];
        const double mehr = double(f.schritte[0] - vorher[0]) - double(andere) / 9;
        QVERIFY2(mehr > TSchubkonten::Rueckstandsgrenze / 2 &&
                     mehr < 2 * TSchubkonten::Rueckstandsgrenze,
                 qPrintable(QString::number(mehr)));
    }
};

VORLANTH_KERNTEST_MAIN(TestSchrittverteiler)
#include "test_schrittverteiler.moc"
