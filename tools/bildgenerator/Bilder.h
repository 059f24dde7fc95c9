#pragma once
// One function per picture of the game; each draws it the same way on every run.
#include "Grundlagen.h"

#include <string>

Bild zeichneErde();
Bild zeichneNeptun();
Bild zeichneJupiter();
Bild zeichneRoterPlanet();
Bild zeichneMond();
Bild zeichneExplosion();
Bild zeichneHintergrund();
Bild zeichneSymbol();
Bild zeichneSymbol(int seite);
std::string symbolAlsSvg();
