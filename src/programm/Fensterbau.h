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
