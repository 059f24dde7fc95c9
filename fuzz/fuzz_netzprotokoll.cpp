// The network decoders on any bytes: the message decoder as either side would receive them, and
// the announcement decoder as a datagram. Each refuses or accepts, never crashes, hangs or
// leaks; what it accepts the encoder writes back into bytes that decode to the same again and
// encode to the same bytes again.
#include "Fuzzpruefung.h"
#include "Netz/Ankuendigung.h"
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

void pruefeAnkuendigung(const QByteArray& eingabe) {
    const TAnkuendigungsempfang e = DekodiereAnkuendigung(eingabe);
    if (e.ankuendigung.has_value() != (e.fehler == TProtokollfehler::Keiner))
        Fuzzfehler("DekodiereAnkuendigung", hex(eingabe), "an announcement or an error",
                   "both or neither");
    if (!e.ankuendigung) return;
    const QByteArray kodiert = KodiereAnkuendigung(*e.ankuendigung);
    const TAnkuendigungsempfang wieder = DekodiereAnkuendigung(kodiert);
    if (!wieder.ankuendigung || !(*wieder.ankuendigung == *e.ankuendigung))
        Fuzzfehler("KodiereAnkuendigung", hex(eingabe), "the same announcement again",
                   wieder.ankuendigung ? hex(KodiereAnkuendigung(*wieder.ankuendigung))
                                       : wieder.text.toStdString());
    if (KodiereAnkuendigung(*wieder.ankuendigung) != kodiert)
        Fuzzfehler("KodiereAnkuendigung", hex(eingabe), hex(kodiert),
                   hex(KodiereAnkuendigung(*wieder.ankuendigung)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
    const QByteArray eingabe =
        QByteArray::fromRawData(reinterpret_cast<const char*>(daten), qsizetype(groesse));
    pruefe(eingabe, TRolle::Gastgeber);
    pruefe(eingabe, TRolle::Mitspieler);
    pruefeAnkuendigung(eingabe);
    return 0;
}
