// The network decoder on any bytes, as either side would receive them: it refuses or accepts,
// never crashes, hangs or leaks; what it accepts is a message the encoder writes back into
// bytes that decode to the same message and encode to the same bytes again.
#include "Fuzzpruefung.h"
#include "Netz/Nachrichten.h"

#include <cstdint>

namespace {

std::string hex(const QByteArray& b) {
    return b.toHex().toStdString();
}

void pruefe(const QByteArray& eingabe, TRolle absender) {
    const TEmpfang e = DekodiereNachricht(eingabe, absender);
    if (e.nachricht.has_value() != (e.fehler == TProtokollfehler::Keiner))
        Fuzzfehler("DekodiereNachricht", hex(eingabe), "a message or an error", "both or neither");
    if (!e.nachricht) return;
    if (!DarfSenden(absender, Nachrichtentyp(*e.nachricht)))
        Fuzzfehler("DekodiereNachricht", hex(eingabe), "refused for this sender", "accepted");
    const QByteArray kodiert = KodiereNachricht(*e.nachricht);
    const TEmpfang wieder = DekodiereNachricht(kodiert, absender);
    if (!wieder.nachricht || !(*wieder.nachricht == *e.nachricht))
        Fuzzfehler("KodiereNachricht", hex(eingabe), "the same message again",
                   wieder.nachricht ? hex(KodiereNachricht(*wieder.nachricht))
                                    : wieder.text.toStdString());
    if (KodiereNachricht(*wieder.nachricht) != kodiert)
        Fuzzfehler("KodiereNachricht", hex(eingabe), hex(kodiert),
                   hex(KodiereNachricht(*wieder.nachricht)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const QByteArray eingabe =
        QByteArray::fromRawData(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    pruefe(eingabe, TRolle::Gastgeber);
    pruefe(eingabe, TRolle::Mitspieler);
    return 0;
}
