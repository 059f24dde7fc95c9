#pragma once
// Colours are kept as the game states them: red in the lowest byte, then green, then blue.
#include <QColor>
#include <cstdint>

using Farbwert = std::uint32_t;

namespace Farbe {
inline constexpr Farbwert Schwarz = 0x000000;
inline constexpr Farbwert Rot = 0x0000FF;
inline constexpr Farbwert Lime = 0x00FF00;
inline constexpr Farbwert Gelb = 0x00FFFF;
inline constexpr Farbwert Aqua = 0xFFFF00;
inline constexpr Farbwert Weiss = 0xFFFFFF;
inline constexpr Farbwert Fuchsia = 0xFF00FF;
inline constexpr Farbwert Gruen = 0x008000;
inline constexpr Farbwert Teal = 0x808000;
inline constexpr Farbwert Lila = 0x800080;
inline constexpr Farbwert Spurgrau = 0x4F4F4F;
// What a pixel read outside the surface yields: the high byte makes it no colour of the game.
inline constexpr Farbwert Ungueltig = 0xFFFFFFFF;
} // namespace Farbe

// To and from Qt's 0xAARRGGBB.
constexpr std::uint32_t alsQRgb(Farbwert f) {
    return 0xFF000000u | ((f & 0xFFu) << 16) | (f & 0xFF00u) | ((f >> 16) & 0xFFu);
}
constexpr Farbwert ausQRgb(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFFu) | (rgb & 0xFF00u) | ((rgb & 0xFFu) << 16);
}
inline QColor alsQColor(Farbwert f) {
    return QColor::fromRgb(alsQRgb(f));
}
