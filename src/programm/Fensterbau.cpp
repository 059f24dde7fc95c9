#include "programm/Fensterbau.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// Marks a window while it is opened anew after a minimise: that showing is no opening.
constexpr const char* Wiederkehr = "Wiederkehr";

// On Wayland the compositor alone places windows and decides whether a minimised window comes
// back; a program can ask for neither.
bool aufWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Brings a minimised window back where only the compositor could: hidden and shown again, it is
// a window the compositor maps afresh.
void oeffneNeu(QWidget* fenster) {
    fenster->setProperty(Wiederkehr, true);
    fenster->hide();
    fenster->setWindowState(fenster->windowState() & ~Qt::WindowMinimized);
    fenster->show();
    fenster->setProperty(Wiederkehr, false);
}

// Keeps a window's controls, laid out for one size, centred in whatever size it has.
class TMittighalter final : public QObject {
public:
    TMittighalter(QWidget* fenster, QSize groesse)
        : QObject(fenster), m_fenster(fenster), m_groesse(groesse) {
        fenster->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* empfaenger, QEvent* e) override {
        if (empfaenger == m_fenster && e->type() == QEvent::Resize) rueckeMittig();
        return false;
    }

private:
    void rueckeMittig() {
        const QSize rest = (m_fenster->size() - m_groesse).expandedTo(QSize(0, 0));
        const QPoint versatz(rest.width() / 2, rest.height() / 2);
        const QPoint schritt = versatz - m_versatz;
        if (schritt.isNull()) return;
        m_versatz = versatz;
        for (QWidget* kind : m_fenster->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!kind->isWindow()) kind->move(kind->pos() + schritt);
    }

    QWidget* m_fenster;
    QSize m_groesse;
    QPoint m_versatz;
};

// Watches a dialog's owner and brings the minimised dialog back when the owner is activated;
// where no program can bring it back, the dialog goes on by itself.
class TBesitzerwache final : public QObject {
public:
    static constexpr const char* Name = "Besitzerwache";
    explicit TBesitzerwache(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {
        setObjectName(QString::fromLatin1(Name));
        dialog->installEventFilter(this);
    }
    void bewache(QWidget* besitzer, std::function<void()> weiter) {
        m_weiter = std::move(weiter);
        if (besitzer == m_besitzer) return;
        if (m_besitzer) m_besitzer->removeEventFilter(this);
        m_besitzer = besitzer;
        besitzer->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* empfaenger, QEvent* e) override {
        if (empfaenger == m_dialog) {
            if (e->type() == QEvent::WindowStateChange && m_dialog->isMinimized() && aufWayland())
                QTimer::singleShot(0, this, [this] { geheWeiter(); });
            return false;
        }
        const bool aktiviert =
            e->type() == QEvent::WindowActivate ||
            (e->type() == QEvent::ActivationChange && m_besitzer && m_besitzer->isActiveWindow());
        if (aktiviert && m_dialog->isVisible() && m_dialog->isMinimized()) {
            m_dialog->setWindowState(m_dialog->windowState() & ~Qt::WindowMinimized);
            m_dialog->raise();
            m_dialog->activateWindow();
        }
        return false;
    }

private:
    // The compositor's minimise cannot be undone from here (and the compositor may have already
    // reported the state gone again), so a dialog still open ends as its own button ends it.
    void geheWeiter() {
        if (!m_dialog->isVisible()) return;
        if (m_weiter)
            m_weiter();
        else if (auto* dialog = qobject_cast<QDialog*>(m_dialog))
            dialog->reject();
    }

    QWidget* m_dialog;
    QPointer<QWidget> m_besitzer;
    std::function<void()> m_weiter;
};

// Undoes a minimise of the window it watches, once the state change has been handled.
class TMinimierwache final : public QObject {
public:
    explicit TMinimierwache(QWidget* fenster) : QObject(fenster), m_fenster(fenster) {
        fenster->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowStateChange && m_fenster->isMinimized())
            QTimer::singleShot(0, this, [this] {
                if (!m_fenster->isVisible()) return;
                if (aufWayland()) {
                    // The state the compositor reports may have dropped the minimise already.
                    oeffneNeu(m_fenster);
                    return;
                }
                if (!m_fenster->isMinimized()) return;
                m_fenster->setWindowState(m_fenster->windowState() & ~Qt::WindowMinimized);
                m_fenster->raise();
                m_fenster->activateWindow();
            });
        return false;
    }

private:
    QWidget* m_fenster;
};

} // namespace

void SetzeFensterstil(QWidget* fenster, const QColor& hintergrund, const QFont& schrift) {
    fenster->setFont(schrift);
    QPalette pal = fenster->palette();
    pal.setColor(QPalette::Window, hintergrund);
    fenster->setPalette(pal);
    fenster->setAutoFillBackground(true);
}

void Zentriere(QWidget* fenster) {
    if (aufWayland()) return;
    if (const QScreen* schirm = QGuiApplication::primaryScreen())
        fenster->move(schirm->availableGeometry().center() - fenster->rect().center());
}

void SetzeFesteGroesse(QWidget* fenster, QSize groesse) {
    if (!aufWayland()) {
        // Fixed in size, the window manager offers no maximising.
        fenster->setFixedSize(groesse);
        return;
    }
    // A Wayland compositor ends the connection of a window that does not take the size of the
    // maximised or full-screen state it was given, and Qt asks for those states from its own
    // title bar whatever the window's hints say.
    fenster->setMinimumSize(groesse);
    fenster->resize(groesse);
    new TMittighalter(fenster, groesse);
}

QLabel* Textlabel(const QString& text, QPoint ort, const QFont& schrift, const QColor& farbe,
                  QWidget* eltern) {
    auto* l = new QLabel(text, eltern);
    l->setTextFormat(Qt::PlainText);
    l->setFont(schrift);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, farbe);
    l->setPalette(pal);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->move(ort);
    l->adjustSize();
    return l;
}

void HalteBeiBesitzer(QWidget* dialog, QWidget* besitzer, std::function<void()> weiter) {
    if (!dialog || !besitzer || dialog == besitzer) return;
    // The native windows must exist to be linked.
    besitzer->winId();
    dialog->winId();
    if (QWindow* w = dialog->windowHandle()) w->setTransientParent(besitzer->windowHandle());
    auto* wache = dialog->findChild<QObject*>(QString::fromLatin1(TBesitzerwache::Name),
                                              Qt::FindDirectChildrenOnly);
    if (!wache) wache = new TBesitzerwache(dialog);
    static_cast<TBesitzerwache*>(wache)->bewache(besitzer, std::move(weiter));
}

void VerbieteMinimieren(QWidget* fenster) {
    new TMinimierwache(fenster);
}

void WaehleFokusTextAus(QWidget* fenster) {
    if (fenster->property(Wiederkehr).toBool()) return;
    if (auto* edit = qobject_cast<QLineEdit*>(fenster->focusWidget())) edit->selectAll();
}
