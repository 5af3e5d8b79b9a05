/*
 * Lets text into a line edit one character at a time. Printable keys, pastes and committed input
 * method text all end in typeText(), which asks the filter about each character; other keys go to
 * QLineEdit.
 */
#include "CellEditor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace plat {

CellEditor::CellEditor(Filter filter, QWidget* parent) : QLineEdit(parent), m_filter(std::move(filter)) {
    setFrame(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    // Cells take plain keys only; the input method would bypass the filter's character checks.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Opaque: a typed character repaints the editor alone, not the grid's cell beneath it.
    setAutoFillBackground(true);
}

// The selection counts as already gone: "12345" with "34" selected gives "12", whichever end the
// cursor is at.
QString CellEditor::textBeforeInsert() const {
    QString t = text();
    int cursor = cursorPosition();
    if (hasSelectedText()) {
        const int start = selectionStart();
        t.remove(start, selectedText().size());
        cursor = start;
    }
    return t.left(cursor);
}

void CellEditor::typeText(const QString& text) {
    for (QChar c : text) {
        // Asked afresh for each character, since an insert moves the cursor. The first accepted
        // one replaces the selection; if all are refused, the selection stays.
        if (m_filter(textBeforeInsert(), c))
            insert(QString(c));
    }
}

void CellEditor::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        typeText(QGuiApplication::clipboard()->text());
        event->accept();
        return;
    }
    const QString text = event->text();
    // Backspace and Enter can carry control characters as text, so a non-empty text alone does not
    // mean typing.
    const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    typeText(text);
    event->accept();
}

void CellEditor::inputMethodEvent(QInputMethodEvent* event) {
    typeText(event->commitString());
    event->accept();
}

} // namespace plat
