#pragma once
// How the round's field is shown in the battlefield's client area: pixel for pixel where the
// field fits the client area in one direction and within it in the other, otherwise scaled to
// fit, aspect kept, centred: down into a window smaller than the field, up into one larger in
// both directions (a round laid out in the restored window, shown maximised). The surface keeps
// the field's own pixels either way; only the showing and the mouse are mapped.
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <cstdint>

struct TFeldanzeige {
    QSize feld;
    // Where the field is shown, in client pixels; set only while it is scaled.
    QRect ziel;
    bool verkleinert = false;
    bool vergroessert = false;
    bool skaliert() const { return verkleinert || vergroessert; }
};

// The showing of a field of this size in a client area of this size. An empty field (no round
// laid out yet) is shown pixel for pixel.
TFeldanzeige Feldanzeige(QSize feld, QSize client);

// The field point shown at a client point: scaled down, the first field pixel of those that
// client pixel stands for; scaled up, the field pixel under the point. Any point, also one outside
// the client area while the window holds the mouse.
struct TFeldpunkt {
    std::int64_t x = 0, y = 0;
};
TFeldpunkt FeldpunktAusClient(const TFeldanzeige& a, QPointF client);

// The client pixels that show any of these field pixels, also in part; pixels outside the field
// show nowhere.
QRegion ClientbereichAusFeld(const TFeldanzeige& a, const QRegion& feld);

// The client pixels of teil (clipped to a.ziel) as shown: each the channel-wise brightest of
// the field pixels it stands for, so that one-pixel stars, trails and rings on the black sky
// stay visible when several field pixels fall on one.
QImage VerkleinerterAusschnitt(const TFeldanzeige& a, const QImage& bild, QRect teil);

// The same, scaled up: each client pixel the field pixels it covers, weighted by how much of it
// each covers. So every row and column of the field gets the same light at a fractional scale,
// where taking the nearest field pixel would make one-pixel lines two and three pixels thick by
// turns.
QImage VergroesserterAusschnitt(const TFeldanzeige& a, const QImage& bild, QRect teil);

// Draws the part teil of the field's picture bild at ort, all in logical pixels, on a screen of
// this device pixel ratio. At a whole ratio each field pixel becomes a square of device pixels;
// at a fractional one its rows and columns would cover one or two device pixels by turns, so
// the part is enlarged to the next whole ratio, pixel for pixel, and reduced smoothly from
// there: every row and column of the field looks alike.
void ZeichneFeldteil(QPainter& p, QPoint ort, const QImage& bild, QRect teil, qreal verhaeltnis);
