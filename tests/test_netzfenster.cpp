// The network game's windows: what the join window takes and refuses, the announced games in
// its list, the seats and addresses the host's waiting window shows, the joiner's waiting
// window, and what a joiner is told, and where, when the host ends the connection.
#include "Hauptprogramm/Netzspiel.h"
#include "Netz/Ankuendigung.h"
#include "Netz/Gastgeber.h"
#include "Netzfenster/Mitspielen.h"
#include "Netzfenster/Warten.h"
#include "Netzfenster/Warteraum.h"
#include "Testumgebung.h"
#include "Titel/Willkommen.h"
#include "Universum/Spielersymbol.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Turns pairs of seat number and entry into a seat table. A seat that isn't named keeps the
// default entry, which stands for an unused seat. The number is the array index itself, without an
// offset, so it must lie inside the array.
TSitze sitze(std::initializer_list<std::pair<int, TSitzeintrag>> eintraege) {
    TSitze s;
    for (const auto& [i, e] : eintraege) s.sitze[std::size_t(i)] = e;
    return s;
}

// Long enough for a loaded machine; the waits end as soon as their condition holds.
constexpr int Frist = 10000;

// The one top-level window of this class, if any.
template <typename T> T* fenster() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w)) return t;
    return nullptr;
}

} // namespace

class TestNetzfenster : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void eingabe_data();
    void eingabe();
    void verbindenUndMeldung();
    void gewaehltesSpielFuelltAdresse();
    void listenzeile_data();
    void listenzeile();
    void spielname_data();
    void spielname();
    void neueAdresseImWarteraum();
    void sitzeImWarteraum();
    void beginnen_data();
    void beginnen();
    void adressen_data();
    void adressen();
    void spielnameStehtAbseits();
    void warten_data();
    void warten();
    void gastgebername_data();
    void gastgebername();
    void trennungstext_data();
    void trennungstext();
    void meldungDanach();
    void wartenBisZumEnde_data();
    void wartenBisZumEnde();
};

// Each refused row spoils exactly one field and leaves the other three valid, so the expected
// message can only come from that field.
void TestNetzfenster::eingabe_data() {
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    // Empty when refused; else the join's address and code and name.
    QTest::addColumn<QStringList>("beitritt");
    QTest::addColumn<QString>("fehler");
    const QString c = QStringLiteral("K7M2QX");
    const QString n = QStringLiteral("Anna");
    const QString keineAdresse =
        QStringLiteral("Bitte eine Adresse eingeben oder ein Spiel aus der Liste wählen.");
    const QString falscheAdresse =
        QStringLiteral("Die Adresse ist weder eine IP-Adresse noch ein Rechnername.");
    const QString falscherPort = QStringLiteral("Der Port ist eine Zahl von 1 bis 65535.");
    const QString falscherCode =
        QStringLiteral("Der Code hat sechs Zeichen: Buchstaben und Ziffern ohne 0, O, 1 und I.");
    const QString keinName = QStringLiteral("Bitte einen Namen eingeben.");
    // The expected join leaves out the port, because eingabe() works that out from the typed text.
    const auto ja = [](QString a, QString c, QString n) { return QStringList{a, c, n}; };

    QTest::newRow("IPv4") << "192.168.1.20"
                          << "47312" << c << n << ja("192.168.1.20", c, n) << QString();
    // Brackets and outer blanks are removed from the address. Port 1, also typed with blanks, is
    // the lowest one taken.
    QTest::newRow("IPv6 in Klammern, Leerzeichen")
        << " [fd00::20] "
        << " 1 " << c << n << ja("fd00::20", c, n) << QString();
    // 65535 is the highest port taken; the row "Port zu groß" is one above it.
    QTest::newRow("Rechnername") << "spiele-pc.fritz.box"
                                 << "65535" << c << n << ja("spiele-pc.fritz.box", c, n)
                                 << QString();
    // The code is trimmed and put into capitals, so " k7m2qx " becomes K7M2QX. The name is cut
    // after twelve characters, which leaves "Bartholomäus".
    QTest::newRow("Code klein, Name lang")
        << "localhost"
        << "47312"
        << " k7m2qx "
        << "Bartholomäus der Große" << ja("localhost", c, "Bartholomäus") << QString();
    // Blanks alone count as no address, so the message asks for one instead of calling it
    // malformed.
    QTest::newRow("ohne Adresse") << "  "
                                  << "47312" << c << n << QStringList() << keineAdresse;
    QTest::newRow("Adresse mit Leerzeichen")
        << "spiele pc"
        << "47312" << c << n << QStringList() << falscheAdresse;
    // 300 doesn't fit an IPv4 part, and the text must not slip through as a computer name either,
    // although it consists only of digits and dots.
    QTest::newRow("IPv4 zu groß") << "192.168.1.300"
                                  << "47312" << c << n << QStringList() << falscheAdresse;
    QTest::newRow("Port 0") << "localhost"
                            << "0" << c << n << QStringList() << falscherPort;
    QTest::newRow("Port zu groß") << "localhost"
                                  << "65536" << c << n << QStringList() << falscherPort;
    // The whole text has to be a number; the leading 47 isn't taken on its own.
    QTest::newRow("Port mit Zeichen") << "localhost"
                                      << "47a" << c << n << QStringList() << falscherPort;
    QTest::newRow("Port negativ") << "localhost"
                                  << "-1" << c << n << QStringList() << falscherPort;
    QTest::newRow("ohne Port") << "localhost"
                               << "" << c << n << QStringList() << falscherPort;
    QTest::newRow("Code zu kurz") << "localhost"
                                  << "47312"
                                  << "K7M2Q" << n << QStringList() << falscherCode;
    QTest::newRow("Code zu lang") << "localhost"
                                  << "47312"
                                  << "K7M2QXA" << n << QStringList() << falscherCode;
    // Six characters long, so only the excluded digit 0 can be the reason for the refusal.
    QTest::newRow("Code mit Null") << "localhost"
                                   << "47312"
                                   << "K7M20X" << n << QStringList() << falscherCode;
    // Ä is a letter but not one the code may contain; the length is right again.
    QTest::newRow("Code mit Umlaut") << "localhost"
                                     << "47312"
                                     << "K7M2QÄ" << n << QStringList() << falscherCode;
    QTest::newRow("ohne Namen") << "localhost"
                                << "47312" << c << "   " << QStringList() << keinName;
    // A tab and a bell character are dropped from the name, and what remains is empty.
    QTest::newRow("Name nur Steuerzeichen")
        << "localhost"
        << "47312" << c << "\t\u0007" << QStringList() << keinName;
}

// Typed into the window: a sound join is asked for once, with the cleaned values; anything
// else shows its message and asks for nothing.
void TestNetzfenster::eingabe() {
    QFETCH(QString, adresse);
    QFETCH(QString, port);
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QStringList, beitritt);
    QFETCH(QString, fehler);
    // A new window starts with the last join's address, port and name, so every field is
    // overwritten below, including those a row wants empty.
    TMitspielen fenster;
    fenster.show();
    fenster.Adresse->setText(adresse);
    fenster.Port->setText(port);
    fenster.Code->setText(code);
    fenster.Name->setText(name);
    QSignalSpy spion(&fenster, &TMitspielen::Beitreten);
    QTest::mouseClick(fenster.b_Mitspielen, Qt::LeftButton);
    // Checked for accepted rows too: their expected message is empty, so a join must leave no
    // error text.
    QCOMPARE(fenster.Meldung->text(), fehler);
    // An empty list marks a refused row. Returning here also keeps the at() calls below from
    // reading an empty list.
    if (beitritt.isEmpty()) {
        QCOMPARE(spion.count(), 0);
        return;
    }
    QCOMPARE(spion.count(), 1);
    const QList<QVariant> a = spion.takeFirst();
    QCOMPARE(a.at(0).toString(), beitritt.at(0));
    // Derived from the typed text: " 1 " is trimmed and must arrive as 1.
    QCOMPARE(a.at(1).value<quint16>(), quint16(port.trimmed().toUInt()));
    // The signal has the port as argument 1 and the expected list has none, so from here on the
    // two indexes differ by one.
    QCOMPARE(a.at(2).toString(), beitritt.at(1));
    QCOMPARE(a.at(3).toString(), beitritt.at(2));
}

// While connecting, the join rests; a message passed in ends that and is shown. A join is
// remembered for the next window.
void TestNetzfenster::verbindenUndMeldung() {
    // The four entries are valid, so that only the connecting state can hold the join back.
    TMitspielen fenster;
    fenster.show();
    fenster.Adresse->setText(QStringLiteral("127.0.0.1"));
    fenster.Port->setText(QStringLiteral("4711"));
    fenster.Code->setText(QStringLiteral("K7M2QX"));
    fenster.Name->setText(QStringLiteral("Anna"));
    QSignalSpy beitreten(&fenster, &TMitspielen::Beitreten);
    QSignalSpy abbrechen(&fenster, &TMitspielen::Abbrechen);
    fenster.ZeigeVerbinden(true);
    QVERIFY(!fenster.b_Mitspielen->isEnabled());
    // Cancelling must stay possible while the connection is being set up.
    QVERIFY(fenster.b_Abbrechen->isEnabled());
    // Return is a second way to join besides the button, so it needs its own check while the
    // button is disabled.
    QTest::keyClick(&fenster, Qt::Key_Return);
    QCOMPARE(beitreten.count(), 0);

    // The message alone ends the connecting state; no ZeigeVerbinden(false) is needed before the
    // next join.
    fenster.ZeigeMeldung(QStringLiteral("Falscher Code"));
    QVERIFY(!fenster.Verbindet());
    QCOMPARE(fenster.Meldung->text(), QStringLiteral("Falscher Code"));
    // The fields survived the failure, so Return now joins with them. This is the join the next
    // window remembers.
    QTest::keyClick(&fenster, Qt::Key_Return);
    QCOMPARE(beitreten.count(), 1);

    QTest::keyClick(&fenster, Qt::Key_Escape);
    QCOMPARE(abbrechen.count(), 1);
    QVERIFY(!fenster.isVisible());

    // The next join window starts with the address, port and name of this join, not its code.
    TMitspielen naechstes;
    // The first window still exists here, so the remembered values can't depend on its
    // destruction.
    QCOMPARE(naechstes.Adresse->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(naechstes.Port->text(), QStringLiteral("4711"));
    QCOMPARE(naechstes.Name->text(), QStringLiteral("Anna"));
    QCOMPARE(naechstes.Code->text(), QString());
}

// An announced game (over the loopback address) is listed; choosing it fills address and port.
void TestNetzfenster::gewaehltesSpielFuelltAdresse() {
    TSpielsucher sucher;
    QVERIFY(sucher.Lausche(0, QHostAddress::LocalHost));
    TAnkuendiger ankuendiger;
    ankuendiger.SetzeZiel(QHostAddress::LocalHost, sucher.Port());
    ankuendiger.Beginne({QStringLiteral("wohnzimmer"), QStringLiteral(VORLANTH_VERSION),
                         Protokollversion, 4711, 2, 3});
    TMitspielen fenster;
    fenster.show();
    // Empty, the list says what comes there and that an address typed joins as well.
    QVERIFY(fenster.Listenhinweis->isVisible());
    QVERIFY(fenster.Listenhinweis->text().contains(QStringLiteral("erscheinen hier")));
    QVERIFY(fenster.Listenhinweis->text().contains(QStringLiteral("Adresse")));
    fenster.SetzeSpielsucher(&sucher);
    QVERIFY(LaufeSchleife(5000, [&] { return fenster.Spieleliste->count() == 1; }));
    QVERIFY(!fenster.Listenhinweis->isVisible());
    QCOMPARE(fenster.Spieleliste->item(0)->text(),
             QStringLiteral("wohnzimmer (127.0.0.1) – 2 Plätze frei"));
    fenster.Spieleliste->setCurrentRow(0);
    QCOMPARE(fenster.Adresse->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(fenster.Port->text(), QStringLiteral("4711"));

    // A change keeps the choice and leaves a field the player has since changed as it is.
    fenster.Port->setText(QStringLiteral("4712"));
    ankuendiger.Aktualisiere(
        {QStringLiteral("wohnzimmer"), QStringLiteral("0.9"), Protokollversion, 4711, 1, 3});
    QVERIFY(LaufeSchleife(5000, [&] {
        return fenster.Spieleliste->item(0)->text() ==
               QStringLiteral("wohnzimmer (127.0.0.1) – 1 Platz frei – Version 0.9");
    }));
    QCOMPARE(fenster.Spieleliste->currentRow(), 0);
    QCOMPARE(fenster.Port->text(), QStringLiteral("4712"));

    // The game gone, the hint is back.
    ankuendiger.Beende();
    QVERIFY(LaufeSchleife(10000, [&] {
        sucher.VergissAlte();
        return fenster.Spieleliste->count() == 0;
    }));
    QVERIFY(fenster.Listenhinweis->isVisible());
}

void TestNetzfenster::listenzeile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("spielversion");
    QTest::addColumn<int>("frei");
    QTest::addColumn<QString>("zeile");
    const QString v = QStringLiteral(VORLANTH_VERSION);
    QTest::newRow("zwei frei") << "Anna" << v << 2 << "Anna (127.0.0.20) – 2 Plätze frei";
    QTest::newRow("einer frei") << "Anna" << v << 1 << "Anna (127.0.0.20) – 1 Platz frei";
    QTest::newRow("voll") << "Anna" << v << 0 << "Anna (127.0.0.20) – voll";
    QTest::newRow("ohne Namen") << "" << v << 1 << "127.0.0.20 – 1 Platz frei";
    QTest::newRow("andere Version")
        << "Anna"
        << "0.9" << 1 << "Anna (127.0.0.20) – 1 Platz frei – Version 0.9";
}

// A game's row: its name with the address it came from, its free seats, another version.
void TestNetzfenster::listenzeile() {
    QFETCH(QString, name);
    QFETCH(QString, spielversion);
    QFETCH(int, frei);
    QFETCH(QString, zeile);
    TAngekuendigtesSpiel s;
    s.adresse = QHostAddress(QStringLiteral("127.0.0.20"));
    s.ankuendigung = {name, spielversion, Protokollversion, 47312, frei, 3};
    QCOMPARE(Listenzeile(s), zeile);
}

void TestNetzfenster::spielname_data() {
    QTest::addColumn<TSitze>("s");
    QTest::addColumn<QString>("name");
    const TSitzeintrag anna{TSitzart::MenschBeimHost, QStringLiteral("Anna")};
    const TSitzeintrag ben{TSitzart::MenschBeimHost, QStringLiteral("Ben")};
    const TSitzeintrag computer{TSitzart::Computer, QStringLiteral("Rot")};
    const TSitzeintrag offen{TSitzart::NetzOffen, QString()};
    const TSitzeintrag besetzt{TSitzart::NetzBesetzt, QStringLiteral("Bea")};
    QTest::newRow("die Person am Gastgeber")
        << sitze({{1, computer}, {2, anna}, {3, offen}}) << "Anna";
    QTest::newRow("die erste von zweien") << sitze({{2, ben}, {4, anna}, {5, offen}}) << "Ben";
    QTest::newRow("nur Computer: der Rechner")
        << sitze({{1, computer}, {2, besetzt}, {3, offen}}) << "spiele-pc";
}

// A game is listed by the name of who plays at the host, not by the host PC's name.
void TestNetzfenster::spielname() {
    QFETCH(TSitze, s);
    QFETCH(QString, name);
    QCOMPARE(Spielname(s, QStringLiteral("spiele-pc")), name);
}

// An address the PC gets while the waiting window is open is shown without reopening it.
void TestNetzfenster::neueAdresseImWarteraum() {
    QList<QHostAddress> adressen{QHostAddress(QStringLiteral("127.0.0.1"))};
    TWarteraum fenster;
    fenster.SetzeAdressquelle([&] { return adressen; });
    fenster.ZeigeZugang(47312, QStringLiteral("K7M2QX"));
    fenster.show();
    QCOMPARE(fenster.Adressen->text(), QStringLiteral("127.0.0.1"));
    adressen << QHostAddress(QStringLiteral("::1"));
    QTRY_COMPARE_WITH_TIMEOUT(fenster.Adressen->text(), QStringLiteral("127.0.0.1\n::1"),
                              3 * TWarteraum::Adressabstand);
    adressen.removeLast();
    QTRY_COMPARE_WITH_TIMEOUT(fenster.Adressen->text(), QStringLiteral("127.0.0.1"),
                              3 * TWarteraum::Adressabstand);
}

void TestNetzfenster::sitzeImWarteraum() {
    TWarteraum fenster;
    fenster.ZeigeZugang(
        47312, QStringLiteral("K7M2QX"),
        {QHostAddress(QStringLiteral("192.168.1.20")), QHostAddress(QStringLiteral("fd00::20"))});
    fenster.show();
    QCOMPARE(fenster.Adressen->text(), QStringLiteral("192.168.1.20\nfd00::20"));
    QCOMPARE(fenster.Port->text(), QStringLiteral("47312"));
    QCOMPARE(fenster.Code->text(), QStringLiteral("K7M2QX"));

    const TSitze s = sitze({{1, {TSitzart::MenschBeimHost, QStringLiteral("Anna")}},
                            {2, {TSitzart::NetzOffen, QString()}},
                            {4, {TSitzart::NetzBesetzt, QStringLiteral("Bea")}},
                            {5, {TSitzart::Computer, QStringLiteral("Lila")}}});
    fenster.ZeigeSitze(s);
    const QStringList namen{"", "Anna", "–", "", "Bea", "Lila"};
    const QStringList arten{"", "spielt hier",    "wartet auf einen Mitspieler",
                            "", "spielt im Netz", "Computer"};
    for (int i = 1; i <= MaxSpieler; ++i) {
        QCOMPARE(fenster.Sitzliste.Sitzname[std::size_t(i)]->isVisible(), i != 3);
        QCOMPARE(fenster.Sitzliste.Symbol[std::size_t(i)]->isVisible(), i != 3);
        if (i == 3) continue;
        QCOMPARE(fenster.Sitzliste.Sitzname[std::size_t(i)]->text(), namen.at(i));
        QCOMPARE(fenster.Sitzliste.Sitzart[std::size_t(i)]->text(), arten.at(i));
    }
    QVERIFY(fenster.b_Beginnen->isEnabled());
    QSignalSpy starten(&fenster, &TWarteraum::Starten);
    QTest::mouseClick(fenster.b_Beginnen, Qt::LeftButton);
    QCOMPARE(starten.count(), 1);

    // The joiner gone again: no start.
    TSitze ohne = s;
    ohne.sitze[4] = {TSitzart::NetzOffen, QString()};
    fenster.ZeigeSitze(ohne);
    QVERIFY(!fenster.b_Beginnen->isEnabled());
    QTest::keyClick(&fenster, Qt::Key_Return);
    QCOMPARE(starten.count(), 1);
    QSignalSpy abbrechen(&fenster, &TWarteraum::Abbrechen);
    QTest::mouseClick(fenster.b_Abbrechen, Qt::LeftButton);
    QCOMPARE(abbrechen.count(), 1);
    QVERIFY(!fenster.isVisible());
}

// Together the rows require at least one seat that was taken over the network and at least two
// seats that play. Open seats count for neither.
void TestNetzfenster::beginnen_data() {
    QTest::addColumn<TSitze>("s");
    QTest::addColumn<bool>("kann");
    const TSitzeintrag hier{TSitzart::MenschBeimHost, QStringLiteral("Anna")};
    const TSitzeintrag computer{TSitzart::Computer, QStringLiteral("Rot")};
    const TSitzeintrag offen{TSitzart::NetzOffen, QString()};
    const TSitzeintrag besetzt{TSitzart::NetzBesetzt, QStringLiteral("Bea")};
    // A joiner who has gone and is being stood in for still counts as a network seat, so the row
    // "Mitspieler weg" may begin.
    const TSitzeintrag weg{TSitzart::NetzVertreten, QStringLiteral("Bea")};
    QTest::newRow("niemand beigetreten") << sitze({{1, hier}, {2, offen}}) << false;
    QTest::newRow("einer beigetreten") << sitze({{1, hier}, {2, besetzt}, {3, offen}}) << true;
    QTest::newRow("mit Computer") << sitze({{2, computer}, {5, besetzt}}) << true;
    QTest::newRow("Mitspieler weg") << sitze({{1, hier}, {2, weg}}) << true;
    QTest::newRow("nur ein Mitspieler") << sitze({{1, besetzt}, {2, offen}}) << false;
    QTest::newRow("zwei Mitspieler allein") << sitze({{1, besetzt}, {2, besetzt}}) << true;
    QTest::newRow("ohne Netz") << sitze({{1, hier}, {2, computer}}) << false;
}

void TestNetzfenster::beginnen() {
    QFETCH(TSitze, s);
    QFETCH(bool, kann);
    QCOMPARE(KannBeginnen(s), kann);
}

void TestNetzfenster::adressen_data() {
    QTest::addColumn<QStringList>("alle");
    QTest::addColumn<QStringList>("gezeigt");
    QTest::newRow("IPv4 vor IPv6, ohne Schleife und link-local")
        << QStringList{"127.0.0.1", "::1", "fe80::1", "2001:db8::5", "192.168.1.20", "10.0.0.2"}
        << QStringList{"192.168.1.20", "10.0.0.2", "2001:db8::5"};
    // With nothing better to show, the loopback addresses are kept instead of an empty list; the
    // link-local one is still left out.
    QTest::newRow("nur Schleife") << QStringList{"127.0.0.1", "::1", "fe80::1"}
                                  << QStringList{"127.0.0.1", "::1"};
}

void TestNetzfenster::adressen() {
    QFETCH(QStringList, alle);
    QFETCH(QStringList, gezeigt);
    QList<QHostAddress> adressen;
    for (const QString& a : alle) adressen << QHostAddress(a);
    QStringList ergebnis;
    // The comparison is on text, so the rows have to spell addresses the way toString() does, for
    // example 2001:db8::5.
    for (const QHostAddress& a : AdressenFuerMitspieler(adressen)) ergebnis << a.toString();
    QCOMPARE(ergebnis, gezeigt);
}

void TestNetzfenster::warten_data() {
    QTest::addColumn<TSitze>("s");
    QTest::addColumn<QList<int>>("eigene");
    QTest::addColumn<QString>("farben");
    // Per seat 1..5 its name and what its row says; a seat not in the game has neither.
    QTest::addColumn<QStringList>("namen");
    QTest::addColumn<QStringList>("arten");
    const QString n = QString();
    QTest::newRow("vor der Sitztafel") << TSitze{} << QList<int>{2} << "Spieler grün"
                                       << QStringList{n, n, n, n, n} << QStringList{n, n, n, n, n};
    QTest::newRow("ein Sitz, einer noch frei")
        << sitze({{1, {TSitzart::MenschBeimHost, QStringLiteral("Anna")}},
                  {2, {TSitzart::NetzBesetzt, QStringLiteral("Bea")}},
                  {3, {TSitzart::NetzOffen, QString()}}})
        << QList<int>{2} << "Spieler grün" << QStringList{"Anna", "Bea", "–", n, n}
        << QStringList{"spielt beim Gastgeber", "dieser Rechner", "wartet auf einen Mitspieler", n,
                       n};
    QTest::newRow("zwei Sitze, ein anderer Mitspieler weg")
        << sitze({{1, {TSitzart::Computer, QStringLiteral("Rot")}},
                  {3, {TSitzart::NetzBesetzt, QStringLiteral("Bea")}},
                  {4, {TSitzart::NetzBesetzt, QStringLiteral("Bea")}},
                  {5, {TSitzart::NetzVertreten, QStringLiteral("Cem")}}})
        << QList<int>{3, 4} << "Spieler gelb und Spieler blau"
        << QStringList{"Rot", n, "Bea", "Bea", "Cem"}
        << QStringList{"Computer des Gastgebers", n, "dieser Rechner", "dieser Rechner",
                       "weg, der Computer spielt"};
    QTest::newRow("ein anderer Mitspieler")
        << sitze({{1, {TSitzart::NetzBesetzt, QStringLiteral("Cem")}},
                  {5, {TSitzart::NetzBesetzt, QStringLiteral("Bea")}}})
        << QList<int>{5} << "Spieler weiß" << QStringList{"Cem", n, n, n, "Bea"}
        << QStringList{"spielt im Netz", n, n, n, "dieser Rechner"};
    // A name from the network is text, never markup, and loses its control characters.
    QTest::newRow("Namen mit Markup und Steuerzeichen")
        << sitze({{1, {TSitzart::MenschBeimHost, QStringLiteral("<b>Anna</b>")}},
                  {2, {TSitzart::NetzBesetzt, QStringLiteral("B\u0007ea")}}})
        << QList<int>{2} << "Spieler grün" << QStringList{"<b>Anna</b>", "Bea", n, n, n}
        << QStringList{"spielt beim Gastgeber", "dieser Rechner", n, n, n};
}

// The joiner's waiting window: the host, this PC's colours, and each seat's row; Escape and
// "Abbrechen" leave it.
void TestNetzfenster::warten() {
    QFETCH(TSitze, s);
    QFETCH(QList<int>, eigene);
    QFETCH(QString, farben);
    QFETCH(QStringList, namen);
    QFETCH(QStringList, arten);
    TWarten fenster;
    fenster.ZeigeBeitritt(QStringLiteral("<i>wohnzimmer</i>"), eigene);
    fenster.ZeigeSitze(s);
    fenster.show();
    QCOMPARE(fenster.Gastgeber->text(), QStringLiteral("<i>wohnzimmer</i>"));
    QCOMPARE(fenster.Eigene->text(), farben);
    for (int i = 1; i <= MaxSpieler; ++i) {
        const bool dabei = !namen.at(i - 1).isEmpty();
        QCOMPARE(fenster.Sitzliste.Symbol[std::size_t(i)]->isVisible(), dabei);
        QCOMPARE(fenster.Sitzliste.Sitzname[std::size_t(i)]->isVisible(), dabei);
        QCOMPARE(fenster.Sitzliste.Sitzart[std::size_t(i)]->isVisible(), dabei);
        if (!dabei) continue;
        QCOMPARE(fenster.Sitzliste.Sitzname[std::size_t(i)]->text(), namen.at(i - 1));
        QCOMPARE(fenster.Sitzliste.Sitzart[std::size_t(i)]->text(), arten.at(i - 1));
    }
    for (QLabel* l : fenster.findChildren<QLabel*>())
        if (l != fenster.Hintergrund && !l->text().isEmpty())
            QVERIFY2(l->textFormat() == Qt::PlainText || !l->text().contains(u'<'),
                     qPrintable(l->text()));

    QSignalSpy abbrechen(&fenster, &TWarten::Abbrechen);
    QTest::keyClick(&fenster, Qt::Key_Escape);
    QCOMPARE(abbrechen.count(), 1);
    QVERIFY(!fenster.isVisible());
    fenster.show();
    QTest::mouseClick(fenster.b_Abbrechen, Qt::LeftButton);
    QCOMPARE(abbrechen.count(), 2);
    QVERIFY(!fenster.isVisible());
}

void TestNetzfenster::gastgebername_data() {
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("name");
    QTest::newRow("aus der Liste") << "127.0.0.20" << 4711 << "wohnzimmer";
    QTest::newRow("anderer Port") << "127.0.0.20" << 4712 << "127.0.0.20";
    QTest::newRow("ohne Namen angekündigt") << "127.0.0.21" << 4711 << "127.0.0.21";
    QTest::newRow("Name mit Steuerzeichen") << "127.0.0.22" << 4711 << "keller";
    QTest::newRow("getippt") << "spiele-pc.fritz.box" << 4711 << "spiele-pc.fritz.box";
}

// The waiting window names the host by its announcement when the game was in the list.
void TestNetzfenster::gastgebername() {
    QFETCH(QString, adresse);
    QFETCH(int, port);
    QFETCH(QString, name);
    const auto spiel = [](const char* adresse, const QString& name) {
        TAngekuendigtesSpiel s;
        s.adresse = QHostAddress(QString::fromLatin1(adresse));
        s.ankuendigung.name = name;
        s.ankuendigung.port = 4711;
        return s;
    };
    const std::vector<TAngekuendigtesSpiel> spiele{
        spiel("127.0.0.20", QStringLiteral("wohnzimmer")), spiel("127.0.0.21", QString()),
        spiel("127.0.0.22", QStringLiteral("kel\u0007ler\n"))};
    QCOMPARE(Gastgebername(spiele, adresse, quint16(port)), name);
}

void TestNetzfenster::trennungstext_data() {
    QTest::addColumn<int>("abschied"); // -1: none said
    QTest::addColumn<bool>("begonnen");
    QTest::addColumn<QString>("text");
    const QString abgesagt =
        QStringLiteral("Der Gastgeber hat das Spiel abgesagt, bevor es begann.");
    const auto a = [](TAbschied g) { return int(g); };
    QTest::newRow("Ende vor der ersten Runde") << a(TAbschied::Ende) << false << abgesagt;
    QTest::newRow("Ende im Spiel") << a(TAbschied::Ende) << true << "Das Spiel ist zu Ende.";
    QTest::newRow("beendet vor der ersten Runde")
        << a(TAbschied::GastgeberBeendet) << false << abgesagt;
    QTest::newRow("beendet im Spiel")
        << a(TAbschied::GastgeberBeendet) << true << "Der Gastgeber hat das Spiel beendet.";
    for (const bool b : {false, true}) {
        QTest::addRow("zu lange still, begonnen %d", b)
            << a(TAbschied::Zeitueberschreitung) << b
            << "Der Gastgeber hat zu lange nichts von diesem Rechner gehört.";
        QTest::addRow("ohne Abschied, begonnen %d", b)
            << -1 << b << "Die Verbindung zum Gastgeber ist abgebrochen.";
    }
}

// What a joiner is told when the host's connection ends: the connection's text, but a host
// ending before the first round has called the game off.
void TestNetzfenster::trennungstext() {
    QFETCH(int, abschied);
    QFETCH(bool, begonnen);
    QFETCH(QString, text);
    const std::optional<TAbschied> grund =
        abschied < 0 ? std::nullopt : std::optional(TAbschied(abschied));
    const QString eigenerText =
        grund ? Abschiedstext(*grund)
              : QStringLiteral("Die Verbindung zum Gastgeber ist abgebrochen.");
    QCOMPARE(Trennungstext(grund, begonnen, eigenerText), text);
}

// A message from a network signal comes from a fresh pass, owned by the window named; none
// when that window is gone by then.
void TestNetzfenster::meldungDanach() {
    Spielumgebung umgebung;
    QWidget a, b;
    auto weg = std::make_unique<QWidget>();
    ZeigeFehlerDanach(&a, QStringLiteral("eins"));
    ZeigeFehlerDanach(weg.get(), QStringLiteral("zwei"));
    ZeigeFehlerDanach(&b, QStringLiteral("drei"));
    QVERIFY(umgebung.fehler.isEmpty());
    weg.reset();
    QVERIFY(QTest::qWaitFor([&] { return umgebung.fehler.size() >= 2; }, Frist));
    QCoreApplication::processEvents();
    QCOMPARE(umgebung.fehler, (QStringList{"eins.", "drei."}));
    QCOMPARE(umgebung.fehlerbesitzer.at(0).data(), &a);
    QCOMPARE(umgebung.fehlerbesitzer.at(1).data(), &b);
}

void TestNetzfenster::wartenBisZumEnde_data() {
    // 0: the host calls the game off, 1: the host drops this PC for silence, 2: "Abbrechen" here
    QTest::addColumn<int>("wie");
    QTest::addColumn<QString>("meldung"); // empty: none
    QTest::newRow("abgesagt") << 0 << "Der Gastgeber hat das Spiel abgesagt, bevor es begann.";
    QTest::newRow("zu lange still")
        << 1 << "Der Gastgeber hat zu lange nichts von diesem Rechner gehört.";
    QTest::newRow("Abbrechen") << 2 << QString();
}

// A joiner through the game's windows, to a host on loopback: the waiting window shows after
// the acceptance and follows the host's seats; however the wait ends, the welcome window is
// back, and what happened is said above it.
void TestNetzfenster::wartenBisZumEnde() {
    QFETCH(int, wie);
    QFETCH(QString, meldung);
    Spielumgebung umgebung;
    std::int64_t uhr = 1'000'000;
    TGastgeber host(sitze({{1, {TSitzart::MenschBeimHost, QStringLiteral("Anna")}},
                           {2, {TSitzart::NetzOffen, QString()}},
                           {3, {TSitzart::NetzOffen, QString()}}}));
    host.SetzeUhr([&] { return uhr; });
    QVERIFY(host.Lausche(QHostAddress::LocalHost, 0));
    QSignalSpy beigetreten(&host, &TGastgeber::Beigetreten);

    Willkommen->show();
    QTest::mouseClick(Willkommen->b_Mitspielen, Qt::LeftButton);
    auto* mitspielen = fenster<TMitspielen>();
    QVERIFY(mitspielen && mitspielen->isVisible());
    mitspielen->Adresse->setText(QStringLiteral("127.0.0.1"));
    mitspielen->Port->setText(QString::number(host.Port()));
    mitspielen->Code->setText(host.Code());
    mitspielen->Name->setText(QStringLiteral("Bea"));
    QTest::mouseClick(mitspielen->b_Mitspielen, Qt::LeftButton);

    TWarten* warten = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            warten = fenster<TWarten>();
            return warten && warten->isVisible() && warten->Sitzliste.Sitzname[2]->isVisible();
        },
        Frist));
    QVERIFY(!mitspielen->isVisible());
    QCOMPARE(warten->Gastgeber->text(), QStringLiteral("127.0.0.1"));
    QCOMPARE(warten->Eigene->text(), QStringLiteral("Spieler grün"));
    QCOMPARE(warten->Sitzliste.Sitzname[2]->text(), QStringLiteral("Bea"));
    QCOMPARE(warten->Sitzliste.Sitzart[2]->text(), QStringLiteral("dieser Rechner"));
    QCOMPARE(warten->Sitzliste.Sitzart[3]->text(), QStringLiteral("wartet auf einen Mitspieler"));
    QCOMPARE(warten->windowHandle()->transientParent(), Willkommen->windowHandle());
    QCOMPARE(beigetreten.count(), 1);

    QSignalSpy sitzeBeimHost(&host, &TGastgeber::SitzeGeaendert);
    if (wie == 0) host.Beende(TAbschied::Ende);
    if (wie == 1) {
        uhr += std::int64_t{TGastgeber::Stillezeit} * 1000 + 1;
        host.Takt();
    }
    if (wie == 2) QTest::mouseClick(warten->b_Abbrechen, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return Willkommen->isVisible(); }, Frist));
    QVERIFY(!warten->isVisible());
    if (meldung.isEmpty()) {
        // The host hears the goodbye, and the seat waits for another joiner.
        QVERIFY(QTest::qWaitFor([&] { return sitzeBeimHost.count() > 0; }, Frist));
        QCOMPARE(host.Sitze().sitze[2], (TSitzeintrag{TSitzart::NetzOffen, QString()}));
        QTest::qWait(50);
        QVERIFY(umgebung.fehler.isEmpty());
        return;
    }
    QVERIFY(QTest::qWaitFor([&] { return !umgebung.fehler.isEmpty(); }, Frist));
    QCOMPARE(umgebung.fehler, QStringList{meldung});
    QCOMPARE(umgebung.fehlerbesitzer.at(0).data(), Willkommen);
}

VORLANTH_TEST_MAIN(TestNetzfenster)
// A host's name written right to left, with an override in it, cannot turn the address after
// it around in the list of games.
void TestNetzfenster::spielnameStehtAbseits() {
    TSpielsucher sucher;
    QVERIFY(sucher.Lausche(0, QHostAddress::LocalHost));
    TAnkuendiger ankuendiger;
    ankuendiger.SetzeZiel(QHostAddress::LocalHost, sucher.Port());
    ankuendiger.Beginne({QStringLiteral("\u202Eמטבח"), QStringLiteral(VORLANTH_VERSION),
                         Protokollversion, 4711, 2, 3});
    TMitspielen fenster;
    fenster.SetzeSpielsucher(&sucher);
    QVERIFY(LaufeSchleife(5000, [&] { return fenster.Spieleliste->count() == 1; }));
    const QString zeile = fenster.Spieleliste->item(0)->text();
    QCOMPARE(zeile, QStringLiteral("\u2068מטבח\u2069 (127.0.0.1) – 2 Plätze frei"));
    QVERIFY2(StehtInReihe(zeile, fenster.Spieleliste->font()), qPrintable(zeile));
}

#include "test_netzfenster.moc"
