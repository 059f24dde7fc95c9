#include "Fensterbau/Fensterbau.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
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
// a window the compositor maps afresh, in the state it had before the minimise.
void oeffneNeu(QWidget* fenster, Qt::WindowStates zustand) {
    fenster->setProperty(Wiederkehr, true);
    fenster->hide();
    fenster->setWindowState(zustand & ~Qt::WindowMinimized);
    fenster->show();
    fenster->raise();
    fenster->activateWindow();
    fenster->setProperty(Wiederkehr, false);
}

// On Wayland a minimise reaches the compositor from the native window: Qt's own title bar asks
// the native window, not the widget, which never learns of it, and the platform at once reports
// the state back without the minimise, since the protocol has none to report. Calls minimiert,
// with the state the window had before, once that report has come: from then on the window's
// state is the platform's again.
class TMinimierbericht final : public QObject {
public:
    TMinimierbericht(QWidget* fenster, std::function<void(Qt::WindowStates)> minimiert)
        : QObject(fenster), m_fenster(fenster), m_minimiert(std::move(minimiert)) {
        fenster->installEventFilter(this);
        verbinde();
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // A change of the window's flags may have given it a new native window.
        if (e->type() == QEvent::Show) verbinde();
        return false;
    }

private:
    void verbinde() {
        QWindow* fenster = m_fenster->windowHandle();
        if (!fenster || fenster == m_nativ) return;
        disconnect(m_verbindung);
        m_nativ = fenster;
        m_vorher = fenster->windowStates() & ~Qt::WindowMinimized;
        m_offen = false;
        m_verbindung = connect(fenster, &QWindow::windowStateChanged, this, [this] {
            const Qt::WindowStates zustand = m_nativ->windowStates();
            if (zustand & Qt::WindowMinimized) {
                m_offen = true;
                return;
            }
            if (!m_offen) {
                m_vorher = zustand;
                return;
            }
            m_offen = false;
            QTimer::singleShot(0, this, [this, vorher = m_vorher] {
                if (m_fenster->isVisible()) m_minimiert(vorher);
            });
        });
    }

    QWidget* m_fenster;
    std::function<void(Qt::WindowStates)> m_minimiert;
    QPointer<QWindow> m_nativ;
    QMetaObject::Connection m_verbindung;
    Qt::WindowStates m_vorher;
    bool m_offen = false; // minimised, the platform's report still to come
};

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
        if (aufWayland()) new TMinimierbericht(dialog, [this](Qt::WindowStates) { geheWeiter(); });
    }
    void bewache(QWidget* besitzer, std::function<void()> weiter) {
        m_weiter = std::move(weiter);
        if (besitzer == m_besitzer) return;
        if (m_besitzer) m_besitzer->removeEventFilter(this);
        m_besitzer = besitzer;
        besitzer->installEventFilter(this);
    }
    // A dialog still open over its owner when the owner is opened anew would lie under it:
    // it ends as its own button ends it.
    static void BeendeDialogeVon(QWidget* besitzer) {
        for (QWidget* fenster : QApplication::topLevelWidgets()) {
            auto* wache = fenster->findChild<TBesitzerwache*>(QString::fromLatin1(Name),
                                                              Qt::FindDirectChildrenOnly);
            if (wache && wache->m_besitzer == besitzer) wache->geheWeiter();
        }
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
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
    // The compositor's minimise cannot be undone from here, and a modal dialog hidden to be shown
    // anew would end its modal showing: a dialog still open ends as its own button ends it.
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

// Undoes a minimise of the window it watches, once the state change has been handled. On
// Wayland, where only the compositor could undo it, the window is opened anew.
class TMinimierwache final : public QObject {
public:
    explicit TMinimierwache(QWidget* fenster) : QObject(fenster), m_fenster(fenster) {
        if (aufWayland())
            new TMinimierbericht(fenster, [fenster](Qt::WindowStates vorher) {
                TBesitzerwache::BeendeDialogeVon(fenster);
                oeffneNeu(fenster, vorher);
            });
        else
            fenster->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::WindowStateChange && m_fenster->isMinimized())
            QTimer::singleShot(0, this, [this] {
                if (!m_fenster->isVisible() || !m_fenster->isMinimized()) return;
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

void VerbieteMinimierenOhneRueckweg(QWidget* fenster) {
    if (!aufWayland()) return;
    Qt::WindowFlags art = fenster->windowFlags();
    // Without its own hints a window has every button; with them it names those it keeps.
    if (!(art & Qt::CustomizeWindowHint))
        art |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
               Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    fenster->setWindowFlags(art & ~Qt::WindowMinimizeButtonHint);
    VerbieteMinimieren(fenster);
}

void SchliesseWieKnopf(QCloseEvent* e, QAbstractButton* knopf) {
    e->ignore();
    if (!aufWayland()) return;
    // After the close event: the button may close the window itself.
    QTimer::singleShot(0, knopf, [knopf] {
        if (knopf->window()->isVisible() && knopf->isEnabled()) knopf->click();
    });
}

void WaehleFokusTextAus(QWidget* fenster) {
    if (fenster->property(Wiederkehr).toBool()) return;
    if (auto* edit = qobject_cast<QLineEdit*>(fenster->focusWidget())) edit->selectAll();
}
