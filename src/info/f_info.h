#pragma once
// The instructions, read-only, printable.
#include <QDialog>

class QPrinter;
class QPushButton;
class QTextEdit;

class Tf_info final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_info(QWidget* parent = nullptr);

    // "o&k": closes the window and brings the welcome window back.
    void Button1Click();
    // "&Drucken": one job to the default printer, without a dialog.
    void DruckenClick();
    // The printing itself: the whole text as one job on the printer given, whatever is
    // scrolled or selected; a failed job is reported. Tests hand in a PDF printer.
    void Drucke(QPrinter& drucker);
    // The job for a print queue: printed into a file of its own with the printer's page
    // layout, then handed to the queue through Druckauftrag; a refused job is reported.
    void DruckeInWarteschlange(QPrinter& drucker, const QString& warteschlange);

    QTextEdit* RichEdit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Drucken = nullptr;
    // The window the instructions belong to (the welcome window).
    QWidget* Besitzer = nullptr;

Q_SIGNALS:
    // "o&k" has closed the window.
    void Geschlossen();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The printing without the report; false when it failed.
    bool drucke(QPrinter& drucker);
};
