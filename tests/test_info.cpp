// The info window: the instructions, leaving through "o&k" only, and printing to a PDF
// through the same path that goes to the default printer.
#include "Auswertungsunit/Auswertung.h"
#include "Hauptprogramm/Befehlszeile.h"
#include "Netz/Ankuendigung.h"
#include "Netz/Sitzung.h"
#include "Netzfenster/Mitspielen.h"
#include "Netzfenster/Warten.h"
#include "Netzfenster/Warteraum.h"
#include "Spielernameneingabe/Spielernamen.h"
#include "Testumgebung.h"
#include "Titel/Willkommen.h"
#include "info/Anleitung.h"
#include "info/Druckauftrag.h"
#include "info/f_info.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QXmlStreamReader>
#include <climits>
#include <functional>

namespace {

// No print server for this process: a test must never reach a real printer.
const bool ohneDruckserver = [] {
    qputenv("CUPS_SERVER", "/nonexistent/vorlanth-test.sock");
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    return true;
}();

QString ausfuehren(const QString& programm, const QStringList& argumente) {
    QProcess p;
    p.start(programm, argumente);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text's non-empty lines, blanks squeezed, as pdftotext gives them back.
QStringList zeilen(const QString& text) {
    QStringList ergebnis;
    for (const QString& z : text.split(u'\n')) {
        const QString s = z.simplified();
        if (!s.isEmpty()) ergebnis << s;
    }
    return ergebnis;
}

struct Pdf {
    QString text;
    int seiten = 0;
    QString titel;
};

Pdf lies(const QString& datei) {
    Pdf pdf;
    pdf.text = ausfuehren(QStringLiteral("pdftotext"),
                          {QStringLiteral("-layout"), datei, QStringLiteral("-")});
    for (const QString& z : ausfuehren(QStringLiteral("pdfinfo"), {datei}).split(u'\n')) {
        if (z.startsWith(QStringLiteral("Pages:"))) pdf.seiten = z.mid(6).trimmed().toInt();
        if (z.startsWith(QStringLiteral("Title:"))) pdf.titel = z.mid(6).trimmed();
    }
    return pdf;
}

// Words of a user's text that look like the code's own names: a type's T prefix (TFenster),
// a capital inside a word (NeuesSpiel, aktuellerSpieler), an underscore beside a small letter
// (b_neueschiffe; not XDG_CONFIG_HOME), or the code's punctuation (Runde::, Feuere(); not an
// address such as fd00::1).
QStringList codenamen(const QString& text) {
    static const QRegularExpression muster(QStringLiteral(
        R"(\bT\p{Lu}\p{Ll}\w*|\b\w*\p{Ll}\p{Lu}\w*|\b\w*_\w*|\b\p{Lu}\w*::|\b\w+\(\))"));
    QStringList gefunden;
    for (auto treffer = muster.globalMatch(text); treffer.hasNext();) {
        const QString wort = treffer.next().captured();
        const bool nurGross = wort.contains(u'_') && wort.toUpper() == wort;
        if (!nurGross) gefunden << wort;
    }
    return gefunden;
}

QString liesDatei(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// What the metainfo shows a user: its name, summary, description and captions, not the tags,
// ids and licences around them.
QString metainfoTexte(const QString& xml) {
    QString texte;
    QXmlStreamReader leser(xml);
    QStringList offen;
    while (!leser.atEnd()) {
        leser.readNext();
        if (leser.isStartElement()) offen << leser.name().toString();
        if (leser.isEndElement()) offen.removeLast();
        static const QStringList gezeigt{"name", "summary", "p", "li", "caption", "developer_name"};
        if (leser.isCharacters() && !offen.isEmpty() && gezeigt.contains(offen.last()))
            texte += leser.text().toString() + u'\n';
    }
    return leser.hasError() ? QString() : texte;
}

// What the desktop entry shows: the names, the comment and the search words.
QString starterTexte(const QString& eintrag) {
    QString texte;
    for (const QString& zeile : eintrag.split(u'\n'))
        for (const char* schluessel : {"Name=", "GenericName=", "Comment=", "Keywords="})
            if (zeile.startsWith(QLatin1String(schluessel)))
                texte += zeile.mid(int(qstrlen(schluessel))) + u'\n';
    return texte;
}

// Every text of a window and its controls that a user can see or hear read out.
QStringList fenstertexte(const QWidget* fenster) {
    QStringList texte{fenster->windowTitle()};
    QList<const QWidget*> alle{fenster};
    for (const QWidget* w : fenster->findChildren<QWidget*>()) alle << w;
    for (const QWidget* w : alle) {
        texte << w->toolTip() << w->accessibleName() << w->whatsThis();
        if (const auto* l = qobject_cast<const QLabel*>(w)) texte << l->text();
        if (const auto* k = qobject_cast<const QAbstractButton*>(w)) texte << k->text();
        if (const auto* e = qobject_cast<const QLineEdit*>(w))
            texte << e->text() << e->placeholderText();
        if (const auto* t = qobject_cast<const QTextEdit*>(w)) texte << t->toPlainText();
        if (const auto* c = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) texte << c->itemText(i);
        if (const auto* l = qobject_cast<const QListWidget*>(w))
            for (int i = 0; i < l->count(); ++i) texte << l->item(i)->text();
    }
    texte.removeAll(QString());
    return texte;
}

// A printer that takes the whole job without complaint and reports an error once it is done,
// as a print server does that refuses a job after accepting its pages. It draws nothing.
class TFehlwerk final : public QPaintEngine, public QPrintEngine {
public:
    TFehlwerk() : QPaintEngine(QPaintEngine::AllFeatures) {
        m_werte[PPK_QPageLayout] = QVariant::fromValue(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    }

    bool begin(QPaintDevice*) override {
        m_zustand = QPrinter::Active;
        return true;
    }
    bool end() override {
        m_zustand = QPrinter::Error;
        return true;
    }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }

    void setProperty(PrintEnginePropertyKey schluessel, const QVariant& wert) override {
        m_werte[schluessel] = wert;
    }
    QVariant property(PrintEnginePropertyKey schluessel) const override {
        return m_werte.value(schluessel);
    }
    bool newPage() override { return true; }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric m) const override {
        constexpr int Aufloesung = 300;
        const QPageLayout lage = property(PPK_QPageLayout).value<QPageLayout>();
        const QRect pixel = lage.paintRectPixels(Aufloesung);
        const QRectF mm = lage.paintRect(QPageLayout::Millimeter);
        switch (m) {
        case QPaintDevice::PdmWidth:
            return pixel.width();
        case QPaintDevice::PdmHeight:
            return pixel.height();
        case QPaintDevice::PdmWidthMM:
            return qRound(mm.width());
        case QPaintDevice::PdmHeightMM:
            return qRound(mm.height());
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return Aufloesung;
        case QPaintDevice::PdmNumColors:
            return INT_MAX;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }
    QPrinter::PrinterState printerState() const override { return m_zustand; }

private:
    QHash<int, QVariant> m_werte;
    QPrinter::PrinterState m_zustand = QPrinter::Idle;
};

class TFehldrucker final : public QPrinter {
public:
    explicit TFehldrucker(TFehlwerk& werk) { setEngines(&werk, &werk); }
};

void druckeAlsPdf(const QString& datei) {
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(datei);
    f_info->Drucke(drucker);
}

} // namespace

class TestInfo : public QObject {
    Q_OBJECT
    // The real error box, before any test environment records errors instead.
    std::function<void(QWidget*, const QString&)> m_fehlerbox = Fehlermeldung;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(ohneDruckserver);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is needed to read the printed text back");
    }

    void anleitung() {
        const QStringList z = Anleitungstext().split(u'\n');
        QCOMPARE(z.first(), QStringLiteral("Willkommen zu Vorlanth!"));
        // The version, the build's project version in the usual three parts, is the last line.
        QCOMPARE(z.last(), QStringLiteral("Dies ist Vorlanth " VORLANTH_VERSION "."));
        const QRegularExpression dreiTeile(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"));
        QVERIFY(dreiTeile.match(QStringLiteral(VORLANTH_VERSION)).hasMatch());
        // The instructions proper end with the contact line; what the game has beyond them
        // comes after it.
        const qsizetype kontakt = z.indexOf(QStringLiteral("Kontakt: vorlanth@example.org"));
        QVERIFY2(kontakt >= 84 && kontakt <= 94, qPrintable(QString::number(kontakt)));
        const QString zusatz = z.mid(kontakt + 1).join(u'\n');
        for (const char* wort : {"Wer spielt mit?", "Computer leicht", "Computer mittel",
                                 "Computer stark", "Rechtsklick", "F5", "F6"}) {
            QVERIFY2(zusatz.contains(QString::fromUtf8(wort)), wort);
            QVERIFY2(!z.mid(0, kontakt).join(u'\n').contains(QString::fromUtf8(wort)), wort);
        }
        // Network play, in the names the windows and the seat choice really have, and the
        // ports to open.
        for (const QString& wort :
             {Artname(TSpielerart::Netz), QStringLiteral("\"Warten auf Mitspieler\""),
              QStringLiteral("\"Mitspielen\""), QString::number(Netzspielport),
              QString::number(Ankuendigungsport)})
            QVERIFY2(zusatz.contains(wort), qPrintable(wort));
        for (const QString& zeile : z) QVERIFY2(zeile.size() <= 72, qPrintable(zeile));
        QVERIFY(Anleitungstext().contains(
            QStringLiteral("Alle Winkel in Vorlanth sind mathematisch positiv anzugeben")));
        QVERIFY(Anleitungstext().contains(QStringLiteral("Die Maximalgeschwindigkeit ist dabei "
                                                         "jedoch eingeschränkt.")));
        // Each on a line of its own, between empty lines.
        for (const char* satz : {"Wer einen gegnerischen Spieler abschießt, erhält 20 Punkte.",
                                 "Wer sich selber trifft, erhält 17 Minuspunkte!",
                                 "Wer als letzter übrigbleibt, hat sich 42 Bonuspunkte verdient.",
                                 "Punkt statt Komma bei der Zahleneingabe verwenden.",
                                 "Das Spiel läßt sich wirklich nur aus dem Hauptbildschirm "
                                 "beenden."}) {
            const qsizetype i = z.indexOf(QString::fromUtf8(satz));
            QVERIFY2(i > 0 && z[i - 1].isEmpty() && z.value(i + 1).isEmpty(), satz);
        }
        // The only address is a reserved one.
        const QString text = Anleitungstext();
        QCOMPARE(text.count(u'@'), text.count(QStringLiteral("@example.org")));
    }

    // The detector of code names finds the rename that once reached the instructions, and
    // leaves ordinary German and the names of ports and settings alone.
    void codenamenErkannt_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("gefunden");
        QTest::newRow("umbenannte klasse")
            << "Im TFenster \"Wer spielt mit?\" steht rechts" << QStringList{"TFenster"};
        QTest::newRow("steuerelement") << "Klick auf b_neueschiffe" << QStringList{"b_neueschiffe"};
        QTest::newRow("operation") << "ruft NeuesSpiel auf" << QStringList{"NeuesSpiel"};
        QTest::newRow("aufruf") << "Feuere() in Runde::" << QStringList{"Feuere()", "Runde::"};
        QTest::newRow("adresse") << "fd00::1 und 192.0.2.2" << QStringList{};
        QTest::newRow("deutsch") << "Der TCP-Port 47312, F5, Vorlanth-Entwickler und Öl"
                                 << QStringList{};
        QTest::newRow("umgebungsvariable")
            << "$XDG_CONFIG_HOME/Vorlanth/Vorlanth.conf" << QStringList{};
    }
    void codenamenErkannt() {
        QFETCH(QString, text);
        QFETCH(QStringList, gefunden);
        QCOMPARE(codenamen(text), gefunden);
    }

    // No text a user reads names the code: the instructions, --help, the manual page, the
    // metainfo, the desktop entry and every window's texts.
    void keineCodenamen_data() {
        QTest::addColumn<QString>("quelle");
        for (const char* q :
             {"Anleitung", "Hilfe", "Handbuchseite", "Metainfo", "Starter", "Fenster"})
            QTest::newRow(q) << q;
    }
    void keineCodenamen() {
        QFETCH(QString, quelle);
        const QString ordner = QStringLiteral(VORLANTH_PAKETORDNER);
        QStringList texte;
        if (quelle == "Anleitung") {
            texte << Anleitungstext();
        } else if (quelle == "Hilfe") {
            texte << QString::fromStdString(GibHilfetext());
        } else if (quelle == "Handbuchseite") {
            texte << liesDatei(ordner + "/vorlanth.6.in");
        } else if (quelle == "Metainfo") {
            texte << metainfoTexte(liesDatei(ordner + "/vorlanth.metainfo.xml.in"));
        } else if (quelle == "Starter") {
            texte << starterTexte(liesDatei(ordner + "/vorlanth.desktop.in"));
        } else {
            Spielumgebung umgebung;
            meldeAn(1, 100, 100);
            meldeAn(2, 300, 300);
            F_Universum->NeuesSpiel();
            texte << F_Universum->Statustext(0) << F_Universum->Statustext(1);
            const TMitspielen mitspielen;
            const TWarten warten;
            const TWarteraum warteraum;
            const QList<const QWidget*> fenster{Willkommen, Spielernamen, F_Universum, Auswertung,
                                                f_info,     &mitspielen,  &warten,     &warteraum};
            for (const QWidget* w : fenster) texte << fenstertexte(w);
        }
        QVERIFY(!texte.join(QString()).trimmed().isEmpty());
        for (const QString& text : texte) {
            const QStringList gefunden = codenamen(text);
            const qsizetype stelle = gefunden.isEmpty() ? 0 : text.indexOf(gefunden.first());
            QVERIFY2(gefunden.isEmpty(),
                     qPrintable(gefunden.join(u' ') + " in: \"" +
                                text.mid(std::max<qsizetype>(0, stelle - 40), 100) + '"'));
        }
    }

    void fenster() {
        Spielumgebung umgebung;
        QTextEdit* edit = f_info->RichEdit1;
        QCOMPARE(edit->toPlainText(), Anleitungstext());
        QVERIFY(edit->isReadOnly());
        QVERIFY(edit->textInteractionFlags() & Qt::TextSelectableByMouse);
        QVERIFY(edit->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QCOMPARE(edit->font().pixelSize(), 13);
        // Typing changes nothing.
        f_info->show();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("xyz"));
        QTest::keyClick(edit, Qt::Key_Delete);
        QCOMPARE(edit->toPlainText(), Anleitungstext());
        f_info->hide();
    }

    // The info window is the welcome window's, and an error box the window's it came from;
    // a box shows its text as it stands.
    void fensterGehoerenZusammen() {
        Spielumgebung umgebung;
        Willkommen->show();
        f_info->show();
        f_info->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f_info));
        QCOMPARE(f_info->windowHandle()->transientParent(), Willkommen->windowHandle());
        QWindow* besitzer = nullptr;
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                besitzer = box->windowHandle()->transientParent();
                format = box->textFormat();
                box->accept();
            }
        });
        // The real box, owned by the window active now.
        Fehlermeldung = m_fehlerbox;
        ZeigeFehler(QStringLiteral("<b>Fehler</b>"));
        QCOMPARE(besitzer, f_info->windowHandle());
        QCOMPARE(format, Qt::PlainText);
        f_info->hide();
        Willkommen->hide();
    }

    // "&Info" and "o&k" alternate any number of times; neither Escape nor Enter in the text
    // leaves the window.
    void infoUndOk() {
        Spielumgebung umgebung;
        Willkommen->show();
        for (int runde = 0; runde < 3; ++runde) {
            bool offen = false, willkommenVersteckt = false, nachEscape = false;
            bool fokusImText = false;
            QTimer::singleShot(0, [&] {
                offen = f_info->isVisible() && QApplication::activeModalWidget() == f_info;
                willkommenVersteckt = !Willkommen->isVisible();
                fokusImText = f_info->focusWidget() == f_info->RichEdit1;
                QTest::keyClick(f_info, Qt::Key_Escape);
                QTest::keyClick(f_info->RichEdit1, Qt::Key_Return); // no default button
                nachEscape = f_info->isVisible();
                if (runde == 0) {
                    f_info->Button1->click();
                } else {
                    // Tab from the text to "o&k", then Enter presses the focused button.
                    QTest::keyClick(f_info->RichEdit1, Qt::Key_Tab);
                    QTest::keyClick(f_info->focusWidget(), Qt::Key_Return);
                }
            });
            Willkommen->b_info->click(); // returns when the window has closed
            QVERIFY(offen);
            QVERIFY(willkommenVersteckt);
            QVERIFY(fokusImText);
            QVERIFY(nachEscape);
            QVERIFY(!f_info->isVisible());
            QVERIFY(Willkommen->isVisible());
        }
    }

    // The whole text from its first line on, whatever is scrolled or selected, on as many
    // pages as it needs; each print is a job of its own with the same title.
    void drucken() {
        Spielumgebung umgebung;
        QTemporaryDir ordner;
        f_info->show();
        QTextEdit* edit = f_info->RichEdit1;
        edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
        QVERIFY(edit->verticalScrollBar()->value() > 0);
        QTextCursor auswahl = edit->textCursor();
        auswahl.movePosition(QTextCursor::End);
        auswahl.movePosition(QTextCursor::PreviousBlock, QTextCursor::KeepAnchor, 3);
        edit->setTextCursor(auswahl);

        const QStringList erwartet = zeilen(Anleitungstext());
        for (const QString& name : {QStringLiteral("erster.pdf"), QStringLiteral("zweiter.pdf")}) {
            const QString datei = ordner.filePath(name);
            druckeAlsPdf(datei);
            const Pdf pdf = lies(datei);
            QCOMPARE(zeilen(pdf.text), erwartet);
            QVERIFY2(pdf.seiten >= 2, qPrintable(QString::number(pdf.seiten)));
            QCOMPARE(pdf.titel, QStringLiteral("Anleitung zu Vorlanth"));
        }
        QVERIFY(umgebung.fehler.isEmpty());
        QVERIFY(f_info->isVisible());
        f_info->hide();
    }

    void fehlschlag_data() {
        QTest::addColumn<QString>("datei");
        QTest::newRow("kein Verzeichnis")
            << QStringLiteral("/nonexistent/verzeichnis/anleitung.pdf");
        // Takes every open and no byte written: a full disk.
        QTest::newRow("voller Datentraeger") << QStringLiteral("/dev/full");
    }
    void fehlschlag() {
        QFETCH(QString, datei);
        Spielumgebung umgebung;
        druckeAlsPdf(datei);
        QCOMPARE(umgebung.fehler, QStringList{QStringLiteral("Der Druck ist fehlgeschlagen.")});
    }

    // The job goes through, and the printer reports its error only afterwards.
    void druckerMeldetFehler() {
        Spielumgebung umgebung;
        TFehlwerk werk; // outlives the printer that uses it
        TFehldrucker drucker(werk);
        f_info->Drucke(drucker);
        QCOMPARE(drucker.printerState(), QPrinter::Error);
        QCOMPARE(umgebung.fehler, QStringList{QStringLiteral("Der Druck ist fehlgeschlagen.")});
    }

    // A job for a print queue is printed whole into a file of its own and handed over with
    // its title; a queue that refuses it, or no temporary folder for the file, is reported.
    void warteschlange_data() {
        QTest::addColumn<bool>("angenommen");
        QTest::addColumn<bool>("zwischenordner");
        QTest::newRow("angenommen") << true << true;
        QTest::newRow("abgelehnt") << false << true;
        QTest::newRow("kein Zwischenordner") << true << false;
    }
    void warteschlange() {
        QFETCH(bool, angenommen);
        QFETCH(bool, zwischenordner);
        Spielumgebung umgebung;
        const auto zurueck = qScopeGuard([alt = Druckauftrag] { Druckauftrag = alt; });
        QStringList auftraege;
        QByteArray inhalt;
        Druckauftrag = [&](const QString& drucker, const QString& datei, const QString& titel) {
            auftraege << drucker + '|' + titel;
            QFile f(datei);
            if (f.open(QIODevice::ReadOnly)) inhalt = f.readAll();
            return angenommen;
        };
        const QByteArray tmp = qgetenv("TMPDIR");
        const auto tmpZurueck = qScopeGuard([&] {
            if (tmp.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmp);
        });
        // A file where the temporary folder should be: nothing can be made in it.
        QTemporaryFile keinOrdner;
        QVERIFY(keinOrdner.open());
        if (!zwischenordner) qputenv("TMPDIR", QFile::encodeName(keinOrdner.fileName()));
        QPrinter drucker(QPrinter::HighResolution);
        f_info->DruckeInWarteschlange(drucker, QStringLiteral("Testschlange"));
        const QStringList erwartet =
            angenommen && zwischenordner
                ? QStringList{}
                : QStringList{QStringLiteral("Der Druck ist fehlgeschlagen.")};
        QCOMPARE(umgebung.fehler, erwartet);
        if (!zwischenordner) {
            QVERIFY(auftraege.isEmpty());
            return;
        }
        QCOMPARE(auftraege, QStringList{QStringLiteral("Testschlange|Anleitung zu Vorlanth")});
        QVERIFY(inhalt.startsWith("%PDF"));
        QVERIFY(inhalt.right(1024).contains("%%EOF"));
    }

    // The print server's own answer: without a server the job is refused, not lost.
    void warteschlangeOhneServer() {
        if (!Druckauftrag) QSKIP("built without the print server's library");
        QVERIFY(ohneDruckserver);
        QTemporaryDir ordner;
        const QString datei = ordner.filePath(QStringLiteral("leer.pdf"));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n%%EOF\n");
        f.close();
        QVERIFY(!Druckauftrag(QStringLiteral("Testschlange"), datei, QStringLiteral("Test")));
    }

    void keinDrucker() {
        Spielumgebung umgebung;
        if (!QPrinterInfo::defaultPrinter().isNull()) QSKIP("a default printer is set up");
        f_info->show();
        f_info->Drucken->click();
        QCOMPARE(umgebung.fehler, QStringList{QStringLiteral("Es ist kein Drucker eingerichtet.")});
        QVERIFY(f_info->isVisible());
        f_info->hide();
    }
};

VORLANTH_TEST_MAIN(TestInfo)
#include "test_info.moc"
