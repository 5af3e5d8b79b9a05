#pragma once

#include <QPointer>
#include <QTableView>

namespace plat {

// A table view whose cells are typed into through editors of its own. QAbstractItemView repaints
// the whole view (frame, header, scroll bars, every visible cell) whenever it gains or loses the
// focus; while lines are typed that is twice per cell, as the focus goes to the cell's editor and
// back. Here the focus going to an editor of this view and coming back from one repaints the
// current cell, which is all that shows the focus; any other focus change is the base class's.
// Its title row repaints no title when the current cell moves unless it highlights the current
// column's title.
class EntryGridView : public QTableView {
    Q_OBJECT
public:
    explicit EntryGridView(QWidget* parent = nullptr);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool ownChild(const QWidget* w) const { return w && w != this && isAncestorOf(w); }

    // The focus widget before the change being handled (the application tells a change after the
    // widgets' focus events).
    QPointer<QWidget> m_focusBefore;
};

} // namespace plat
