#pragma once
// What the command line asks of the program before any window opens.
#include <optional>
#include <string>
#include <vector>

enum class TAufruf { Spiel, Hilfe, Version };

// The arguments after the program's name: "--help" (or "-h") and "--version" ask for the text
// alone, whichever comes first; everything else is left to the application object, which takes
// Qt's own options such as "-platform xcb" (PruefeUebrigeArgumente judges the rest).
TAufruf LiesBefehlszeile(const std::vector<std::string>& argumente);

// The arguments the application object has left once it has taken Qt's own options (those of
// the platform in use): the game takes none of them. Nothing when none is left; otherwise the
// message about the first, with the usage line, each line ending with a line break.
std::optional<std::string> PruefeUebrigeArgumente(const std::vector<std::string>& uebrig);

// What --help and --version print, each ending with a line break.
std::string GibHilfetext();
std::string GibVersionstext();
