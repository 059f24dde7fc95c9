#include "Grundlagen/Schriftzeichen.h"

#include <QTextBoundaryFinder>

namespace {

// The code-unit position after the first n characters of text, or -1 if it has fewer.
qsizetype endeNachZeichen(const QString& text, int n) {
    QTextBoundaryFinder grenzen(QTextBoundaryFinder::Grapheme, text);
    qsizetype pos = 0;
    for (int k = 0; k < n; ++k) {
        pos = grenzen.toNextBoundary();
        if (pos < 0) return -1;
    }
    return pos;
}

// The bidirectional formatting characters: marks, embeddings, overrides and isolates.
bool istRichtungszeichen(char16_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString ohneRichtungszeichen(const QString& text) {
    QString sauber = text;
    sauber.removeIf([](QChar c) { return istRichtungszeichen(c.unicode()); });
    return sauber;
}

// Calls f with each code point of text and its number of code units, a surrogate pair as one.
template <typename F> void jedemCodepunkt(QStringView text, F&& f) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text[i + 1]), qsizetype{2});
            ++i;
        } else {
            f(char32_t(c.unicode()), qsizetype{1});
        }
    }
}

qsizetype utf8Bytes(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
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
    const int fehlend = breite - Zeichenzahl(text);
    return fehlend > 0 ? text + QString(fehlend, u' ') : text;
}

QString BereinigeZeile(const QString& text, int zeichen, qsizetype maxBytes) {
    QString sauber;
    sauber.reserve(text.size());
    for (const QChar c : text) {
        const auto k = c.category();
        if (k == QChar::Other_Control || k == QChar::Separator_Line ||
            k == QChar::Separator_Paragraph || istRichtungszeichen(c.unicode()))
            continue;
        sauber.append(c);
    }
    QString ergebnis;
    qsizetype bytes = 0;
    QTextBoundaryFinder grenzen(QTextBoundaryFinder::Grapheme, sauber);
    qsizetype anfang = 0;
    for (int n = 0; n < zeichen; ++n) {
        const qsizetype ende = grenzen.toNextBoundary();
        if (ende < 0) break;
        // The character's first code points, up to the cap; a joiner left at its end would
        // join nothing.
        qsizetype laenge = 0, zeichenbytes = 0;
        int codepunkte = 0;
        char32_t letzter = 0;
        jedemCodepunkt(QStringView(sauber).sliced(anfang, ende - anfang),
                       [&](char32_t c, qsizetype einheiten) {
                           if (codepunkte == MaxCodepunkteJeZeichen) return;
                           ++codepunkte;
                           laenge += einheiten;
                           zeichenbytes += utf8Bytes(c);
                           letzter = c;
                       });
        if (letzter == 0x200D && codepunkte > 1) {
            --laenge;
            zeichenbytes -= utf8Bytes(letzter);
        }
        if (bytes + zeichenbytes > maxBytes) break;
        ergebnis += QStringView(sauber).sliced(anfang, laenge);
        bytes += zeichenbytes;
        anfang = ende;
    }
    return ergebnis;
}

QString Isoliere(const QString& text) {
    const QString sauber = ohneRichtungszeichen(text);
    bool rechtsNachLinks = false;
    jedemCodepunkt(sauber, [&](char32_t c, qsizetype) {
        const QChar::Direction r = QChar::direction(c);
        rechtsNachLinks =
            rechtsNachLinks || r == QChar::DirR || r == QChar::DirAL || r == QChar::DirAN;
    });
    if (!rechtsNachLinks) return sauber;
    return QChar(u'\u2068') + sauber + QChar(u'\u2069');
}
