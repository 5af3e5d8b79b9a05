#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <array>

namespace procura {

// A widget of the order entry window, found by its object name. The window builds all of its
// widgets before the helpers that work on them look them up, so a missing one is a programming
// error.
template <class T> T* windowChild(QWidget& window, const QString& name) {
    T* c = window.findChild<T*>(name);
    Q_ASSERT_X(c, "windowChild", "a widget of the order entry window is missing");
    return c;
}

// The window's function key buttons btnF1 … btnF11, at 1 … 11.
inline std::array<QPushButton*, 12> functionKeys(QWidget& window) {
    std::array<QPushButton*, 12> keys{};
    for (int n = 1; n <= 11; ++n)
        keys[size_t(n)] = windowChild<QPushButton>(window, QStringLiteral("btnF%1").arg(n));
    return keys;
}

} // namespace procura
