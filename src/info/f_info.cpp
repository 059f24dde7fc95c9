#include "info/f_info.h"

#include "Fensterbau/Fehlerbox.h"
#include "Fensterbau/Fensterbau.h"
#include "Grundlagen/Schriften.h"
#include "info/Anleitung.h"
#include "info/Druckauftrag.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>

namespace {

const QString Drucktitel = QStringLiteral("Anleitung zu Vorlanth");

// The text laid out by the printer's own metrics over the whole printable area, page after
// page until nothing is left.
bool druckeText(QPrinter& drucker, const QString& text, const QFont& schrift) {
    drucker.setDocName(Drucktitel);
    drucker.setFullPage(false);
    QPageLayout lage = drucker.pageLayout();
    lage.setMargins(lage.minimumMargins());
    drucker.setPageLayout(lage);

    QPainter maler;
    if (!maler.begin(&drucker)) return false;

    QTextDocument dokument;
    dokument.documentLayout()->setPaintDevice(&drucker);
    // The screen font's pixel height, taken at the 96 dpi the window was designed for.
    QFont druckschrift = schrift;
    druckschrift.setPointSizeF(schrift.pixelSize() * 72.0 / 96.0);
    dokument.setDefaultFont(druckschrift);
    dokument.setDocumentMargin(0);
    dokument.setPlainText(text);
    const QSizeF seite(drucker.width(), drucker.height());
    dokument.setPageSize(seite);

    QAbstractTextDocumentLayout::PaintContext zusammenhang;
    zusammenhang.palette.setColor(QPalette::Text, Qt::black);
    for (int s = 0; s < dokument.pageCount(); ++s) {
        if (s > 0 && !drucker.newPage()) {
            maler.end();
            return false;
        }
        const QRectF ausschnitt(QPointF(0, s * seite.height()), seite);
        maler.save();
        maler.translate(0, -ausschnitt.top());
        maler.setClipRect(ausschnitt);
        zusammenhang.clip = ausschnitt;
        dokument.documentLayout()->draw(&maler, zusammenhang);
        maler.restore();
    }
    return maler.end() && drucker.printerState() != QPrinter::Error;
}

// A file the printer wrote is whole only if it ends with its trailer: on a full disk the PDF
// engine leaves a truncated or empty file and reports no error.
bool dateiVollstaendig(const QString& name) {
    QFile datei(name);
    if (!datei.open(QIODevice::ReadOnly)) return false;
    constexpr qint64 Schwanz = 1024;
    const qint64 groesse = datei.size();
    if (groesse > Schwanz) datei.seek(groesse - Schwanz);
    return datei.read(Schwanz).contains("%%EOF");
}

} // namespace

Tf_info::Tf_info(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Vorlanth"));
    SetzeFesteGroesse(this, QSize(486, 305));
    setFont(Schrift(TSchriftart::MsSansSerif, 11));

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setGeometry(8, 8, 473, 257);
    RichEdit1->setFont(Schrift(TSchriftart::Arial, 13));
    QPalette pal = RichEdit1->palette();
    pal.setColor(QPalette::Text, Qt::black);
    RichEdit1->setPalette(pal);
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setPlainText(Anleitungstext());
    RichEdit1->setReadOnly(true);
    // Read-only, but the text can be selected and copied with the keyboard too.
    RichEdit1->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    RichEdit1->setLineWrapMode(QTextEdit::WidgetWidth);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setTabChangesFocus(true);

    Button1 = new QPushButton(QStringLiteral("o&k"), this);
    Button1->setGeometry(424, 272, 57, 25);
    Drucken = new QPushButton(QStringLiteral("&Drucken"), this);
    Drucken->setGeometry(8, 272, 57, 25);
    // Neither is a default button: a dialog would otherwise make the first one the default,
    // and Enter in the text would close the window. Enter presses the focused button only.
    for (QPushButton* b : {Button1, Drucken}) b->setAutoDefault(false);
    setTabOrder(RichEdit1, Button1);
    setTabOrder(Button1, Drucken);

    connect(Button1, &QPushButton::clicked, this, [this] { Sicher([&] { Button1Click(); }); });
    connect(Drucken, &QPushButton::clicked, this, [this] { Sicher([&] { DruckenClick(); }); });

    Zentriere(this);
}

void Tf_info::Button1Click() {
    close();
    Q_EMIT Geschlossen();
}

void Tf_info::DruckenClick() {
    // Without a printer Qt prints silently into nothing; say so instead.
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (standard.isNull()) {
        ZeigeFehler(QStringLiteral("Es ist kein Drucker eingerichtet"));
        return;
    }
    QPrinter drucker(standard, QPrinter::HighResolution);
    if (Druckauftrag)
        DruckeInWarteschlange(drucker, standard.printerName());
    else
        Drucke(drucker);
}

bool Tf_info::drucke(QPrinter& drucker) {
    const bool gedruckt = druckeText(drucker, RichEdit1->toPlainText(), RichEdit1->font());
    const QString datei = drucker.outputFileName();
    if (gedruckt && !datei.isEmpty() && !dateiVollstaendig(datei)) {
        // No broken file is left where a whole one was asked for.
        if (QFileInfo(datei).isFile()) QFile::remove(datei);
        return false;
    }
    return gedruckt;
}

void Tf_info::Drucke(QPrinter& drucker) {
    if (!drucke(drucker)) ZeigeFehler(QStringLiteral("Der Druck ist fehlgeschlagen"));
}

void Tf_info::DruckeInWarteschlange(QPrinter& drucker, const QString& warteschlange) {
    // A file cut short in a full temporary folder is caught before it is submitted.
    const QTemporaryDir arbeit;
    bool gedruckt = arbeit.isValid();
    if (gedruckt) {
        const QString datei = arbeit.filePath(QStringLiteral("Anleitung.pdf"));
        // The queue's paper and margins, which a file printer would not know.
        const QPageLayout lage = drucker.pageLayout();
        drucker.setOutputFileName(datei);
        drucker.setPageLayout(lage);
        gedruckt = drucke(drucker) && Druckauftrag(warteschlange, datei, Drucktitel);
    }
    if (!gedruckt) ZeigeFehler(QStringLiteral("Der Druck ist fehlgeschlagen"));
}

void Tf_info::showEvent(QShowEvent* e) {
    // Instructions that cannot come back from a minimise close, and the welcome window returns.
    if (Besitzer) HalteBeiBesitzer(this, Besitzer, [this] { Button1->click(); });
    QDialog::showEvent(e);
    RichEdit1->setFocus();
}

void Tf_info::keyPressEvent(QKeyEvent* e) {
    // "o&k" is the only way out.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto* knopf = qobject_cast<QPushButton*>(focusWidget())) knopf->click();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tf_info::closeEvent(QCloseEvent* e) {
    // "o&k" is the only way out.
    if (e->spontaneous())
        SchliesseWieKnopf(e, Button1);
    else
        QDialog::closeEvent(e);
}
