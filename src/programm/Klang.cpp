#include "Klang.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>
#include <array>

std::function<void(TKlang)> Klangzeuge;

namespace {

// Instances per sound: a sound that starts again while it plays does not cut itself off.
constexpr int Stimmen = 3;

bool ton = true;

void schweige(QtMsgType, const QMessageLogContext&, const QString&) {}

// Qt Multimedia reports a missing sound server and device on stderr; without a device the
// game is silent and says nothing. Asked once: the answer comes at once, without a device
// there is nothing to wait for. Without a session's runtime folder (a service, CI) there is
// no sound server to find, and the search would leave a folder of its own behind.
bool geraetDa() {
    static const bool da = [] {
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") &&
            qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            return false;
        const QtMessageHandler vorher = qInstallMessageHandler(schweige);
        const bool gefunden = !QMediaDevices::audioOutputs().isEmpty();
        qInstallMessageHandler(vorher);
        return gefunden;
    }();
    return da;
}

// Made at the first sound, owned by the application object, so they go before it does.
struct TStimmen {
    std::array<std::array<QSoundEffect*, Stimmen>, Klanganzahl> effekt{};
    std::array<int, Klanganzahl> naechste{};
};

TStimmen* stimmen() {
    static QPointer<QObject> besitzer;
    static TStimmen s;
    if (!besitzer) {
        besitzer = new QObject(QCoreApplication::instance());
        for (int k = 0; k < Klanganzahl; ++k)
            for (QSoundEffect*& e : s.effekt[std::size_t(k)]) {
                e = new QSoundEffect(besitzer);
                e->setSource(QUrl(QStringLiteral("qrc") + Klangdatei(TKlang(k))));
            }
    }
    return &s;
}

} // namespace

QString Klangdatei(TKlang klang) {
    switch (klang) {
    case TKlang::Start:
        return QStringLiteral(":/klaenge/start.wav");
    case TKlang::Einschlag:
        return QStringLiteral(":/klaenge/einschlag.wav");
    case TKlang::Explosion:
        return QStringLiteral(":/klaenge/explosion.wav");
    case TKlang::Auswertung:
        return QStringLiteral(":/klaenge/auswertung.wav");
    }
    return {};
}

void SpieleKlang(TKlang klang) {
    if (!ton) return;
    if (Klangzeuge) Klangzeuge(klang);
    if (!QCoreApplication::instance() || !geraetDa()) return;
    TStimmen* s = stimmen();
    const auto k = std::size_t(klang);
    // A free instance if there is one, else the one that started longest ago.
    auto& reihe = s->effekt[k];
    std::size_t wahl = std::size_t(s->naechste[k]);
    for (std::size_t i = 0; i < reihe.size(); ++i)
        if (!reihe[i]->isPlaying()) {
            wahl = i;
            break;
        }
    reihe[wahl]->play();
    s->naechste[k] = int((wahl + 1) % reihe.size());
}

void SetzeTon(bool an) {
    ton = an;
}

bool TonAn() {
    return ton;
}
