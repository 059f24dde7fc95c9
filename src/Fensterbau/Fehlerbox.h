#pragma once
// An error that escapes an event handler is shown in the application's error box and the
// program goes on. Exceptions must never unwind through Qt's own frames, so every handler
// that Qt calls runs its body through Sicher().
#include <QString>
#include <functional>

class QWidget;

// Shows the box (critical icon, the application's title as caption, the text with a full
// stop), owned by besitzer and above it. Tests replace it to see what would have been shown
// and where.
extern std::function<void(QWidget* besitzer, const QString&)> Fehlermeldung;

// The box owned by the active window: for what goes wrong in the window the player works in.
void ZeigeFehler(const QString& text);
// The box from a fresh pass of the event loop, owned by besitzer (nothing if it is gone by
// then): for what a network signal has to tell, whose modal loop must not run inside the signal,
// and whose window is only being shown when the message is decided.
void ZeigeFehlerDanach(QWidget* besitzer, const QString& text);

template <typename F> void Sicher(F&& rumpf) {
    try {
        rumpf();
    } catch (const std::exception& e) {
        ZeigeFehler(QString::fromUtf8(e.what()));
    }
}
