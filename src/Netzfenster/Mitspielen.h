#pragma once
// "Mitspielen": joining a network game at another PC. It lists the games announced on the
// local network, takes an address and port typed by hand (a game chosen from the list fills
// them in), the join code and the player's name, and asks to join only with all four sound.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TSpielsucher;

// What the player typed, checked and put in the form a join needs.
struct TBeitrittsangabe {
    QString adresse; // an IPv4 or IPv6 address (without brackets) or a host name
    quint16 port = 0;
    QString code; // Codelaenge characters from Codezeichen, upper case
    QString name; // cleaned and cut as a typed name
    bool operator==(const TBeitrittsangabe&) const = default;
};

// The typed texts as a join, or the message that says what is wrong with them (fehler).
struct TBeitrittspruefung {
    std::optional<TBeitrittsangabe> angabe;
    QString fehler;
};
TBeitrittspruefung PruefeBeitritt(const QString& adresse, const QString& port, const QString& code,
                                  const QString& name);

struct TAngekuendigtesSpiel;
// A game's row in the list: its name and address, its free seats, another version.
QString Listenzeile(const TAngekuendigtesSpiel& spiel);

class TMitspielen final : public QWidget {
    Q_OBJECT
public:
    explicit TMitspielen(QWidget* parent = nullptr);

    // The games listed are sucher's, as long as it lives; null: none.
    void SetzeSpielsucher(TSpielsucher* sucher);
    // A message for the player (a refusal, a lost connection); ends the connecting state.
    void ZeigeMeldung(const QString& text);
    // While the join is on its way the fields and the join button rest; "Abbrechen" stays.
    void ZeigeVerbinden(bool verbindet);
    bool Verbindet() const { return m_verbindet; }
    // "Mitspielen": joins if the fields are sound, else says why.
    void MitspielenClick();

    QLabel* Hintergrund = nullptr;
    QListWidget* Spieleliste = nullptr;
    // Over the empty list: what appears there, and that a typed address joins as well.
    QLabel* Listenhinweis = nullptr;
    QLineEdit* Adresse = nullptr;
    QLineEdit* Port = nullptr;
    QLineEdit* Code = nullptr;
    QLineEdit* Name = nullptr;
    // Who plays the seat taken: "Mensch" (the player here) or a computer of this PC.
    QComboBox* Art = nullptr;
    QLabel* Meldung = nullptr;
    QPushButton* b_Mitspielen = nullptr;
    QPushButton* b_Abbrechen = nullptr;
    // The window the dialog belongs to (the welcome window).
    QWidget* Besitzer = nullptr;

Q_SIGNALS:
    // The fields are sound: join there. The window stays open; the caller shows the
    // connecting state, a message or hides it.
    void Beitreten(const QString& adresse, quint16 port, const QString& code, const QString& name);
    // "Abbrechen", Escape or the close button; the window has hidden itself.
    void Abbrechen();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void zeigeSpiele();
    void waehleSpiel();
    void brichAb();

    QPointer<TSpielsucher> m_sucher;
    QMetaObject::Connection m_suchverbindung;
    bool m_verbindet = false;
};
