#pragma once

#include "CellEditor.h"

#include <QPointer>
#include <QStyledItemDelegate>

namespace plat {

// The base of a grid's delegate whose cells edit in a CellEditor: it knows the one open editor,
// so the window can end its editing as Enter does (its text into the cell) or throw it away.
class CellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The open editor, if any.
    CellEditor* editor() const { return m_editor; }
    // Ends the editing of the open editor; with commit its text goes into the cell first.
    void finishEditing(bool commit);

protected:
    // The editor createEditor() opens.
    void opened(CellEditor* e) const { m_editor = e; }
    // Forgets editor when it is the open one; true when it was (the grid closed it itself).
    bool closed(QWidget* editor) const;

private:
    mutable QPointer<CellEditor> m_editor;
};

} // namespace plat
