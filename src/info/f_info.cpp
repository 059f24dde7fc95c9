#include "f_info.h"

#include <QPushButton>
#include <QTextEdit>

Tf_info* f_info = nullptr;

Tf_info::Tf_info(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Vorlanth"));
    setFixedSize(486, 305);
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setGeometry(8, 8, 473, 257);
    RichEdit1->setReadOnly(true);
    Button1 = new QPushButton(QStringLiteral("o&k"), this);
    Button1->setGeometry(424, 272, 57, 25);
    Drucken = new QPushButton(QStringLiteral("&Drucken"), this);
    Drucken->setGeometry(8, 272, 57, 25);
}
