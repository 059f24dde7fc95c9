#pragma once
// The control panel's two number conventions, independent of the system's locale.
#include <QString>
#include <stdexcept>

// The floating-point overflow of a number text beyond the range of a double.
class TFliesskommaueberlauf : public std::runtime_error {
public:
    TFliesskommaueberlauf();
};

// Edit text to double; throws TFliesskommaueberlauf for a value beyond the double range.
double TextZuZahl(const QString& text);

// Whether TextZuZahl stops reading the text at a comma: a decimal comma where the point belongs,
// so that only the digits before it count as the value's, or all digits taken together.
bool StopptAmKomma(const QString& text);

// Exactly three decimals, halves away from zero on the exact binary value; a negative value
// keeps its sign even when it rounds to zero.
QString DreiDezimalen(double wert);

// Into [0, 360), as repeated steps of 360 would give, but also for magnitudes where such
// steps would never end.
double NormiereWinkel(double winkel);
