#pragma once
// How the round's field is shown in the battlefield's client area: pixel for pixel where the
// client area holds the whole field, otherwise scaled down to fit, aspect kept, centred. The
// surface keeps the field's own pixels either way; only the showing and the mouse are mapped.
#include <QImage>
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
