#include "Hauptprogramm/Befehlszeile.h"

#include <algorithm>
#include <array>
#include <string_view>

// Qt's options that take the next argument as their value: that value is no option of ours,
// even when it reads "--help" (a window title, say).
static bool nimmtWert(std::string_view argument) {
    static constexpr std::array<std::string_view, 14> mitWert{
        "platform",        "platformpluginpath",
        "platformtheme",   "plugin",
        "qwindowgeometry", "qwindowicon",
        "qwindowtitle",    "display",
        "geometry",        "name",
        "title",           "style",
        "stylesheet",      "session"};
    // Qt accepts its options with one dash or two.
    if (argument.starts_with("--"))
        argument.remove_prefix(2);
    else if (argument.starts_with("-"))
        argument.remove_prefix(1);
    else
        return false;
    return std::find(mitWert.begin(), mitWert.end(), argument) != mitWert.end();
}

static const std::string Aufrufzeile = "Usage: vorlanth [--help | --version] [Qt options]\n";

TAufruf LiesBefehlszeile(const std::vector<std::string>& argumente) {
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& a = argumente[i];
        if (a == "--help" || a == "-h") return TAufruf::Hilfe;
        if (a == "--version") return TAufruf::Version;
        if (nimmtWert(a)) ++i;
    }
    return TAufruf::Spiel;
}

std::optional<std::string> PruefeUebrigeArgumente(const std::vector<std::string>& uebrig) {
    if (uebrig.empty()) return std::nullopt;
    const std::string& a = uebrig.front();
    const char* was = a.starts_with('-') ? "unbekannte Option" : "unerwartetes Argument";
    return std::string("vorlanth: ") + was + " \u201E" + a + "\u201C\n" + Aufrufzeile;
}

std::string GibHilfetext() {
    return Aufrufzeile +
           "Gravity artillery game for two to five players, at one PC or networked.\n"
           "\n"
           "  -h, --help   show this help and exit\n"
           "  --version    show the version and exit\n"
           "\n"
           "Qt's own options work as in every Qt program, for example -platform xcb or\n"
           "-style Fusion. See vorlanth(6) for the keys and the settings file.\n";
}

std::string GibVersionstext() {
    return "Vorlanth " VORLANTH_VERSION "\n";
}
