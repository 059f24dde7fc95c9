#pragma once
// What the network's two decoders share: the refusal they throw, and the reading of one CBOR
// list that must stand alone in its bytes.
#include "Netz/Nachrichten.h"

#include <QByteArrayView>
#include <QCborArray>
#include <QString>

// Why a message or an announcement is refused; thrown by the checks, caught by the decoder.
struct TUngueltig {
    TProtokollfehler art;
    QString text;
};
[[noreturn]] void WeiseAb(TProtokollfehler art, const QString& text);

// The one CBOR list daten holds, at most groesste bytes with nothing after it; was names the
// whole ("Nachricht", "Ankündigung") in the refusal's text.
QCborArray LiesCborListe(QByteArrayView daten, qsizetype groesste, const QString& was);
