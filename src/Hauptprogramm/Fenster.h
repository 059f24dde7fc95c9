#pragma once
// The five windows, created once, hidden, in their fixed order, and destroyed in reverse; and
// the flow between them.
#include <QApplication>
#include <memory>

class TWillkommen;
class TSpielernamen;
class TF_Universum;
class TAuswertung;
class Tf_info;
class TNetzspiel;
class TNetzbeitritt;

// Sets the application's title and catches what an event handler let through.
class TAnwendung final : public QApplication {
public:
    TAnwendung(int& argc, char** argv);
    bool notify(QObject* empfaenger, QEvent* e) override;
};

class TFenster {
public:
    TFenster();
    ~TFenster();
    TFenster(const TFenster&) = delete;
    TFenster& operator=(const TFenster&) = delete;

    TWillkommen& Willkommen() { return *m_willkommen; }
    TSpielernamen& Spielernamen() { return *m_spielernamen; }
    TF_Universum& Universum() { return *m_universum; }
    TAuswertung& Auswertung() { return *m_auswertung; }
    Tf_info& Info() { return *m_info; }

private:
    // Who opens whom: the welcome window the registration and the instructions, the
    // registration the battlefield, the round's end the evaluation, "Los, weiter!" the next
    // round; closing the battlefield closes the others.
    void verbinde();

    std::unique_ptr<TWillkommen> m_willkommen;
    std::unique_ptr<TSpielernamen> m_spielernamen;
    std::unique_ptr<TF_Universum> m_universum;
    std::unique_ptr<TAuswertung> m_auswertung;
    std::unique_ptr<Tf_info> m_info;
    // After the windows they use, gone before them.
    std::unique_ptr<TNetzspiel> m_netzspiel;
    std::unique_ptr<TNetzbeitritt> m_netzbeitritt;
};
