#pragma once
// Reduces a rendered picture to an 8-bit palette image.
#include "Grundlagen.h"

#include <QImage>

// Builds a palette of at most 256 colours from the picture's own colours (median cut, refined by
// a few k-means rounds) and maps every pixel to its nearest entry, without dithering: the game
// stretches the pictures by nearest pixel, and dither noise would grow into visible grain.
// The fixed colours are always in the palette, exactly.
QImage zuPalettenbild(const Bild& bild, const std::vector<QRgb>& feste);
