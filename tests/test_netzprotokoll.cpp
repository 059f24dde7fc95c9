// The network messages: every type through the encoder and back, and what the decoder refuses.
#include "Netz/Nachrichten.h"
#include "RaumschiffThreads/Planeten.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QtTest>
#include <limits>
#include <set>
#include <vector>

Q_DECLARE_METATYPE(TRolle)

namespace {

// Entry 0 is a filler, so the index is the seat number: a to e belong to seats 1 to 5.
TSitzwerte werte(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d, std::int32_t e) {
    return {0, a, b, c, d, e};
}

TRundenstand rundenstand() {
    TRundenstand r;
    r.runde = 3;
    r.breite = 1600;
    r.hoehe = 1000;
    r.planeten = {{800.25, 500.5, 12345.6, 63, 2}, {0, 1000, 50, 10, 4}};
    r.stationen[1] = TNetzstation{120, 300, true, 20, 12.5, 359.999};
    r.stationen[3] = TNetzstation{1500, 80, false, -17};
    r.stationen[5] = TNetzstation{0, 1000, true, 0};
    r.gesamt = werte(62, 0, -17, 0, 42);
    r.amZug = 5;
    // Seat 3's shot is still in the air after its station fell.
    r.fluege = {TAbschuss{4, 3, 0.1 + 0.2, 80.25, 1000}, TAbschuss{9, 1, 19.99, -90, 2500}};
    return r;
}

// One seat of each kind apart from the free one. The name in seat 4 has an umlaut and an emoji,
// which takes two UTF-16 units and four UTF-8 bytes.
TSitze sitze() {
    TSitze s;
    s.sitze[1] = {TSitzart::MenschBeimHost, QStringLiteral("Anna")};
    s.sitze[2] = {TSitzart::Computer, QStringLiteral("Computer")};
    s.sitze[3] = {TSitzart::NetzOffen, QString()};
    s.sitze[4] = {TSitzart::NetzBesetzt, QStringLiteral("Jörg 🚀")};
    s.sitze[5] = {TSitzart::NetzVertreten, QStringLiteral("Bea")};
    return s;
}

// A message's fields as the encoder writes them, to be spoilt one at a time.
QCborArray felder(const TNachricht& n) {
    return QCborValue::fromCbor(KodiereNachricht(n)).toArray();
}
// Writes a list without going through KodiereNachricht, so messages can be made that the encoder
// would not produce.
QByteArray cbor(const QCborArray& a) {
    return QCborValue(a).toCbor();
}
// The message with field i (0: the version, 1: the type) replaced.
QByteArray mit(const TNachricht& n, qsizetype i, const QCborValue& wert) {
    QCborArray a = felder(n);
    a[i] = wert;
    return cbor(a);
}
// The message with entry k of the list in field i replaced.
QByteArray mitEintrag(const TNachricht& n, qsizetype i, qsizetype k, const QCborValue& wert) {
    QCborArray a = felder(n);
    // toArray() returns a copy, so the changed list has to be put back into field i; otherwise the
    // message would stay as it was.
    QCborArray liste = a.at(i).toArray();
    liste[k] = wert;
    a[i] = liste;
    return cbor(a);
}

// The base for many refused rows. On the wire its fields are 2 shot, 3 seat, 4 v0, 5 phi0 and 6
// clock, after version and type.
const TAbschuss abschuss{7, 2, 12.5, 45.0, 1000};
// On the wire: 2 game version, 3 code, 4 name, 5 return number and 6 the computer flag, which is
// left at its default here.
const TBeitritt beitritt{QStringLiteral("1.0.0"), QStringLiteral("K7XQ2M"), QStringLiteral("Bea"),
                         0};

// One of every type, some twice, with the side that sends it.
struct TBeispiel {
    const char* name;
    TNachricht nachricht;
    TRolle absender;
};
std::vector<TBeispiel> beispiele() {
    const auto G = TRolle::Gastgeber, M = TRolle::Mitspieler;
    return {
        {"Beitritt", TNachricht{beitritt}, M},
        {"Beitritt wieder",
         TNachricht{TBeitritt{QStringLiteral("1.0.0"), QStringLiteral("ABCDEF"),
                              QStringLiteral("Zwölf Zeiche"), MaxZaehler, true}},
         M},
        {"Angenommen", TNachricht{TAngenommen{{2, 4, 5}, 123456789}}, G},
        {"Abgelehnt",
         TNachricht{TAbgelehnt{TAblehnung::AndereSpielversion, QStringLiteral("1.1.0")}}, G},
        {"Sitze", TNachricht{sitze()}, G},
        {"Rundenstand", TNachricht{rundenstand()}, G},
        {"Rundenstand ausgewertet", TNachricht{[] {
             TRundenstand r = rundenstand();
             r.fluege.clear();
             r.ausgewertet = true;
             return r;
         }()},
         G},
        {"Werte vom Gastgeber",
         TNachricht{TWerte{1, QStringLiteral("0.000"), QStringLiteral("359.999")}}, G},
        // Half typed, as the panel shows it.
        {"Werte vom Mitspieler", TNachricht{TWerte{3, QStringLiteral("-"), QString()}}, M},
        {"Feuer", TNachricht{TFeuer{4, QStringLiteral("19.99"), QStringLiteral(" 1e2")}}, M},
        {"Abschuss", TNachricht{abschuss}, G},
        // The exact bits: a value no three-decimal text gives, and the range's ends.
        {"Abschuss genau",
         TNachricht{TAbschuss{MaxZaehler, 5, 0.1 + 0.2, -std::numeric_limits<double>::max(), 0}},
         G},
        {"Zug", TNachricht{TZug{5}}, G},
        {"Stationsfall",
         TNachricht{TStationsfall{3, 1, -1.25, 0.5, 2048, werte(20, 0, 0, 0, 0), 4294967295u}}, G},
        {"Stationsfall ohne Treffer",
         TNachricht{TStationsfall{2, 0, 0, 0, 0, werte(0, 0, 0, 0, 0)}}, G},
        {"Flugende", TNachricht{TFlugende{7, 1234, 3, 999999}}, G},
        {"Rundenende",
         TNachricht{TRundenende{3, werte(62, 0, -17, 0, 0), werte(100, 5, -17, 0, 42)}}, G},
        {"Weiter", TNachricht{TWeiter{4}}, G},
        {"Ping", TNachricht{TPing{17, 5000000}}, M},
        {"Pong", TNachricht{TPong{17, 5000000, 5000250}}, G},
        {"Tschuess", TNachricht{TTschuess{TAbschied::GastgeberBeendet}}, G},
        {"Tschuess zu viel", TNachricht{TTschuess{TAbschied::Ueberlastung}}, M},
        {"Abgelehnt zu viele Versuche",
         TNachricht{TAbgelehnt{TAblehnung::ZuVieleVersuche, QStringLiteral("1.1.0")}}, G},
    };
}

} // namespace

class TestNetzprotokoll : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hinUndZurueck_data() {
        QTest::addColumn<TNachricht>("nachricht");
        QTest::addColumn<TRolle>("absender");
        for (const TBeispiel& b : beispiele()) QTest::newRow(b.name) << b.nachricht << b.absender;
    }
    void hinUndZurueck() {
        QFETCH(TNachricht, nachricht);
        QFETCH(TRolle, absender);
        const QByteArray bytes = KodiereNachricht(nachricht);
        const TEmpfang e = DekodiereNachricht(bytes, absender);
        // Checked before the dereferences below; on failure the decoder's own explanation is
        // printed.
        QVERIFY2(e.nachricht.has_value(), qPrintable(e.text));
        QCOMPARE(e.fehler, TProtokollfehler::Keiner);
        QCOMPARE(Nachrichtentyp(*e.nachricht), Nachrichtentyp(nachricht));
        QVERIFY(*e.nachricht == nachricht);
        // Encoding again must give the same bytes. That also catches differences the comparison
        // above can't see, such as the sign of a zero.
        QCOMPARE(KodiereNachricht(*e.nachricht), bytes);
    }

    // Every type has its example in the round trip.
    void jederTypHatEineZeile() {
        // The set merges the types that have two rows: 20 examples leave 16 types, as many as the
        // variant has alternatives.
        std::set<int> typen;
        for (const TBeispiel& b : beispiele()) typen.insert(Nachrichtentyp(b.nachricht));
        QCOMPARE(typen.size(), std::variant_size_v<TNachricht>);
    }

    void ungueltig_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TRolle>("absender");
        QTest::addColumn<TProtokollfehler>("fehler");
        const auto G = TRolle::Gastgeber, M = TRolle::Mitspieler;
        using F = TProtokollfehler;
        const QByteArray gut = KodiereNachricht(abschuss);

        QTest::newRow("leer") << QByteArray() << G << F::KeinCbor;
        QTest::newRow("abgeschnitten") << gut.chopped(1) << G << F::KeinCbor;
        QTest::newRow("nur der anfang") << gut.left(3) << G << F::KeinCbor;
        QTest::newRow("bytes danach") << gut + '\x01' << G << F::KeinCbor;
        QTest::newRow("kein cbor") << QByteArray("\xff\xff\xff", 3) << G << F::KeinCbor;
        QTest::newRow("name als bytefolge")
            << mit(beitritt, 4, QCborValue(QByteArray("\xc3\x28"))) << M << F::FalscheForm;
        {
            // A text string header followed by bytes that are no UTF-8.
            QByteArray b = KodiereNachricht(beitritt);
            const qsizetype i = b.indexOf("Bea");
            b[i + 1] = char(0xc3);
            b[i + 2] = char(0x28);
            QTest::newRow("name kein utf8") << b << M << F::KeinCbor;
        }
        QTest::newRow("keine liste")
            << QCborValue(QCborMap{{1, 1}}).toCbor() << G << F::FalscheForm;
        QTest::newRow("leere liste") << cbor({}) << G << F::FalscheForm;
        QTest::newRow("nächste version")
            << mit(abschuss, 0, qint64{Protokollversion + 1}) << G << F::FremdeVersion;
        QTest::newRow("vorige version")
            << mit(abschuss, 0, qint64{Protokollversion - 1}) << G << F::FremdeVersion;
        QTest::newRow("version 0 allein") << cbor({0}) << M << F::FremdeVersion;
        QTest::newRow("version als text")
            << mit(abschuss, 0, QStringLiteral("1")) << G << F::FalscheForm;
        QTest::newRow("ohne typ") << cbor({qint64{Protokollversion}}) << G << F::FalscheForm;
        QTest::newRow("typ 0") << mit(abschuss, 1, 0) << G << F::UnbekannterTyp;
        QTest::newRow("typ 17") << mit(abschuss, 1, 17) << G << F::UnbekannterTyp;
        QTest::newRow("typ als zahl mit komma") << mit(abschuss, 1, 8.0) << G << F::FalscheForm;
        QTest::newRow("abschuss vom mitspieler") << gut << M << F::NichtErlaubt;
        QTest::newRow("feuer vom gastgeber")
            << KodiereNachricht(TFeuer{1, QStringLiteral("1.000"), QStringLiteral("1.000")}) << G
            << F::NichtErlaubt;
        QTest::newRow("beitritt vom gastgeber")
            << KodiereNachricht(beitritt) << G << F::NichtErlaubt;
        QTest::newRow("rundenende vom mitspieler")
            << KodiereNachricht(TRundenende{}) << M << F::NichtErlaubt;
        QTest::newRow("feld fehlt") << cbor({qint64{Protokollversion}, 9}) << G << F::FalscheForm;
        QTest::newRow("feld zu viel")
            << cbor({qint64{Protokollversion}, 9, 1, 1}) << G << F::FalscheForm;
        QTest::newRow("sitz als text")
            << mit(TZug{1}, 2, QStringLiteral("1")) << G << F::FalscheForm;
        QTest::newRow("sitz 0") << mit(TZug{1}, 2, 0) << G << F::AusserhalbBereich;
        QTest::newRow("sitz 6") << mit(TZug{1}, 2, 6) << G << F::AusserhalbBereich;
        QTest::newRow("sitz riesig")
            << mit(TZug{1}, 2, qint64(1) << 40) << G << F::AusserhalbBereich;
        QTest::newRow("uhr negativ") << mit(abschuss, 6, -1) << G << F::AusserhalbBereich;
        QTest::newRow("schuss 0") << mit(abschuss, 2, 0) << G << F::AusserhalbBereich;

        // Edit texts: what an edit can hold, and to fire, a number a double can take.
        const TWerte werte{1, QStringLiteral("1"), QStringLiteral("1")};
        const TFeuer feuer{1, QStringLiteral("1"), QStringLiteral("1")};
        const struct {
            const char* name;
            QString text;
            bool zumFeuern; // only the fire action refuses it
        } texte[] = {
            {"zu lang", QString(256, u'1'), false},
            {"steuerzeichen", QStringLiteral("1\n"), false},
            {"nul", QStringLiteral("1") + QChar(0), false},
            {"ueberlauf", QStringLiteral("1e400"), true},
            {"negativer ueberlauf", QStringLiteral("-1e309"), true},
        };
        for (const auto& t : texte) {
            QTest::addRow("feuer v0 %s", t.name)
                << mit(feuer, 3, t.text) << M << F::AusserhalbBereich;
            if (!t.zumFeuern)
                QTest::addRow("werte phi0 %s", t.name)
                    << mit(werte, 4, t.text) << M << F::AusserhalbBereich;
        }
        QTest::newRow("feuer v0 als zahl") << mit(feuer, 3, 12.5) << M << F::FalscheForm;
        // The launch values: exactly a finite double.
        QTest::newRow("abschuss v0 als text")
            << mit(abschuss, 4, QStringLiteral("12.500")) << G << F::FalscheForm;
        QTest::newRow("abschuss v0 ganzzahlig") << mit(abschuss, 4, 12) << G << F::FalscheForm;
        QTest::newRow("abschuss phi0 nan")
            << mit(abschuss, 5, std::numeric_limits<double>::quiet_NaN()) << G
            << F::AusserhalbBereich;
        QTest::newRow("abschuss v0 unendlich")
            << mit(abschuss, 4, -std::numeric_limits<double>::infinity()) << G
            << F::AusserhalbBereich;

        // Join: the code's alphabet and length, the name, the version text.
        QTest::newRow("computer als zahl") << mit(beitritt, 6, 1) << M << F::FalscheForm;
        QTest::newRow("code mit 0")
            << mit(beitritt, 3, QStringLiteral("K7XQ20")) << M << F::AusserhalbBereich;
        QTest::newRow("code klein")
            << mit(beitritt, 3, QStringLiteral("k7xq2m")) << M << F::AusserhalbBereich;
        QTest::newRow("code zu kurz")
            << mit(beitritt, 3, QStringLiteral("K7XQ2")) << M << F::AusserhalbBereich;
        QTest::newRow("code mit nul")
            << mit(beitritt, 3, QStringLiteral("K7XQ2") + QChar(0)) << M << F::AusserhalbBereich;
        QTest::newRow("name leer") << mit(beitritt, 4, QString()) << M << F::AusserhalbBereich;
        QTest::newRow("name nur steuerzeichen")
            << mit(beitritt, 4, QStringLiteral("\t\n\r")) << M << F::AusserhalbBereich;
        QTest::newRow("spielversion leer")
            << mit(beitritt, 2, QString()) << M << F::AusserhalbBereich;
        QTest::newRow("spielversion mit blank")
            << mit(beitritt, 2, QStringLiteral("1.0 beta")) << M << F::AusserhalbBereich;
        QTest::newRow("wiederkehr negativ") << mit(beitritt, 5, -1) << M << F::AusserhalbBereich;

        const TAngenommen angenommen{{2, 4}, 9};
        QTest::newRow("sitze doppelt")
            << mitEintrag(angenommen, 2, 1, 2) << G << F::AusserhalbBereich;
        QTest::newRow("sitze absteigend")
            << mitEintrag(angenommen, 2, 0, 5) << G << F::AusserhalbBereich;
        QTest::newRow("keine sitze") << mit(angenommen, 2, QCborArray{}) << G << F::FalscheForm;
        QTest::newRow("sechs sitze")
            << mit(angenommen, 2, QCborArray{1, 2, 3, 4, 5, 5}) << G << F::FalscheForm;
        QTest::newRow("wiederkehr 0 gegeben") << mit(angenommen, 3, 0) << G << F::AusserhalbBereich;
        QTest::newRow("ablehnung 0") << mit(TAbgelehnt{}, 2, 0) << G << F::AusserhalbBereich;
        QTest::newRow("ablehnung 7") << mit(TAbgelehnt{}, 2, 7) << G << F::AusserhalbBereich;
        QTest::newRow("abschied 5") << mit(TTschuess{}, 2, 5) << M << F::AusserhalbBereich;

        {
            QCborArray vier = felder(sitze()).at(2).toArray();
            vier.removeLast();
            QTest::newRow("sitze vier") << mit(sitze(), 2, vier) << G << F::FalscheForm;
        }
        QTest::newRow("freier sitz mit namen")
            << mitEintrag(sitze(), 2, 0, QCborArray{0, QStringLiteral("Anna")}) << G
            << F::AusserhalbBereich;
        QTest::newRow("sitzart 6") << mitEintrag(sitze(), 2, 0, QCborArray{6, QStringLiteral("A")})
                                   << G << F::AusserhalbBereich;

        // The round: field, planets, stations, the turn.
        const TRundenstand r = rundenstand();
        const QCborArray planet = felder(r).at(5).toArray().at(0).toArray();
        auto mitPlanet = [&](qsizetype feld, const QCborValue& wert) {
            QCborArray p = planet;
            p[feld] = wert;
            return mitEintrag(r, 5, 0, p);
        };
        QTest::newRow("planet ausserhalb") << mitPlanet(0, 1600.5) << G << F::AusserhalbBereich;
        QTest::newRow("planet negativ") << mitPlanet(1, -0.5) << G << F::AusserhalbBereich;
        QTest::newRow("planet nan") << mitPlanet(0, qQNaN()) << G << F::AusserhalbBereich;
        QTest::newRow("masse unendlich") << mitPlanet(2, qInf()) << G << F::AusserhalbBereich;
        QTest::newRow("masse 0") << mitPlanet(2, 0.0) << G << F::AusserhalbBereich;
        QTest::newRow("bild 5") << mitPlanet(4, 5) << G << F::AusserhalbBereich;
        QTest::newRow("radius als double") << mitPlanet(3, 63.0) << G << F::FalscheForm;
        {
            QCborArray ohneBild = planet;
            ohneBild.removeLast();
            QTest::newRow("planet ohne bild")
                << mitEintrag(r, 5, 0, ohneBild) << G << F::FalscheForm;
        }
        QTest::newRow("keine planeten") << mit(r, 5, QCborArray{}) << G << F::FalscheForm;
        {
            QCborArray dreizehn;
            for (int k = 0; k < 13; ++k) dreizehn.append(planet);
            QTest::newRow("13 planeten") << mit(r, 5, dreizehn) << G << F::FalscheForm;
        }
        QTest::newRow("feld 0 breit") << mit(r, 3, 0) << G << F::AusserhalbBereich;
        QTest::newRow("station ausserhalb")
            << mitEintrag(r, 6, 0, QCborArray{1601, 300, true, 20, 1.0, 2.0}) << G
            << F::AusserhalbBereich;
        QTest::newRow("station stehend als zahl")
            << mitEintrag(r, 6, 0, QCborArray{120, 300, 1, 20, 1.0, 2.0}) << G << F::FalscheForm;
        QTest::newRow("station ohne werte")
            << mitEintrag(r, 6, 0, QCborArray{120, 300, true, 20}) << G << F::FalscheForm;
        QTest::newRow("station winkel nan")
            << mitEintrag(r, 6, 0, QCborArray{120, 300, true, 20, 1.0, qQNaN()}) << G
            << F::AusserhalbBereich;
        QTest::newRow("am zug ohne station") << mit(r, 8, 2) << G << F::AusserhalbBereich;
        QTest::newRow("gesamt zu gross")
            << mitEintrag(r, 7, 0, qint64(1) << 31) << G << F::AusserhalbBereich;
        // The shots in the air: each once, from a station of the round, a bounded count.
        const QCborArray flug = felder(r).at(9).toArray().at(0).toArray();
        auto mitFlug = [&](qsizetype feld, const QCborValue& wert) {
            QCborArray f = flug;
            f[feld] = wert;
            return mitEintrag(r, 9, 0, f);
        };
        QTest::newRow("flug doppelt") << mitFlug(0, 9) << G << F::AusserhalbBereich;
        QTest::newRow("flug schuss 0") << mitFlug(0, 0) << G << F::AusserhalbBereich;
        QTest::newRow("flug ohne station") << mitFlug(1, 2) << G << F::AusserhalbBereich;
        QTest::newRow("flug tempo nan") << mitFlug(2, qQNaN()) << G << F::AusserhalbBereich;
        QTest::newRow("flug uhr negativ") << mitFlug(4, -1) << G << F::AusserhalbBereich;
        {
            QCborArray ohneUhr = flug;
            ohneUhr.removeLast();
            QTest::newRow("flug ohne uhr") << mitEintrag(r, 9, 0, ohneUhr) << G << F::FalscheForm;
            QCborArray zuviele;
            for (qsizetype k = 0; k <= MaxFluegeImStand; ++k) {
                QCborArray f = flug;
                f[0] = k + 1;
                zuviele.append(f);
            }
            QTest::newRow("zu viele fluege") << mit(r, 9, zuviele) << G << F::FalscheForm;
        }
        QTest::newRow("ausgewertet als zahl") << mit(r, 10, 1) << G << F::FalscheForm;
        {
            QCborArray ohne = felder(r);
            ohne.removeLast();
            QTest::newRow("ohne ausgewertet") << cbor(ohne) << G << F::FalscheForm;
        }

        const TStationsfall fall{3, 1, -1.25, 0.5, 2048, {}};
        QTest::newRow("fall opfer 0") << mit(fall, 2, 0) << G << F::AusserhalbBereich;
        QTest::newRow("fall schuetze 6") << mit(fall, 3, 6) << G << F::AusserhalbBereich;
        QTest::newRow("keim negativ") << mit(fall, 8, -1) << G << F::AusserhalbBereich;
        QTest::newRow("keim zu gross")
            << mit(fall, 8, qint64(1) << 32) << G << F::AusserhalbBereich;
        QTest::newRow("truemmer unendlich") << mit(fall, 4, -qInf()) << G << F::AusserhalbBereich;
        QTest::newRow("flugende planet 13") << mit(TFlugende{}, 4, 13) << G << F::AusserhalbBereich;

        // Size: the limit itself passes (below), one byte more does not, whatever it holds.
        QTest::newRow("uebergross")
            << QByteArray(MaxNachrichtengroesse + 1, '\0') << G << F::Uebergross;
        {
            TBeitritt lang = beitritt;
            lang.name = QString(MaxNachrichtengroesse, u'x');
            QTest::newRow("uebergrosser name") << KodiereNachricht(lang) << M << F::Uebergross;
        }
        // Deeply nested lists: refused, not a crash or a stack overflow.
        QTest::newRow("tief geschachtelt")
            << QByteArray(50000, '\x81') + '\x01' << G << F::KeinCbor;
    }
    void ungueltig() {
        QFETCH(QByteArray, bytes);
        QFETCH(TRolle, absender);
        QFETCH(TProtokollfehler, fehler);
        const TEmpfang e = DekodiereNachricht(bytes, absender);
        QVERIFY(!e.nachricht.has_value());
        QCOMPARE(e.fehler, fehler);
        QVERIFY(!e.text.isEmpty());
    }

    void fremdeVersionWirdGenannt() {
        // The foreign version number is handed on with the error, so that it can be named to the
        // player.
        const TEmpfang e = DekodiereNachricht(mit(beitritt, 0, 7), TRolle::Mitspieler);
        QCOMPARE(e.fehler, TProtokollfehler::FremdeVersion);
        QCOMPARE(e.version, 7);
    }

    // A message of exactly the size limit is still taken.
    void genauAnDerGrenze() {
        // A one-letter name measures the rest of the message. That size already counts one header
        // byte and one letter. A long name has three header bytes, so rest - 1 letters add rest
        // bytes in total and fill the limit exactly.
        TBeitritt b = beitritt;
        b.name = QStringLiteral("x");
        const qsizetype rest = MaxNachrichtengroesse - KodiereNachricht(b).size();
        // The text's length field grows from one byte to three beyond 255 characters.
        b.name = QString(rest - 1, u'x');
        QCOMPARE(KodiereNachricht(b).size(), MaxNachrichtengroesse);
        const TEmpfang e = DekodiereNachricht(KodiereNachricht(b), TRolle::Mitspieler);
        QVERIFY2(e.nachricht.has_value(), qPrintable(e.text));
        // The long name counts towards the message size but is still cut to the usual length.
        QCOMPARE(std::get<TBeitritt>(*e.nachricht).name, QString(MaxNamenslaenge, u'x'));
    }

    // The largest round's state the host sends (every planet, station and flight with its
    // longest values) fits in one message and is taken.
    void groessterRundenstand() {
        TRundenstand r = rundenstand();
        const double lang = -std::numeric_limits<double>::max();
        r.runde = MaxZaehler;
        r.breite = r.hoehe = 32767;
        r.planeten.assign(MaxPlaneten, TNetzplanet{0.1, 0.2, 1e12 / 3, 32767, 4});
        for (int i = 1; i <= MaxSpieler; ++i)
            r.stationen[std::size_t(i)] =
                TNetzstation{32767, 32767, false, -2147483647, lang, lang};
        r.gesamt = werte(-2147483647, -2147483647, -2147483647, -2147483647, -2147483647);
        r.fluege.clear();
        for (qsizetype k = 0; k < MaxFluegeImStand; ++k)
            r.fluege.push_back({MaxZaehler - MaxFluegeImStand + k + 1, 5, lang, lang, MaxZaehler});
        const QByteArray bytes = KodiereNachricht(r);
        QVERIFY(bytes.size() <= MaxNachrichtengroesse);
        const TEmpfang e = DekodiereNachricht(bytes, TRolle::Gastgeber);
        QVERIFY2(e.nachricht.has_value(), qPrintable(e.text));
        QVERIFY(std::get<TRundenstand>(*e.nachricht) == r);
    }

    // Names arrive as typed names are taken: without control characters and bidirectional
    // formatting characters, cut to twelve characters, a few code points per character and
    // MaxNamensbytes, never inside a character.
    void namen_data() {
        QTest::addColumn<QString>("gesendet");
        QTest::addColumn<QString>("empfangen");
        QTest::newRow("kurz") << "Bea"
                              << "Bea";
        QTest::newRow("zwoelf") << "Zwölf Zeiche"
                                << "Zwölf Zeiche";
        QTest::newRow("lang") << "Dreizehn Zeic"
                              << "Dreizehn Zei";
        QTest::newRow("emoji bleibt ganz") << QString(11, u'A') + QStringLiteral("👍🏽B")
                                           << QString(11, u'A') + QStringLiteral("👍🏽");
        QTest::newRow("akzent bleibt am buchstaben")
            << QString(11, u'A') + QStringLiteral("e\u0301x")
            << QString(11, u'A') + QStringLiteral("e\u0301");
        QTest::newRow("steuerzeichen") << "An\tna\n\u2028\u0007"
                                       << "Anna";
        QTest::newRow("rechts nach links umgekehrt") << "Jan\u202E397\u200F"
                                                     << "Jan397";
        QTest::newRow("alle richtungszeichen")
            << "\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069Bo"
            << "Bo";
        QTest::newRow("hebräisch bleibt") << "שלום"
                                          << "שלום";
        QTest::newRow("20000 zeichen auf einem buchstaben")
            << QStringLiteral("a") + QString(20000, QChar(0x0301)) + QStringLiteral("b")
            << QStringLiteral("a") + QString(7, QChar(0x0301)) + QStringLiteral("b");
        const QString familie = QStringLiteral("👨\u200D👩\u200D👧\u200D👦");
        QTest::newRow("familie bleibt ganz")
            << familie + QStringLiteral(" Fam") << familie + QStringLiteral(" Fam");
        // Three families are 75 bytes; the third is left out whole.
        QTest::newRow("bytes") << familie + familie + familie << familie + familie;
        // Eight of 8 bytes each fill the bytes exactly.
        QTest::newRow("bytes genau voll")
            << QStringLiteral("👍🏽").repeated(12) << QStringLiteral("👍🏽").repeated(8);
        // Nine code points: the ninth goes, and the joiner left at the cut with it.
        QTest::newRow("verbinder am schnitt")
            << QStringLiteral("👨🏽\u200D👩🏽\u200D👧\u200D👦x")
            << QStringLiteral("👨🏽\u200D👩🏽\u200D👧x");
    }
    void namen() {
        QFETCH(QString, gesendet);
        QFETCH(QString, empfangen);
        TBeitritt b = beitritt;
        b.name = gesendet;
        const TEmpfang e = DekodiereNachricht(KodiereNachricht(b), TRolle::Mitspieler);
        QVERIFY2(e.nachricht.has_value(), qPrintable(e.text));
        QCOMPARE(std::get<TBeitritt>(*e.nachricht).name, empfangen);

        TSitze s = sitze();
        s.sitze[2].name = gesendet;
        const TEmpfang f = DekodiereNachricht(KodiereNachricht(s), TRolle::Gastgeber);
        QVERIFY2(f.nachricht.has_value(), qPrintable(f.text));
        QCOMPARE(std::get<TSitze>(*f.nachricht).sitze[2].name, empfangen);
    }

    // What each side may send.
    void absender() {
        for (int typ = 1; typ <= 16; ++typ) {
            // Edit values and types 14 to 16 go both ways. Joining and firing belong to the
            // joining side, and the remaining types only to the host.
            const bool beide = typ == 6 || typ >= 14;
            const bool mitspieler = beide || typ == 1 || typ == 7;
            QCOMPARE(DarfSenden(TRolle::Mitspieler, typ), mitspieler);
            QCOMPARE(DarfSenden(TRolle::Gastgeber, typ), beide || !mitspieler);
        }
        // Numbers outside 1 to 16 may be sent by neither side.
        QVERIFY(!DarfSenden(TRolle::Gastgeber, 0));
        QVERIFY(!DarfSenden(TRolle::Mitspieler, 17));
    }
};

// Runs without an application object, so tests added here must not rely on an event loop.
QTEST_APPLESS_MAIN(TestNetzprotokoll)
#include "test_netzprotokoll.moc"
