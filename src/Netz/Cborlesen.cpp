/*
 * Turns raw network bytes into one CBOR list, or throws TUngueltig through WeiseAb at the first
 * check that fails.
 */
#include "Netz/Cborlesen.h"

#include <QCborStreamReader>
#include <QCborValue>

void WeiseAb(TProtokollfehler art, const QString& text) {
    throw TUngueltig{art, text};
}

QCborArray LiesCborListe(QByteArrayView daten, qsizetype groesste, const QString& was) {
    // The size is checked before any decoding, so oversized input costs no parsing.
    if (daten.size() > groesste)
        WeiseAb(TProtokollfehler::Uebergross,
                QStringLiteral("%1 mit %2 Bytes").arg(was).arg(daten.size()));
    QCborStreamReader leser(daten.data(), daten.size());
    const QCborValue wert = QCborValue::fromCbor(leser);
    if (leser.lastError() != QCborError::NoError)
        WeiseAb(TProtokollfehler::KeinCbor, leser.lastError().toString());
    // A 3-byte list in a 4-byte buffer stops at offset 3 and is refused.
    if (leser.currentOffset() != daten.size())
        WeiseAb(TProtokollfehler::KeinCbor, QStringLiteral("Bytes nach der %1").arg(was));
    if (!wert.isArray()) WeiseAb(TProtokollfehler::FalscheForm, QStringLiteral("keine Liste"));
    return wert.toArray();
}
