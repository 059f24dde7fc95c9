#pragma once
// The instructions, read-only, printable.
#include <QDialog>

class QPushButton;
class QTextEdit;

class Tf_info final : public QDialog {
    Q_OBJECT
public:
    explicit Tf_info(QWidget* parent = nullptr);

    QTextEdit* RichEdit1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Drucken = nullptr;
};

extern Tf_info* f_info;
