/*
 * Lays exclusive radio buttons out in a captioned grid and reports the user's choice by index. The
 * button list is the only record of the choice: its positions are the indexes the methods take,
 * return and emit.
 */
#include "RadioGroup.h"

#include <QGridLayout>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace scanload {

RadioGroup::RadioGroup(const QString& objectName, const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), m_grid(new QGridLayout(this)) {
    setObjectName(objectName);
    m_grid->setContentsMargins(8, 4, 8, 4);
}

void RadioGroup::setItems(const QStringList& items, int columns) {
    const int chosen = qMax(0, itemIndex());
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        b->setObjectName(objectName() + u'_' + QString::number(i));
        // Filled row by row: with two columns, item 3 lands in row 1, column 1.
        m_grid->addWidget(b, i / columns, i % columns);
        connect(b, &QRadioButton::clicked, this, [this, i] { emit clicked(i); });
        m_buttons << b;
    }
    // The old position is kept but cut to the new length: with item 3 chosen, setting two items
    // chooses item 1.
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

void RadioGroup::focusChosen() {
    if (QRadioButton* b = m_buttons.value(qMax(0, itemIndex())))
        b->setFocus(Qt::OtherFocusReason);
}

} // namespace scanload
