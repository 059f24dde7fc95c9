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

// A character made of more code points than this is cut to its first ones: enough for a
// letter with its accents and for an emoji sequence, not for a letter that hides thousands of
// marks.
inline constexpr int MaxCodepunkteJeZeichen = 8;

// A name, typed or from the network, as one line that cannot reorder the text it is put into:
// control characters, line breaks and the bidirectional formatting characters dropped, each
// character cut to MaxCodepunkteJeZeichen code points, the whole cut to at most zeichen
// characters and maxBytes bytes of UTF-8, never inside a character.
QString BereinigeZeile(const QString& text, int zeichen, qsizetype maxBytes);

// text as it is to stand inside a longer text: set apart between a first-strong isolate and
// its pop, so that a name written right to left is shown as such without turning the numbers
// and words around it. A text without right-to-left characters cannot turn anything and is
// returned as it is.
QString Isoliere(const QString& text);
