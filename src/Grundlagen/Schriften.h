#pragma once
// The fonts the windows were designed with, each with the nearest free font of its kind.
#include <QFont>

// MsSansSerifSchmal: a narrower sans serif of the same height, for a field whose text must fit
// a width laid out for MS Sans Serif's narrower letters.
enum class TSchriftart { MsSansSerif, MsSansSerifSchmal, Arial, CourierNew };

struct TSchriftstil {
    bool fett = false;
    bool kursiv = false;
    bool unterstrichen = false;
};

// Height in pixels, as the windows state it.
QFont Schrift(TSchriftart art, int pixelhoehe, TSchriftstil stil = {});
