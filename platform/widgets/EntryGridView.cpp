#include "EntryGridView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>

namespace plat {

namespace {

// The title row. QHeaderView repaints the titles of the old and the new current column at every
// move of the current cell, for the highlight of the current column's title; a title row that does
// not highlight shows nothing different.
class TitleRow : public QHeaderView {
public:
    // Clickable and highlighting, as the title row QTableView makes for itself.
    explicit TitleRow(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& old) override {
        if (highlightSections())
            QHeaderView::currentChanged(current, old);
    }
};

} // namespace

EntryGridView::EntryGridView(QWidget* parent)
    : QTableView(parent), m_focusBefore(QApplication::focusWidget()) {
    setHorizontalHeader(new TitleRow(this));
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { m_focusBefore = now; });
}

void EntryGridView::focusInEvent(QFocusEvent* event) {
    const QModelIndex current = currentIndex();
    if (!ownChild(m_focusBefore) || !current.isValid()) {
        QTableView::focusInEvent(event);
        return;
    }
    // What the base class does beside repainting, for a view with a current cell.
    setAttribute(Qt::WA_InputMethodEnabled, current.flags().testFlag(Qt::ItemIsEditable));
    update(current);
}

void EntryGridView::focusOutEvent(QFocusEvent* event) {
    // The application's focus widget is already the one taking the focus.
    if (!ownChild(QApplication::focusWidget())) {
        QTableView::focusOutEvent(event);
        return;
    }
    update(currentIndex());
}

} // namespace plat
