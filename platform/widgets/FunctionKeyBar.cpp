/*
 * Builds a button and an action for each function key and lets both act by the states last
 * painted. A click and press() consult m_states before they trigger the action, and paint() brings
 * the buttons in line before storing the new states there. The single-key setters copy the states,
 * change one field and paint the copy. Key n sits at index n of the arrays, so index 0 stays
 * empty.
 */
#include "FunctionKeyBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace plat {

FunctionKeyBar::FunctionKeyBar(QWidget* window, QWidget* parent) : QFrame(parent) {
    auto* row = new QHBoxLayout(this);
    // F1 stands 3 pixels from the left, each shown button 2 pixels right of the one before.
    row->setContentsMargins(3, 2, 0, 2);
    row->setSpacing(2);
    for (int n = 1; n <= KeyCount; ++n) {
        auto* b = new QPushButton(this);
        b->setObjectName(u"btnF%1"_s.arg(n));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        row->addWidget(b);
        m_buttons[size_t(n)] = b;
        // The window owns the action, not the bar. No shortcut is set on it here; keys reach it
        // through press().
        auto* a = new QAction(window);
        a->setObjectName(u"actF%1"_s.arg(n));
        window->addAction(a);
        m_actions[size_t(n)] = a;
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (m_states[size_t(n)].acts())
                m_actions[size_t(n)]->trigger();
        });
    }
    row->addStretch(1);
}

void FunctionKeyBar::paint(const KeyStates& states) {
    for (int n = 1; n <= KeyCount; ++n) {
        const KeyState& k = states[size_t(n)];
        QPushButton* b = m_buttons[size_t(n)];
        // An empty caption leaves the button's text alone but is still stored in m_states, so
        // states() may then differ from what the button shows.
        if (!k.caption.isEmpty() && b->text() != k.caption) {
            b->setText(k.caption);
            m_actions[size_t(n)]->setText(k.caption);
        }
        // isHidden() tells the button's own setting; isVisible() would also be false while the
        // window is not shown.
        if (b->isHidden() == k.shown)
            b->setVisible(k.shown);
        if (b->isEnabled() != k.enabled)
            b->setEnabled(k.enabled);
    }
    m_states = states;
}

void FunctionKeyBar::setShown(int n, bool shown) {
    KeyStates s = m_states;
    s.at(size_t(n)).shown = shown;
    paint(s);
}

void FunctionKeyBar::setEnabled(int n, bool enabled) {
    KeyStates s = m_states;
    s.at(size_t(n)).enabled = enabled;
    paint(s);
}

void FunctionKeyBar::setCaption(int n, const QString& caption) {
    KeyStates s = m_states;
    s.at(size_t(n)).caption = caption;
    paint(s);
}

// Relies on Qt numbering its function keys consecutively: Key_F1 gives 1, Key_F11 gives 11,
// Key_F12 gives 0.
int FunctionKeyBar::keyNumber(int qtKey) {
    if (qtKey < Qt::Key_F1 || qtKey > Qt::Key_F1 + KeyCount - 1)
        return 0;
    return qtKey - Qt::Key_F1 + 1;
}

bool FunctionKeyBar::press(int qtKey) {
    const int n = keyNumber(qtKey);
    if (n == 0 || !m_states[size_t(n)].acts())
        return false;
    m_actions[size_t(n)]->trigger();
    return true;
}

void FunctionKeyBar::setButtonLook(QSize size, const QFont& font) {
    for (int n = 1; n <= KeyCount; ++n) {
        m_buttons[size_t(n)]->setFixedSize(size);
        m_buttons[size_t(n)]->setFont(font);
    }
}

} // namespace plat
