/*
 * Seeded gradient noise: the constructor shuffles a permutation table from the seed, wert hashes
 * the eight corners of a lattice cell through it and blends their gradients, and fraktal adds up
 * scaled copies of wert. The table stays fixed after construction, so equal seeds and points give
 * equal values.
 */
#include "Rauschen.h"

namespace {

// First and second derivatives vanish at 0 and 1, so neighbouring cells join without a visible
// crease.
constexpr double ueberblende(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// One of the twelve edge directions of a cube (four repeated so that a 4-bit hash suffices).
double gradient(int hash, double x, double y, double z) {
    const int h = hash & 15;
    const double u = h < 8 ? x : y;
    const double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

} // namespace

Rauschen::Rauschen(std::uint64_t keim) {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<std::uint8_t>(i);
    Wuerfel w(keim);
    // Fisher-Yates from the top; the range includes i itself, so an entry may stay put.
    for (int i = 255; i > 0; --i) std::swap(p[i], p[w.naechste() % static_cast<unsigned>(i + 1)]);
    // Stored twice so that wert needs no wrapping: the largest index is 255 + 255 + 1 = 511.
    for (int i = 0; i < 512; ++i) m_perm[i] = p[i & 255];
}

double Rauschen::wert(Vek q) const {
    const double fx = std::floor(q.x), fy = std::floor(q.y), fz = std::floor(q.z);
    // The mask also wraps negative cells, -1 to 255, so the pattern repeats every 256 units.
    const int X = static_cast<int>(fx) & 255, Y = static_cast<int>(fy) & 255,
              Z = static_cast<int>(fz) & 255;
    const double x = q.x - fx, y = q.y - fy, z = q.z - fz;
    const double u = ueberblende(x), v = ueberblende(y), w = ueberblende(z);
    const auto& P = m_perm;
    const int A = P[X] + Y, AA = P[A] + Z, AB = P[A + 1] + Z;
    const int B = P[X + 1] + Y, BA = P[B] + Z, BB = P[B + 1] + Z;
    return mische(
        mische(mische(gradient(P[AA], x, y, z), gradient(P[BA], x - 1, y, z), u),
               mische(gradient(P[AB], x, y - 1, z), gradient(P[BB], x - 1, y - 1, z), u), v),
        mische(mische(gradient(P[AA + 1], x, y, z - 1), gradient(P[BA + 1], x - 1, y, z - 1), u),
               mische(gradient(P[AB + 1], x, y - 1, z - 1),
                      gradient(P[BB + 1], x - 1, y - 1, z - 1), u),
               v),
        w);
}

double Rauschen::fraktal(Vek p, int oktaven, double lakunaritaet, double verstaerkung) const {
    double summe = 0, amplitude = 1, gesamt = 0;
    for (int i = 0; i < oktaven; ++i) {
        summe += amplitude * wert(p);
        gesamt += amplitude;
        amplitude *= verstaerkung;
        // A twist and shift per octave keeps the lattice of the octaves from lining up.
        p = Vek{0.80 * p.x - 0.60 * p.z, p.y, 0.60 * p.x + 0.80 * p.z} * lakunaritaet +
            Vek{17.3, -4.1, 9.7};
    }
    // Four octaves at 0.5 divide by 1.875; oktaven must be at least 1, or this is 0/0.
    return summe / gesamt * 1.6;
}
