#pragma once
// The battlefield: sky, planets, stations, the control panel and the status bar. One class, its
// methods spread over several source files by concern:
//   F_Universum.cpp  window, events, screen updates
//   NeuesSpiel.cpp   the start of a round on the screen
//   Zeichnen.cpp     drawing of stars, planets and stations; the status bar writers
//   Steuerpult.cpp   control panel
//   Feuer.cpp        the panel's fire action
//   Zerstoerung.cpp  what a fallen station and an ended flight look and sound like
//   Zielen.cpp       rubber-band aiming and the trajectory preview
//   Feldanzeige.cpp  the field scaled into a window of another size
// The round itself is the model (TRunde) the window holds: the window shows what it does and
// is the driver of the seats of the people at this PC.
#include "Grundlagen/Zeichenflaeche.h"
#include "Runde/Runde.h"
#include "Universum/Feldanzeige.h"

#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpinButton;
class TStatuszeile;
class TComputerzug;
class TSpielersymbol;

class TF_Universum final : public QWidget {
    Q_OBJECT
public:
    explicit TF_Universum(QWidget* parent = nullptr);
    ~TF_Universum() override;

    // The persistent picture every routine draws into.
    TZeichenflaeche& Flaeche() { return m_flaeche; }

    // The field the round was laid out for, and how it is shown in the client area now.
    QSize Feld() const { return m_feld; }
    TFeldanzeige Anzeige() const { return Feldanzeige(m_feld, size()); }

    // Shows the window maximised and returns once its client area has the maximised size.
    void ZeigeMaximiert();
    // Whether a client area of this size, in a frame with these margins, fills the screen's
    // available area: the size a window manager gives a maximised window. All in logical pixels
    // of a screen with this device pixel ratio; they may differ by one device pixel, and at a
    // fractional ratio also by what rounding the device pixels to logical ones hides.
    static bool FuelltVerfuegbarenPlatz(QSize client, QMargins rahmen, QRect verfuegbar,
                                        qreal verhaeltnis = 1);

    // The keys F5 and F6: flight pace "normal" or "sofort", sound on or off. Each is shown
    // in status panel 1 for a moment and remembered for the next run.
    void WechsleFlugtempo();
    void WechsleTon();
    static constexpr int HinweisdauerMs = 2000;

    // The round the window shows.
    TRunde& Runde() { return m_runde; }
    // The driver of the seats of the people at this PC: the control panel.
    TSitzhalter& PersonHier() { return m_personHier; }
    // Gives every seat to its driver as the player table says: a computer's seat to the
    // computer players, every other to the people here; a seat FremderHalter names goes to
    // that driver.
    void BesetzeSitze();
    // In a network game: who holds a seat from elsewhere (null: as the player table says).
    std::function<TSitzhalter*(int)> FremderHalter;

    void NeuesSpiel();
    // A round laid out elsewhere, in the tables already: shown on a field of this size.
    void ZeigeRunde(QSize feld);

    // A game across PCs: always paced (F5 says so), and the values a person here sets are
    // shown on the others' screens. Off again, the remembered pace holds and the panel no
    // longer says which colours this PC plays.
    void SetzeNetzspiel(bool netz);
    bool Netzspiel() const { return m_netzspiel; }
    // In a network game, which colours this PC plays: said in the panel, and in the status bar
    // at each round's start.
    void SetzeHierGespielt(const QString& text);
    // Asked before the window manager's close ends the game; false keeps the battlefield open.
    std::function<bool()> FrageVorDemSchliessen;
    // Memory for a field as large as this window's screen can show, taken and touched now,
    // while the players are named, rather than by the first round's drawing.
    void BereiteFeldVor();

    // The panel's fire action: fires for the seat on turn when a person here holds it;
    // otherwise says whose turn it is.
    void b_neueschiffeClick();
    // Passes on to the round: the turn to the next station in play, and the panel showing it.
    void GibZugWeiter() { m_runde.GibZugWeiter(); }
    // Passes on to the round, which decides whose turn follows.
    static int NaechsterSpieler(int start) { return TRunde::NaechsterSpieler(start); }
    // Passes on to the round, which takes the station out of play; the window draws by listening.
    void LoescheSpieler(int i, double vx, double vy) { m_runde.LoescheSpieler(i, vx, vy); }
    // Whether the panel acts for the seat on turn.
    bool PersonAmZug() const;

    void ZeichnePlanetenNeu();
    void ZeichnePlanetNeu(int p);
    void ZeichneSpielerNeu(int i);
    void slprint(int panel, const QString& text);
    void orbitinfo();
    QString Statustext(int panel) const;

    void SpielerwerteAnzeigen();
    void b_v0Change();
    void b_v0Exit();
    void b_phi0Change();
    void b_phi0Exit();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void SpinButton2UpClick();
    void SpinButton2DownClick();
    void Panel1MouseDown(QPoint pos);
    void Panel1MouseMove(QPoint pos, Qt::MouseButtons knoepfe);

    void FormMouseMove(Qt::MouseButtons knoepfe, Qt::KeyboardModifiers tasten, int x, int y);
    void FormMouseUp(int x, int y);
    // Shift pressed (true) or released while aiming: the preview shows or goes at once, at
    // the band's aim, not only at the next mouse move.
    void SchalteVorschau(bool umschalt);
    void ZeichneGummiband(int x, int y, bool nurLoeschen);
    void Bahnvorschau(bool nurLoeschen, double winkel, double v);
    void ZeichneBahnvorschau();
    // Erases the rubber band and the preview where they are drawn.
    void BeendeZielhilfen();
    // A new picture holds neither aid: their erase must not draw them back.
    void VergissZielhilfen();

    // Passes on to the round: its round-end timer on, without restarting a running interval.
    void SchalteAuswertungEin() { m_runde.SchalteAuswertungEin(); }

    // The synchronised calls of all flights and clouds, and their register.
    TSchrittverteiler& Verteiler() { return m_runde.Verteiler(); }
    // Stops every flight and cloud for good, waits for their threads and deletes them. Runs
    // before the windows are destroyed, and at the latest in the destructor.
    void BeendeAlleThreads();

    // The computer players' turns.
    TComputerzug& Computerzug() { return *m_computerzug; }

    // Published controls.
    QFrame* Panel1 = nullptr;
    QPushButton* b_neueschiffe = nullptr;
    QLineEdit* b_v0 = nullptr;
    QLineEdit* b_phi0 = nullptr;
    TSpinButton* SpinButton1 = nullptr;
    TSpinButton* SpinButton2 = nullptr;
    QLabel* L_Spielername = nullptr;
    TSpielersymbol* l_Spielersymbol = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    // In a network game: which colours this PC plays, under the panel's controls.
    QLabel* L_Hier = nullptr;
    TStatuszeile* Statuszeile = nullptr;
    // The round's round-end timer.
    QTimer* tim_auswertung = nullptr;

    // Aiming state, one instance each.
    bool GummibandGezeichnet = false;
    int GummibandStartX = 0, GummibandStartY = 0;
    int GummibandEndeX = 0, GummibandEndeY = 0;
    bool VorschauGezeichnet = false;
    double VorschauX = 0, VorschauY = 0, VorschauWinkel = 0, VorschauV = 0;

    int PanelGriffX = 0, PanelGriffY = 0;

Q_SIGNALS:
    // The battlefield is closing: the game ends.
    void Geschlossen();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objekt, QEvent* e) override;

private:
    void baueSteuerpult();
    void FormClose();
    // Hands the rectangles drawn since the last frame to the window system, once per frame.
    // False when nothing was drawn.
    bool zeigeVeraendertes();
    // Frames: the first change after a quiet frame is shown at once, further ones on a grid
    // of the display's frame period, until a frame finds nothing changed.
    void planeBild();
    void bildtakt();
    void stelleBildtakt(std::chrono::steady_clock::time_point termin);
    // Shows a setting in panel 1 and gives the panel its text back after HinweisdauerMs.
    void zeigeHinweis(const QString& text);
    // Panel 1's text without a passing hint: what it shows once the hint is over.
    QString bleibenderStatustext() const;
    // While an edit of the person on turn here holds a comma where the number stops, panel 1
    // says to use a point; once neither does, it shows what it showed before.
    void pruefeKomma();
    // False when the settings could not be written.
    bool merkeEinstellungen();
    // What the round's signals look like and sound like.
    void verbindeRunde();
    void zeigeGesprengt(int i);
    void zeigeFlugende(int p);
    void zeigeWerte(int i, const QString& v0, const QString& phi0);
    // Whose turn it is, for a moment, when the panel may not fire.
    void zeigeZughinweis();
    // The surface's size: the client area's, except while the field is shown scaled, when the
    // field's pixels stay as they are.
    QSize Flaechengroesse() const;

    TZeichenflaeche m_flaeche;
    QSize m_feld;
    // The buttons pressed on the battlefield in this round and not yet released: only their
    // releases fire, and only they aim.
    Qt::MouseButtons m_gedrueckt;
    QTimer m_bildtakt;
    std::chrono::steady_clock::time_point m_bildtermin;  // due time of the frame armed last
    std::chrono::steady_clock::time_point m_letztesBild; // due time of the last frame shown
    bool m_imBildtakt = false;                           // a frame is being made
    QTimer m_hinweisende;
    QString m_hinweis, m_textVorHinweis;
    QString m_textVorKomma;
    // After the surface: flights and clouds draw on it until the round has stopped them.
    TRunde m_runde{m_flaeche};
    TSitzhalter m_personHier;
    TComputerzug* m_computerzug = nullptr;
    bool m_netzspiel = false;
    QString m_hierGespielt;
};
