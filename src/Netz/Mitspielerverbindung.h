#pragma once
// A joiner's connection to the host of a network game: asks to join with the code and a name
// (or the key of an earlier join, to take those seats back), hands on every announcement of
// the host as a signal, sends the values and shots of this PC's own seats, and estimates the
// host's pace clock from pings. Each attempt ends in exactly one of Abgelehnt and Getrennt,
// with the text to show; nothing is signalled after it.
#include "Netz/Nachrichten.h"
#include "Netz/Sitzung.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <optional>
#include <vector>

class TVerbindung;

class TMitspielerverbindung final : public QObject {
    Q_OBJECT
public:
    static constexpr int Pingabstand = 1000; // ms
    static constexpr int Stillezeit = 10000; // ms
    // The clock offset is the median over the latest this many pings.
    static constexpr std::size_t Probenzahl = 9;

    explicit TMitspielerverbindung(const QString& spielversion = QStringLiteral(VORLANTH_VERSION),
                                   QObject* parent = nullptr);
    ~TMitspielerverbindung() override;

    // Connects to the host and asks to join; ends an earlier attempt. The code as typed (blanks,
    // dashes and case do not matter); wiederkehr: 0, or the key of an earlier acceptance. False
    // and nothing done for a code that cannot be a join code or a name that is empty once
    // cleaned.
    bool Verbinde(const QString& host, quint16 port, const QString& code, const QString& name,
                  std::int64_t wiederkehr = 0);
    // Says goodbye and closes; nothing is signalled for it.
    void Trenne();
    // Whether a computer of this PC plays the seat the next join takes.
    void SetzeComputer(bool computer) { m_computer = computer; }

    // Accepted and still connected.
    bool IstAngenommen() const { return m_angenommen && !m_ende; }
    // This PC's seats and the key to join again with, from the acceptance on.
    const std::vector<int>& Sitze() const { return m_sitze; }
    std::int64_t Wiederkehr() const { return m_wiederkehr; }

    // The values and the fire action of one of this PC's seats; false (nothing sent) for a
    // seat of another or before the acceptance. Values go out at most every Werteabstand, the
    // latest of them (and any still waiting before a shot); a shot's values beyond the panel's
    // range go as the panel's edit would make them (FeuerwerteFuerGastgeber).
    bool SendeWerte(int sitz, const QString& v0, const QString& phi0);
    bool SendeFeuer(int sitz, const QString& v0, const QString& phi0);

    // The host's pace clock minus this side's, in microseconds, once a pong has come.
    std::optional<std::int64_t> Uhrversatz() const;
    // This side's clock moved to the host's (unmoved before the first estimate).
    std::int64_t Gastgeberuhr() const { return m_uhr() + Uhrversatz().value_or(0); }

    // This side's clock (microseconds); tests set one.
    void SetzeUhr(TMikrosekundenuhr uhr) { m_uhr = std::move(uhr); }
    // The ping interval and how long a silent host is waited for, in ms.
    void SetzeZeiten(int pingabstandMs, int stillezeitMs);
    // Pings the host and gives up on one silent for too long; the ping timer calls it.
    void Takt();

Q_SIGNALS:
    // The join is accepted: this PC's seats and its key to join again with.
    void Angenommen(const QList<int>& sitze, qint64 wiederkehr);
    // The join is refused; the text says why, for the player.
    void Abgelehnt(TAblehnung grund, const QString& text);
    // The host's announcements.
    void SitzeGeaendert(const TSitze& sitze);
    void Rundenstand(const TRundenstand& stand);
    void Werte(int sitz, const QString& v0, const QString& phi0);
    void Abschuss(const TAbschuss& abschuss);
    void Zug(int sitz);
    void Stationsfall(const TStationsfall& fall);
    void Flugende(const TFlugende& ende);
    void Rundenende(const TRundenende& ende);
    void Weiter(qint64 runde);
    // Each of the round's announcements above (Sitze to Weiter) once more as the message
    // itself, for whoever hands them all on to the round that follows the host.
    void Angesagt(const TNachricht& nachricht);
    // A new estimate of the host's clock offset (microseconds).
    void UhrversatzGeschaetzt(qint64 versatz);
    // The host said goodbye, for this reason; Getrennt follows at once.
    void Verabschiedet(TAbschied grund);
    // The connection has ended without a refusal (the host said goodbye, was lost, sent
    // something invalid or could not be reached); the text says which, for the player.
    void Getrennt(const QString& text);

private:
    void empfange(const TNachricht& n);
    void fehler(TProtokollfehler art, const QString& text);
    void getrennt(const QString& grund);
    void beende(const QString& text);
    void brichAb(const QString& text);
    bool istMeinSitz(int sitz) const;
    void sendeWartendeWerte();

    QString m_spielversion;
    QPointer<TVerbindung> m_verbindung;
    TBeitritt m_beitritt;
    bool m_angenommen = false;
    bool m_ende = true; // the attempt has ended (or none was made)
    std::vector<int> m_sitze;
    std::int64_t m_wiederkehr = 0;
    TMikrosekundenuhr m_uhr = SteadyMikrosekunden;
    std::int64_t m_zuletzt = 0; // on m_uhr: the latest sign of the host (or the attempt's start)
    std::int64_t m_stillezeit = std::int64_t{Stillezeit} * 1000; // µs
    std::int64_t m_pingnummer = 0;
    std::vector<TUhrprobe> m_proben; // the latest Probenzahl
    QTimer m_takt;
    bool m_computer = false;
    std::optional<TWerte> m_wartendeWerte;
    QTimer m_wertetakt; // runs for Werteabstand after values went out
};
