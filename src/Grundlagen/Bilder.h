#pragma once
// The game's pictures, built in as resources and loaded once, on first use, on the
// user-interface thread: the five planets and the blast that the battlefield draws and the
// welcome window shows, and the dialogs' background.
#include <QImage>
#include <QPixmap>

enum TBildname { Erde_, Neptun_, Jupiter_, Jupiter2_, Mond_, Blast_, Hintergrund_, AnzahlBilder };

const QImage& Spielbild(TBildname bild);
// The planet picture for a planet's choice: 0..3 as named, any other value the moon.
const QImage& Planetenbild(int wahl);

// A picture as a dialog shows it on a screen of the given device pixel ratio: above 1 drawn
// from the picture of twice the size, which carries that ratio, so that it stays sharp; at 1
// the picture itself, pixel for pixel.
QPixmap Dialogbild(TBildname bild, qreal verhaeltnis);
