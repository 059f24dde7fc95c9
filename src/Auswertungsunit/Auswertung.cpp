#include "Auswertung.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TAuswertung* Auswertung = nullptr;

TAuswertung::TAuswertung(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Die Halle der Tapferen"));
    setFixedSize(427, 282);
    m_hintergrund = QImage(QStringLiteral(":/bilder/hintergrund.png"));
    Hintergrund = new QLabel(this);
    Hintergrund->setGeometry(0, 0, 425, 281);
    Hintergrund->setScaledContents(true);
    Hintergrund->setPixmap(QPixmap::fromImage(m_hintergrund));
    Button1 = new QPushButton(QStringLiteral("Los, weiter!"), this);
    Button1->setGeometry(280, 240, 113, 33);
    b_highscoreliste = new QListWidget(this);
    b_highscoreliste->setGeometry(32, 96, 361, 121);
}
