#pragma once
#include <QLineEdit>

// A change handler runs only when an edit's text really changes, as on the original platform;
// writing the text an edit already shows runs nothing.
inline void SetzeEditText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}
