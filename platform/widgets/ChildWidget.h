#pragma once

#include <QObject>
#include <QString>

namespace plat {

// A child widget of a window by its object name, for code that is handed a window built
// elsewhere (a dialog opened by the window system, a test). A missing child is a programming
// error.
template <class T> T* childWidget(const QObject& parent, const QString& name) {
    T* c = parent.findChild<T*>(name);
    Q_ASSERT_X(c, "childWidget", "the window has no child of that name");
    return c;
}

} // namespace plat
