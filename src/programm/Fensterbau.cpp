#include "programm/Fensterbau.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// Watches a dialog's owner and brings the minimised dialog back when the owner is activated.
class TBesitzerwache final : public QObject {
public:
    static constexpr const char* Name = "Besitzerwache";
    explicit TBesitzerwache(QWidget* dialog) : QObject(dialog), m_dialog(dialog) {
        setObjectName(QString::fromLatin1(Name));
    }
    void bewache(QWidget* besitzer) {
        if (besitzer == m_besitzer) return;
        if (m_besitzer) m_besitzer->removeEventFilter(this);
        m_besitzer = besitzer;
        besitzer->installEventFilter(this);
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
    QWidget* m_dialog;
    QPointer<QWidget> m_besitzer;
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
    if (const QScreen* schirm = QGuiApplication::primaryScreen())
        fenster->move(schirm->availableGeometry().center() - fenster->rect().center());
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

void HalteBeiBesitzer(QWidget* dialog, QWidget* besitzer) {
    if (!dialog || !besitzer || dialog == besitzer) return;
    // The native windows must exist to be linked.
    besitzer->winId();
    dialog->winId();
    if (QWindow* w = dialog->windowHandle()) w->setTransientParent(besitzer->windowHandle());
    auto* wache = dialog->findChild<QObject*>(QString::fromLatin1(TBesitzerwache::Name),
                                              Qt::FindDirectChildrenOnly);
    if (!wache) wache = new TBesitzerwache(dialog);
    static_cast<TBesitzerwache*>(wache)->bewache(besitzer);
}

void VerbieteMinimieren(QWidget* fenster) {
    new TMinimierwache(fenster);
}

void WaehleFokusTextAus(QWidget* fenster) {
    if (auto* edit = qobject_cast<QLineEdit*>(fenster->focusWidget())) edit->selectAll();
}
