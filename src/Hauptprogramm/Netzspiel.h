#pragma once
// A game across PCs, as the window flow sees it: at the host, the waiting room, the seats held
// from elsewhere and the round's announcements (TNetzspiel); at a joiner, the join window, the
// connection and the round that follows the host's (TNetzbeitritt).
#include "Computerspieler/Computerspieler.h"
#include "Netz/Nachrichten.h"
#include "Netz/Sitzung.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>

class TAnkuendiger;
class TAuswertung;
class TF_Universum;
class TGastgeber;
class TMitspielen;
class TMitspielerverbindung;
class TNetzsitz;
class TRundenfunk;
class TRundenspiegel;
class TSitzhalter;
class TSpielsucher;
class TWarteraum;
class TWarten;

// What a joiner is told when its accepted connection has ended: abschied, the host's goodbye
// when it said one; begonnen, whether a round of the host had come; text, the connection's own
// (with its full stop). The host's end before any round is a game called off.
QString Trennungstext(std::optional<TAbschied> abschied, bool begonnen, const QString& text);

class TNetzspiel final : public QObject {
    Q_OBJECT
public:
    // besitzer: the window the waiting room belongs to (the registration).
    TNetzspiel(TF_Universum& universum, QWidget* besitzer);
    ~TNetzspiel() override;

    // Opens a game for the seats just registered (the player table and the kinds of player):
    // takes joiners, announces the game on the local network and shows the waiting room.
    // False, with a message shown, when no joiner could be taken.
    bool Eroeffne();

    // The battlefield closes: every joiner is told, the game is over.
    void Beende();

Q_SIGNALS:
    // Every network seat is taken, or the host started: the battlefield opens.
    void Beginnt();
    // The waiting room was left: back to the registration.
    void Abgebrochen();

private:
    void beginne();
    void ankuendigen();

    TF_Universum& m_universum;
    QPointer<QWidget> m_besitzer;
    std::unique_ptr<TGastgeber> m_gastgeber;
    std::unique_ptr<TAnkuendiger> m_ankuendiger;
    std::unique_ptr<TWarteraum> m_warteraum;
    std::unique_ptr<TRundenfunk> m_funk;
    std::array<std::unique_ptr<TNetzsitz>, MaxSpieler + 1> m_netzsitze;
};

class TNetzbeitritt final : public QObject {
    Q_OBJECT
public:
    // besitzer: the window the join window belongs to (the welcome window).
    TNetzbeitritt(TF_Universum& universum, TAuswertung& auswertung, QWidget* besitzer);
    ~TNetzbeitritt() override;

    // Shows the join window, with the games announced on the local network.
    void Oeffne();

    // The battlefield closes: the host is told, the game is over here.
    void Beende();

Q_SIGNALS:
    // The host's first round is on the battlefield.
    void Begonnen();
    // The join window was left, or the game is over here: back to the welcome window.
    void Beendet();

private:
    void angenommen(const QList<int>& sitze);
    // Who plays this PC's seat, as the join window says.
    TSpielerart eigeneArt() const;
    void getrennt(const QString& text);
    void neueRunde(QSize feld);
    // "Abbrechen" in the waiting window: goodbye to the host, back to the welcome window.
    void brichWartenAb();
    void raeumeAuf();

    TF_Universum& m_universum;
    TAuswertung& m_auswertung;
    QPointer<QWidget> m_besitzer;
    std::unique_ptr<TMitspielen> m_mitspielen;
    std::unique_ptr<TWarten> m_warten;
    // The host as the waiting window names it, and its goodbye, of the latest join.
    QString m_gastgebername;
    std::optional<TAbschied> m_abschied;
    std::unique_ptr<TSpielsucher> m_sucher;
    std::unique_ptr<TMitspielerverbindung> m_verbindung;
    std::unique_ptr<TRundenspiegel> m_spiegel;
    // The seats of the other PCs: their decisions arrive from the host.
    std::unique_ptr<TSitzhalter> m_fern;
    // The host's seat table as last shown: what a new one changes is told.
    TSitze m_sitze;
    bool m_begonnen = false;
};
