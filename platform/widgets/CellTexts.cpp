/*
 * Draws cell texts from a row-by-row cache of prepared layouts. draw() refreshes the cell's layout
 * if its text or the shared font changed, then places it by the alignment and clips only what
 * overflows.
 */
#include "CellTexts.h"

#include <QPainter>
#include <QRect>

namespace plat {

CellTexts::CellTexts(int rows, int columns)
    : m_rows(rows), m_columns(columns), m_cells(size_t(rows) * size_t(columns)) {}

void CellTexts::draw(QPainter& painter, int row, int column, const QRect& rect, Qt::Alignment alignment,
                     const QString& text) {
    if (text.isEmpty())
        return;
    // A cell outside the grid has no cache slot, so its text is laid out for this paint alone.
    if (row < 0 || row >= m_rows || column < 0 || column >= m_columns) {
        painter.drawText(rect, int(alignment), text);
        return;
    }
    if (painter.font() != m_font) {
        m_font = painter.font();
        // Clearing the texts is enough: empty text never gets this far, so each cell's next draw
        // finds a difference and lays out again.
        for (Cell& c : m_cells)
            c.text.clear();
    }
    Cell& c = m_cells[size_t(row) * size_t(m_columns) + size_t(column)];
    if (c.text != text) {
        c.text = text;
        c.layout = QStaticText(text);
        c.layout.setTextFormat(Qt::PlainText);
        c.layout.prepare(painter.transform(), m_font);
    }
    const QSizeF size = c.layout.size();
    // Left is the default. In a rect at x 10, 100 wide, a text 40 wide starts at 70 when right
    // aligned and at 40 when centred.
    qreal x = rect.x();
    if (alignment & Qt::AlignRight)
        x += rect.width() - size.width();
    else if (alignment & Qt::AlignHCenter)
        x += (rect.width() - size.width()) / 2;
    qreal y = rect.y();
    if (alignment & Qt::AlignBottom)
        y += rect.height() - size.height();
    else if (alignment & Qt::AlignVCenter)
        y += (rect.height() - size.height()) / 2;
    const QRectF bounds(QPointF(x, y), size);
    if (QRectF(rect).contains(bounds)) {
        painter.drawStaticText(bounds.topLeft(), c.layout);
        return;
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawStaticText(bounds.topLeft(), c.layout);
    painter.restore();
}

} // namespace plat
