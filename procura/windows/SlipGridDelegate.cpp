/*
 * Paints the cells of the slip grid and opens, watches and closes the editors in them. Painting
 * reads mode, shop text and cell text live from the line entry, reduces them to one shade per
 * cell, and turns that into a background colour. Editing asks the same entry whether a cell may be
 * edited and which characters it takes. An edit ends by Enter, which confirms the cell at once, or
 * by the grid closing the editor, which is reported later through the event queue. Model rows
 * count from 0 and slip rows from 1, so a row is shifted by one on its way to the entry.
 */
#include "SlipGridDelegate.h"

#include "LinesEntry.h"
#include <platform/widgets/CellEditor.h>

#include <procura/LineRules.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace procura {

namespace {

using C = SlipGrid::Column;

} // namespace

SlipGridDelegate::SlipGridDelegate(LinesEntry& lines, QObject* parent)
    : plat::CellDelegate(parent), m_lines(lines), m_texts(SlipGrid::RowCount, SlipGrid::ColumnCount) {}

// Works from its arguments alone; row is the slip row, counted from 1. The first matching test
// wins, so focus hides every other shade.
CellShade SlipGridDelegate::shade(orders::Mode mode, const SlipGrid& grid, int row, const QString& shopText,
                                  bool focused, bool selected) {
    if (focused)
        return CellShade::Focused;
    const QString mark = grid.cell(row, C::Mark);
    switch (mode) {
    case orders::Mode::Purchase: {
        // The quantity is compared as text: an empty cell or exactly "0" is not received and goes
        // on to the mark test below the switch.
        const QString q = grid.cell(row, C::Quantity);
        if (!q.isEmpty() && q != u"0")
            return CellShade::Received;
        break;
    }
    case orders::Mode::Return:
        if (!grid.cell(row, C::No).isEmpty())
            return CellShade::Returned;
        break;
    case orders::Mode::Correction:
        if (mark == LineRules::markCancelled())
            return CellShade::Cancelled;
        if (mark == LineRules::markRaised())
            return CellShade::Raised;
        if (mark == LineRules::markLowered())
            return CellShade::Lowered;
        // In a correction, a selected row with some other mark loses its yellow, while the three
        // known marks above keep their colours when selected.
        if (!mark.isEmpty())
            return selected ? CellShade::Plain : CellShade::OtherMark;
        return CellShade::Plain;
    case orders::Mode::Order:
        break;
    }
    // Reached in order mode and by purchase and return rows that did not match above. With shop
    // text "5", a mark "12" gives ForeignMark, while "5" or an empty mark stays plain.
    if (!mark.isEmpty() && mark != shopText)
        return CellShade::ForeignMark;
    return CellShade::Plain;
}

QColor SlipGridDelegate::colour(CellShade shade, const QPalette& palette) {
    switch (shade) {
    case CellShade::Focused:
        return palette.color(QPalette::Highlight);
    case CellShade::Received:
        return QColor(255, 128, 64);
    case CellShade::Returned:
        return QColor(255, 220, 225);
    case CellShade::Cancelled:
        return QColor(255, 0, 0);
    case CellShade::Raised:
        return QColor(251, 255, 180);
    case CellShade::Lowered:
        return QColor(201, 255, 254);
    case CellShade::OtherMark:
    case CellShade::ForeignMark:
        return QColor(255, 255, 0);
    case CellShade::Plain:
        break;
    }
    return palette.color(QPalette::Base);
}

Qt::Alignment SlipGridDelegate::alignment(int column) {
    switch (column) {
    case C::Mark:
        return Qt::AlignCenter;
    case C::Code:
    case C::Second:
    case C::Name:
        return Qt::AlignLeft | Qt::AlignVCenter;
    default:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
}

void SlipGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const int row = index.row() + 1;
    const bool focused = option.state & QStyle::State_HasFocus;
    const bool selected = option.state & QStyle::State_Selected;
    const CellShade s =
        shade(m_lines.entry().mode(), m_lines.entry().grid(), row, m_lines.shopText(), focused, selected);
    painter->save();
    painter->fillRect(option.rect, colour(s, option.palette));
    painter->setFont(option.font);
    painter->setPen(
        option.palette.color(s == CellShade::Focused ? QPalette::HighlightedText : QPalette::Text));
    // The text rectangle is 2 pixels narrower on each side than the filled one, so text does not
    // touch the cell border.
    m_texts.draw(*painter, index.row(), index.column(), option.rect.adjusted(2, 0, -2, 0),
                 alignment(index.column()), m_lines.entry().grid().cell(row, index.column()));
    if (focused) {
        QStyleOptionFocusRect f;
        f.initFrom(option.widget);
        f.rect = option.rect;
        // Some styles draw the focus frame only when this flag is set, so it is added even if
        // focus came by mouse.
        f.state = option.state | QStyle::State_KeyboardFocusChange;
        f.backgroundColor = colour(s, option.palette);
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &f, painter, option.widget);
    }
    painter->restore();
}

QWidget* SlipGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    const int column = index.column();
    if (!m_lines.entry().editable(index.row() + 1, column))
        return nullptr;
    // The column is captured by value because the index is valid only during this call; the check
    // runs on later key presses.
    auto* e = new plat::CellEditor(
        [this, column](const QString& text, QChar c) { return m_lines.entry().accepts(column, text, c); },
        parent);
    e->setObjectName(QStringLiteral("cellEditor"));
    e->setMaxLength(LineRules::maxLength(column));
    e->setAlignment(alignment(column));
    e->setFont(option.font);
    opened(e);
    return e;
}

// An editor still registered here was closed by the grid itself (the focus went elsewhere, Tab,
// an arrow key, a click on another cell): its text is in the cell, and the line entry is told
// once the grid has finished moving, so what it shows may open a message box.
void SlipGridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    const bool left = closed(editor);
    QStyledItemDelegate::destroyEditor(editor, index);
    if (left) {
        const int row = index.row() + 1;
        const int column = index.column();
        // Only plain numbers travel with the queued call, since the index may be stale by then.
        // Having the line entry as context object drops the call if that entry is destroyed first.
        QMetaObject::invokeMethod(
            &m_lines, [lines = &m_lines, row, column] { lines->cellLeft(row, column); },
            Qt::QueuedConnection);
    }
}

// Enter in an editor puts its text into the cell, ends the editing and confirms the cell.
bool SlipGridDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == editor()) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries the keypad modifier; removing it lets both Enter keys
        // pass, while Shift+Enter or Ctrl+Enter goes to the base class.
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            // The text must reach the cell before confirmCell() runs, or the old content would be
            // confirmed.
            finishEditing(true);
            m_lines.confirmCell();
            // The key stops here, so the base delegate does not handle the same Enter a second
            // time.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

} // namespace procura
