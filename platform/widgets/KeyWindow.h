#pragma once

#include <QWidget>

class QKeyEvent;

namespace plat {

// The frame of the programs' main windows: keys first. While the window is enabled, every key
// press without Ctrl, Alt or Meta that comes to the window or to one of its controls goes to
// previewKey() before the control sees it; a key that previewKey() does not take goes on as usual.
// A window that watches other events of its controls (a field left, a double click) overrides
// eventFilter() and hands the rest on to KeyWindow::eventFilter().
class KeyWindow : public QWidget {
    Q_OBJECT
protected:
    explicit KeyWindow(QWidget* parent);

    // True when the key was one of the window's keys. target is the control the key came to, or
    // the window itself.
    virtual bool previewKey(QWidget* target, QKeyEvent* event) = 0;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace plat
