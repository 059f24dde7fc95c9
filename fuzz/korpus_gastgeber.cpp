// Writes the seed corpus of fuzz_gastgeber from the game's own encoder, so that a new protocol
// version needs only this program run again:
//   korpus_gastgeber fuzz/korpus/gastgeber          (writes the seeds)
//   korpus_gastgeber --pruefe fuzz/korpus/gastgeber (fails when one differs from its seed)
#include "Gastgeberstrom.h"
#include "Netz/Verbindung.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

namespace G = Gastgeberstrom;
using TStuecke = std::vector<G::TStueck>;

QByteArray rahmen(const TNachricht& n) {
    return TVerbindung::Rahmen(KodiereNachricht(n));
}

QByteArray beitritt(const QString& name, const QString& code = G::Platzhaltercode) {
    return rahmen(TBeitritt{G::Spielversion(), code, name, 0, false});
}

QByteArray pings(int anzahl) {
    QByteArray b;
    for (int i = 0; i < anzahl; ++i) b += rahmen(TPing{i, 1000 + i});
    return b;
}

// A frame's header alone: this length, and none of its bytes.
QByteArray kopf(quint32 laenge) {
    QByteArray k(TVerbindung::Rahmenkopf, '\0');
    qToBigEndian(laenge, k.data());
    return k;
}

// Bytes that mean nothing, the same on every run.
QByteArray muell(int anzahl, std::uint32_t keim) {
    QByteArray b;
    for (int i = 0; i < anzahl; ++i) {
        keim = keim * 1664525u + 1013904223u;
        b += char(keim >> 24);
    }
    return b;
}

// A join the host cannot read: the next protocol version in its first field.
QByteArray fremdeVersion() {
    QByteArray cbor = KodiereNachricht(
        TBeitritt{G::Spielversion(), G::Platzhaltercode, QStringLiteral("Zukunft"), 0, false});
    static_assert(Protokollversion + 1 < 24, "one byte in CBOR");
    cbor[1] = char(Protokollversion + 1);
    return TVerbindung::Rahmen(cbor);
}

std::map<std::string, TStuecke> saaten() {
    std::map<std::string, TStuecke> s;
    s["beitritt_spiel"] = {{0, 0, beitritt(QStringLiteral("Ada"))},
                           {0, 0, rahmen(TPing{1, 2})},
                           {0, 0, rahmen(TWerte{1, QStringLiteral("4"), QStringLiteral("0")})},
                           {0, 0, rahmen(TFeuer{1, QStringLiteral("4.5"), QStringLiteral("30")})},
                           {0, 0, rahmen(TPong{3, 1, 2})},
                           // Seat 3 is not Ada's: ignored.
                           {0, 0, rahmen(TWerte{3, QStringLiteral("1"), QStringLiteral("2")})},
                           {0, G::Spielbeginn | G::Ansage, rahmen(TPing{2, 3})},
                           {0, 0, rahmen(TFeuer{1, QStringLiteral("1e1"), QStringLiteral("-")})},
                           // Beyond the panel's range: Ada is dropped.
                           {0, 0, rahmen(TFeuer{1, QStringLiteral("1e3"), QStringLiteral("-")})}};
    // Every seat taken (the host stops listening), one joiner lost (it listens again), a new
    // one refused because the seat is kept for the lost one's return.
    s["alle_sitze"] = {{0, 0, beitritt(QStringLiteral("Ada"))},
                       {1, 0, beitritt(QStringLiteral("Bo"))},
                       {2, 0, beitritt(QStringLiteral("Cy"))},
                       {3, 0, rahmen(TPing{1, 1})},
                       {0, G::Schliessen, {}},
                       {3, 0, beitritt(QStringLiteral("Dan"))},
                       {1, G::Spielbeginn | G::Ansage, rahmen(TPing{5, 5})}};
    // One join and one shot cut into pieces of every size, the length in front cut too.
    {
        const QByteArray strom = beitritt(QStringLiteral("Stück")) +
                                 rahmen(TFeuer{1, QStringLiteral("12.5"), QStringLiteral("45")}) +
                                 pings(3);
        TStuecke t;
        for (qsizetype i = 0, n = 1; i < strom.size(); i += n, n = n % 7 + 1)
            t.push_back({0, 0, strom.mid(i, n)});
        s["stuecke"] = t;
    }
    s["halber_rahmen"] = {{0, 0, beitritt(QStringLiteral("Ada"))},
                          {0, 0, rahmen(TPing{1, 1}).left(7)},
                          {1, 0, kopf(40) + muell(10, 7)},
                          {2, 0, kopf(40).left(2)}};
    s["uebergross"] = {{0, 0, kopf(quint32(MaxNachrichtengroesse) + 1) + muell(64, 1)},
                       {1, 0, beitritt(QStringLiteral("Bo")) + kopf(0xffffffffu)}};
    s["leerer_rahmen"] = {{0, 0, kopf(0)},
                          {1, 0, beitritt(QStringLiteral("Bo")) + rahmen(TPing{1, 1}) + kopf(0)}};
    s["muell"] = {{0, 0, kopf(32) + muell(32, 3)},
                  {1, 0, muell(200, 11)},
                  {2, 0, beitritt(QStringLiteral("Cy")) + kopf(5) + muell(5, 5)}};
    s["vor_beitritt"] = {
        {0, 0, rahmen(TWerte{1, QStringLiteral("4"), QStringLiteral("0")})},
        {1, 0, rahmen(TPing{1, 1}) + rahmen(TFeuer{1, QStringLiteral("4"), QStringLiteral("0")})},
        {2, 0, rahmen(TZug{1})}};
    s["abgelehnt"] = {{0, 0, beitritt(QStringLiteral("Ada"), QStringLiteral("AAAAAA"))},
                      {1, 0,
                       rahmen(TBeitritt{QStringLiteral("0.0.0"), G::Platzhaltercode,
                                        QStringLiteral("Alt"), 0, false})},
                      {2, 0, fremdeVersion()},
                      {3, 0,
                       rahmen(TBeitritt{G::Spielversion(), G::Platzhaltercode,
                                        QStringLiteral("Wieder"), 12345, false})},
                      {4, 0, beitritt(QStringLiteral("Ada"), QStringLiteral("AAAAAA")) + pings(2)}};
    s["zweiter_beitritt"] = {
        {0, 0, beitritt(QStringLiteral("Ada")) + beitritt(QStringLiteral("Ada"))}};
    // More connections than the host keeps pending, then all of them silent too long.
    {
        TStuecke t;
        for (int i = 0; i < 12; ++i) t.push_back({i, 0, rahmen(TPing{i, i}) + kopf(9)});
        t.push_back({12, G::Stille, {}});
        t.push_back({13, 0, beitritt(QStringLiteral("Neu"))});
        s["anwaerter"] = t;
    }
    s["flut"] = {{0, 0, beitritt(QStringLiteral("Flut"))},
                 {0, 0, pings(3000).left(0xffff)},
                 {1, 0, pings(3000).left(0xffff)}};
    s["tschuess"] = {{0, 0, beitritt(QStringLiteral("Ada")) + rahmen(TTschuess{TAbschied::Ende})},
                     {0, 0, rahmen(TWerte{1, QStringLiteral("4"), QStringLiteral("0")})},
                     {0, G::Schliessen, {}},
                     {1, 0, beitritt(QStringLiteral("Bo"))},
                     {1, G::Stille, rahmen(TPing{1, 1})}};
    // Lost, back by its name alone, and gone on purpose before the game: its seat waits again.
    s["zurueck_und_fort"] = {
        {0, 0, beitritt(QStringLiteral("Ada"))},
        {0, G::Schliessen, {}},
        {0, 0, beitritt(QStringLiteral("Ada")) + rahmen(TTschuess{TAbschied::Ende})},
        {1, 0, beitritt(QStringLiteral("Bo"))}};
    return s;
}

} // namespace

int main(int argc, char** argv) {
    const bool pruefen = argc == 3 && std::strcmp(argv[1], "--pruefe") == 0;
    if (argc != 2 && !pruefen) {
        std::fprintf(stderr, "usage: %s [--pruefe] FOLDER\n", argv[0]);
        return 2;
    }
    const QDir ordner(QString::fromLocal8Bit(argv[argc - 1]));
    if (!pruefen && !ordner.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "%s: cannot be made\n", argv[argc - 1]);
        return 1;
    }
    int veraltet = 0;
    for (const auto& [name, stuecke] : saaten()) {
        const QByteArray inhalt = G::Setze(stuecke);
        QFile datei(ordner.filePath(QString::fromStdString(name)));
        if (pruefen) {
            if (!datei.open(QIODevice::ReadOnly) || datei.readAll() != inhalt) {
                std::fprintf(stderr, "%s differs from its seed\n", qPrintable(datei.fileName()));
                ++veraltet;
            }
        } else if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size()) {
            std::fprintf(stderr, "%s: cannot be written\n", qPrintable(datei.fileName()));
            return 1;
        }
    }
    if (veraltet > 0)
        std::fprintf(stderr, "write the seeds anew: %s %s\n", argv[0], argv[argc - 1]);
    return veraltet > 0 ? 1 : 0;
}
