#include "Netz/Nachrichten.h"

#include "Grundlagen/Zahlen.h"
#include "Netz/Cborlesen.h"
#include "RaumschiffThreads/Planeten.h"

#include <QCborArray>
#include <QCborStreamReader>
#include <QCborValue>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Every message is an array: the protocol version, the type, then the type's fields.
constexpr qsizetype Kopflaenge = 2;
// The field's edge: no coordinate, radius or mass of a round comes near it.
constexpr std::int32_t MaxFeldkante = 32767;
constexpr double MaxMasse = 1e12;
// Debris speeds are a projectile's, a few pixels per step; this bound only keeps them finite
// and far from any overflow.
constexpr double MaxTruemmertempo = 1e6;
// Used with both signs, so scores run from -2147483647 to 2147483647 and the cast to std::int32_t
// after the check loses nothing.
constexpr std::int64_t MaxPunkte = std::numeric_limits<std::int32_t>::max();
constexpr qsizetype MaxVersionslaenge = 32;
// TextZuZahl reads no further: a longer edit text would fire what its first part says.
constexpr qsizetype MaxZahlenlaenge = 255;

// ---- Encoding ----

// std::int64_t is not Qt's qint64 on every platform; without the cast the call is ambiguous.
QCborValue z(std::int64_t x) {
    return QCborValue(qint64{x});
}

// Index 0 is left out: seat 1 becomes entry 0 of the list, seat 5 entry 4. TFeldleser::sitzwerte()
// shifts them back.
QCborArray sitzwerte(const TSitzwerte& w) {
    QCborArray a;
    for (int i = 1; i <= MaxSpieler; ++i) a.append(w[std::size_t(i)]);
    return a;
}

QCborArray felder(const TBeitritt& n) {
    return {n.spielversion, n.code, n.name, z(n.wiederkehr), n.computer};
}
QCborArray felder(const TAngenommen& n) {
    QCborArray sitze;
    for (const int s : n.sitze) sitze.append(s);
    return {sitze, z(n.wiederkehr)};
}
QCborArray felder(const TAbgelehnt& n) {
    return {int(n.grund), n.spielversion};
}
QCborArray felder(const TSitze& n) {
    QCborArray sitze;
    for (int i = 1; i <= MaxSpieler; ++i) {
        const TSitzeintrag& e = n.sitze[std::size_t(i)];
        sitze.append(QCborArray{int(e.art), e.name});
    }
    // Appended, not braced: a brace around one array is a copy of it for some compilers.
    QCborArray a;
    a.append(sitze);
    return a;
}
QCborArray felder(const TRundenstand& n) {
    QCborArray planeten;
    for (const TNetzplanet& p : n.planeten)
        planeten.append(QCborArray{p.x, p.y, p.masse, p.radius, p.bild});
    QCborArray stationen;
    for (int i = 1; i <= MaxSpieler; ++i) {
        const auto& s = n.stationen[std::size_t(i)];
        if (s)
            stationen.append(QCborArray{s->x, s->y, s->stehend, s->punkte, s->v0, s->phi0});
        else
            stationen.append(QCborValue(nullptr));
    }
    QCborArray fluege;
    for (const TAbschuss& f : n.fluege)
        fluege.append(
            QCborArray{z(f.schuss), f.sitz, QCborValue(f.v0), QCborValue(f.phi0), z(f.uhr)});
    return {z(n.runde),          n.breite, n.hoehe, planeten,     stationen,
            sitzwerte(n.gesamt), n.amZug,  fluege,  n.ausgewertet};
}
QCborArray felder(const TWerte& n) {
    return {n.sitz, n.v0, n.phi0};
}
QCborArray felder(const TFeuer& n) {
    return {n.sitz, n.v0, n.phi0};
}
QCborArray felder(const TAbschuss& n) {
    return {z(n.schuss), n.sitz, QCborValue(n.v0), QCborValue(n.phi0), z(n.uhr)};
}
QCborArray felder(const TZug& n) {
    return {n.sitz};
}
QCborArray felder(const TStationsfall& n) {
    return {n.opfer, n.schuetze, n.vx, n.vy, z(n.uhr), sitzwerte(n.punkte), z(n.keim)};
}
QCborArray felder(const TFlugende& n) {
    return {z(n.schuss), z(n.schritte), n.planet, z(n.uhr)};
}
QCborArray felder(const TRundenende& n) {
    return {z(n.runde), sitzwerte(n.punkte), sitzwerte(n.gesamt)};
}
QCborArray felder(const TWeiter& n) {
    return {z(n.runde)};
}
QCborArray felder(const TPing& n) {
    return {z(n.nummer), z(n.uhr)};
}
QCborArray felder(const TPong& n) {
    return {z(n.nummer), z(n.uhrPing), z(n.uhrPong)};
}
QCborArray felder(const TTschuess& n) {
    return {int(n.grund)};
}

// ---- Decoding ----

[[noreturn]] void weise(TProtokollfehler art, const QString& text) {
    // Must not return: the checks below use a value right after testing it, as if the test had
    // passed.
    WeiseAb(art, text);
}

// Indexed by type number minus 1, so the order has to be that of the alternatives in TNachricht.
constexpr const char* Typnamen[] = {"Beitritt",    "Angenommen",   "Abgelehnt", "Sitze",
                                    "Rundenstand", "Werte",        "Feuer",     "Abschuss",
                                    "Zug",         "Stationsfall", "Flugende",  "Rundenende",
                                    "Weiter",      "Ping",         "Pong",      "Tschuess"};
constexpr int Typanzahl = int(std::size(Typnamen));
// Catches a type added in one place only. It compares counts, not order; swapped names would still
// compile and give wrong error texts.
static_assert(Typanzahl == std::variant_size_v<TNachricht>);

// Reads the fields of one list in order, each checked as it is taken; wo names the list in
// the error texts.
class TFeldleser {
public:
    // anfang is the first entry to read. The reader of a whole message starts at 2, behind version
    // and type; nested lists start at 0.
    TFeldleser(QCborArray a, QString wo, qsizetype anfang = 0)
        : m_a(std::move(a)), m_wo(std::move(wo)), m_i(anfang) {}

    // Counts the whole list, including entries skipped by anfang or already taken.
    qsizetype Anzahl() const { return m_a.size(); }

    // The reference points to m_wert and holds the new value after the next call, so take what is
    // needed from it before reading on. The field name is stored before the length check, so that
    // the error can name a field that is missing.
    const QCborValue& naechster(const char* feld) {
        m_feld = QString::fromLatin1(feld);
        if (m_i >= m_a.size())
            weise(TProtokollfehler::FalscheForm, ort() + QStringLiteral(" fehlt"));
        m_wert = m_a.at(m_i++);
        return m_wert;
    }
    // Takes the next field if it is null.
    bool leer(const char* feld) {
        m_feld = QString::fromLatin1(feld);
        // A field that is not null stays in place for the read that follows. At the end of the
        // list the answer is false too, and that read then reports the missing field.
        if (m_i >= m_a.size() || !m_a.at(m_i).isNull()) return false;
        ++m_i;
        return true;
    }
    // Both bounds are inclusive and are checked in 64 bits. Callers narrow the result to int,
    // std::int32_t or an enum afterwards; casting first could wrap a huge number into the valid
    // range.
    std::int64_t ganz(const char* feld, std::int64_t min, std::int64_t max) {
        const QCborValue& v = naechster(feld);
        if (!v.isInteger())
            weise(TProtokollfehler::FalscheForm, ort() + QStringLiteral(" ist keine ganze Zahl"));
        const std::int64_t x = v.toInteger();
        if (x < min || x > max) bereich();
        return x;
    }
    // With min 0 the field may also say that no seat is meant, as for the shooter in
    // TStationsfall.
    int sitz(const char* feld, int min = 1) { return int(ganz(feld, min, MaxSpieler)); }
    double reell(const char* feld, double min, double max) {
        const QCborValue& v = naechster(feld);
        if (!v.isDouble())
            weise(TProtokollfehler::FalscheForm,
                  ort() + QStringLiteral(" ist keine Gleitkommazahl"));
        const double x = v.toDouble();
        // With the largest double as the bounds, as for v0 and phi0, this keeps out the infinities
        // and lets every finite value through.
        if (!(x >= min && x <= max)) bereich(); // NaN too
        return x;
    }
    bool wahrheit(const char* feld) {
        const QCborValue& v = naechster(feld);
        if (!v.isBool())
            weise(TProtokollfehler::FalscheForm, ort() + QStringLiteral(" ist kein Wahrheitswert"));
        return v.toBool();
    }
    // Sets no limit on length or characters; each caller cuts or checks the text itself.
    QString text(const char* feld) {
        const QCborValue& v = naechster(feld);
        if (!v.isString())
            weise(TProtokollfehler::FalscheForm, ort() + QStringLiteral(" ist kein Text"));
        return v.toString();
    }
    // What an edit of the control panel may hold.
    QString edittext(const char* feld) {
        QString t = text(feld);
        if (!IstEdittext(t)) bereich();
        return t;
    }
    // An edit text the fire action takes: one whose number is a double.
    QString feuertext(const char* feld) {
        QString t = edittext(feld);
        try {
            // The number is dropped; the call is made for its overflow exception, which becomes an
            // ordinary range refusal here instead of leaving the decoder as a foreign type.
            TextZuZahl(t);
        } catch (const TFliesskommaueberlauf&) {
            bereich();
        }
        return t;
    }
    // An unsuitable name is cleaned rather than refused. The result can be empty, which callers
    // must check where a name is required.
    QString name(const char* feld) { return BereinigeNamen(text(feld)); }
    QString spielversion(const char* feld) {
        QString t = text(feld);
        // Accepts 1 to 32 characters from '!' to '~', which leaves out spaces, control characters
        // and anything beyond ASCII.
        if (t.isEmpty() || t.size() > MaxVersionslaenge) bereich();
        for (const QChar c : t)
            if (c.unicode() <= u' ' || c.unicode() > u'~') bereich();
        return t;
    }
    // The next field, a list of min to max entries.
    TFeldleser liste(const char* feld, qsizetype min, qsizetype max) {
        const QCborValue& v = naechster(feld);
        if (!v.isArray())
            weise(TProtokollfehler::FalscheForm, ort() + QStringLiteral(" ist keine Liste"));
        // The new reader gets its own array, so reading on in this one does not disturb it. Its
        // path grows with each level: an error deep in a round names
        // "Rundenstand.planeten.planet.x". Where min equals max, the count check here already
        // rules out surplus entries, and ende() is not needed.
        const QCborArray a = v.toArray();
        if (a.size() < min || a.size() > max)
            weise(TProtokollfehler::FalscheForm,
                  ort() + QStringLiteral(" hat falsch viele Einträge"));
        return TFeldleser(a, ort());
    }
    // Five values, one per seat.
    TSitzwerte sitzwerte(const char* feld) {
        // Entry 0 of the list goes to index 1; index 0 of the result stays 0.
        TFeldleser l = liste(feld, MaxSpieler, MaxSpieler);
        TSitzwerte w{};
        for (int i = 1; i <= MaxSpieler; ++i)
            w[std::size_t(i)] = std::int32_t(l.ganz("sitz", -MaxPunkte, MaxPunkte));
        return w;
    }
    // Names the field asked for last, so call it on the reader that took the field, before that
    // reader takes another.
    [[noreturn]] void bereich() const {
        weise(TProtokollfehler::AusserhalbBereich,
              ort() + QStringLiteral(" liegt außerhalb des Bereichs"));
    }
    // Nothing may follow the last field.
    void ende() const {
        // Reports the list without a field name, since the surplus entries have none.
        if (m_i != m_a.size())
            weise(TProtokollfehler::FalscheForm, m_wo + QStringLiteral(": überzählige Felder"));
    }
    QString ort() const { return m_wo + u'.' + m_feld; }

private:
    QCborArray m_a;
    QString m_wo;
    // Index of the next field to take.
    qsizetype m_i;
    QString m_feld;
    // Keeps the value taken last alive for the reference that naechster() returns.
    QCborValue m_wert;
};

// One reader per type; the second parameter only selects it.
TBeitritt lies(TFeldleser& l, TBeitritt n) {
    n.spielversion = l.spielversion("spielversion");
    n.code = l.text("code");
    if (n.code.size() != Codelaenge) l.bereich();
    for (const QChar c : n.code)
        if (c.unicode() == 0 || c.unicode() > 127 || !std::strchr(Codezeichen, char(c.unicode())))
            l.bereich();
    n.name = l.name("name");
    if (n.name.isEmpty()) l.bereich();
    n.wiederkehr = l.ganz("wiederkehr", 0, MaxZaehler);
    n.computer = l.wahrheit("computer");
    return n;
}
TAngenommen lies(TFeldleser& l, TAngenommen n) {
    TFeldleser sitze = l.liste("sitze", 1, MaxSpieler);
    for (qsizetype k = 0; k < sitze.Anzahl(); ++k) {
        n.sitze.push_back(sitze.sitz("sitz"));
        if (k > 0 && n.sitze[std::size_t(k)] <= n.sitze[std::size_t(k - 1)]) sitze.bereich();
    }
    n.wiederkehr = l.ganz("wiederkehr", 1, MaxZaehler);
    return n;
}
TAbgelehnt lies(TFeldleser& l, TAbgelehnt n) {
    n.grund = TAblehnung(l.ganz("grund", 1, MaxAblehnung));
    n.spielversion = l.spielversion("spielversion");
    return n;
}
TSitze lies(TFeldleser& l, TSitze n) {
    TFeldleser sitze = l.liste("sitze", MaxSpieler, MaxSpieler);
    for (int i = 1; i <= MaxSpieler; ++i) {
        TFeldleser e = sitze.liste("sitz", 2, 2);
        TSitzeintrag& s = n.sitze[std::size_t(i)];
        s.art = TSitzart(e.ganz("art", 0, MaxSitzart));
        s.name = e.name("name");
        if (s.art == TSitzart::Frei && !s.name.isEmpty()) e.bereich();
    }
    return n;
}
TRundenstand lies(TFeldleser& l, TRundenstand n) {
    n.runde = l.ganz("runde", 1, MaxZaehler);
    n.breite = std::int32_t(l.ganz("breite", 1, MaxFeldkante));
    n.hoehe = std::int32_t(l.ganz("hoehe", 1, MaxFeldkante));
    TFeldleser planeten = l.liste("planeten", 1, MaxPlaneten);
    for (qsizetype k = 0; k < planeten.Anzahl(); ++k) {
        TFeldleser e = planeten.liste("planet", 5, 5);
        TNetzplanet p;
        p.x = e.reell("x", 0, n.breite);
        p.y = e.reell("y", 0, n.hoehe);
        p.masse = e.reell("masse", std::numeric_limits<double>::min(), MaxMasse);
        p.radius = std::int32_t(e.ganz("radius", 1, MaxFeldkante));
        p.bild = std::int32_t(e.ganz("bild", 0, 4));
        n.planeten.push_back(p);
    }
    TFeldleser stationen = l.liste("stationen", MaxSpieler, MaxSpieler);
    for (int i = 1; i <= MaxSpieler; ++i) {
        if (stationen.leer("station")) continue;
        TFeldleser e = stationen.liste("station", 6, 6);
        TNetzstation s;
        s.x = std::int32_t(e.ganz("x", 0, n.breite));
        s.y = std::int32_t(e.ganz("y", 0, n.hoehe));
        s.stehend = e.wahrheit("stehend");
        s.punkte = std::int32_t(e.ganz("punkte", -MaxPunkte, MaxPunkte));
        constexpr double groesste = std::numeric_limits<double>::max();
        s.v0 = e.reell("v0", -groesste, groesste);
        s.phi0 = e.reell("phi0", -groesste, groesste);
        n.stationen[std::size_t(i)] = s;
    }
    n.gesamt = l.sitzwerte("gesamt");
    n.amZug = l.sitz("amZug");
    if (!n.stationen[std::size_t(n.amZug)]) l.bereich();
    TFeldleser fluege = l.liste("fluege", 0, MaxFluegeImStand);
    for (qsizetype k = 0; k < fluege.Anzahl(); ++k) {
        TFeldleser e = fluege.liste("flug", 5, 5);
        TAbschuss f;
        f.schuss = e.ganz("schuss", 1, MaxZaehler);
        // Each shot once, and only from a station of this round: it is launched from there.
        if (!n.fluege.empty() && f.schuss <= n.fluege.back().schuss) e.bereich();
        f.sitz = e.sitz("sitz");
        if (!n.stationen[std::size_t(f.sitz)]) e.bereich();
        constexpr double groesste = std::numeric_limits<double>::max();
        f.v0 = e.reell("v0", -groesste, groesste);
        f.phi0 = e.reell("phi0", -groesste, groesste);
        f.uhr = e.ganz("uhr", 0, MaxZaehler);
        n.fluege.push_back(f);
    }
    n.ausgewertet = l.wahrheit("ausgewertet");
    return n;
}
TWerte lies(TFeldleser& l, TWerte n) {
    n.sitz = l.sitz("sitz");
    n.v0 = l.edittext("v0");
    n.phi0 = l.edittext("phi0");
    return n;
}
TFeuer lies(TFeldleser& l, TFeuer n) {
    n.sitz = l.sitz("sitz");
    n.v0 = l.feuertext("v0");
    n.phi0 = l.feuertext("phi0");
    return n;
}
TAbschuss lies(TFeldleser& l, TAbschuss n) {
    n.schuss = l.ganz("schuss", 1, MaxZaehler);
    n.sitz = l.sitz("sitz");
    constexpr double groesste = std::numeric_limits<double>::max();
    n.v0 = l.reell("v0", -groesste, groesste);
    n.phi0 = l.reell("phi0", -groesste, groesste);
    n.uhr = l.ganz("uhr", 0, MaxZaehler);
    return n;
}
TZug lies(TFeldleser& l, TZug n) {
    n.sitz = l.sitz("sitz");
    return n;
}
TStationsfall lies(TFeldleser& l, TStationsfall n) {
    n.opfer = l.sitz("opfer");
    n.schuetze = l.sitz("schuetze", 0);
    n.vx = l.reell("vx", -MaxTruemmertempo, MaxTruemmertempo);
    n.vy = l.reell("vy", -MaxTruemmertempo, MaxTruemmertempo);
    n.uhr = l.ganz("uhr", 0, MaxZaehler);
    n.punkte = l.sitzwerte("punkte");
    n.keim = std::uint32_t(l.ganz("keim", 0, std::numeric_limits<std::uint32_t>::max()));
    return n;
}
TFlugende lies(TFeldleser& l, TFlugende n) {
    n.schuss = l.ganz("schuss", 1, MaxZaehler);
    n.schritte = l.ganz("schritte", 0, MaxZaehler);
    n.planet = int(l.ganz("planet", 0, MaxPlaneten));
    n.uhr = l.ganz("uhr", 0, MaxZaehler);
    return n;
}
TRundenende lies(TFeldleser& l, TRundenende n) {
    n.runde = l.ganz("runde", 1, MaxZaehler);
    n.punkte = l.sitzwerte("punkte");
    n.gesamt = l.sitzwerte("gesamt");
    return n;
}
TWeiter lies(TFeldleser& l, TWeiter n) {
    n.runde = l.ganz("runde", 1, MaxZaehler);
    return n;
}
TPing lies(TFeldleser& l, TPing n) {
    n.nummer = l.ganz("nummer", 0, MaxZaehler);
    n.uhr = l.ganz("uhr", 0, MaxZaehler);
    return n;
}
TPong lies(TFeldleser& l, TPong n) {
    n.nummer = l.ganz("nummer", 0, MaxZaehler);
    n.uhrPing = l.ganz("uhrPing", 0, MaxZaehler);
    n.uhrPong = l.ganz("uhrPong", 0, MaxZaehler);
    return n;
}
TTschuess lies(TFeldleser& l, TTschuess n) {
    n.grund = TAbschied(l.ganz("grund", 0, MaxAbschied));
    return n;
}

// Builds a table with one function per alternative of TNachricht, so a new type needs a lies()
// overload but no further case here. Each function passes a default-built record, which selects
// the overload and supplies the starting values.
template <std::size_t... I> TNachricht liesTyp(int typ, TFeldleser& l, std::index_sequence<I...>) {
    using TLeser = TNachricht (*)(TFeldleser&);
    static constexpr TLeser leser[] = {[](TFeldleser& f) -> TNachricht {
        return lies(f, std::variant_alternative_t<I, TNachricht>{});
    }...};
    // typ must already lie in 1 to Typanzahl; the table is read without a check. Type 1 takes
    // entry 0, TBeitritt.
    return leser[typ - 1](l);
}

} // namespace

// The number follows from the place in the variant: TFeuer has index 6 and thus type 7. Reordering
// the alternatives or inserting one changes the wire format.
int Nachrichtentyp(const TNachricht& n) {
    return int(n.index()) + 1;
}

bool DarfSenden(TRolle absender, int typ) {
    if (typ < 1 || typ > Typanzahl) return false;
    // Either side: the values shown (a joiner's for its own seats), ping, pong and goodbye.
    if (typ == Typnummer<TWerte>() || typ == Typnummer<TPing>() || typ == Typnummer<TPong>() ||
        typ == Typnummer<TTschuess>())
        return true;
    // A joiner asks to join and to fire; everything else is the host's word.
    const bool vomMitspieler = typ == Typnummer<TBeitritt>() || typ == Typnummer<TFeuer>();
    // True when sender and type belong to the same side: for the host, TZug gives false == false
    // and is allowed, TFeuer gives false == true and is not. A new type counts as the host's
    // unless it is named above.
    return (absender == TRolle::Mitspieler) == vomMitspieler;
}

// The fields follow the header in the same array, not in a nested one: the turn of seat 3 becomes
// [1, 9, 3]. Ranges and total size are not checked here; a record outside the decoder's limits is
// refused on arrival.
QByteArray KodiereNachricht(const TNachricht& n) {
    QCborArray a{z(Protokollversion), Nachrichtentyp(n)};
    for (const QCborValue& v : std::visit([](const auto& m) { return felder(m); }, n)) a.append(v);
    return QCborValue(a).toCbor();
}

TEmpfang DekodiereNachricht(QByteArrayView daten, TRolle absender) {
    TEmpfang e;
    try {
        const QCborArray a =
            LiesCborListe(daten, MaxNachrichtengroesse, QStringLiteral("Nachricht"));
        // The version first: a peer of another version gets to know why, whatever else it sent.
        if (a.isEmpty() || !a.at(0).isInteger())
            weise(TProtokollfehler::FalscheForm, QStringLiteral("ohne Protokollversion"));
        // Stored before the comparison, so that the caller learns the peer's version from a
        // refusal too. It stays 0 when none could be read.
        e.version = a.at(0).toInteger();
        if (e.version != Protokollversion)
            weise(TProtokollfehler::FremdeVersion,
                  QStringLiteral("Protokollversion %1").arg(e.version));
        if (a.size() < Kopflaenge || !a.at(1).isInteger())
            weise(TProtokollfehler::FalscheForm, QStringLiteral("ohne Nachrichtentyp"));
        const std::int64_t typ = a.at(1).toInteger();
        if (typ < 1 || typ > Typanzahl)
            weise(TProtokollfehler::UnbekannterTyp, QStringLiteral("Nachrichtentyp %1").arg(typ));
        const QString typname = QString::fromLatin1(Typnamen[typ - 1]);
        // Checked before any field is read, so a type the sender may not use is refused as such,
        // whatever its fields hold.
        if (!DarfSenden(absender, int(typ)))
            weise(TProtokollfehler::NichtErlaubt,
                  typname + (absender == TRolle::Gastgeber ? QStringLiteral(" vom Gastgeber")
                                                           : QStringLiteral(" vom Mitspieler")));
        TFeldleser l(a, typname, Kopflaenge);
        // Read into a local first; the result gets the message only after ende() has found nothing
        // left over.
        TNachricht n = liesTyp(int(typ), l, std::make_index_sequence<Typanzahl>{});
        l.ende();
        e.nachricht = std::move(n);
    } catch (const TUngueltig& u) {
        e.nachricht.reset();
        e.fehler = u.art;
        e.text = u.text;
    }
    return e;
}

// An empty text passes, and nothing here asks for a number; feuertext() adds the check for
// overflow.
bool IstEdittext(const QString& text) {
    if (text.size() > MaxZahlenlaenge) return false;
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return false;
    return true;
}
