/*
 * Lays out radio buttons in a grid and reports them by index. The buttons themselves hold the
 * choice: itemIndex() looks for the checked one, and setting an index checks a button, whose
 * toggled signal becomes changed(). The group filters its buttons' key presses, so that arrow keys
 * move through neighbour() and end in a click on the item found.
 */
#include "RadioGroup.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace plat {

RadioGroup::RadioGroup(const QString& objectName, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), m_grid(new QGridLayout(this)) {
    setObjectName(objectName);
    m_grid->setContentsMargins(8, 4, 8, 4);
}

void RadioGroup::setItems(const QStringList& items, int columns) {
    // With nothing chosen yet the first item is taken. After the rebuild the old index is kept as
    // far as the new list reaches: index 4 with three items becomes 2. An empty list gives -1,
    // which setItemIndex() passes over.
    const int chosen = qMax(0, itemIndex());
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(objectName() + u'_' + QString::number(i));
        b->installEventFilter(this);
        // Items fill row by row, so columns must be at least 1: with 3 columns item 4 lands in row
        // 1, column 1.
        m_grid->addWidget(b, i / columns, i % columns);
        connect(b, &QRadioButton::clicked, this, [this, i] { emit clicked(i); });
        connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                emit changed(i);
        });
        m_buttons << b;
    }
    setItemIndex(qMin(chosen, int(items.size()) - 1));
}

int RadioGroup::itemIndex() const {
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->isChecked())
            return i;
    return -1;
}

void RadioGroup::setItemIndex(int index) {
    if (QRadioButton* b = m_buttons.value(index))
        b->setChecked(true);
}

void RadioGroup::setItemEnabled(int index, bool on) {
    if (QRadioButton* b = m_buttons.value(index))
        b->setEnabled(on);
}

QRadioButton* RadioGroup::chosenItem() const {
    const int i = itemIndex();
    if (i >= 0 && m_buttons[i]->isEnabled())
        return m_buttons[i];
    const int first = neighbour(-1, 1);
    return first >= 0 ? m_buttons[first] : nullptr;
}

void RadioGroup::focusChosen(Qt::FocusReason reason) {
    if (QRadioButton* b = chosenItem())
        b->setFocus(reason);
}

int RadioGroup::neighbour(int from, int step) const {
    const int n = int(m_buttons.size());
    for (int k = 1; k <= n; ++k) {
        // The second "+ n" brings a negative remainder back into range: from 0 with step -1 and n
        // = 3, -1 becomes 2. The last round returns to the start, so a lone enabled item finds
        // itself; from -1 with step 1 the search begins at item 0.
        const int i = ((from + step * k) % n + n) % n;
        if (m_buttons[i]->isEnabled() && !m_buttons[i]->isHidden())
            return i;
    }
    return -1;
}

bool RadioGroup::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QGroupBox::eventFilter(watched, event);
    const int at = int(m_buttons.indexOf(static_cast<QRadioButton*>(watched)));
    const auto* ke = static_cast<QKeyEvent*>(event);
    // Arrow keys of the numeric keypad carry KeypadModifier and count as plain arrows; with Shift,
    // Ctrl or Alt the key is left to the button.
    if (at < 0 || (ke->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    int step = 0;
    switch (ke->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        step = 1;
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        step = -1;
        break;
    default:
        return false;
    }
    const int next = neighbour(at, step);
    if (next >= 0 && next != at) {
        QRadioButton* b = m_buttons[next];
        b->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        // A click: the item is chosen and clicked() tells the window, as with the mouse.
        b->click();
    }
    // The arrow is consumed even when there is nowhere to go, so the button's own arrow handling
    // never runs beside this one.
    return true;
}

} // namespace plat
