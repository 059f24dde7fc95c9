#pragma once
// The battlefield's persistent picture with the pen semantics the game relies on: one shared
// pen (colour, width, copy or XOR), lines that cover their start pixel but not their end
// pixel, so an XOR polyline drawn twice restores every pixel, joints included. Coordinates may
// lie anywhere in the 64-bit range; what falls outside the picture is ignored.
#include "Grundlagen/Farben.h"

#include <QImage>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <functional>
#include <vector>

class TZeichenflaeche {
public:
    enum class Modus { Kopieren, Xor };

    explicit TZeichenflaeche(QSize groesse = {});

    // Keeps what both sizes share; new area is black. Memory once held is kept: a size within
    // it takes no new memory, whose pages the first drawing would touch one by one.
    void SetzeGroesse(QSize groesse);
    // Memory for pictures up to this size, touched now; picture and size stay as they are.
    void Reserviere(QSize groesse);
    QSize Groesse() const { return m_bild.size(); }
    // For reading and painting. The surface writes through a pointer of its own, so a picture
    // to keep is taken with copy(), never as a shallow copy.
    const QImage& Bild() const { return m_bild; }

    void SetzeStiftfarbe(Farbwert farbe) { m_stiftfarbe = farbe; }
    void SetzeStiftbreite(int breite) { m_stiftbreite = breite < 1 ? 1 : breite; }
    void SetzeStiftmodus(Modus modus) { m_modus = modus; }
    void SetzePinselfarbe(Farbwert farbe) { m_pinselfarbe = farbe; }
    Farbwert Stiftfarbe() const { return m_stiftfarbe; }
    int Stiftbreite() const { return m_stiftbreite; }
    Modus Stiftmodus() const { return m_modus; }
    Farbwert Pinselfarbe() const { return m_pinselfarbe; }

    void moveTo(std::int64_t x, std::int64_t y);
    // A line that ends outside the 32-bit range is not drawn; the pen moves all the same.
    void lineTo(std::int64_t x, std::int64_t y);
    // Bounding box with right and bottom exclusive: filled with the brush, outlined with the pen.
    void Ellipse(std::int64_t links, std::int64_t oben, std::int64_t rechts, std::int64_t unten);

    void SetzePixel(std::int64_t x, std::int64_t y, Farbwert farbe) {
        if (!imBild(x, y)) return;
        const std::uint32_t rgb = alsQRgb(farbe);
        if (rgb == FuchsiaRgb) m_fuchsiaMoeglich = true;
        m_pixel[y * m_zeile + x] = rgb;
        markiere(int(x), int(y), int(x), int(y));
    }
    // Outside the picture: Farbe::Ungueltig.
    Farbwert Pixel(std::int64_t x, std::int64_t y) const {
        if (!imBild(x, y)) return Farbe::Ungueltig;
        return ausQRgb(m_pixel[y * m_zeile + x]);
    }

    // Fills with the brush everything reachable from (x, y) that is not the border colour.
    void FuelleBisRand(std::int64_t x, std::int64_t y, Farbwert rand);

    // Opaque, natural size, top-left corner at (x, y).
    void ZeichneBild(std::int64_t x, std::int64_t y, const QImage& quelle);
    // Stretched into the box (right and bottom exclusive) by the nearest source pixel.
    void ZeichneBildGestreckt(std::int64_t links, std::int64_t oben, std::int64_t rechts,
                              std::int64_t unten, const QImage& quelle);

    // What was touched since the last call, in tiles of Kachel pixels; empty when nothing
    // changed. Tiles, not one bounding rectangle: debris far apart must not make every frame
    // repaint the whole window.
    QRegion NimmVeraendert();
    static constexpr int Kachel = 32;
    // Called when the first change after NimmVeraendert() is made, so screen updates can be
    // gathered into one per frame.
    void BeiErsterAenderung(std::function<void()> rueckruf) {
        m_beiAenderung = std::move(rueckruf);
    }

private:
    static constexpr std::uint32_t FuchsiaRgb = alsQRgb(Farbe::Fuchsia);

    bool imBild(std::int64_t x, std::int64_t y) const {
        return x >= 0 && y >= 0 && x < m_breite && y < m_hoehe;
    }
    // A tile's state: changed since NimmVeraendert(), and known to hold only pixels of the
    // last whole-picture fill's colour.
    static constexpr std::uint8_t Veraendert = 1, Einfarbig = 2;
    // Marks the tiles a rectangle of the picture touches; r must lie inside the picture.
    // Whatever was written there, the tile is no longer known to be of one colour.
    void markiere(int links, int oben, int rechts, int unten) {
        for (int ky = oben / Kachel; ky <= unten / Kachel; ++ky)
            for (int kx = links / Kachel; kx <= rechts / Kachel; ++kx)
                m_kacheln[std::size_t(ky * m_kachelnX + kx)] = Veraendert;
        if (!m_veraendert) {
            m_veraendert = true;
            if (m_beiAenderung) m_beiAenderung();
        }
    }
    void markiere(const QRect& r) {
        const QRect innen = r & m_bild.rect();
        if (!innen.isEmpty()) markiere(innen.left(), innen.top(), innen.right(), innen.bottom());
    }
    void zeichneDuenneLinie(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void zeichneBreiteLinie(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1);
    void stempel(std::int64_t x, std::int64_t y, std::uint32_t rgb);
    void fuelleGanz(std::uint32_t fuellung);
    // New memory of this size, touched: the picture copied over, black elsewhere.
    void nimmSpeicher(QSize groesse);
    QRect bildAusschnitt(std::int64_t l, std::int64_t t, std::int64_t r, std::int64_t b) const;

    // The pixels' memory, as large as the largest size reserved or set so far; m_bild shows its
    // top left part and keeps it alive as long as any copy of m_bild exists.
    QImage m_speicher;
    QImage m_bild;
    // The picture's pixels, row stride in pixels and size, kept here: the pixel loops must
    // neither ask the picture for each row nor call out of line for its size.
    std::uint32_t* m_pixel = nullptr;
    std::int64_t m_zeile = 0;
    int m_breite = 0;
    int m_hoehe = 0;
    // False only while no fuchsia pixel can be in the picture: then a fill bounded by fuchsia
    // reaches everything and needs no search for its border.
    bool m_fuchsiaMoeglich = false;
    // The colour of the tiles marked Einfarbig.
    std::uint32_t m_kachelfarbe = 0;
    Farbwert m_stiftfarbe = Farbe::Schwarz;
    Farbwert m_pinselfarbe = Farbe::Schwarz;
    int m_stiftbreite = 1;
    Modus m_modus = Modus::Kopieren;
    std::int64_t m_x = 0;
    std::int64_t m_y = 0;
    bool m_veraendert = false;
    int m_kachelnX = 0;
    std::vector<std::uint8_t> m_kacheln;
    std::function<void()> m_beiAenderung;
};
