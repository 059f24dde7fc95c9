#pragma once
// "Wer spielt mit?": one name field per colour slot; OK fills the player table and starts.
#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSpielersymbol;

class TSpielernamen final : public QWidget {
    Q_OBJECT
public:
    explicit TSpielernamen(QWidget* parent = nullptr);

    void OKClick();

    QLabel* Hintergrund = nullptr;
    // Rows 1..5; index 0 unused.
    std::array<QLineEdit*, 6> Edit{};
    std::array<TSpielersymbol*, 6> Shape{};
    // Who plays the row's colour: "Mensch" or a computer of a strength.
    std::array<QComboBox*, 6> Art{};
    QPushButton* OK = nullptr;

Q_SIGNALS:
    // OK has filled the player table and hidden the dialog.
    void Bestaetigt();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

// Fills the player table from the five name texts, as OK does; for the dialog and for tests.
void SpielertabelleFuellen(const std::array<QString, 6>& namen);
