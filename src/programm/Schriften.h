#pragma once
// The fonts the windows were designed with, each with the nearest free font of its kind.
#include <QFont>

enum class Schriftart { MsSansSerif, Arial, CourierNew };

struct Schriftstil {
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
};

// Height in pixels, as the windows state it.
QFont Schrift(Schriftart art, int pixelhoehe, Schriftstil stil = {});
