#pragma once

#include "../KeyState.h"

#include <QFrame>

class QAction;
class QPushButton;

namespace plat {

// The function key bar of a window: the buttons btnF1 … btnF11 in a row, each bound to one
// QAction (actF1 … actF11) that the window connects to the key's method. A click on a button and
// press() of its key trigger the same action, and only while the key acts. The buttons never take
// the focus, so the keys stay with the window's fields.
class FunctionKeyBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int KeyCount = 11;

    // The actions are added to window, which sees the keys first (key preview).
    explicit FunctionKeyBar(QWidget* window, QWidget* parent = nullptr);

    QAction* action(int n) const { return m_actions.at(size_t(n)); }
    QPushButton* button(int n) const { return m_buttons.at(size_t(n)); }

    // Shows the states: captions (an empty caption keeps the button's text), shown and enabled.
    void paint(const KeyStates& states);
    const KeyStates& states() const { return m_states; }
    const KeyState& state(int n) const { return m_states.at(size_t(n)); }
    // One key's state changed, the others kept.
    void setShown(int n, bool shown);
    void setEnabled(int n, bool enabled);
    void setCaption(int n, const QString& caption);

    // A key press of Qt::Key_F1 … Qt::Key_F11: triggers the key's action when it acts. Returns
    // whether the key was one of the bar's and acted.
    bool press(int qtKey);
    // Key number 1 … 11 of a Qt key; 0 for any other key.
    static int keyNumber(int qtKey);

    // Every button gets this size and font (the layouts of a window differ in both).
    void setButtonLook(QSize size, const QFont& font);

private:
    std::array<QPushButton*, 12> m_buttons{};
    std::array<QAction*, 12> m_actions{};
    KeyStates m_states{};
};

} // namespace plat
