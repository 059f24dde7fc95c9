#pragma once
// Small pieces every window of the game is built from.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QString>
#include <functional>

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
// Wayland, where only the compositor can undo a minimise, the window is opened anew.
void VerbieteMinimieren(QWidget* fenster);

// On a window's opening, the edit that has the focus shows its whole text selected, so that
// typing replaces it.
void WaehleFokusTextAus(QWidget* fenster);
