#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QGridLayout;
class QRadioButton;

namespace scanload {

// A radio group: a captioned box of exclusive items in columns, one of them chosen. The items are
// named after the group ("grpShiire_0", "grpShiire_1", ...). clicked() comes when the user chooses an
// item (mouse or arrow keys), not when the program sets one.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString& objectName, const QString& caption, QWidget* parent);

    void setItems(const QStringList& items, int columns);
    int itemIndex() const;
    void setItemIndex(int index);
    int count() const { return int(m_buttons.size()); }
    QRadioButton* button(int index) const { return m_buttons.value(index); }
    // The focus goes to the chosen item.
    void focusChosen();

signals:
    void clicked(int index);

private:
    QGridLayout* m_grid;
    QList<QRadioButton*> m_buttons;
};

} // namespace scanload
