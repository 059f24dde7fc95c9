#include "programm/Einstellungen.h"

#include <QSettings>

namespace {

const QString SchluesselFlugtempo = QStringLiteral("Flugtempo");
const QString SchluesselTon = QStringLiteral("Ton");

// The stored word if it is one of the two, else the default.
bool liesSchalter(const QSettings& quelle, const QString& schluessel, const QString& ja,
                  const QString& nein, bool vorgabe) {
    const QString wert = quelle.value(schluessel).toString();
    if (wert == ja) return true;
    if (wert == nein) return false;
    return vorgabe;
}

} // namespace

TEinstellungen LiesEinstellungen(const QSettings& quelle) {
    const TEinstellungen vorgabe;
    TEinstellungen werte;
    werte.FlugtempoSofort = liesSchalter(quelle, SchluesselFlugtempo, QStringLiteral("sofort"),
                                         QStringLiteral("normal"), vorgabe.FlugtempoSofort);
    werte.TonAn = liesSchalter(quelle, SchluesselTon, QStringLiteral("an"), QStringLiteral("aus"),
                               vorgabe.TonAn);
    // A damaged file may have been read in part; nothing of it counts. The format error is
    // known only once the file has been read, so the status is asked after the values.
    if (quelle.status() != QSettings::NoError) return vorgabe;
    return werte;
}

void SchreibeEinstellungen(QSettings& ziel, const TEinstellungen& werte) {
    ziel.setValue(SchluesselFlugtempo,
                  werte.FlugtempoSofort ? QStringLiteral("sofort") : QStringLiteral("normal"));
    ziel.setValue(SchluesselTon, werte.TonAn ? QStringLiteral("an") : QStringLiteral("aus"));
    ziel.sync();
}

TEinstellungen LiesEinstellungen() {
    const QSettings quelle;
    return LiesEinstellungen(quelle);
}

void SchreibeEinstellungen(const TEinstellungen& werte) {
    QSettings ziel;
    SchreibeEinstellungen(ziel, werte);
}
