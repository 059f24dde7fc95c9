#pragma once
// How the round's field is shown in the battlefield's client area: pixel for pixel where the
// client area holds the whole field, otherwise scaled down to fit, aspect kept, centred. The
// surface keeps the field's own pixels either way; only the showing and the mouse are mapped.
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <cstdint>

struct TFeldanzeige {
    QSize feld;
    // Where the field is shown, in client pixels; set only while it is scaled down.
    QRect ziel;
    bool verkleinert = false;
};

// The showing of a field of this size in a client area of this size. An empty field (no round
// laid out yet) is shown pixel for pixel.
TFeldanzeige Feldanzeige(QSize feld, QSize client);

// The field point shown at a client point: the first field pixel of those that client pixel
// stands for. Any point, also one outside the client area while the window holds the mouse.
struct TFeldpunkt {
    std::int64_t x = 0, y = 0;
};
TFeldpunkt FeldpunktAusClient(const TFeldanzeige& a, QPointF client);

// The client pixels that show any of these field pixels; pixels outside the field show nowhere.
QRegion ClientbereichAusFeld(const TFeldanzeige& a, const QRegion& feld);

// The client pixels of teil (clipped to a.ziel) as shown: each the channel-wise brightest of
// the field pixels it stands for, so that one-pixel stars, trails and rings on the black sky
// stay visible when several field pixels fall on one.
QImage VerkleinerterAusschnitt(const TFeldanzeige& a, const QImage& bild, QRect teil);

// Draws the part teil of the field's picture bild at ort, all in logical pixels, on a screen of
// this device pixel ratio. At a whole ratio each field pixel becomes a square of device pixels;
// at a fractional one its rows and columns would cover one or two device pixels by turns, so
// the part is enlarged to the next whole ratio, pixel for pixel, and reduced smoothly from
// there: every row and column of the field looks alike.
void ZeichneFeldteil(QPainter& p, QPoint ort, const QImage& bild, QRect teil, qreal verhaeltnis);
