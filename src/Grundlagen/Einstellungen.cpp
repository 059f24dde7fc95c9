#include "Grundlagen/Einstellungen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const QString SchluesselFlugtempo = QStringLiteral("Flugtempo");
const QString SchluesselTon = QStringLiteral("Ton");
const QString SchluesselAdresse = QStringLiteral("Mitspielen/Adresse");
const QString SchluesselPort = QStringLiteral("Mitspielen/Port");
const QString SchluesselName = QStringLiteral("Mitspielen/Name");

// The stored word if it is one of the two, else the default.
bool liesSchalter(const QSettings& quelle, const QString& schluessel, const QString& ja,
                  const QString& nein, bool vorgabe) {
    const QString wert = quelle.value(schluessel).toString();
    if (wert == ja) return true;
    if (wert == nein) return false;
    return vorgabe;
}

// The bytes of the settings file, if it is a regular file of at most the largest size.
// QSettings would open whatever is there: a pipe would block the start, a link would be
// followed. Here the file is opened without following a link and without waiting for a
// writer, and only then looked at.
std::optional<QByteArray> liesDatei(const QString& pfad) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(pfad).constData(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    QFile datei;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > GroessteEinstellungsdatei ||
        !datei.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
#else
    const QFileInfo info(pfad);
    if (info.isSymLink() || !info.isFile() || info.size() > GroessteEinstellungsdatei)
        return std::nullopt;
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly)) return std::nullopt;
#endif
    // The file may grow while it is read.
    QByteArray inhalt = datei.read(GroessteEinstellungsdatei + 1);
    if (inhalt.size() > GroessteEinstellungsdatei || datei.error() != QFileDevice::NoError)
        return std::nullopt;
    return inhalt;
}

// The settings held in a file of one's own, which QSettings may open as it likes. Null when
// the bytes are damaged.
std::unique_ptr<QSettings> alsEinstellungen(const QString& pfad, const QByteArray& inhalt) {
    QFile datei(pfad);
    if (!datei.open(QIODevice::WriteOnly) || datei.write(inhalt) != inhalt.size()) return {};
    datei.close();
    auto werte = std::make_unique<QSettings>(pfad, QSettings::IniFormat);
    (void)werte->allKeys(); // the format error is known only once the file has been read
    if (werte->status() != QSettings::NoError) return {};
    return werte;
}

QString liesText(const QSettings& quelle, const QString& schluessel) {
    const QVariant wert = quelle.value(schluessel);
    if (wert.typeId() != QMetaType::QString) return QString();
    const QString text = wert.toString();
    return text.size() <= MaxVorgabenlaenge ? text : QString();
}

// The game's settings file read without blocking, then handed to lies; the default when it
// is absent, unsound or damaged.
template <class T, class F> T liesSicher(F lies) {
    const QString pfad = Einstellungsdatei();
    if (!liesDatei(pfad)) return {};
    const QSettings quelle(pfad, QSettings::IniFormat);
    T werte = lies(quelle);
    // A damaged file may have been read in part; nothing of it counts.
    if (quelle.status() != QSettings::NoError) return {};
    return werte;
}

// Writes a new regular file beside the old one with the old one's keys and what schreibe
// sets, and renames it into place.
bool schreibeSicher(const std::function<void(QSettings&)>& schreibe) {
    const QString pfad = Einstellungsdatei();
    const QFileInfo info(pfad);
    if (!QDir().mkpath(info.path())) return false;
    // Beside the file, so that the rename stays on one file system.
    const QTemporaryDir arbeit(info.path() + QStringLiteral("/.") + info.fileName() +
                               QStringLiteral("-XXXXXX"));
    if (!arbeit.isValid()) return false;
    const QString neu = arbeit.filePath(info.fileName());
    std::unique_ptr<QSettings> ziel;
    if (const std::optional<QByteArray> alt = liesDatei(pfad)) ziel = alsEinstellungen(neu, *alt);
    if (!ziel) {
        // Nothing sound to keep: a file with the game's keys only.
        QFile::remove(neu);
        ziel = std::make_unique<QSettings>(neu, QSettings::IniFormat);
    }
    schreibe(*ziel);
    ziel->sync();
    const bool geschrieben = ziel->status() == QSettings::NoError && QFileInfo(neu).isFile();
    ziel.reset();
    // rename replaces the name itself: a link there goes, its target stays as it was.
    return geschrieben && std::rename(QFile::encodeName(neu).constData(),
                                      QFile::encodeName(pfad).constData()) == 0;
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

QString Einstellungsdatei() {
    // Where QSettings keeps an application's settings on this platform.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + '/' +
           QCoreApplication::organizationName() + '/' + QCoreApplication::applicationName() +
           QStringLiteral(".conf");
}

TEinstellungen LiesEinstellungen() {
    return liesSicher<TEinstellungen>(
        [](const QSettings& quelle) { return LiesEinstellungen(quelle); });
}

bool SchreibeEinstellungen(const TEinstellungen& werte) {
    return schreibeSicher([&](QSettings& ziel) { SchreibeEinstellungen(ziel, werte); });
}

TBeitrittsvorgaben LiesBeitrittsvorgaben() {
    return liesSicher<TBeitrittsvorgaben>([](const QSettings& quelle) {
        return TBeitrittsvorgaben{liesText(quelle, SchluesselAdresse),
                                  liesText(quelle, SchluesselPort),
                                  liesText(quelle, SchluesselName)};
    });
}

bool SchreibeBeitrittsvorgaben(const TBeitrittsvorgaben& werte) {
    return schreibeSicher([&](QSettings& ziel) {
        ziel.setValue(SchluesselAdresse, werte.Adresse.left(MaxVorgabenlaenge));
        ziel.setValue(SchluesselPort, werte.Port.left(MaxVorgabenlaenge));
        ziel.setValue(SchluesselName, werte.Name.left(MaxVorgabenlaenge));
    });
}
