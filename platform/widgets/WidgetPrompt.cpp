#include "WidgetPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace plat {

namespace {

QString titleOr(const QString& title) {
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

QWidget* parentOr(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

// Gives the focus back to where it was once a box has closed.
class FocusReturn {
public:
    explicit FocusReturn(QWidget* parent)
        : m_focus(QApplication::focusWidget()), m_window(m_focus ? m_focus->window() : parentOr(parent)) {}
    ~FocusReturn() {
        if (m_window) {
            m_window->activateWindow();
            if (m_focus && m_focus->isVisible())
                m_focus->setFocus(Qt::ActiveWindowFocusReason);
        }
    }

private:
    QPointer<QWidget> m_focus;
    QPointer<QWidget> m_window;
};

QMessageBox::StandardButton ask(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton preset) {
    const FocusReturn back(parent);
    QMessageBox box(icon, titleOr(title), text, buttons, parentOr(parent));
    box.setDefaultButton(preset);
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void WidgetPrompt::message(const QString& text, const QString& title) {
    ask(m_parent, QMessageBox::Information, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

void WidgetPrompt::error(const QString& text, const QString& title) {
    ask(m_parent, QMessageBox::Critical, title, text, QMessageBox::Ok, QMessageBox::Ok);
}

// Yes is the default button, as on the store's PCs; Esc answers No.
bool WidgetPrompt::warningYesNo(const QString& text, const QString& title) {
    return ask(m_parent, QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes) == QMessageBox::Yes;
}

bool WidgetPrompt::question(const QString& text, const QString& title) {
    return ask(m_parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::Yes) == QMessageBox::Yes;
}

bool WidgetPrompt::questionDefaultNo(const QString& text, const QString& title) {
    return ask(m_parent, QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No) == QMessageBox::Yes;
}

} // namespace plat
