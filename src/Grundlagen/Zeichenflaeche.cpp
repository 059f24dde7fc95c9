#include "Grundlagen/Zeichenflaeche.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

namespace {

// Runs of tiles to fill or to show go across gaps of up to this many tiles: one longer run
// costs less than two calls.
constexpr int Luecke = 2;

// The end of a run of a row's tiles that begins at von: nimm(k) tells whether tile k belongs
// to it, and takes it if so; the run goes on across gaps of up to Luecke tiles.
template <typename Nimm> int laufende(int von, int anzahl, Nimm nimm) {
    int bis = von;
    for (int k = von, luecke = 0; k < anzahl && luecke <= Luecke; ++k) {
        if (!nimm(k)) {
            ++luecke;
            continue;
        }
        luecke = 0;
        bis = k + 1;
    }
    return bis;
}

constexpr std::int64_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Max32 = std::numeric_limits<std::int32_t>::max();

// Fills a run of pixels; with `vorbei` through stores that go past the cache, for fills of
// megabytes, which then need not read what is about to be overwritten (measured: from 4 MB
// on this is quicker, at full HD and at 4K alike).
void fuelleSpeicher(std::uint32_t* anfang, std::size_t anzahl, std::uint32_t wert, bool vorbei) {
#if defined(__SSE2__)
    if (vorbei) {
        while (anzahl > 0 && reinterpret_cast<std::uintptr_t>(anfang) % 16 != 0) {
            *anfang++ = wert;
            --anzahl;
        }
        const __m128i vier = _mm_set1_epi32(static_cast<int>(wert));
        auto* block = reinterpret_cast<__m128i*>(anfang);
        const std::size_t bloecke = anzahl / 4;
        for (std::size_t k = 0; k < bloecke; ++k) _mm_stream_si128(block + k, vier);
        anfang += bloecke * 4;
        anzahl -= bloecke * 4;
    }
#else
    (void)vorbei;
#endif
    std::fill(anfang, anfang + anzahl, wert);
}

// Fills of more bytes than this go past the cache.
constexpr std::size_t GrosseFuellung = std::size_t(4) << 20;

// A picture of the top left part of speicher, which stays alive as long as any copy of the
// picture does: a copy taken before the surface changes its memory never points into freed
// memory. The picture's cleanup owns the reference it holds.
QImage zeigeSpeicher(const QImage& speicher, std::uint32_t* pixel, QSize groesse) {
    if (groesse.isEmpty()) return {};
    return QImage(
        reinterpret_cast<uchar*>(pixel), groesse.width(), groesse.height(), speicher.bytesPerLine(),
        QImage::Format_RGB32, [](void* halter) { delete static_cast<QImage*>(halter); },
        new QImage(speicher));
}

bool im32BitBereich(std::int64_t v) {
    return v >= Min32 && v <= Max32;
}

std::uint64_t betrag(std::int64_t v) {
    return v < 0 ? std::uint64_t(0) - std::uint64_t(v) : std::uint64_t(v);
}

} // namespace

TZeichenflaeche::TZeichenflaeche(QSize groesse) {
    SetzeGroesse(groesse);
}

void TZeichenflaeche::nimmSpeicher(QSize groesse) {
    QImage neu(groesse, QImage::Format_RGB32);
    auto* pixel = reinterpret_cast<std::uint32_t*>(neu.bits());
    const std::int64_t zeile = neu.bytesPerLine() / 4;
    const std::size_t breite = std::size_t(neu.width());
    for (int y = 0; y < neu.height(); ++y) {
        auto* ziel = pixel + y * zeile;
        const std::size_t alt = y < m_hoehe ? std::size_t(std::min(m_breite, neu.width())) : 0;
        if (alt > 0) std::copy_n(m_pixel + y * m_zeile, alt, ziel);
        std::fill(ziel + alt, ziel + breite, alsQRgb(Farbe::Schwarz));
    }
    m_speicher = std::move(neu);
    m_pixel = pixel;
    m_zeile = zeile;
}

void TZeichenflaeche::Reserviere(QSize groesse) {
    groesse = groesse.expandedTo(QSize(0, 0));
    if (groesse.width() <= m_speicher.width() && groesse.height() <= m_speicher.height()) return;
    nimmSpeicher(groesse.expandedTo(m_speicher.size()));
    m_bild = zeigeSpeicher(m_speicher, m_pixel, m_bild.size());
}

void TZeichenflaeche::SetzeGroesse(QSize groesse) {
    groesse = groesse.expandedTo(QSize(0, 0));
    if (groesse == m_bild.size() && !m_bild.isNull()) return;
    // What both sizes share stays; the rest of the new picture is black.
    const int w = groesse.width(), h = groesse.height();
    const int behalten = std::min(w, m_breite), behaltenHoch = std::min(h, m_hoehe);
    if (w > m_speicher.width() || h > m_speicher.height()) {
        nimmSpeicher(groesse.expandedTo(m_speicher.size()));
    } else {
        const std::size_t neu = std::size_t(w) * h - std::size_t(behalten) * behaltenHoch;
        const bool vorbei = neu * sizeof(std::uint32_t) > GrosseFuellung;
        for (int y = 0; y < h; ++y) {
            const int von = y < behaltenHoch ? behalten : 0;
            fuelleSpeicher(m_pixel + y * m_zeile + von, std::size_t(w - von),
                           alsQRgb(Farbe::Schwarz), vorbei);
        }
#if defined(__SSE2__)
        if (vorbei) _mm_sfence();
#endif
    }
    m_bild = zeigeSpeicher(m_speicher, m_pixel, groesse);
    m_breite = w;
    m_hoehe = h;
    // Every tile is shown anew; those wholly in the new area are known to be black, so the
    // clear that starts a round leaves them alone.
    m_kachelnX = (w + Kachel - 1) / Kachel;
    const int kachelnY = (h + Kachel - 1) / Kachel;
    m_kacheln.assign(std::size_t(m_kachelnX) * kachelnY, Veraendert);
    for (int ky = 0; ky < kachelnY; ++ky)
        for (int kx = 0; kx < m_kachelnX; ++kx)
            if (kx * Kachel >= behalten || ky * Kachel >= behaltenHoch)
                m_kacheln[std::size_t(ky * m_kachelnX + kx)] |= Einfarbig;
    m_kachelfarbe = alsQRgb(Farbe::Schwarz);
    if (!m_kacheln.empty() && !m_veraendert) {
        m_veraendert = true;
        if (m_beiAenderung) m_beiAenderung();
    }
}

// The whole picture in one colour. Tiles known to hold that colour already are left as they
// are, unchanged for the screen too: after a round, most of a large battlefield is still the
// black of the last clear, and neither the clear nor the next frame need touch it.
void TZeichenflaeche::fuelleGanz(std::uint32_t fuellung) {
    const bool gleicheFarbe = fuellung == m_kachelfarbe;
    const int zeilen = int(m_kacheln.size()) / std::max(m_kachelnX, 1);
    std::size_t zuFuellen = 0;
    for (const std::uint8_t k : m_kacheln) zuFuellen += !(gleicheFarbe && (k & Einfarbig));
    const bool vorbei = zuFuellen * Kachel * Kachel * sizeof(std::uint32_t) > GrosseFuellung;
    for (int ky = 0; ky < zeilen; ++ky) {
        auto* zeile = &m_kacheln[std::size_t(ky * m_kachelnX)];
        const int y0 = ky * Kachel, y1 = std::min(m_hoehe, y0 + Kachel);
        const auto schonSo = [&](int kx) { return gleicheFarbe && (zeile[kx] & Einfarbig); };
        for (int kx = 0; kx < m_kachelnX;) {
            if (schonSo(kx)) {
                ++kx;
                continue;
            }
            // A gap of tiles of the colour already is filled with the run.
            const int von = kx;
            kx = laufende(von, m_kachelnX, [&](int k) {
                if (schonSo(k)) return false;
                zeile[k] = Veraendert | Einfarbig;
                return true;
            });
            const int x0 = von * Kachel, x1 = std::min(m_breite, kx * Kachel);
            for (int y = y0; y < y1; ++y)
                fuelleSpeicher(m_pixel + y * m_zeile + x0, std::size_t(x1 - x0), fuellung, vorbei);
        }
    }
#if defined(__SSE2__)
    if (vorbei) _mm_sfence();
#endif
    m_kachelfarbe = fuellung;
    m_fuchsiaMoeglich = fuellung == FuchsiaRgb;
    if (zuFuellen > 0 && !m_veraendert) {
        m_veraendert = true;
        if (m_beiAenderung) m_beiAenderung();
    }
}

QRegion TZeichenflaeche::NimmVeraendert() {
    QRegion region;
    if (!m_veraendert) return region;
    m_veraendert = false;
    const int zeilen = int(m_kacheln.size()) / std::max(m_kachelnX, 1);
    std::vector<QRect> streifen;
    std::int64_t flaeche = 0;
    QRect umriss;
    for (int ky = 0; ky < zeilen; ++ky) {
        auto* zeile = &m_kacheln[std::size_t(ky * m_kachelnX)];
        for (int kx = 0; kx < m_kachelnX;) {
            if (!(zeile[kx] & Veraendert)) {
                ++kx;
                continue;
            }
            // A gap of unchanged tiles is shown with the strip.
            const int von = kx;
            kx = laufende(von, m_kachelnX, [&](int k) {
                if (!(zeile[k] & Veraendert)) return false;
                zeile[k] &= Einfarbig;
                return true;
            });
            streifen.emplace_back(von * Kachel, ky * Kachel, (kx - von) * Kachel, Kachel);
            flaeche += std::int64_t(kx - von) * Kachel * Kachel;
            umriss |= streifen.back();
        }
    }
    // Tiles that cover most of their bounding rectangle are shown as that rectangle: one large
    // copy to the screen costs less than many small ones.
    if (2 * flaeche > std::int64_t(umriss.width()) * umriss.height())
        return QRegion(umriss & m_bild.rect());
    region.setRects(streifen.data(), int(streifen.size()));
    return region & m_bild.rect();
}

QRect TZeichenflaeche::bildAusschnitt(std::int64_t l, std::int64_t t, std::int64_t r,
                                      std::int64_t b) const {
    const std::int64_t x0 = std::max<std::int64_t>(l, 0);
    const std::int64_t y0 = std::max<std::int64_t>(t, 0);
    const std::int64_t x1 = std::min<std::int64_t>(r, m_breite);
    const std::int64_t y1 = std::min<std::int64_t>(b, m_hoehe);
    if (x0 >= x1 || y0 >= y1) return {};
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

void TZeichenflaeche::moveTo(std::int64_t x, std::int64_t y) {
    m_x = x;
    m_y = y;
}

void TZeichenflaeche::lineTo(std::int64_t x, std::int64_t y) {
    const auto x0 = m_x, y0 = m_y;
    m_x = x;
    m_y = y;
    if (!im32BitBereich(x0) || !im32BitBereich(y0) || !im32BitBereich(x) || !im32BitBereich(y))
        return;
    if (m_stiftbreite <= 1)
        zeichneDuenneLinie(x0, y0, x, y);
    else
        zeichneBreiteLinie(x0, y0, x, y);
}

// Pixel k of a line from its start: the major axis steps by one, the minor offset is the exact
// k * minor / major rounded with halves away from the start. Computed without overflow for any
// 32-bit end points, and clipped to the picture before the walk, so a line of billions of
// pixels costs no more than the part of it that is visible.
namespace {
struct Linie {
    std::int64_t x0, y0;
    int sx, sy;
    std::uint64_t n;     // pixels of the line, end excluded
    std::uint64_t neben; // extent along the minor axis
    bool xHaupt;
};

Linie linie(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1) {
    Linie l{x0, y0, x1 >= x0 ? 1 : -1, y1 >= y0 ? 1 : -1, 0, 0, true};
    const auto adx = betrag(x1 - x0), ady = betrag(y1 - y0);
    l.xHaupt = adx >= ady;
    l.n = l.xHaupt ? adx : ady;
    l.neben = l.xHaupt ? ady : adx;
    return l;
}

// k range [von, bis) whose major coordinate lies within [lo, hi].
void klippe(const Linie& l, std::int64_t lo, std::int64_t hi, std::uint64_t& von,
            std::uint64_t& bis) {
    const std::int64_t start = l.xHaupt ? l.x0 : l.y0;
    const int s = l.xHaupt ? l.sx : l.sy;
    std::int64_t kmin, kmax; // inclusive
    if (s > 0) {
        kmin = lo - start;
        kmax = hi - start;
    } else {
        kmin = start - hi;
        kmax = start - lo;
    }
    kmin = std::max<std::int64_t>(kmin, 0);
    kmax = std::min<std::int64_t>(kmax, std::int64_t(l.n) - 1);
    if (kmax < kmin) {
        von = bis = 0;
        return;
    }
    von = std::uint64_t(kmin);
    bis = std::uint64_t(kmax) + 1;
}

template <typename F> void laufe(const Linie& l, std::uint64_t von, std::uint64_t bis, F&& f) {
    if (von >= bis) return;
    // Both factors stay below 2^32, so the product fits.
    const std::uint64_t p = von * l.neben;
    std::uint64_t q = p / l.n, r = p % l.n;
    for (std::uint64_t k = von; k < bis; ++k) {
        const std::int64_t versatz = std::int64_t(q + (2 * r >= l.n ? 1 : 0));
        const std::int64_t haupt = std::int64_t(k);
        if (l.xHaupt)
            f(l.x0 + l.sx * haupt, l.y0 + l.sy * versatz);
        else
            f(l.x0 + l.sx * versatz, l.y0 + l.sy * haupt);
        r += l.neben;
        if (r >= l.n) {
            r -= l.n;
            ++q;
        }
    }
}
} // namespace

void TZeichenflaeche::zeichneDuenneLinie(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                         std::int64_t y1) {
    const Linie l = linie(x0, y0, x1, y1);
    if (l.n == 0) return;
    std::uint64_t von, bis;
    klippe(l, 0, (l.xHaupt ? m_breite : m_hoehe) - 1, von, bis);
    if (von >= bis) return;
    const std::uint32_t rgb = alsQRgb(m_stiftfarbe);
    const std::uint32_t xorMaske = rgb & 0x00FFFFFFu;
    const bool xorModus = m_modus == Modus::Xor;
    if (rgb == FuchsiaRgb) m_fuchsiaMoeglich = true;
    std::int64_t minX = Max32, minY = Max32, maxX = Min32, maxY = Min32;
    laufe(l, von, bis, [&](std::int64_t x, std::int64_t y) {
        if (!imBild(x, y)) return;
        auto& p = m_pixel[y * m_zeile + x];
        if (xorModus) {
            p ^= xorMaske;
            if (p == FuchsiaRgb) m_fuchsiaMoeglich = true;
        } else {
            p = rgb;
        }
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    });
    if (minX <= maxX) markiere(QRect(QPoint(int(minX), int(minY)), QPoint(int(maxX), int(maxY))));
}

// A round pen: every pixel whose centre lies within half the pen width of the path's pixel.
void TZeichenflaeche::stempel(std::int64_t x, std::int64_t y, std::uint32_t rgb) {
    const int r = m_stiftbreite / 2;
    const double r2 = (m_stiftbreite / 2.0) * (m_stiftbreite / 2.0);
    for (int dy = -r; dy <= r; ++dy) {
        const std::int64_t py = y + dy;
        if (py < 0 || py >= m_hoehe) continue;
        auto* zeile = m_pixel + py * m_zeile;
        for (int dx = -r; dx <= r; ++dx) {
            const std::int64_t px = x + dx;
            if (px < 0 || px >= m_breite || dx * dx + dy * dy > r2) continue;
            zeile[px] = rgb;
        }
    }
}

// Wide pens have round ends and cover both end points. Only copy mode is meaningful for them:
// the game draws its XOR aids 1 px wide.
void TZeichenflaeche::zeichneBreiteLinie(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                                         std::int64_t y1) {
    const int r = m_stiftbreite / 2;
    const std::uint32_t rgb = alsQRgb(m_stiftfarbe);
    if (rgb == FuchsiaRgb) m_fuchsiaMoeglich = true;
    const Linie l = linie(x0, y0, x1, y1);
    const auto ausserhalb = [&](std::int64_t x, std::int64_t y) {
        return x < -r || y < -r || x >= m_breite + r || y >= m_hoehe + r;
    };
    std::int64_t minX = Max32, minY = Max32, maxX = Min32, maxY = Min32;
    const auto setze = [&](std::int64_t x, std::int64_t y) {
        if (ausserhalb(x, y)) return;
        stempel(x, y, rgb);
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    };
    if (l.n > 0) {
        std::uint64_t von, bis;
        klippe(l, -r, (l.xHaupt ? m_breite : m_hoehe) - 1 + r, von, bis);
        laufe(l, von, bis, setze);
    }
    setze(x1, y1);
    if (minX <= maxX)
        markiere(QRect(QPoint(int(minX) - r, int(minY) - r), QPoint(int(maxX) + r, int(maxY) + r)));
}

void TZeichenflaeche::Ellipse(std::int64_t links, std::int64_t oben, std::int64_t rechts,
                              std::int64_t unten) {
    if (rechts <= links || unten <= oben) return;
    if (!im32BitBereich(links) || !im32BitBereich(oben) || !im32BitBereich(rechts) ||
        !im32BitBereich(unten))
        return;
    const QRect sichtbar = bildAusschnitt(links, oben, rechts, unten);
    if (sichtbar.isEmpty()) return;
    const double rx = (rechts - links) / 2.0, ry = (unten - oben) / 2.0;
    const double cx = links + rx, cy = oben + ry;
    const auto innen = [&](std::int64_t x, std::int64_t y) {
        if (x < links || x >= rechts || y < oben || y >= unten) return false;
        const double u = (x + 0.5 - cx) / rx, v = (y + 0.5 - cy) / ry;
        return u * u + v * v <= 1.0;
    };
    const std::uint32_t rand = alsQRgb(m_stiftfarbe), fuellung = alsQRgb(m_pinselfarbe);
    const bool xorModus = m_modus == Modus::Xor;
    // XOR may turn any pixel into fuchsia.
    if (xorModus || rand == FuchsiaRgb || fuellung == FuchsiaRgb) m_fuchsiaMoeglich = true;
    for (int y = sichtbar.top(); y <= sichtbar.bottom(); ++y) {
        auto* zeile = m_pixel + y * m_zeile;
        for (int x = sichtbar.left(); x <= sichtbar.right(); ++x) {
            if (!innen(x, y)) continue;
            const bool kante =
                !innen(x - 1, y) || !innen(x + 1, y) || !innen(x, y - 1) || !innen(x, y + 1);
            if (kante)
                zeile[x] = xorModus ? (zeile[x] ^ (rand & 0x00FFFFFFu)) : rand;
            else
                zeile[x] = fuellung;
        }
    }
    markiere(sichtbar);
}

void TZeichenflaeche::FuelleBisRand(std::int64_t x, std::int64_t y, Farbwert rand) {
    const int w = m_breite, h = m_hoehe;
    if (!imBild(x, y)) return;
    const std::uint32_t grenze = alsQRgb(rand), fuellung = alsQRgb(m_pinselfarbe);
    auto* bits = m_pixel;
    const auto zeile = m_zeile;
    if (bits[y * zeile + x] == grenze) return;
    // The usual case has no border pixel at all: then everything is reached. The flag spares
    // the search through the whole picture when the border colour is fuchsia. Rows only: the
    // memory beyond a row's end is not the picture's.
    const auto randIrgendwo = [&] {
        for (int k = 0; k < h; ++k) {
            const auto* anfang = bits + k * zeile;
            if (std::find(anfang, anfang + w, grenze) != anfang + w) return true;
        }
        return false;
    };
    const bool ohneRand = grenze == FuchsiaRgb && !m_fuchsiaMoeglich;
    if (ohneRand || !randIrgendwo()) {
        fuelleGanz(fuellung);
        return;
    }
    if (fuellung == grenze) return; // would never end
    if (fuellung == FuchsiaRgb) m_fuchsiaMoeglich = true;
    // Scanline fill over 4-connected pixels; a filled pixel is recognised by its new colour,
    // so pixels already of the fill colour need a visited mark of their own.
    std::vector<std::uint8_t> besucht(std::size_t(w) * h, 0);
    std::vector<std::pair<int, int>> stapel{{int(x), int(y)}};
    const auto frei = [&](int px, int py) {
        return bits[py * zeile + px] != grenze && !besucht[std::size_t(py) * w + px];
    };
    while (!stapel.empty()) {
        auto [px, py] = stapel.back();
        stapel.pop_back();
        if (!frei(px, py)) continue;
        int l = px, r = px;
        while (l > 0 && frei(l - 1, py)) --l;
        while (r < w - 1 && frei(r + 1, py)) ++r;
        for (int k = l; k <= r; ++k) {
            bits[py * zeile + k] = fuellung;
            besucht[std::size_t(py) * w + k] = 1;
        }
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= h) continue;
            bool oben = false;
            for (int k = l; k <= r; ++k) {
                const bool f = frei(k, ny);
                if (f && !oben) stapel.emplace_back(k, ny);
                oben = f;
            }
        }
    }
    markiere(m_bild.rect());
}

void TZeichenflaeche::ZeichneBild(std::int64_t x, std::int64_t y, const QImage& quelle) {
    ZeichneBildGestreckt(x, y, x + quelle.width(), y + quelle.height(), quelle);
}

void TZeichenflaeche::ZeichneBildGestreckt(std::int64_t links, std::int64_t oben,
                                           std::int64_t rechts, std::int64_t unten,
                                           const QImage& quelle) {
    if (quelle.isNull() || rechts <= links || unten <= oben) return;
    if (!im32BitBereich(links) || !im32BitBereich(oben) || !im32BitBereich(rechts) ||
        !im32BitBereich(unten))
        return;
    const QRect ziel = bildAusschnitt(links, oben, rechts, unten);
    if (ziel.isEmpty()) return;
    const QImage& q = quelle.format() == QImage::Format_RGB32
                          ? quelle
                          : quelle.convertToFormat(QImage::Format_RGB32);
    // The source pixel under the target pixel's centre: floor((j + 1/2) * source / target).
    // The columns are the same in every row, so they are worked out once.
    const std::int64_t zw = rechts - links, zh = unten - oben;
    const auto quelle2 = [](std::int64_t j, std::int64_t q, std::int64_t z) {
        return int((2 * j + 1) * q / (2 * z));
    };
    std::vector<int> spalten(std::size_t(ziel.width()));
    for (int x = ziel.left(); x <= ziel.right(); ++x)
        spalten[std::size_t(x - ziel.left())] = quelle2(x - links, q.width(), zw);
    std::uint32_t fuchsia = 0;
    int letzteQuellzeile = -1;
    for (int y = ziel.top(); y <= ziel.bottom(); ++y) {
        const int qy = quelle2(y - oben, q.height(), zh);
        auto* zeile = m_pixel + y * m_zeile + ziel.left();
        // An enlarged picture repeats each source row: the row above is copied as it is.
        if (qy == letzteQuellzeile) {
            std::copy_n(zeile - m_zeile, spalten.size(), zeile);
            continue;
        }
        letzteQuellzeile = qy;
        const auto* qzeile = reinterpret_cast<const std::uint32_t*>(q.constScanLine(qy));
        for (std::size_t k = 0; k < spalten.size(); ++k) {
            const std::uint32_t p = qzeile[spalten[k]] | 0xFF000000u;
            fuchsia |= p == FuchsiaRgb;
            zeile[k] = p;
        }
    }
    if (fuchsia) m_fuchsiaMoeglich = true;
    markiere(ziel);
}
