/*
 * Filters the whole application's events and picks out the key presses meant for this window's
 * widgets. Each goes to previewKey() first; a Tab it leaves then follows the form's order, and the
 * rest goes on to the control.
 */
#include "KeyWindow.h"

#include <QApplication>
#include <QKeyEvent>

namespace plat {

KeyWindow::KeyWindow(QWidget* parent) : QWidget(parent) {
    // The window sees the keys of all its controls, including those made later, before they do.
    qApp->installEventFilter(this);
}

void KeyWindow::setFormOrder(const QList<QWidget*>& stops) {
    m_order.set(stops);
}

// The fallback also runs when no other stop can take the focus. It starts from the window's focus
// widget, not from `from`.
void KeyWindow::moveOn(QWidget* from) {
    if (!m_order.move(from))
        focusNextChild();
}

bool KeyWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        // The filter sees the other windows' events too, so the widget's window decides.
        if (w && w->window() == this && isEnabled()) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
            if ((mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0) {
                if (previewKey(w, ke))
                    return true;
                const bool tab = ke->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
                // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with Shift counts as well.
                const bool backtab =
                    ke->key() == Qt::Key_Backtab || (ke->key() == Qt::Key_Tab && (mods & Qt::ShiftModifier));
                if ((tab || backtab) && !m_order.isEmpty() && m_order.move(w, backtab))
                    return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace plat
