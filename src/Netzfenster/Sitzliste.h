#pragma once
// The seat rows of both waiting windows, the host's and a joiner's: per seat its colour, its
// name and what the seat is, a row hidden for a seat that takes no part.
#include "Netz/Nachrichten.h"

#include <QString>
#include <array>
#include <functional>

class QFont;
class QLabel;
class QWidget;
class TSpielersymbol;

struct TSitzliste {
    std::array<TSpielersymbol*, MaxSpieler + 1> Symbol{};
    std::array<QLabel*, MaxSpieler + 1> Sitzname{};
    std::array<QLabel*, MaxSpieler + 1> Sitzart{};

    static constexpr int Zeilenhoehe = 24;

    // The rows in eltern, the first at oben.
    void Baue(QWidget* eltern, int oben, const QFont& namenschrift, const QFont& artschrift);
    // Shows the seat table; beschreibung says what seat i is.
    void Zeige(const TSitze& sitze,
               const std::function<QString(int, const TSitzeintrag&)>& beschreibung);
};
