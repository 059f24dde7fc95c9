// The step hop's hand-over of several steps in one request, with plain worker threads and
// step bodies that only note what ran: the paced pass runs the due steps of all requests in
// the order of their due times, every one that is due; an unpaced request runs up to
// Schubgroesse steps in a row; requests go back unrun when the pace is switched off or the
// hop ends.
#include "RaumschiffThreads/Schrittverteiler.h"
#include "Testumgebung.h"

#include <QThread>
#include <atomic>
#include <chrono>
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

    // Unpaced: one request runs Schubgroesse steps in a row, or fewer when its flight ends.
    void sofortImSchub_data() {
        QTest::addColumn<int>("ende");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("fliegt weiter") << 0 << TSchrittverteiler::Schubgroesse;
        QTest::newRow("endet im fuenften") << 5 << 5;
        QTest::newRow("endet im ersten") << 1 << 1;
    }
    void sofortImSchub() {
        QFETCH(int, ende);
        QFETCH(int, erwartet);
        TSchrittverteiler v;
        v.SetzeFlugtempoSofort(true);
        int n = 0;
        std::atomic<bool> zurueck{false};
        bool ergebnis = false;
        TArbeiter arbeiter(v);
        arbeiter.faden = std::thread([&] {
            auto schritt = [&] { return ++n != ende; };
            ergebnis = v.SynchronisiereSchritte(schritt);
            zurueck = true;
        });
        QVERIFY(LaufeSchleife(10000, [&] { return zurueck.load(); }));
        QVERIFY(ergebnis);
        QCOMPARE(n, erwartet);
    }
};

VORLANTH_TEST_MAIN(TestSchrittverteiler)
#include "test_schrittverteiler.moc"
