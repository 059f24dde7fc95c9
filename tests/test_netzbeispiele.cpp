// The examples of the protocol document, read from the document itself: each example's record
// is built from its notation, the game's encoder must write exactly the example's bytes, and
// the decoder must give the record back (or refuse it as the example says). So the document
// and the code cannot drift apart unnoticed.
#include "Netz/Nachrichten.h"
#include "Netz/Verbindung.h"

#include <QCborArray>
#include <QCborValue>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

Q_DECLARE_METATYPE(TRolle)

namespace {

// What a block of the document does not say right, with the reason.
struct TFalsch : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void falsch(const QString& text) {
    throw TFalsch(text.toStdString());
}

// One example block: the message's type and sender, its fields by name in the order written,
// and the bytes on the wire.
struct TBeispiel {
    int zeile = 0; // of the block's first line in the document
    QString typ;
    TRolle von = TRolle::Gastgeber;
    QStringList namen;
    QCborArray werte;
    QByteArray bytes;
    std::optional<TProtokollfehler> abgewiesen;
};

// The values of the notation: CBOR's diagnostic notation (RFC 8949, section 8) for what the
// protocol uses: integers, floats (with a point or an exponent), texts, true, false, null and
// lists; the outer list's entries carry their field's name ("schuss: 7").
class TNotation {
public:
    explicit TNotation(QString text) : m_s(std::move(text)) {}

    void felder(QStringList& namen, QCborArray& werte) {
        erwarte(u'[');
        if (!nimm(u']')) {
            do {
                namen << name();
                erwarte(u':');
                werte.append(wert());
            } while (nimm(u','));
            erwarte(u']');
        }
        leer();
        if (m_i != m_s.size()) falsch(QStringLiteral("text after the list: %1").arg(rest()));
    }

private:
    QString rest() const { return m_s.mid(m_i, 20); }
    void leer() {
        while (m_i < m_s.size() && m_s[m_i].isSpace()) ++m_i;
    }
    bool nimm(QChar c) {
        leer();
        if (m_i < m_s.size() && m_s[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    void erwarte(QChar c) {
        if (!nimm(c)) falsch(QStringLiteral("'%1' expected at: %2").arg(c).arg(rest()));
    }
    QString name() {
        leer();
        const qsizetype a = m_i;
        while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() && m_s[m_i].unicode() < 128)) ++m_i;
        if (m_i == a) falsch(QStringLiteral("field name expected at: %1").arg(rest()));
        return m_s.mid(a, m_i - a);
    }
    QCborValue wert() {
        leer();
        if (m_i >= m_s.size()) falsch(QStringLiteral("value expected at the end"));
        const QChar c = m_s[m_i];
        if (c == u'[') {
            ++m_i;
            QCborArray a;
            if (!nimm(u']')) {
                do a.append(wert());
                while (nimm(u','));
                erwarte(u']');
            }
            return a;
        }
        if (c == u'"') return text();
        for (const auto& [wort, v] : {std::pair{QStringLiteral("true"), QCborValue(true)},
                                      std::pair{QStringLiteral("false"), QCborValue(false)},
                                      std::pair{QStringLiteral("null"), QCborValue(nullptr)}})
            if (QStringView(m_s).sliced(m_i).startsWith(wort)) {
                m_i += wort.size();
                return v;
            }
        return zahl();
    }
    QCborValue zahl() {
        const qsizetype a = m_i;
        bool reell = false;
        if (m_s[m_i] == u'-') ++m_i;
        while (m_i < m_s.size()) {
            const QChar c = m_s[m_i];
            if (c == u'.' || c == u'e' || c == u'E' ||
                ((c == u'+' || c == u'-') && (m_s[m_i - 1] == u'e' || m_s[m_i - 1] == u'E')))
                reell = true;
            else if (!c.isDigit() || c.unicode() >= 128)
                break;
            ++m_i;
        }
        const QString t = m_s.mid(a, m_i - a);
        bool gut = false;
        if (reell) {
            const double d = t.toDouble(&gut);
            if (gut) return QCborValue(d);
        } else {
            const qint64 n = t.toLongLong(&gut);
            if (gut) return QCborValue(n);
        }
        falsch(QStringLiteral("not a value: '%1' at: %2").arg(t, rest()));
    }
    QCborValue text() {
        ++m_i;
        QString t;
        for (;;) {
            if (m_i >= m_s.size()) falsch(QStringLiteral("text without its end"));
            const QChar c = m_s[m_i++];
            if (c == u'"') return t;
            if (c != u'\\') {
                t += c;
                continue;
            }
            if (m_i >= m_s.size()) falsch(QStringLiteral("text without its end"));
            const QChar e = m_s[m_i++];
            if (e == u'u') {
                bool gut = false;
                const ushort u = m_s.mid(m_i, 4).toUShort(&gut, 16);
                if (!gut) falsch(QStringLiteral("bad \\u escape"));
                t += QChar(u);
                m_i += 4;
            } else if (e == u'"' || e == u'\\') {
                t += e;
            } else {
                falsch(QStringLiteral("unknown escape \\%1").arg(e));
            }
        }
    }

    QString m_s;
    qsizetype m_i = 0;
};

// The fields of one example by name; each is taken once, and none may be left over.
class TFelder {
public:
    TFelder(const QStringList& namen, const QCborArray& werte) {
        for (qsizetype k = 0; k < namen.size(); ++k)
            if (!m_werte.emplace(namen[k], werte.at(k)).second)
                falsch(QStringLiteral("field %1 twice").arg(namen[k]));
    }
    QCborValue nimm(const char* feld) {
        const auto it = m_werte.find(QString::fromLatin1(feld));
        if (it == m_werte.end()) falsch(QStringLiteral("field %1 missing").arg(feld));
        QCborValue v = it->second;
        m_werte.erase(it);
        return v;
    }
    std::int64_t ganz(const char* feld) { return ganz(nimm(feld), feld); }
    double reell(const char* feld) { return reell(nimm(feld), feld); }
    QString text(const char* feld) { return text(nimm(feld), feld); }
    bool wahr(const char* feld) {
        const QCborValue v = nimm(feld);
        if (!v.isBool()) falsch(QStringLiteral("%1 is no true or false").arg(feld));
        return v.toBool();
    }
    QCborArray liste(const char* feld, qsizetype laenge = -1) {
        return liste(nimm(feld), feld, laenge);
    }
    TSitzwerte sitzwerte(const char* feld) {
        const QCborArray a = liste(feld, MaxSpieler);
        TSitzwerte w{};
        for (int i = 1; i <= MaxSpieler; ++i)
            w[std::size_t(i)] = std::int32_t(ganz(a.at(i - 1), feld));
        return w;
    }
    void ende() const {
        if (!m_werte.empty())
            falsch(QStringLiteral("field %1 unknown for this message").arg(m_werte.begin()->first));
    }

    static std::int64_t ganz(const QCborValue& v, const char* feld) {
        if (!v.isInteger()) falsch(QStringLiteral("%1 is no integer").arg(feld));
        return v.toInteger();
    }
    static double reell(const QCborValue& v, const char* feld) {
        if (!v.isDouble()) falsch(QStringLiteral("%1 is no float").arg(feld));
        return v.toDouble();
    }
    static QString text(const QCborValue& v, const char* feld) {
        if (!v.isString()) falsch(QStringLiteral("%1 is no text").arg(feld));
        return v.toString();
    }
    static QCborArray liste(const QCborValue& v, const char* feld, qsizetype laenge = -1) {
        if (!v.isArray() || (laenge >= 0 && v.toArray().size() != laenge))
            falsch(QStringLiteral("%1 is no list of the right length").arg(feld));
        return v.toArray();
    }

private:
    std::map<QString, QCborValue> m_werte;
};

// Every message's record from its fields by name, as the document's tables name them.
using TBauer = std::function<TNachricht(TFelder&)>;
const std::map<QString, TBauer>& Bauer() {
    using F = TFelder;
    static const std::map<QString, TBauer> bauer = {
        {"Beitritt",
         [](F& f) -> TNachricht {
             return TBeitritt{f.text("spielversion"), f.text("code"), f.text("name"),
                              f.ganz("wiederkehr"), f.wahr("computer")};
         }},
        {"Angenommen",
         [](F& f) -> TNachricht {
             TAngenommen n;
             for (const QCborValue& s : f.liste("sitze"))
                 n.sitze.push_back(int(F::ganz(s, "sitze")));
             n.wiederkehr = f.ganz("wiederkehr");
             return n;
         }},
        {"Abgelehnt",
         [](F& f) -> TNachricht {
             return TAbgelehnt{TAblehnung(f.ganz("grund")), f.text("spielversion")};
         }},
        {"Sitze",
         [](F& f) -> TNachricht {
             TSitze n;
             const QCborArray sitze = f.liste("sitze", MaxSpieler);
             for (int i = 1; i <= MaxSpieler; ++i) {
                 const QCborArray e = F::liste(sitze.at(i - 1), "sitze", 2);
                 n.sitze[std::size_t(i)] = {TSitzart(F::ganz(e.at(0), "art")),
                                            F::text(e.at(1), "name")};
             }
             return n;
         }},
        {"Rundenstand",
         [](F& f) -> TNachricht {
             TRundenstand n;
             n.runde = f.ganz("runde");
             n.breite = std::int32_t(f.ganz("breite"));
             n.hoehe = std::int32_t(f.ganz("hoehe"));
             for (const QCborValue& v : f.liste("planeten")) {
                 const QCborArray p = F::liste(v, "planeten", 5);
                 n.planeten.push_back({F::reell(p.at(0), "x"), F::reell(p.at(1), "y"),
                                       F::reell(p.at(2), "masse"),
                                       std::int32_t(F::ganz(p.at(3), "radius")),
                                       std::int32_t(F::ganz(p.at(4), "bild"))});
             }
             const QCborArray stationen = f.liste("stationen", MaxSpieler);
             for (int i = 1; i <= MaxSpieler; ++i) {
                 const QCborValue v = stationen.at(i - 1);
                 if (v.isNull()) continue;
                 const QCborArray s = F::liste(v, "stationen", 6);
                 if (!s.at(2).isBool()) falsch(QStringLiteral("stehend is no true or false"));
                 n.stationen[std::size_t(i)] =
                     TNetzstation{std::int32_t(F::ganz(s.at(0), "x")),
                                  std::int32_t(F::ganz(s.at(1), "y")),
                                  s.at(2).toBool(),
                                  std::int32_t(F::ganz(s.at(3), "punkte")),
                                  F::reell(s.at(4), "v0"),
                                  F::reell(s.at(5), "phi0")};
             }
             n.gesamt = f.sitzwerte("gesamt");
             n.amZug = int(f.ganz("amZug"));
             for (const QCborValue& v : f.liste("fluege")) {
                 const QCborArray a = F::liste(v, "fluege", 5);
                 n.fluege.push_back({F::ganz(a.at(0), "schuss"), int(F::ganz(a.at(1), "sitz")),
                                     F::reell(a.at(2), "v0"), F::reell(a.at(3), "phi0"),
                                     F::ganz(a.at(4), "uhr")});
             }
             n.ausgewertet = f.wahr("ausgewertet");
             return n;
         }},
        {"Werte",
         [](F& f) -> TNachricht {
             return TWerte{int(f.ganz("sitz")), f.text("v0"), f.text("phi0")};
         }},
        {"Feuer",
         [](F& f) -> TNachricht {
             return TFeuer{int(f.ganz("sitz")), f.text("v0"), f.text("phi0")};
         }},
        {"Abschuss",
         [](F& f) -> TNachricht {
             return TAbschuss{f.ganz("schuss"), int(f.ganz("sitz")), f.reell("v0"), f.reell("phi0"),
                              f.ganz("uhr")};
         }},
        {"Zug", [](F& f) -> TNachricht { return TZug{int(f.ganz("sitz"))}; }},
        {"Stationsfall",
         [](F& f) -> TNachricht {
             return TStationsfall{int(f.ganz("opfer")),
                                  int(f.ganz("schuetze")),
                                  f.reell("vx"),
                                  f.reell("vy"),
                                  f.ganz("uhr"),
                                  f.sitzwerte("punkte"),
                                  std::uint32_t(f.ganz("keim"))};
         }},
        {"Flugende",
         [](F& f) -> TNachricht {
             return TFlugende{f.ganz("schuss"), f.ganz("schritte"), int(f.ganz("planet")),
                              f.ganz("uhr")};
         }},
        {"Rundenende",
         [](F& f) -> TNachricht {
             return TRundenende{f.ganz("runde"), f.sitzwerte("punkte"), f.sitzwerte("gesamt")};
         }},
        {"Weiter", [](F& f) -> TNachricht { return TWeiter{f.ganz("runde")}; }},
        {"Ping",
         [](F& f) -> TNachricht {
             return TPing{f.ganz("nummer"), f.ganz("uhr")};
         }},
        {"Pong",
         [](F& f) -> TNachricht {
             return TPong{f.ganz("nummer"), f.ganz("uhrPing"), f.ganz("uhrPong")};
         }},
        {"Tschuess", [](F& f) -> TNachricht { return TTschuess{TAbschied(f.ganz("grund"))}; }},
    };
    return bauer;
}

// The words of the document's refusal kinds.
const std::map<QString, TProtokollfehler> Abweisungen = {
    {"size", TProtokollfehler::Uebergross},        {"cbor", TProtokollfehler::KeinCbor},
    {"version", TProtokollfehler::FremdeVersion},  {"type", TProtokollfehler::UnbekannterTyp},
    {"sender", TProtokollfehler::NichtErlaubt},    {"form", TProtokollfehler::FalscheForm},
    {"range", TProtokollfehler::AusserhalbBereich}};

// One block's lines: "record:" lines (joined) give "Type from host|joiner [fields]", an
// optional "refused:" line the kind of refusal, "hex:" lines (joined, blanks ignored) the
// frame.
TBeispiel liesBlock(const QStringList& zeilen, int ersteZeile) {
    TBeispiel b;
    b.zeile = ersteZeile;
    QString satz, hex;
    for (const QString& z : zeilen) {
        const qsizetype doppelpunkt = z.indexOf(u':');
        const QString schluessel = z.left(doppelpunkt).trimmed();
        const QString rest = z.mid(doppelpunkt + 1).trimmed();
        if (z.trimmed().isEmpty()) continue;
        if (doppelpunkt < 0) falsch(QStringLiteral("line without a key: %1").arg(z));
        if (schluessel == u"record")
            satz += u' ' + rest;
        else if (schluessel == u"hex")
            hex += rest;
        else if (schluessel == u"refused") {
            const auto it = Abweisungen.find(rest);
            if (it == Abweisungen.end()) falsch(QStringLiteral("unknown refusal: %1").arg(rest));
            b.abgewiesen = it->second;
        } else
            falsch(QStringLiteral("unknown key: %1").arg(schluessel));
    }
    static const QRegularExpression kopf(QStringLiteral(R"(^\s*(\w+)\s+from\s+(host|joiner)\s*)"));
    const QRegularExpressionMatch m = kopf.match(satz);
    if (!m.hasMatch()) falsch(QStringLiteral("record: expected 'Type from host|joiner [...]'"));
    b.typ = m.captured(1);
    if (!Bauer().count(b.typ)) falsch(QStringLiteral("unknown message %1").arg(b.typ));
    b.von = m.captured(2) == u"host" ? TRolle::Gastgeber : TRolle::Mitspieler;
    TNotation(satz.mid(m.capturedEnd())).felder(b.namen, b.werte);

    hex.remove(QRegularExpression(QStringLiteral(R"(\s)")));
    static const QRegularExpression nurHex(QStringLiteral("^([0-9a-f]{2})+$"));
    if (!nurHex.match(hex).hasMatch()) falsch(QStringLiteral("hex: pairs of 0-9 a-f expected"));
    b.bytes = QByteArray::fromHex(hex.toLatin1());
    return b;
}

// Every block opened by a line "```beispiel" and closed by "```", or why one cannot be read.
struct TBlock {
    int zeile;
    std::optional<TBeispiel> beispiel;
    QString fehler;
};
std::vector<TBlock> liesDokument(QString* fehler) {
    QFile f(QStringLiteral(VORLANTH_PROTOKOLLDOKUMENT));
    if (!f.open(QIODevice::ReadOnly)) {
        *fehler = f.errorString();
        return {};
    }
    const QStringList zeilen = QString::fromUtf8(f.readAll()).split(u'\n');
    std::vector<TBlock> bloecke;
    for (qsizetype k = 0; k < zeilen.size(); ++k) {
        if (zeilen[k].trimmed() != u"```beispiel") continue;
        const int anfang = int(k) + 1;
        QStringList block;
        for (++k; k < zeilen.size() && zeilen[k].trimmed() != u"```"; ++k) block << zeilen[k];
        TBlock b{anfang, std::nullopt, {}};
        try {
            if (k == zeilen.size()) falsch(QStringLiteral("block without its end"));
            b.beispiel = liesBlock(block, anfang);
        } catch (const TFalsch& e) {
            b.fehler = QString::fromStdString(e.what());
        }
        bloecke.push_back(std::move(b));
    }
    return bloecke;
}

// An item's bytes in groups: a list as its head and then its entries, tiefe levels down.
void gruppiere(const QCborValue& v, int tiefe, QList<QByteArray>& gruppen) {
    const QByteArray bytes = v.toCbor();
    if (!v.isArray() || tiefe == 0 || v.toArray().isEmpty()) {
        gruppen << bytes;
        return;
    }
    qsizetype eintraege = 0;
    for (const QCborValue& e : v.toArray()) eintraege += e.toCbor().size();
    gruppen << bytes.first(bytes.size() - eintraege);
    for (const QCborValue& e : v.toArray()) gruppiere(e, tiefe - 1, gruppen);
}

// The frame as hex lines in the document's grouping: the length, the list's head, the version,
// the type, each field (a list field as its head and entries); a new line before one would
// grow too long.
QString alsHexzeilen(const QByteArray& rahmen) {
    QList<QByteArray> gruppen{rahmen.first(TVerbindung::Rahmenkopf)};
    gruppiere(QCborValue::fromCbor(rahmen.sliced(TVerbindung::Rahmenkopf)), 3, gruppen);
    QString zeilen, zeile = QStringLiteral("hex:");
    for (const QByteArray& g : gruppen) {
        const QString h = QString::fromLatin1(g.toHex());
        if (zeile.size() + 1 + h.size() > 95 && zeile.size() > 4) {
            zeilen += zeile + u'\n';
            zeile = QStringLiteral("hex:");
        }
        zeile += u' ' + h;
    }
    return zeilen + zeile;
}

} // namespace

class TestNetzbeispiele : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One row per example; a document that cannot be read or holds none fails as one row.
    void beispiel_data() {
        QTest::addColumn<int>("zeile");
        QTest::addColumn<QString>("fehler");
        QString fehler;
        const std::vector<TBlock> bloecke = liesDokument(&fehler);
        if (bloecke.empty())
            QTest::newRow("document")
                << 0 << (fehler.isEmpty() ? QStringLiteral("no ```beispiel blocks") : fehler);
        for (const TBlock& b : bloecke)
            QTest::addRow("line %d %s", b.zeile,
                          b.beispiel ? qPrintable(b.beispiel->typ) : "unreadable")
                << b.zeile << b.fehler;
    }
    // Notation, encoder and decoder say the same: the record built from the notation is
    // written as exactly the example's bytes, those bytes hold the notation's values in its
    // order, and they decode to the record again (or are refused as the example says).
    void beispiel() {
        QFETCH(int, zeile);
        QFETCH(QString, fehler);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler));
        QString keiner;
        std::optional<TBeispiel> gefunden;
        for (const TBlock& b : liesDokument(&keiner))
            if (b.zeile == zeile) gefunden = b.beispiel;
        QVERIFY(gefunden);
        const TBeispiel& b = *gefunden;

        TNachricht nachricht;
        try {
            TFelder felder(b.namen, b.werte);
            nachricht = Bauer().at(b.typ)(felder);
            felder.ende();
        } catch (const TFalsch& e) {
            QFAIL(e.what());
        }
        const QByteArray rahmen = TVerbindung::Rahmen(KodiereNachricht(nachricht));
        QVERIFY2(rahmen == b.bytes,
                 qPrintable(QStringLiteral("the game writes\n") + alsHexzeilen(rahmen)));

        // The bytes hold the notation's values, in its order, after the version and the type.
        const QByteArray cbor = b.bytes.sliced(TVerbindung::Rahmenkopf);
        QCborArray erwartet{qint64{Protokollversion}, Nachrichtentyp(nachricht)};
        for (const QCborValue& v : b.werte) erwartet.append(v);
        QCOMPARE(QCborValue::fromCbor(cbor), QCborValue(erwartet));

        const TEmpfang e = DekodiereNachricht(cbor, b.von);
        if (b.abgewiesen) {
            QVERIFY(!e.nachricht);
            QCOMPARE(e.fehler, *b.abgewiesen);
        } else {
            QVERIFY2(e.nachricht, qPrintable(e.text));
            QVERIFY(*e.nachricht == nachricht);
        }
    }
};

QTEST_APPLESS_MAIN(TestNetzbeispiele)
#include "test_netzbeispiele.moc"
