#pragma once

#include <QFont>
#include <QStaticText>
#include <QString>

#include <vector>

class QPainter;
class QRect;

namespace plat {

// The laid-out texts of a grid's cells, each kept until its cell's text or the font changes.
// QPainter::drawText(rect, flags, text) lays the text out again at every paint, which is most of
// a grid's paint time; a cell painted again with the text it had costs no layout here.
class CellTexts {
public:
    CellTexts(int rows, int columns);

    // Draws text in rect as QPainter::drawText(rect, alignment, text) does with the painter's
    // font and pen: placed by the alignment, clipped to rect when it does not fit.
    void draw(QPainter& painter, int row, int column, const QRect& rect, Qt::Alignment alignment,
              const QString& text);

private:
    struct Cell {
        QString text;
        QStaticText layout;
    };

    int m_rows;
    int m_columns;
    QFont m_font;
    std::vector<Cell> m_cells;
};

} // namespace plat
