#pragma once
// What the command line asks of the program before any window opens.
#include <string>
#include <vector>

enum class TAufruf { Spiel, Hilfe, Version };

// The arguments after the program's name: "--help" (or "-h") and "--version" ask for the text
// alone, whichever comes first; everything else, Qt's own options such as "-platform xcb"
// among it, is left to the application object and starts the game.
TAufruf LiesBefehlszeile(const std::vector<std::string>& argumente);

// What --help and --version print, each ending with a line break.
std::string GibHilfetext();
std::string GibVersionstext();
