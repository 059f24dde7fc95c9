#pragma once
// The input of fuzz_gastgeber, shared with the generator of its seed corpus: a sequence of
// pieces, each one connection's next bytes. A piece is a control byte, a 2-byte big-endian
// length and that many bytes (fewer when the input ends first). The control byte's low four
// bits name one of 16 connections (opened at its first piece, and anew after it was closed);
// its high bits ask for something after the bytes have been taken.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace Gastgeberstrom {

inline constexpr int Verbindungen = 16;
// After the piece: this side closes the connection.
inline constexpr std::uint8_t Schliessen = 0x10;
// After the piece: the host's clock jumps past the silence time and its ping timer runs.
inline constexpr std::uint8_t Stille = 0x20;
// After the piece: the host's game starts (the seats still waiting are left out).
inline constexpr std::uint8_t Spielbeginn = 0x40;
// After the piece: the host announces a turn to every joiner.
inline constexpr std::uint8_t Ansage = 0x80;

// The host's code is drawn at random; every occurrence of this one in the input becomes it,
// so that a join of the corpus is taken and a saved input replays alike.
inline constexpr char Platzhaltercode[] = "FUZZ22";
// The game version the fuzzed host asks for (not the game's, so that the corpus outlives it).
inline QString Spielversion() {
    return QStringLiteral("fuzz");
}

struct TStueck {
    int verbindung = 0;
    std::uint8_t nachher = 0; // the high bits of the control byte
    QByteArray daten;
};

inline std::vector<TStueck> Zerlege(QByteArrayView eingabe) {
    std::vector<TStueck> stuecke;
    qsizetype i = 0;
    while (i < eingabe.size()) {
        const auto steuer = std::uint8_t(eingabe[i]);
        qsizetype laenge = 0;
        if (i + 2 < eingabe.size())
            laenge = qsizetype(std::uint8_t(eingabe[i + 1])) << 8 | std::uint8_t(eingabe[i + 2]);
        i = std::min(i + 3, eingabe.size());
        laenge = std::min(laenge, eingabe.size() - i);
        stuecke.push_back(
            {steuer & 0x0f, std::uint8_t(steuer & 0xf0), eingabe.sliced(i, laenge).toByteArray()});
        i += laenge;
    }
    return stuecke;
}

inline QByteArray Setze(const std::vector<TStueck>& stuecke) {
    QByteArray aus;
    for (const TStueck& s : stuecke) {
        const QByteArray d = s.daten.left(0xffff);
        aus += char(std::uint8_t(s.verbindung & 0x0f) | (s.nachher & 0xf0));
        aus += char(d.size() >> 8);
        aus += char(d.size() & 0xff);
        aus += d;
    }
    return aus;
}

} // namespace Gastgeberstrom
