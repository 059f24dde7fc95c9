#pragma once
// One function per picture of the game; each draws it the same way on every run.
#include "Grundlagen.h"

Bild zeichneErde();
Bild zeichneNeptun();
Bild zeichneJupiter();
Bild zeichneRoterPlanet();
Bild zeichneMond();
Bild zeichneExplosion();
Bild zeichneHintergrund();
Bild zeichneSymbol();
