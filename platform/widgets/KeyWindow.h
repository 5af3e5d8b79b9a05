#pragma once

#include "FormOrder.h"

#include <QWidget>

class QKeyEvent;

namespace plat {

// The frame of the programs' main windows: keys first. While the window is enabled, every key
// press without Ctrl, Alt or Meta that comes to the window or to one of its controls goes to
// previewKey() before the control sees it; a key that previewKey() does not take goes on as usual.
// A window that watches other events of its controls (a field left, a double click) overrides
// eventFilter() and hands the rest on to KeyWindow::eventFilter().
// A window that sets its form's order has Tab and Shift+Tab walk it (a radio group one stop, on
// its chosen item), and moves on with moveOn() where Enter confirms a control.
class KeyWindow : public QWidget {
    Q_OBJECT
protected:
    explicit KeyWindow(QWidget* parent);

    // True when the key was one of the window's keys. target is the control the key came to, or
    // the window itself.
    virtual bool previewKey(QWidget* target, QKeyEvent* event) = 0;

    // The stops Tab and Enter walk, in the form's order.
    void setFormOrder(const QList<QWidget*>& stops);
    // On from `from` to the next control of the form's order, as Tab goes; without a form's order,
    // or from a control outside it, to Qt's next control.
    void moveOn(QWidget* from);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FormOrder m_order;
};

} // namespace plat
