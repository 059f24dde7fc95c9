#include "Spieltabelle/Spieler.h"

#include "Grundlagen/Schriftzeichen.h"

std::array<TSpieler, MaxSpieler + 1> Spieler{};
std::int32_t Spieleranzahl = 0;
std::int32_t aktuellerSpieler = 1;

const std::array<TSlotvorgabe, MaxSpieler + 1> Slotvorgaben{{
    {Farbe::Schwarz, u""},
    {Farbe::Rot, u"Spieler rot"},
    {Farbe::Lime, u"Spieler grün"},
    {Farbe::Gelb, u"Spieler gelb"},
    {Farbe::Aqua, u"Spieler blau"},
    {Farbe::Weiss, u"Spieler weiß"},
}};

void SpielerZuruecksetzen() {
    Spieler.fill(TSpieler{});
    Spieleranzahl = 0;
    aktuellerSpieler = 1;
}

QString BereinigeNamen(const QString& name) {
    return BereinigeZeile(name, MaxNamenslaenge, MaxNamensbytes);
}
