#pragma once
// Small pieces every window of the game is built from.
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>

class QLabel;
class QWidget;

// Window background colour and the font the window's controls inherit.
void SetzeFensterstil(QWidget* fenster, const QColor& hintergrund, const QFont& schrift);

// Every window opens centred on the screen.
void Zentriere(QWidget* fenster);

// A label with a transparent background, sized to its text.
QLabel* Textlabel(const QString& text, QPoint ort, const QFont& schrift, const QColor& farbe,
                  QWidget* eltern);

// Keeps a dialog with the window it belongs to: the window manager treats it as that window's
// own (transient for it) and keeps it with it, and a minimised dialog comes back when that
// window is activated, so that a modal one cannot be lost from sight. Call before showing.
void HalteBeiBesitzer(QWidget* dialog, QWidget* besitzer);

// A window that the game never lets be minimised: where a window manager offers the button all
// the same, a minimised window comes straight back (with no task bar it would be lost).
void VerbieteMinimieren(QWidget* fenster);

// On a window's opening, the edit that has the focus shows its whole text selected, so that
// typing replaces it.
void WaehleFokusTextAus(QWidget* fenster);
