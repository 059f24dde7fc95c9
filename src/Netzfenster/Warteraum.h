#pragma once
// The host's waiting window: how joiners find this game (the PC's addresses, the port, the join
// code) and who holds which seat, until the game starts or is given up.
#include "Netz/Nachrichten.h"
#include "Netzfenster/Sitzliste.h"

#include <QHostAddress>
#include <QList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class QPushButton;

// The addresses to tell joiners, from the PC's (QNetworkInterface::allAddresses): IPv4 before
// IPv6, link-local IPv6 (of no use without its interface) and loopback left out; the loopback
// addresses only when there is nothing else.
QList<QHostAddress> AdressenFuerMitspieler(const QList<QHostAddress>& alle);

// Whether the host may start now: a joiner holds at least one network seat and at least two
// seats would play. The seats still waiting are then left out.
bool KannBeginnen(const TSitze& sitze);

// What a seat's row says about its holder.
QString Sitzbeschreibung(const TSitzeintrag& sitz);

class TWarteraum final : public QWidget {
    Q_OBJECT
public:
    explicit TWarteraum(QWidget* parent = nullptr);

    // Shows how to join: the addresses (AdressenFuerMitspieler of this PC's when none are
    // given), the port and the code.
    void ZeigeZugang(quint16 port, const QString& code, const QList<QHostAddress>& adressen = {});
    // Where this PC's addresses come from (QNetworkInterface::allAddresses unless set); read
    // again every Adressabstand while the window is shown, so that an address the PC gets
    // meanwhile (a network plugged in, a lease late) is shown as well.
    using TAdressquelle = std::function<QList<QHostAddress>()>;
    void SetzeAdressquelle(TAdressquelle quelle);
    static constexpr int Adressabstand = 2000; // ms
    void ZeigeSitze(const TSitze& sitze);
    const TSitze& Sitze() const { return m_sitze; }

    QLabel* Hintergrund = nullptr;
    QLabel* Adressen = nullptr;
    QLabel* Port = nullptr;
    QLabel* Code = nullptr;
    // Rows 1..5; index 0 unused. A colour not in the game has its row hidden.
    TSitzliste Sitzliste;
    QLabel* Hinweis = nullptr;
    QPushButton* b_Beginnen = nullptr;
    QPushButton* b_Abbrechen = nullptr;
    // The window the dialog belongs to.
    QWidget* Besitzer = nullptr;

Q_SIGNALS:
    // "Spiel beginnen", only while KannBeginnen.
    void Starten();
    // "Abbrechen", Escape or the close button; the window has hidden itself.
    void Abbrechen();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void brichAb();
    void zeigeAdressen();

    TSitze m_sitze;
    TAdressquelle m_adressquelle;
    QTimer m_adresstakt;
};
