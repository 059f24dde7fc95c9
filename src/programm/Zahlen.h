#pragma once
// The control panel's two number conventions, independent of the system's locale.
#include <QString>

// Edit text to double; throws Fliesskommaueberlauf for a value beyond the double range.
double TextZuZahl(const QString& text);

// Exactly three decimals, halves away from zero on the exact binary value; a negative value
// keeps its sign even when it rounds to zero.
QString DreiDezimalen(double wert);

// Into [0, 360), as repeated steps of 360 would give, but also for magnitudes where such
// steps would never end.
double NormiereWinkel(double winkel);
