#pragma once
// Small pieces every window of the game is built from.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>

class QAbstractButton;
class QCloseEvent;
class QLabel;
class QWidget;

// Window background colour and the font the window's controls inherit.
void SetzeFensterstil(QWidget* fenster, const QColor& hintergrund, const QFont& schrift);

// Every window opens centred on the screen. Where the window system places windows itself
// (Wayland, which ignores a program's moves) it is left to do so.
void Zentriere(QWidget* fenster);

// A window of one size. Where the window system may size a window all the same (on Wayland a
// maximise or full-screen state comes with the size it must have), the window takes the size
// it is given, keeps its controls centred in it and comes back to its own size on restoring.
void SetzeFesteGroesse(QWidget* fenster, QSize groesse);

// A label with a transparent background, sized to its text.
QLabel* Textlabel(const QString& text, QPoint ort, const QFont& schrift, const QColor& farbe,
                  QWidget* eltern);

// Keeps a dialog with the window it belongs to: the window manager treats it as that window's
// own (transient for it), places it over it and keeps it with it, and a minimised dialog comes
// back when that window is activated, so that a modal one cannot be lost from sight. Where the
// platform gives a program no way to bring a minimised window back (Wayland), weiter runs
// instead, which must end the dialog the way its own button does; without it the dialog is
// rejected. Call before showing.
void HalteBeiBesitzer(QWidget* dialog, QWidget* besitzer, std::function<void()> weiter = {});

// A window that the game never lets be minimised: where a window manager offers the button all
// the same, a minimised window comes straight back (with no task bar it would be lost); on
// Wayland, where only the compositor can undo a minimise, the window is opened anew in the state
// it had. Call before showing.
void VerbieteMinimieren(QWidget* fenster);

// A window that may be minimised where the window system brings it back (a task bar, a window
// list), but not on Wayland: the protocol has no way for a program to bring a minimised window
// back, and a compositor may offer none either (weston's desktop shell has no task bar). There
// it asks for no minimise button, and a minimise is undone as VerbieteMinimieren does: Qt's own
// title bar shows the button whatever the flags say. Call before showing.
void VerbieteMinimierenOhneRueckweg(QWidget* fenster);

// The window system's close of a window that the game leaves only through its own button. On
// Wayland, where Qt's own title bar shows a close box whatever the window's hints say, the box
// presses that button (after the close event, so the button may close the window itself); where
// the window asks for no close box and gets none, only a key such as Alt+F4 sends a close, and it
// is refused.
void SchliesseWieKnopf(QCloseEvent* e, QAbstractButton* knopf);

// On a window's opening, the edit that has the focus shows its whole text selected, so that
// typing replaces it.
void WaehleFokusTextAus(QWidget* fenster);
