#pragma once
#include <QLineEdit>

// A change handler runs only when an edit's text really changes: writing the text an edit
// already shows runs nothing, so a handler that writes its own edit cannot loop.
inline void SetzeEditText(QLineEdit* edit, const QString& text) {
    if (edit->text() != text) edit->setText(text);
}
