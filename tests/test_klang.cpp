// The sound effects: the generated files are short, loud enough and never clipped, and each
// game event plays its sound, watched through Klangzeuge instead of a device.
#include "../src/Auswertungsunit/Auswertung.h"
#include "../src/Universum/F_Universum.h"
#include "../src/programm/Klang.h"
#include "Testumgebung.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QtEndian>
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

} // namespace

class TestKlang : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        gehoert.clear();
        Klangzeuge = [](TKlang k) { gehoert << k; };
        SetzeTon(true);
    }
    void cleanup() { Klangzeuge = nullptr; }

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
        // Normalised to about -1 dBFS, no sample at full scale, and more than a click.
        QVERIFY2(spitze >= 0.8 * 32767 && spitze < 32767, qPrintable(QString::number(spitze)));
        const double rms = std::sqrt(quadrate / w.werte.size()) / 32768;
        QVERIFY2(20 * std::log10(rms) > -30, qPrintable(QString::number(rms)));
        // Starts and ends at rest: no click.
        QVERIFY(std::abs(int(w.werte.constFirst())) < 328);
        QVERIFY(std::abs(int(w.werte.constLast())) < 328);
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
        flaeche().setzeGroesse(QSize(800, 600));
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
