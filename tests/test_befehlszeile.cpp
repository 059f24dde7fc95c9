// The command line: --help and --version answer before any window, everything else (Qt's own
// options among it) starts the game.
#include "programm/Befehlszeile.h"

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
