// The sound effects: the generated files are short, loud enough and leave headroom, sounds
// that overlap never clip in the mix, each game event plays its sound (watched through
// Klangzeuge instead of a device), and a sound server that goes away and comes back is used
// again without a word on the terminal.
#include "Auswertungsunit/Auswertung.h"
#include "Grundlagen/Klang.h"
#include "Grundlagen/Klangmischer.h"
#include "Testumgebung.h"
#include "Universum/F_Universum.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtEndian>
#include <atomic>
#include <cmath>

Q_DECLARE_METATYPE(TKlang)

namespace {

struct TWav {
    quint16 format = 0, kanaele = 0, bits = 0;
    quint32 rate = 0;
    QList<qint16> werte;
};

// The chunks of a RIFF WAVE file; fmt and data are all that is read.
bool lies(const QByteArray& d, TWav& w) {
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE") return false;
    for (qsizetype i = 12; i + 8 <= d.size();) {
        const QByteArray name = d.mid(i, 4);
        const auto laenge = qFromLittleEndian<quint32>(d.constData() + i + 4);
        const char* inhalt = d.constData() + i + 8;
        if (i + 8 + qsizetype(laenge) > d.size()) return false;
        if (name == "fmt " && laenge >= 16) {
            w.format = qFromLittleEndian<quint16>(inhalt);
            w.kanaele = qFromLittleEndian<quint16>(inhalt + 2);
            w.rate = qFromLittleEndian<quint32>(inhalt + 4);
            w.bits = qFromLittleEndian<quint16>(inhalt + 14);
        } else if (name == "data") {
            for (quint32 k = 0; k + 1 < laenge; k += 2)
                w.werte << qFromLittleEndian<qint16>(inhalt + k);
        }
        i += 8 + qsizetype(laenge) + (laenge & 1);
    }
    return w.format != 0 && !w.werte.isEmpty();
}

QList<TKlang> gehoert;

// Fires the current player's shot with the given edit texts.
void feuere(const QString& v, const QString& phi) {
    F_Universum->b_v0->setText(v);
    F_Universum->b_phi0->setText(phi);
    F_Universum->b_neueschiffeClick();
}

bool alleFertig() {
    return F_Universum->Verteiler().Anzahl() == 0;
}

TKlangwerte werteVon(TKlang klang) {
    QFile f(Klangdatei(klang));
    TWav w;
    if (f.open(QIODevice::ReadOnly)) lies(f.readAll(), w);
    return TKlangwerte(w.werte.cbegin(), w.werte.cend());
}

// A stand-in sound server that the test stops and starts; each connection is a new output
// object, as the real one is.
struct TServer {
    std::atomic<bool> laeuft{true};
    std::atomic<int> versuche{0}, verbindungen{0};
    std::atomic<long> werte{0};      // samples taken
    std::atomic<int> stirbtNach{-1}; // the server stops after this many more blocks
};

class TAttrappe final : public TKlangausgabe {
public:
    explicit TAttrappe(std::shared_ptr<TServer> s) : m_server(std::move(s)) {}
    bool Oeffne(int) override {
        ++m_server->versuche;
        if (!m_server->laeuft) return false;
        ++m_server->verbindungen;
        return true;
    }
    bool Schreibe(std::span<const qint16> block) override {
        if (m_server->stirbtNach.load() == 0) m_server->laeuft = false;
        if (m_server->stirbtNach.load() >= 0) --m_server->stirbtNach;
        if (!m_server->laeuft) return false;
        m_server->werte += long(block.size());
        return true;
    }
    void Leere() override {}

private:
    std::shared_ptr<TServer> m_server;
};

QStringList meldungen;
void zeichneAuf(QtMsgType, const QMessageLogContext& kontext, const QString& text) {
    meldungen << QString::fromLatin1(kontext.category) + QStringLiteral(": ") + text;
}

} // namespace

class TestKlang : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        gehoert.clear();
        Klangzeuge = [](TKlang k) { gehoert << k; };
        SetzeTon(true);
    }
    void cleanup() {
        Klangzeuge = nullptr;
        SetzeKlangausgabe(nullptr);
    }

    void dateien_data() {
        QTest::addColumn<TKlang>("klang");
        QTest::addColumn<double>("hoechstens"); // seconds
        QTest::newRow("Start") << TKlang::Start << 0.5;
        QTest::newRow("Einschlag") << TKlang::Einschlag << 0.5;
        QTest::newRow("Explosion") << TKlang::Explosion << 1.0;
        QTest::newRow("Auswertung") << TKlang::Auswertung << 1.0;
    }
    void dateien() {
        QFETCH(TKlang, klang);
        QFETCH(double, hoechstens);
        QFile f(Klangdatei(klang));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray d = f.readAll();
        QVERIFY(d.size() < 32 * 1024);
        TWav w;
        QVERIFY(lies(d, w));
        QCOMPARE(w.format, quint16(1)); // PCM
        QCOMPARE(w.bits, quint16(16));
        QCOMPARE(w.kanaele, quint16(1));
        const double sekunden = double(w.werte.size()) / w.rate;
        QVERIFY(sekunden >= 0.1 && sekunden <= hoechstens);
        int spitze = 0;
        double quadrate = 0;
        for (qint16 s : w.werte) {
            spitze = std::max(spitze, std::abs(int(s)));
            quadrate += double(s) * s;
        }
        // Normalised to about -6 dBFS, room for overlapping sounds, and more than a click.
        QVERIFY2(spitze >= 0.45 * 32767 && spitze <= 0.5 * 32767,
                 qPrintable(QString::number(spitze)));
        const double rms = std::sqrt(quadrate / w.werte.size()) / 32768;
        QVERIFY2(20 * std::log10(rms) > -30, qPrintable(QString::number(rms)));
        // Starts and ends at rest: no click.
        QVERIFY(std::abs(int(w.werte.constFirst())) < 328);
        QVERIFY(std::abs(int(w.werte.constLast())) < 328);
    }

    // Any three sounds at once, started together or a little apart, stay below full scale in
    // the mix; two at once fit even without the limiter, and a sound alone passes unchanged.
    void mischung_data() {
        QTest::addColumn<QList<int>>("klaenge");
        QTest::addColumn<int>("abstand"); // samples between the starts
        for (int abstand : {0, 441})
            for (int a = 0; a < Klanganzahl; ++a)
                for (int b = a; b < Klanganzahl; ++b)
                    for (int c = b; c < Klanganzahl; ++c)
                        QTest::addRow("%d %d %d, %d", a, b, c, abstand)
                            << QList<int>{a, b, c} << abstand;
    }
    void mischung() {
        QFETCH(QList<int>, klaenge);
        QFETCH(int, abstand);
        std::array<TKlangwerte, Klanganzahl> werte;
        for (int k = 0; k < Klanganzahl; ++k) werte[std::size_t(k)] = werteVon(TKlang(k));
        // The plain sum of the first two.
        const TKlangwerte& a = werte[std::size_t(klaenge[0])];
        const TKlangwerte& b = werte[std::size_t(klaenge[1])];
        int paar = 0;
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
            const int j = int(i) - abstand;
            paar = std::max(
                paar, std::abs((i < a.size() ? a[i] : 0) +
                               (j >= 0 && std::size_t(j) < b.size() ? b[std::size_t(j)] : 0)));
        }
        QVERIFY2(paar < 32767, qPrintable(QString::number(paar)));

        TKlangmischer mischer;
        std::vector<qint16> block(std::size_t(std::max(abstand, 64)));
        int spitze = 0;
        std::size_t gemischt = 0;
        for (int k : klaenge) {
            mischer.Starte(&werte[std::size_t(k)], k);
            mischer.Mische(block);
            for (qint16 s : block) spitze = std::max(spitze, std::abs(int(s)));
            gemischt += block.size();
        }
        while (!mischer.Still()) {
            mischer.Mische(block);
            for (qint16 s : block) spitze = std::max(spitze, std::abs(int(s)));
            gemischt += block.size();
        }
        QVERIFY(gemischt >= a.size());
        QVERIFY2(spitze <= TKlangmischer::Grenze + 1, qPrintable(QString::number(spitze)));

        // Alone, below the limiter's ceiling, a sound is mixed sample for sample.
        TKlangmischer allein;
        allein.Starte(&a, klaenge[0]);
        TKlangwerte aus(a.size());
        allein.Mische(aus);
        QVERIFY(allein.Still());
        QCOMPARE(aus, a);
    }

    // A fourth start of a sound that still plays three times takes the oldest voice.
    void stimmen() {
        const TKlangwerte eins(100, 1000);
        TKlangmischer mischer;
        std::vector<qint16> block(10);
        for (int i = 0; i < 4; ++i) {
            mischer.Starte(&eins, 0);
            mischer.Mische(block);
        }
        QCOMPARE(block.front(), qint16(3000));
    }

    // The server stops in the middle of a sound and starts again: the sounds while it is gone
    // are lost, the first sound after its return is heard through a new connection, and
    // nothing reaches the terminal.
    void serverNeustart() {
        auto server = std::make_shared<TServer>();
        SetzeKlangausgabe([server] { return std::make_unique<TAttrappe>(server); });
        meldungen.clear();
        const QtMessageHandler vorher = qInstallMessageHandler(zeichneAuf);
        const auto laenge = long(werteVon(TKlang::Explosion).size());

        server->stirbtNach = 3;
        SpieleKlang(TKlang::Explosion);
        QVERIFY(LaufeSchleife(5000, [&] { return server->versuche == 1 && !server->laeuft; }));
        QVERIFY(server->werte > 0 && server->werte < laenge);

        SpieleKlang(TKlang::Einschlag);
        QVERIFY(LaufeSchleife(5000, [&] { return server->versuche == 2; }));

        server->laeuft = true;
        const long vorherGenommen = server->werte;
        SpieleKlang(TKlang::Explosion);
        QVERIFY(LaufeSchleife(5000, [&] { return server->werte >= vorherGenommen + laenge; }));
        QCOMPARE(server->verbindungen.load(), 2);

        SetzeKlangausgabe(nullptr);
        qInstallMessageHandler(vorher);
        QVERIFY2(meldungen.isEmpty(), qPrintable(meldungen.join('\n')));
    }

    // A launch, its planet contact, a station's blast, the evaluation; nothing with sound off.
    void ereignisse_data() {
        QTest::addColumn<bool>("ton");
        QTest::addColumn<bool>("station"); // the shot also hits station 2
        QTest::addColumn<QList<TKlang>>("klaenge");
        QTest::newRow("Abschuss in einen Planeten")
            << true << false << QList<TKlang>{TKlang::Start, TKlang::Einschlag};
        QTest::newRow("Treffer") << true << true
                                 << QList<TKlang>{TKlang::Start, TKlang::Explosion,
                                                  TKlang::Einschlag, TKlang::Auswertung};
        QTest::newRow("Ton aus") << false << true << QList<TKlang>{};
    }
    void ereignisse() {
        QFETCH(bool, ton);
        QFETCH(bool, station);
        QFETCH(QList<TKlang>, klaenge);
        Spielumgebung umgebung;
        SetzeTon(ton);
        flaeche().SetzeGroesse(QSize(800, 600));
        meldeAn(1, 100, 300);
        // Station 2 inside the planet: the first step touches it and hits the station.
        if (station) meldeAn(2, 115, 300);
        setzePlanet(1, 112, 300, 20);
        aktuellerSpieler = 1;
        feuere(QStringLiteral("3"), QStringLiteral("0"));
        QVERIFY(LaufeSchleife(10000, alleFertig));
        // The round's end opens the evaluation 2.5 s later, modally: it is left at once.
        if (station)
            QVERIFY(LaufeSchleife(10000, [] {
                if (!Auswertung->isVisible()) return false;
                Auswertung->Button1->click();
                return true;
            }));
        QCOMPARE(gehoert, klaenge);
    }

    // The current station fallen: its fire action launches nothing and plays nothing.
    void keinAbschussKeinKlang() {
        Spielumgebung umgebung;
        meldeAn(1, 100, 300).aktiv = false;
        aktuellerSpieler = 1;
        feuere(QStringLiteral("3"), QStringLiteral("0"));
        QVERIFY(gehoert.isEmpty());
    }
};

VORLANTH_TEST_MAIN(TestKlang)
#include "test_klang.moc"
