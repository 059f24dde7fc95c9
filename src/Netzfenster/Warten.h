#pragma once
// The joiner's waiting window, from the host's acceptance to its first round: whose game this
// is, which colours this PC plays, who holds the other seats, and a way out.
#include "Netz/Ankuendigung.h"
#include "Netz/Nachrichten.h"
#include "Netzfenster/Sitzliste.h"

#include <QList>
#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QPushButton;

// The host as the joiner names it: the announcement's name of the game at this address and
// port when it was in the list, else the address as typed.
QString Gastgebername(const std::vector<TAngekuendigtesSpiel>& spiele, const QString& adresse,
                      quint16 port);

// This PC's seats by their colours' names ("Spieler grün"), in the order of the seats.
QString EigeneFarben(const QList<int>& sitze);

// What a seat's row says about its holder, as the joiner sees it; eigener: this PC's seat.
QString SitzbeschreibungBeimMitspieler(const TSitzeintrag& sitz, bool eigener);

class TWarten final : public QWidget {
    Q_OBJECT
public:
    explicit TWarten(QWidget* parent = nullptr);

    // The host's name and this PC's seats, at the acceptance.
    void ZeigeBeitritt(const QString& gastgeber, const QList<int>& eigeneSitze);
    // The host's seat table, on every change.
    void ZeigeSitze(const TSitze& sitze);

    QLabel* Hintergrund = nullptr;
    QLabel* Gastgeber = nullptr;
    QLabel* Eigene = nullptr;
    // Rows 1..5; index 0 unused. A colour not in the game has its row hidden.
    TSitzliste Sitzliste;
    QLabel* Hinweis = nullptr;
    QPushButton* b_Abbrechen = nullptr;
    // The window the dialog belongs to (the welcome window).
    QWidget* Besitzer = nullptr;

Q_SIGNALS:
    // "Abbrechen", Escape or the close button; the window has hidden itself.
    void Abbrechen();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void brichAb();

    QList<int> m_eigene;
    TSitze m_sitze;
};
