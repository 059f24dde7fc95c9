#pragma once
// Small vector and colour arithmetic shared by all pictures.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

struct Vek {
    double x = 0, y = 0, z = 0;
};

constexpr Vek operator+(Vek a, Vek b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vek operator-(Vek a, Vek b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vek operator*(Vek a, double s) {
    return {a.x * s, a.y * s, a.z * s};
}
constexpr Vek operator*(double s, Vek a) {
    return a * s;
}
constexpr double punkt(Vek a, Vek b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
constexpr Vek kreuz(Vek a, Vek b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double laenge(Vek a) {
    return std::sqrt(punkt(a, a));
}
inline Vek normiert(Vek a) {
    const double l = laenge(a);
    return l > 0 ? a * (1.0 / l) : a;
}

// Rodrigues: turns v by winkel around the unit axis achse.
inline Vek dreheUm(Vek v, Vek achse, double winkel) {
    const double c = std::cos(winkel), s = std::sin(winkel);
    return v * c + kreuz(achse, v) * s + achse * (punkt(achse, v) * (1 - c));
}

// A fixed orientation of a planet: first tilted about the view's x axis, then spun about its own
// pole. Applied to view-space directions it gives planet coordinates (y = north pole).
struct Drehung {
    double neigung = 0, drehung = 0;
    Vek operator()(Vek v) const {
        const double cn = std::cos(neigung), sn = std::sin(neigung);
        const Vek a{v.x, cn * v.y - sn * v.z, sn * v.y + cn * v.z};
        const double cd = std::cos(drehung), sd = std::sin(drehung);
        return {cd * a.x + sd * a.z, a.y, -sd * a.x + cd * a.z};
    }
};

constexpr double klemme(double x, double lo = 0.0, double hi = 1.0) {
    return x < lo ? lo : (x > hi ? hi : x);
}
constexpr double mische(double a, double b, double t) {
    return a + (b - a) * t;
}
constexpr double glatt(double kante0, double kante1, double x) {
    const double t = klemme((x - kante0) / (kante1 - kante0));
    return t * t * (3 - 2 * t);
}
constexpr double quadrat(double x) {
    return x * x;
}
constexpr double grad(double g) {
    return g * std::numbers::pi / 180.0;
}

// Colour channels in 0..1; a is coverage (only the icon has see-through parts).
struct Farbe {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Farbe rgb(int r, int g, int b) {
    return {r / 255.0, g / 255.0, b / 255.0, 1};
}
constexpr Farbe operator*(Farbe f, double s) {
    return {f.r * s, f.g * s, f.b * s, f.a};
}
constexpr Farbe operator*(Farbe f, Farbe h) {
    return {f.r * h.r, f.g * h.g, f.b * h.b, f.a};
}
constexpr Farbe operator+(Farbe f, Farbe h) {
    return {f.r + h.r, f.g + h.g, f.b + h.b, f.a};
}
constexpr Farbe mische(Farbe f, Farbe h, double t) {
    return {mische(f.r, h.r, t), mische(f.g, h.g, t), mische(f.b, h.b, t), mische(f.a, h.a, t)};
}

// Colour ramp through stops (position, colour), positions ascending.
struct Stufe {
    double ort;
    Farbe farbe;
};
inline Farbe verlauf(const std::vector<Stufe>& stufen, double x) {
    if (x <= stufen.front().ort) return stufen.front().farbe;
    for (std::size_t i = 1; i < stufen.size(); ++i)
        if (x < stufen[i].ort) {
            const double t = (x - stufen[i - 1].ort) / (stufen[i].ort - stufen[i - 1].ort);
            return mische(stufen[i - 1].farbe, stufen[i].farbe, t);
        }
    return stufen.back().farbe;
}

// A picture in floating point, before it is reduced to a palette.
struct Bild {
    int breite = 0, hoehe = 0;
    std::vector<Farbe> punkte;
    Farbe& at(int x, int y) { return punkte[static_cast<std::size_t>(y) * breite + x]; }
    const Farbe& at(int x, int y) const { return punkte[static_cast<std::size_t>(y) * breite + x]; }
};

// Renders by averaging teilung x teilung samples per pixel; the shader gets pixel coordinates.
// At massstab n the picture has n times as many pixels each way for screens of n times the
// density, and the shader still gets the coordinates of the picture at its own size.
using Flaechenshader = std::function<Farbe(double x, double y)>;
Bild rendere(int breite, int hoehe, int teilung, const Flaechenshader& shader, int massstab = 1);

// A sphere of the given radius (in pixels) centred in a square; the shader gets the view-space
// normal (x right, y up, z towards the viewer). Samples off the disc are black.
using Kugelshader = std::function<Farbe(Vek normale)>;
Bild rendereKugel(int seite, double radius, int teilung, const Kugelshader& shader,
                  int massstab = 1);

// splitmix64: the one source of all random choices, so every run draws the same pictures.
class Wuerfel {
public:
    explicit Wuerfel(std::uint64_t keim) : m_zustand(keim) {}
    std::uint64_t naechste() {
        std::uint64_t z = (m_zustand += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double wert() { return static_cast<double>(naechste() >> 11) * 0x1.0p-53; }
    double wert(double lo, double hi) { return lo + (hi - lo) * wert(); }
    // Uniform on the unit sphere.
    Vek richtung() {
        const double z = wert(-1, 1), w = wert(0, 2 * std::numbers::pi);
        const double s = std::sqrt(1 - z * z);
        return {s * std::cos(w), z, s * std::sin(w)};
    }

private:
    std::uint64_t m_zustand;
};
