/*
 * Counts, cuts and pads text by walking Qt's grapheme boundaries, whose positions are code-unit
 * indices that QString can cut at.
 */
#include "programm/Schriftzeichen.h"

#include <QTextBoundaryFinder>

namespace {

// The code-unit position after the first n characters of text, or -1 if it has fewer.
qsizetype endeNachZeichen(const QString& text, int n) {
    QTextBoundaryFinder grenzen(QTextBoundaryFinder::Grapheme, text);
    qsizetype pos = 0;
    // For n of 0 or less pos stays 0, and ErsteZeichen returns an empty text.
    for (int k = 0; k < n; ++k) {
        pos = grenzen.toNextBoundary();
        if (pos < 0) return -1;
    }
    return pos;
}

} // namespace

int Zeichenzahl(const QString& text) {
    QTextBoundaryFinder grenzen(QTextBoundaryFinder::Grapheme, text);
    int zahl = 0;
    while (grenzen.toNextBoundary() >= 0) ++zahl;
    return zahl;
}

QString ErsteZeichen(const QString& text, int n) {
    const qsizetype ende = endeNachZeichen(text, n);
    return ende < 0 ? text : text.left(ende);
}

QString LinksbuendigZeichen(const QString& text, int breite) {
    // Counted in characters, not code units: a lone emoji padded to 3 gets two blanks.
    const int fehlend = breite - Zeichenzahl(text);
    return fehlend > 0 ? text + QString(fehlend, u' ') : text;
}
