// The command line: --help and --version answer before any window, Qt's own options are the
// application object's, and anything else is an error.
#include "Hauptprogramm/Befehlszeile.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Lets the enum travel through QVariant, which the test table's column and QFETCH rely on.
Q_DECLARE_METATYPE(TAufruf)

class TestBefehlszeile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lies_data() {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<TAufruf>("aufruf");
        QTest::newRow("keine") << QStringList{} << TAufruf::Spiel;
        QTest::newRow("hilfe") << QStringList{"--help"} << TAufruf::Hilfe;
        QTest::newRow("hilfe kurz") << QStringList{"-h"} << TAufruf::Hilfe;
        QTest::newRow("version") << QStringList{"--version"} << TAufruf::Version;
        // The first request decides, so --help after --version changes nothing.
        QTest::newRow("die erste gilt") << QStringList{"--version", "--help"} << TAufruf::Version;
        // The option's value xcb has to be skipped together with -platform, and the search goes on
        // behind it.
        QTest::newRow("nach qts option")
            << QStringList{"-platform", "xcb", "--help"} << TAufruf::Hilfe;
        QTest::newRow("qts optionen allein")
            << QStringList{"-platform", "offscreen", "-style", "Fusion", "-reverse"}
            << TAufruf::Spiel;
        QTest::newRow("qts option mit zwei strichen")
            << QStringList{"--platform", "offscreen"} << TAufruf::Spiel;
        // The value of Qt's option is a title here, not a request for help.
        QTest::newRow("wert einer qt option")
            << QStringList{"-qwindowtitle", "--help"} << TAufruf::Spiel;
        // Unknown words do not stop the start of the game. -v is one of them: unlike -h for help,
        // it is no short form for the version.
        QTest::newRow("unbekanntes") << QStringList{"--hilfe", "-v", "datei"} << TAufruf::Spiel;
        // Only the whole word counts, neither a prefix nor a form with a value attached.
        QTest::newRow("nur ein teil") << QStringList{"--help=ja", "--versions"} << TAufruf::Spiel;
    }
    void lies() {
        QFETCH(QStringList, argumente);
        QFETCH(TAufruf, aufruf);
        std::vector<std::string> a;
        // The list holds the arguments alone, without the program's name in front.
        for (const QString& s : argumente) a.push_back(s.toStdString());
        QCOMPARE(LiesBefehlszeile(a), aufruf);
    }

    // What the application object leaves of the arguments: nothing is fine, otherwise the
    // first is named (the game's own messages are checked below).
    void uebrige_data() {
        QTest::addColumn<QStringList>("uebrig");
        QTest::addColumn<QString>("fehler"); // empty: nothing to say
        QTest::newRow("nichts") << QStringList{} << QString();
        QTest::newRow("die erste zählt")
            << QStringList{"-v", "datei"}
            << QStringLiteral("vorlanth: unbekannte Option „-v“\n"
                              "Usage: vorlanth [--help | --version] [Qt options]\n");
    }
    void uebrige() {
        QFETCH(QStringList, uebrig);
        QFETCH(QString, fehler);
        std::vector<std::string> a;
        for (const QString& s : uebrig) a.push_back(s.toStdString());
        const auto text = PruefeUebrigeArgumente(a);
        QCOMPARE(text.has_value(), !fehler.isEmpty());
        if (text) QCOMPARE(QString::fromStdString(*text), fehler);
    }

    // The application object takes Qt's options, with their values, out of the arguments and
    // leaves the rest in order.
    void qtNimmtSeineOptionen() {
        QList<QByteArray> teile{"vorlanth",    "-platform",     "offscreen", "-style",
                                "Fusion",      "--gibtsnicht",  "-reverse",  "-qwindowgeometry",
                                "640x480+0+0", "-qwindowtitle", "Titel",     "datei"};
        std::vector<char*> argv;
        for (QByteArray& t : teile) argv.push_back(t.data());
        argv.push_back(nullptr);
        int argc = int(teile.size());
        QApplication anwendung(argc, argv.data());
        QCOMPARE(QApplication::isRightToLeft(), true);
        const std::vector<std::string> uebrig(argv.begin() + 1, argv.begin() + argc);
        QCOMPARE(uebrig, (std::vector<std::string>{"--gibtsnicht", "datei"}));
    }

    // The game itself: an argument that is neither its own nor Qt's ends it at once, before
    // any window, with the message and the usage line on the error stream and status 2.
    void spielBeendetSich_data() {
        QTest::addColumn<QStringList>("argumente");
        QTest::addColumn<QString>("fehlerzeile");
        QTest::newRow("unbekannt")
            << QStringList{"--gibtsnicht"} << "vorlanth: unbekannte Option „--gibtsnicht“";
        QTest::newRow("nach qts optionen")
            << QStringList{"-style", "Fusion", "-reverse", "--gibtsnicht"}
            << "vorlanth: unbekannte Option „--gibtsnicht“";
        QTest::newRow("wort") << QStringList{"datei"} << "vorlanth: unerwartetes Argument „datei“";
    }
    void spielBeendetSich() {
        QFETCH(QStringList, argumente);
        QFETCH(QString, fehlerzeile);
        QTemporaryDir laufzeit, einstellungen;
        QProcessEnvironment umgebung = QProcessEnvironment::systemEnvironment();
        umgebung.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        umgebung.insert(QStringLiteral("XDG_RUNTIME_DIR"), laufzeit.path());
        umgebung.insert(QStringLiteral("XDG_CONFIG_HOME"), einstellungen.path());
        QProcess spiel;
        spiel.setProcessEnvironment(umgebung);
        spiel.start(QStringLiteral(VORLANTH_SPIEL), argumente);
        QVERIFY(spiel.waitForFinished(30000));
        QCOMPARE(spiel.exitStatus(), QProcess::NormalExit);
        QCOMPARE(spiel.exitCode(), 2);
        QCOMPARE(spiel.readAllStandardOutput(), QByteArray());
        QCOMPARE(QString::fromUtf8(spiel.readAllStandardError()),
                 fehlerzeile + "\nUsage: vorlanth [--help | --version] [Qt options]\n");
    }

    void texte() {
        // VORLANTH_VERSION has to be a string literal, because it is joined with its neighbours at
        // compile time.
        QCOMPARE(QString::fromStdString(GibVersionstext()),
                 QStringLiteral("Vorlanth " VORLANTH_VERSION "\n"));
        const QString hilfe = QString::fromStdString(GibHilfetext());
        QVERIFY(hilfe.startsWith(QStringLiteral("Usage: vorlanth ")));
        QVERIFY(hilfe.contains(QStringLiteral("--help")));
        QVERIFY(hilfe.contains(QStringLiteral("--version")));
        QVERIFY(hilfe.endsWith('\n'));
    }
};

// No application object is created, which fits functions that must answer before there is one.
QTEST_APPLESS_MAIN(TestBefehlszeile)
#include "test_befehlszeile.moc"
