#include "Grundlagen/Klang.h"

#include "Grundlagen/Klangmischer.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QtEndian>
#include <array>
#include <condition_variable>
#include <mutex>
#include <pulse/simple.h>
#include <thread>
#include <vector>

std::function<void(TKlang)> Klangzeuge;

namespace {

Q_LOGGING_CATEGORY(lcKlang, "vorlanth.klang", QtInfoMsg)

bool ton = true;
TKlangausgabefabrik testausgabe;

// About 23 ms at 11 025 Hz: short enough that a sound starts soon after it is asked for.
constexpr std::size_t Blocklaenge = 256;

// The samples of a 16-bit PCM mono WAV file; empty if it is anything else.
TKlangwerte lies(const QByteArray& d, int& abtastrate) {
    TKlangwerte werte;
    if (d.size() < 12 || !d.startsWith("RIFF") || d.mid(8, 4) != "WAVE") return werte;
    bool pcm = false;
    for (qsizetype i = 12; i + 8 <= d.size();) {
        const QByteArray name = d.mid(i, 4);
        const auto laenge = qsizetype(qFromLittleEndian<quint32>(d.constData() + i + 4));
        const char* inhalt = d.constData() + i + 8;
        if (laenge > d.size() - i - 8) break;
        if (name == "fmt " && laenge >= 16) {
            pcm = qFromLittleEndian<quint16>(inhalt) == 1 &&
                  qFromLittleEndian<quint16>(inhalt + 2) == 1 &&
                  qFromLittleEndian<quint16>(inhalt + 14) == 16;
            abtastrate = int(qFromLittleEndian<quint32>(inhalt + 4));
        } else if (name == "data" && pcm) {
            werte.resize(std::size_t(laenge / 2));
            for (std::size_t k = 0; k < werte.size(); ++k)
                werte[k] = qFromLittleEndian<qint16>(inhalt + 2 * k);
        }
        i += 8 + laenge + (laenge & 1);
    }
    return werte;
}

// The sound server through PulseAudio's simple interface (PipeWire serves it too). A
// connection that has failed is of no further use: the next sound makes a new one, so the
// game picks a restarted server up again by itself. The library prints nothing on failure.
class TServerausgabe final : public TKlangausgabe {
public:
    ~TServerausgabe() override {
        if (m_strom) pa_simple_free(m_strom);
    }
    bool Oeffne(int abtastrate) override {
        const pa_sample_spec format{PA_SAMPLE_S16LE, std::uint32_t(abtastrate), 1};
        // A short buffer: the sound follows its event closely.
        const auto ziel = std::uint32_t(abtastrate / 20 * 2); // 50 ms
        const pa_buffer_attr puffer{std::uint32_t(-1), ziel, std::uint32_t(-1), std::uint32_t(-1),
                                    std::uint32_t(-1)};
        int fehler = 0;
        m_strom = pa_simple_new(nullptr, "Vorlanth", PA_STREAM_PLAYBACK, nullptr, "Klang", &format,
                                nullptr, &puffer, &fehler);
        return m_strom != nullptr;
    }
    bool Schreibe(std::span<const qint16> block) override {
        int fehler = 0;
        return pa_simple_write(m_strom, block.data(), block.size_bytes(), &fehler) >= 0;
    }
    void Leere() override {
        int fehler = 0;
        pa_simple_drain(m_strom, &fehler);
    }

private:
    pa_simple* m_strom = nullptr;
};

// The worker that mixes and plays; owned by the application object, so it stops before the
// application goes. The user-interface thread only queues the sound and returns.
class TKlangwerk final : public QObject {
public:
    TKlangwerk(TKlangausgabefabrik fabrik, QObject* besitzer)
        : QObject(besitzer), m_fabrik(std::move(fabrik)) {
        for (int k = 0; k < Klanganzahl; ++k) {
            QFile f(Klangdatei(TKlang(k)));
            if (f.open(QIODevice::ReadOnly))
                m_werte[std::size_t(k)] = lies(f.readAll(), m_abtastrate);
        }
        m_faden = std::thread([this] { arbeite(); });
    }
    ~TKlangwerk() override {
        {
            const std::lock_guard sperre(m_sperre);
            m_ende = true;
        }
        m_wecker.notify_one();
        m_faden.join();
    }
    void Spiele(TKlang klang) {
        {
            const std::lock_guard sperre(m_sperre);
            m_auftraege.push_back(int(klang));
        }
        m_wecker.notify_one();
    }

private:
    void arbeite() {
        TKlangmischer mischer;
        std::unique_ptr<TKlangausgabe> ausgabe;
        bool erreichbar = true; // for the notes: only a change is worth one
        std::array<qint16, Blocklaenge> block{};
        for (;;) {
            {
                std::unique_lock sperre(m_sperre);
                m_wecker.wait(sperre,
                              [&] { return m_ende || !m_auftraege.empty() || !mischer.Still(); });
                if (m_ende) return;
                for (int k : m_auftraege) mischer.Starte(&m_werte[std::size_t(k)], k);
                m_auftraege.clear();
            }
            if (mischer.Still()) continue;
            if (!ausgabe) {
                ausgabe = m_fabrik();
                if (!ausgabe->Oeffne(m_abtastrate)) {
                    if (erreichbar)
                        qCDebug(lcKlang) << "no sound server; trying again at the next sound";
                    erreichbar = false;
                    ausgabe.reset();
                    mischer.Verstumme();
                    continue;
                }
                if (!erreichbar) qCDebug(lcKlang) << "sound server reached again";
                erreichbar = true;
            }
            mischer.Mische(block);
            if (!ausgabe->Schreibe(block)) {
                qCDebug(lcKlang) << "connection to the sound server lost";
                erreichbar = false;
                ausgabe.reset();
                mischer.Verstumme();
                continue;
            }
            if (mischer.Still()) {
                ausgabe->Leere();
                ausgabe.reset();
            }
        }
    }

    const TKlangausgabefabrik m_fabrik;
    std::array<TKlangwerte, Klanganzahl> m_werte;
    int m_abtastrate = 11025;
    std::mutex m_sperre;
    std::condition_variable m_wecker;
    std::vector<int> m_auftraege; // under m_sperre
    bool m_ende = false;          // under m_sperre
    std::thread m_faden;
};

QPointer<TKlangwerk>& werk() {
    static QPointer<TKlangwerk> w;
    return w;
}

// Without a session's runtime folder (a service, CI) there is no sound server to find, and
// the search would leave a folder of its own behind.
bool serverDenkbar() {
    return !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") ||
           !qEnvironmentVariableIsEmpty("PULSE_SERVER");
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
    if (!QCoreApplication::instance()) return;
    if (!testausgabe && !serverDenkbar()) return;
    if (!werk()) {
        TKlangausgabefabrik fabrik = testausgabe;
        if (!fabrik) fabrik = [] { return std::make_unique<TServerausgabe>(); };
        werk() = new TKlangwerk(std::move(fabrik), QCoreApplication::instance());
    }
    werk()->Spiele(klang);
}

void SetzeKlangausgabe(TKlangausgabefabrik fabrik) {
    delete werk().data();
    testausgabe = std::move(fabrik);
}

void SetzeTon(bool an) {
    ton = an;
}

bool TonAn() {
    return ton;
}
