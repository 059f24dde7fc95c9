#pragma once
// Characters as a player sees them: grapheme clusters. An emoji (a surrogate pair) or a letter
// with its combining accent is one character, and is never cut in half.
#include <QString>

// The number of characters in text.
int Zeichenzahl(const QString& text);

// The first n characters of text (all of it if it has fewer).
QString ErsteZeichen(const QString& text, int n);

// text padded with blanks on the right to breite characters; a longer text stays whole.
QString LinksbuendigZeichen(const QString& text, int breite);
