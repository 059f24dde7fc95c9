#pragma once
// The host of a network game: listens for joiners while a seat waits for one (or one's joiner
// is away), checks every join against the game's version, the join code and the seats, keeps
// the seat table and sends it to every joiner on each change, hands on a joiner's values and
// shots only for the seats that joiner holds, and sends the host's announcements to all. A
// joiner that is lost keeps its seats, played by a computer meanwhile, and takes them back
// when it joins again with the key it was given. Liveness: a ping to every joiner each
// Pingabstand, and a joiner not heard from for Stillezeit is dropped. A connection that has not
// joined within Beitrittsfrist is closed whatever it sends; when MaxAnwaerter wait to join, the
// oldest of them makes way for a new one; wrong join codes are braked per address and in all
// (TCodebremse); a joiner's shot beyond the panel's range drops it.
#include "Netz/Nachrichten.h"
#include "Netz/Sitzung.h"

#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QTcpServer;
class TVerbindung;

class TGastgeber final : public QObject {
    Q_OBJECT
public:
    static constexpr int Pingabstand = 1000; // ms
    static constexpr int Stillezeit = 10000; // ms
    // Connections that have not joined yet, at most; a new one closes the oldest.
    static constexpr int MaxAnwaerter = 2 * MaxSpieler;
    // How long a connection may take to join, whatever it sends meanwhile.
    static constexpr int Beitrittsfrist = 5000; // ms
    // How often the wrong codes are summed up in the log.
    static constexpr int Zusammenfassungsabstand = 60000; // ms

    // sitze: the game's seats; those of art NetzOffen wait for joiners. spielversion: the one
    // a joiner must have.
    explicit TGastgeber(const TSitze& sitze,
                        const QString& spielversion = QStringLiteral(VORLANTH_VERSION),
                        QObject* parent = nullptr);
    ~TGastgeber() override;

    // Starts listening on this address and port (0: any free port) while joins are taken;
    // false with Fehlertext when the port cannot be had.
    bool Lausche(const QHostAddress& adresse, quint16 port);
    bool Lauscht() const;
    quint16 Port() const { return m_port; }
    QString Fehlertext() const { return m_fehlertext; }
    QString Code() const { return m_code; }
    const TSitze& Sitze() const { return m_sitze; }
    // Connected joiners that have been accepted.
    int Mitspielerzahl() const;
    // Whether a computer of the joining PC plays this network seat.
    bool SpieltComputer(int sitz) const;

    // The game starts: the seats still waiting for a joiner are left out (Frei); only joiners
    // that come back are taken from now on.
    void BeginneSpiel();
    // Says goodbye to every joiner, closes every connection and stops listening.
    void Beende(TAbschied grund = TAbschied::GastgeberBeendet);

    // The host's announcements, to every accepted joiner that is connected (Werte also to the
    // joiner whose seat it is).
    void SendeRundenstand(const TRundenstand& n) { sendeAllen(n); }
    void SendeWerte(const TWerte& n) { sendeAllen(n); }
    void SendeAbschuss(const TAbschuss& n) { sendeAllen(n); }
    void SendeZug(const TZug& n) { sendeAllen(n); }
    void SendeStationsfall(const TStationsfall& n) { sendeAllen(n); }
    void SendeFlugende(const TFlugende& n) { sendeAllen(n); }
    void SendeRundenende(const TRundenende& n) { sendeAllen(n); }
    void SendeWeiter(const TWeiter& n) { sendeAllen(n); }
    // Any of the above, as the round's announcements come (a message only the host may send).
    void Verbreite(const TNachricht& n);

    // The round as it stands, sent to a joiner right after its acceptance (a joiner that comes
    // back in the middle of a round); unset or nothing before the game has started.
    std::function<std::optional<TRundenstand>()> AktuellerStand;

    // The pace clock (microseconds) the pings carry and silence is measured on; tests set one.
    void SetzeUhr(TMikrosekundenuhr uhr) { m_uhr = std::move(uhr); }
    std::int64_t Uhr() const { return m_uhr(); }
    // The ping interval and how long a silent joiner is kept, in ms.
    void SetzeZeiten(int pingabstandMs, int stillezeitMs);
    // Connections that have not joined (yet).
    int Anwaerterzahl() const;
    // Pings every joiner and drops those silent for longer than the silence time; the ping
    // timer calls it, tests call it after moving their clock.
    void Takt();

Q_SIGNALS:
    // The seat table has changed (it has just been sent to every joiner).
    void SitzeGeaendert(const TSitze& sitze);
    // A joiner has taken these seats.
    void Beigetreten(const QList<int>& sitze, const QString& name);
    // A joiner is gone: its seats are NetzVertreten; the game lets a computer play them.
    void Vertreten(const QList<int>& sitze, const QString& name);
    // A joiner that was away is back: the game gives it these seats at the next turn.
    void Zurueckgekehrt(const QList<int>& sitze, const QString& name);
    // No seat waits for a joiner any more.
    void AlleSitzeBesetzt();
    // A joiner's values and fire action for a seat it holds (never for another).
    void Werte(int sitz, const QString& v0, const QString& phi0);
    void Feuer(int sitz, const QString& v0, const QString& phi0);
    // A text for the status bar or the waiting window.
    void Meldung(const QString& text);

private:
    struct TTeilnehmer {
        QPointer<TVerbindung> verbindung; // null: away
        bool angenommen = false;
        std::int64_t seit = 0;    // on m_uhr: its connection came
        QString adresse;          // its key with the code brake
        std::int64_t zuletzt = 0; // on m_uhr: the latest message from it
        std::int64_t wiederkehr = 0;
        std::vector<int> sitze;
        QString name;
        bool computer = false;
    };

    void neueVerbindung();
    void empfange(TVerbindung* v, const TNachricht& n);
    void beitritt(TTeilnehmer& t, const TBeitritt& b);
    void verloren(TVerbindung* v, const QString& grund);
    // A joiner that said goodbye before the game began: its seats wait for another.
    void gibFrei(TVerbindung* v);
    void lehneAb(TTeilnehmer& t, TAblehnung grund);
    void brichAb(TTeilnehmer& t, TAbschied grund, const QString& warum);
    void sendeAllen(const TNachricht& n);
    void sitzeGeaendert();
    void pruefeLauschen();
    bool haeltSitz(const TTeilnehmer& t, int sitz) const;
    TTeilnehmer* teilnehmer(const TVerbindung* v);
    std::int64_t neuerSchluessel() const;

    TSitze m_sitze;
    QString m_spielversion;
    QString m_code;
    QTcpServer* m_server;
    QHostAddress m_adresse;
    quint16 m_port = 0;
    bool m_gewuenscht = false; // Lausche was called and Beende not yet
    bool m_begonnen = false;   // BeginneSpiel was called
    QString m_fehlertext;
    std::vector<TTeilnehmer> m_teilnehmer;
    TMikrosekundenuhr m_uhr = SteadyMikrosekunden;
    QTimer m_takt;
    std::int64_t m_stillezeit = std::int64_t{Stillezeit} * 1000; // µs
    std::int64_t m_pingnummer = 0;
    TCodebremse m_bremse;
    std::int64_t m_zusammengefasst = 0; // on m_uhr: the latest summary of wrong codes
};
