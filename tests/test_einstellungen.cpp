// The remembered settings: what a file gives, defaults for a missing or damaged one, the keys
// F5 and F6 on the battlefield with their moment in the status line, and a restart.
#include "Testumgebung.h"
#include "Universum/F_Universum.h"
#include "programm/Einstellungen.h"
#include "programm/Klang.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>

class TestEinstellungen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lesen_data() {
        QTest::addColumn<QByteArray>("inhalt"); // empty: no file
        QTest::addColumn<bool>("sofort");
        QTest::addColumn<bool>("ton");
        QTest::newRow("keine Datei") << QByteArray() << false << true;
        QTest::newRow("gesetzt") << QByteArray("Flugtempo=sofort\nTon=aus\n") << true << false;
        QTest::newRow("unbekannte Werte")
            << QByteArray("Flugtempo=schnell\nTon=1\n") << false << true;
        QTest::newRow("beschaedigt, mit lesbarem Schluessel")
            << QByteArray("[General\nFlugtempo=sofort\nTon=aus\n") << false << true;
        QTest::newRow("beschaedigt nach lesbaren Zeilen")
            << QByteArray("[General]\nFlugtempo=sofort\nTon=aus\nkaputt\n") << false << true;
        QTest::newRow("Binaermuell") << QByteArray("\x01\x02\xff\xfe\x00\x03", 6) << false << true;
    }
    void lesen() {
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, sofort);
        QFETCH(bool, ton);
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("Vorlanth.conf"));
        if (!inhalt.isEmpty()) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(inhalt);
        }
        const QSettings quelle(pfad, QSettings::IniFormat);
        const TEinstellungen e = LiesEinstellungen(quelle);
        QCOMPARE(e.FlugtempoSofort, sofort);
        QCOMPARE(e.TonAn, ton);
    }

    // A folder where the file should be: nothing can be read or written, and nothing breaks.
    void unlesbar() {
        QTemporaryDir ordner;
        const QString pfad = ordner.filePath(QStringLiteral("Vorlanth.conf"));
        QVERIFY(QDir().mkdir(pfad));
        QSettings ort(pfad, QSettings::IniFormat);
        SchreibeEinstellungen(ort, {true, false});
        const QSettings quelle(pfad, QSettings::IniFormat);
        const TEinstellungen e = LiesEinstellungen(quelle);
        QCOMPARE(e.FlugtempoSofort, false);
        QCOMPARE(e.TonAn, true);
    }

    // F5 and F6 switch, show the new setting for a moment, and each start has them; each key
    // in a run of its own.
    void tastenUndNeustart() {
        {
            Spielumgebung umgebung;
            QVERIFY(!F_Universum->Verteiler().FlugtempoSofort());
            QVERIFY(TonAn());
            F_Universum->slprint(1, QStringLiteral("Info: vorher"));
            QTest::keyClick(F_Universum->b_phi0, Qt::Key_F5); // no edit takes it
            QVERIFY(F_Universum->Verteiler().FlugtempoSofort());
            QCOMPARE(F_Universum->Statustext(1), QStringLiteral("Flugtempo: sofort"));
            // After the moment, the text from before.
            QVERIFY(LaufeSchleife(TF_Universum::HinweisdauerMs + 3000, [] {
                return F_Universum->Statustext(1) == QStringLiteral("Info: vorher");
            }));
        }
        {
            Spielumgebung umgebung;
            QVERIFY(F_Universum->Verteiler().FlugtempoSofort());
            QVERIFY(TonAn());
            QTest::keyClick(F_Universum, Qt::Key_F6);
            QVERIFY(!TonAn());
            QCOMPARE(F_Universum->Statustext(1), QStringLiteral("Ton: aus"));
        }
        SetzeTon(true); // the switch outlives the window: only the file may turn it off again
        {
            Spielumgebung umgebung;
            QVERIFY(F_Universum->Verteiler().FlugtempoSofort());
            QVERIFY(!TonAn());
            QTest::keyClick(F_Universum, Qt::Key_F5);
            QTest::keyClick(F_Universum, Qt::Key_F6);
        }
        Spielumgebung umgebung;
        QVERIFY(!F_Universum->Verteiler().FlugtempoSofort());
        QVERIFY(TonAn());
    }

    // A message written during the moment stays.
    void meldungBleibt() {
        Spielumgebung umgebung;
        QTest::keyClick(F_Universum, Qt::Key_F5);
        F_Universum->slprint(1, QStringLiteral("Spieler rot wurde von Spieler grün getroffen."));
        LaufeSchleife(TF_Universum::HinweisdauerMs + 300);
        QCOMPARE(F_Universum->Statustext(1),
                 QStringLiteral("Spieler rot wurde von Spieler grün getroffen."));
        QTest::keyClick(F_Universum, Qt::Key_F5);
    }
};

VORLANTH_TEST_MAIN(TestEinstellungen)
#include "test_einstellungen.moc"
