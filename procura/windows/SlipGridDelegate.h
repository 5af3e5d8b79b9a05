#pragma once

#include <core/orders/SlipMode.h>
#include <platform/widgets/CellDelegate.h>
#include <platform/widgets/CellTexts.h>
#include <procura/ModeTable.h>
#include <procura/SlipGrid.h>

#include <QColor>

namespace procura {

class LinesEntry;

// What decides the background of a cell of the lines grid, first rule that fits.
enum class CellShade {
    Focused,     // the current cell of the focused grid: highlight colour
    Received,    // purchase, quantity neither "0" nor empty: RGB(255, 128, 64)
    Returned,    // purchase return, the row has a row number: RGB(255, 220, 225)
    Cancelled,   // order correction, "取消": red
    Raised,      // order correction, "増": RGB(251, 255, 180)
    Lowered,     // order correction, "減": RGB(201, 255, 254)
    OtherMark,   // order correction, another mark: yellow (window colour when selected)
    ForeignMark, // the other modes, a mark other than the delivery shop field's text: yellow
    Plain,       // window colour
};

// The lines grid's delegate: paints each cell by the painting rules of the slip (background by
// mode and mark, text inset by 2 pixels, column alignment) and gives the editable cells an editor
// with the column's key filter and length. Enter in an editor commits the text and hands the cell
// to the line entry.
class SlipGridDelegate : public plat::CellDelegate {
    Q_OBJECT
public:
    explicit SlipGridDelegate(LinesEntry& lines, QObject* parent = nullptr);

    // The shade of a cell of a row by the painting rules.
    static CellShade shade(orders::Mode mode, const SlipGrid& grid, int row, const QString& shopText,
                           bool focused, bool selected);
    // The background colour of a shade; window and highlight colours from the palette.
    static QColor colour(CellShade shade, const QPalette& palette);
    static Qt::Alignment alignment(int column);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LinesEntry& m_lines;
    // The cells' texts as last laid out, painting being const.
    mutable plat::CellTexts m_texts;
};

} // namespace procura
