/*
 * Ends a cell's editing through the delegate's signals, while m_editor tracks the one open editor.
 */
#include "CellDelegate.h"

namespace plat {

void CellDelegate::finishEditing(bool commit) {
    CellEditor* e = m_editor;
    if (!e)
        return;
    // Cleared before the signals, so a closed() call made during them returns false.
    m_editor = nullptr;
    if (commit)
        emit commitData(e);
    emit closeEditor(e, QAbstractItemDelegate::NoHint);
}

bool CellDelegate::closed(QWidget* editor) const {
    if (editor != m_editor)
        return false;
    m_editor = nullptr;
    return true;
}

} // namespace plat
