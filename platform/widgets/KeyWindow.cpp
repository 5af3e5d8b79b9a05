#include "KeyWindow.h"

#include <QApplication>
#include <QKeyEvent>

namespace plat {

KeyWindow::KeyWindow(QWidget* parent) : QWidget(parent) {
    // The window sees the keys of all its controls, including those made later, before they do.
    qApp->installEventFilter(this);
}

bool KeyWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && isEnabled()) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
            if ((mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0 && previewKey(w, ke))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace plat
