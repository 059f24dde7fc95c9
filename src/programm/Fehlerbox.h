#pragma once
// An error that escapes an event handler is shown in the application's error box and the
// program goes on. Exceptions must never unwind through Qt's own frames, so every handler
// that Qt calls runs its body through Sicher().
#include <QString>
#include <functional>
#include <stdexcept>

// The floating-point overflow of a number text beyond the range of a double.
class TFliesskommaueberlauf : public std::runtime_error {
public:
    TFliesskommaueberlauf();
};

// Shows the box (critical icon, the application's title as caption, the text with a full
// stop). Tests replace it to see what would have been shown.
extern std::function<void(const QString&)> Fehlermeldung;

void ZeigeFehler(const QString& text);

template <typename F> void Sicher(F&& rumpf) {
    try {
        rumpf();
    } catch (const std::exception& e) {
        ZeigeFehler(QString::fromUtf8(e.what()));
    }
}
