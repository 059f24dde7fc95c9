// The battlefield's window: shown maximised for the round, and restored to its centred
// 640 x 480 with the whole frame on the screen. Run under a real window manager too
// (tests/e2e/wiederherstellen.sh).
#include "../src/Universum/F_Universum.h"
#include "Testumgebung.h"

#include <QScreen>

class TestSchlachtfeldfenster : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wiederherstellen() {
        Spielumgebung umgebung;
        const QRect platz = F_Universum->screen()->availableGeometry();
        F_Universum->ZeigeMaximiert();
        QVERIFY(F_Universum->windowState() & Qt::WindowMaximized);
        QCOMPARE(F_Universum->size(), F_Universum->Flaeche().groesse());
        QCOMPARE(F_Universum->normalGeometry().size(), QSize(640, 480));
        F_Universum->showNormal();
        QVERIFY(LaufeSchleife(5000, [] { return F_Universum->size() == QSize(640, 480); }));
        // The window manager may place the frame a moment after the size.
        LaufeSchleife(300);
        const QRect rahmen = F_Universum->frameGeometry();
        QVERIFY2(platz.contains(rahmen), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                        .arg(rahmen.x())
                                                        .arg(rahmen.y())
                                                        .arg(rahmen.width())
                                                        .arg(rahmen.height())));
        const QPoint abweichung = F_Universum->geometry().center() - platz.center();
        QVERIFY(abweichung.manhattanLength() <= 40);
        F_Universum->close();
    }
};

VORLANTH_TEST_MAIN(TestSchlachtfeldfenster)
#include "test_schlachtfeldfenster.moc"
