#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QGridLayout;
class QRadioButton;

namespace plat {

// A radio group: a captioned box of exclusive items in columns, one of them chosen. The items are
// named after the group ("grpShiire_0", "grpShiire_1", ...). An arrow key on an item chooses the
// next (→ ↓) or the previous (← ↑) enabled item, round the end, as a click does; the group is one
// stop of the form's order (see FormOrder), taken on its chosen item. clicked() comes when the user
// chooses an item (mouse or arrow keys), not when the program sets one; changed() whenever an item
// becomes the chosen one.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& objectName, const QString& caption, QWidget* parent);

    void setItems(const QStringList& items, int columns);
    int itemIndex() const;
    void setItemIndex(int index);
    void setItemEnabled(int index, bool on);
    int count() const { return int(m_buttons.size()); }
    QRadioButton* button(int index) const { return m_buttons.value(index); }
    // The chosen item, or the first enabled one when none is chosen; nullptr when none can be.
    QRadioButton* chosenItem() const;
    // The focus goes to the chosen item.
    void focusChosen(Qt::FocusReason reason = Qt::OtherFocusReason);

signals:
    void clicked(int index);
    void changed(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The enabled item `step` places from `from`, round the end; -1 when there is none.
    int neighbour(int from, int step) const;

    QGridLayout* m_grid;
    QList<QRadioButton*> m_buttons;
};

} // namespace plat
