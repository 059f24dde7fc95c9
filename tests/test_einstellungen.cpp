// The remembered settings: what a file gives, defaults for a missing or damaged one, the keys
// F5 and F6 on the battlefield with their moment in the status line, and a restart; links,
// pipes and oversized files in the settings file's place, and a write that fails.
#include "Grundlagen/Einstellungen.h"
#include "Grundlagen/Klang.h"
#include "Testumgebung.h"
#include "Universum/F_Universum.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QString ordnerDerEinstellungen() {
    return QFileInfo(Einstellungsdatei()).path();
}

// No settings file and no folder for it, whatever stood there.
void raeumeAuf() {
    const QString ordner = ordnerDerEinstellungen();
    const QFileInfo info(ordner);
    if (info.isSymLink() || info.isFile()) {
        QFile::remove(ordner);
        return;
    }
    QFile::setPermissions(ordner,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(ordner).removeRecursively();
}

// Runs f; a call that still waits after a long while on a pipe at the settings file's place
// is let go by a writer, and counts as hanging (false).
template <class F> bool ohneHaengen(F f) {
    auto lauf = std::async(std::launch::async, f);
    if (lauf.wait_for(std::chrono::seconds(20)) == std::future_status::ready) return true;
    const int fd =
        ::open(QFile::encodeName(Einstellungsdatei()).constData(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    lauf.wait();
    return false;
}

QByteArray inhaltVon(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool schreibe(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

} // namespace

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

    // The last join and the battlefield's switches share the file: each write keeps the
    // other's keys; an overlong text counts as absent.
    void beitrittsvorgaben() {
        raeumeAuf();
        QCOMPARE(LiesBeitrittsvorgaben(), TBeitrittsvorgaben{});
        QVERIFY(SchreibeEinstellungen({true, false}));
        const TBeitrittsvorgaben b{QStringLiteral("fd00::20"), QStringLiteral("4711"),
                                   QStringLiteral("Jörg, der 2.")};
        QVERIFY(SchreibeBeitrittsvorgaben(b));
        QCOMPARE(LiesEinstellungen().FlugtempoSofort, true);
        QVERIFY(SchreibeEinstellungen({false, true}));
        QCOMPARE(LiesBeitrittsvorgaben(), b);
        {
            QSettings datei(Einstellungsdatei(), QSettings::IniFormat);
            datei.setValue(QStringLiteral("Mitspielen/Name"), QString(MaxVorgabenlaenge + 1, u'x'));
        }
        const TBeitrittsvorgaben ohneName{b.Adresse, b.Port, QString()};
        QCOMPARE(LiesBeitrittsvorgaben(), ohneName);
        raeumeAuf();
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

    // What stands in the settings file's place: only a sound regular file is read, nothing
    // blocks, and a write puts a regular file there, with the game's keys only unless the old
    // file was sound, and leaves a link's target as it was.
    void dateiArten_data() {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QByteArray>("inhalt"); // of the file, or of the link's target
        QTest::addColumn<bool>("gelesen");      // its Flugtempo=sofort counts
        QTest::addColumn<bool>("fremdBleibt");  // its other key is kept by a write
        const QByteArray gesund("[General]\nFlugtempo=sofort\nfremd=1\n");
        QByteArray gross = gesund;
        gross.append(GroessteEinstellungsdatei + 1 - gross.size(), 'x');
        QByteArray grenze = gesund;
        // Exactly the largest size; a comment line fills it.
        grenze.append(';').append(GroessteEinstellungsdatei - gesund.size() - 2, 'x').append('\n');
        QTest::newRow("Datei") << "datei" << gesund << true << true;
        QCOMPARE(grenze.size(), GroessteEinstellungsdatei);
        QTest::newRow("Datei an der Grenze") << "datei" << grenze << true << true;
        QTest::newRow("zu gross") << "datei" << gross << false << false;
        QTest::newRow("beschaedigt")
            << "datei" << QByteArray("[General\nFlugtempo=sofort\nfremd=1\n") << false << false;
        QTest::newRow("Verweis auf eine Datei") << "verweis" << gesund << false << false;
        QTest::newRow("Verweis auf ein Geraet") << "geraet" << QByteArray() << false << false;
        QTest::newRow("Verweis auf ein Rohr") << "zielrohr" << QByteArray() << false << false;
        QTest::newRow("Verweis ins Leere") << "leer" << QByteArray() << false << false;
        QTest::newRow("Rohr") << "rohr" << QByteArray() << false << false;
    }
    void dateiArten() {
        QFETCH(QString, art);
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, gelesen);
        QFETCH(bool, fremdBleibt);
        raeumeAuf();
        const auto aufraeumen = qScopeGuard(raeumeAuf);
        QVERIFY(QDir().mkpath(ordnerDerEinstellungen()));
        const QString pfad = Einstellungsdatei();
        QTemporaryDir anderswo;
        const QString ziel = anderswo.filePath(QStringLiteral("ziel"));
        const QByteArray zielname = QFile::encodeName(ziel);
        // A device node of the test's own, the same as /dev/null: a fault here must not
        // replace the system's.
        if (art == "geraet" && ::mknod(zielname.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
            QSKIP("only root makes device nodes");
        if (art == "zielrohr") QCOMPARE(::mkfifo(zielname.constData(), 0600), 0);
        if (art == "datei") QVERIFY(schreibe(pfad, inhalt));
        if (art == "verweis") QVERIFY(schreibe(ziel, inhalt));
        if (art == "verweis" || art == "geraet" || art == "zielrohr" || art == "leer")
            QVERIFY(QFile::link(ziel, pfad));
        if (art == "rohr") QCOMPARE(::mkfifo(QFile::encodeName(pfad).constData(), 0600), 0);
        struct stat vorher {};
        if (art == "geraet") QCOMPARE(::stat(zielname.constData(), &vorher), 0);

        TEinstellungen e;
        QVERIFY(ohneHaengen([&] { e = LiesEinstellungen(); }));
        QCOMPARE(e.FlugtempoSofort, gelesen);
        bool geschrieben = false;
        QVERIFY(ohneHaengen([&] { geschrieben = SchreibeEinstellungen({false, false}); }));
        QVERIFY(geschrieben);

        const QFileInfo danach(pfad);
        QVERIFY(!danach.isSymLink());
        QVERIFY(danach.isFile());
        const QSettings neu(pfad, QSettings::IniFormat);
        QStringList schluessel = neu.allKeys();
        schluessel.sort();
        const QStringList erwartet = fremdBleibt ? QStringList{"Flugtempo", "Ton", "fremd"}
                                                 : QStringList{"Flugtempo", "Ton"};
        QCOMPARE(schluessel, erwartet);
        QCOMPARE(neu.value("Ton").toString(), QStringLiteral("aus"));
        if (art == "verweis") QCOMPARE(inhaltVon(ziel), inhalt);
        if (art == "leer") QVERIFY(!QFileInfo::exists(ziel));
        if (art == "zielrohr") {
            struct stat rohr {};
            QCOMPARE(::lstat(zielname.constData(), &rohr), 0);
            QVERIFY(S_ISFIFO(rohr.st_mode));
        }
        if (art == "geraet") {
            struct stat nachher {};
            QCOMPARE(::stat(zielname.constData(), &nachher), 0);
            QVERIFY(S_ISCHR(nachher.st_mode));
            QCOMPARE(nachher.st_ino, vorher.st_ino);
        }
        // Nothing of the write is left beside the file.
        QCOMPARE(
            QDir(ordnerDerEinstellungen())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QFileInfo(pfad).fileName()});
        QCOMPARE(LiesEinstellungen().TonAn, false);
    }

    // A write that fails says so in the status line for the moment, the switch holds for this
    // run, and the old file stays as it was.
    void schreibfehler_data() {
        QTest::addColumn<QString>("art");
        QTest::newRow("Ordner ist eine Datei") << "ordnerdatei";
        QTest::newRow("Datei ist ein Ordner") << "dateiordner";
        QTest::newRow("Ordner schreibgeschuetzt") << "schreibgeschuetzt";
    }
    void schreibfehler() {
        QFETCH(QString, art);
        raeumeAuf();
        const auto aufraeumen = qScopeGuard(raeumeAuf);
        const QString ordner = ordnerDerEinstellungen();
        const QByteArray alt("[General]\nFlugtempo=normal\nTon=an\n");
        if (art == "ordnerdatei") QVERIFY(schreibe(ordner, alt));
        if (art == "dateiordner") QVERIFY(QDir().mkpath(Einstellungsdatei()));
        if (art == "schreibgeschuetzt") {
            if (::geteuid() == 0) QSKIP("root writes into a read-only folder");
            QVERIFY(QDir().mkpath(ordner));
            QVERIFY(schreibe(Einstellungsdatei(), alt));
            QVERIFY(QFile::setPermissions(ordner, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        Spielumgebung umgebung;
        F_Universum->slprint(1, QStringLiteral("Info: vorher"));
        QTest::keyClick(F_Universum, Qt::Key_F5);
        QVERIFY(F_Universum->Verteiler().FlugtempoSofort());
        QCOMPARE(F_Universum->Statustext(1), QStringLiteral("Einstellung nicht gespeichert"));
        QVERIFY(LaufeSchleife(TF_Universum::HinweisdauerMs + 3000, [] {
            return F_Universum->Statustext(1) == QStringLiteral("Info: vorher");
        }));
        if (art == "ordnerdatei") QCOMPARE(inhaltVon(ordner), alt);
        if (art == "dateiordner") QVERIFY(QFileInfo(Einstellungsdatei()).isDir());
        if (art == "schreibgeschuetzt") {
            QCOMPARE(inhaltVon(Einstellungsdatei()), alt);
            QCOMPARE(QDir(ordner).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                     QStringList{QFileInfo(Einstellungsdatei()).fileName()});
        }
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
