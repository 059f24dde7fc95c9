#pragma once
// One function per picture of the game; each draws it the same way on every run, at massstab
// times its size each way for screens of that density.
#include "Grundlagen.h"

#include <string>

Bild zeichneErde(int massstab = 1);
Bild zeichneNeptun(int massstab = 1);
Bild zeichneJupiter(int massstab = 1);
Bild zeichneRoterPlanet(int massstab = 1);
Bild zeichneMond(int massstab = 1);
Bild zeichneExplosion(int massstab = 1);
Bild zeichneHintergrund(int massstab = 1);
Bild zeichneSymbol();
Bild zeichneSymbol(int seite);
std::string symbolAlsSvg();
