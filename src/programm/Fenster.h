#pragma once
// The five windows, created once, hidden, in their fixed order, and destroyed in reverse.
#include <QApplication>
#include <memory>

class TWillkommen;
class TSpielernamen;
class TF_Universum;
class TAuswertung;
class Tf_info;

// Sets the application's title and catches what an event handler let through.
class TAnwendung final : public QApplication {
public:
    TAnwendung(int& argc, char** argv);
    bool notify(QObject* empfaenger, QEvent* e) override;
};

class Fenster {
public:
    Fenster();
    ~Fenster();
    Fenster(const Fenster&) = delete;
    Fenster& operator=(const Fenster&) = delete;

private:
    std::unique_ptr<TWillkommen> m_willkommen;
    std::unique_ptr<TSpielernamen> m_spielernamen;
    std::unique_ptr<TF_Universum> m_universum;
    std::unique_ptr<TAuswertung> m_auswertung;
    std::unique_ptr<Tf_info> m_info;
};
