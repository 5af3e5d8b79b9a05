/*
 * Adds up the width of a number of digits, the margins and the style's frame, then makes that
 * width the field's minimum.
 */
#include "CodeField.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace plat {

int codeFieldWidth(const QLineEdit& field, int chars) {
    const QFontMetrics fm(field.font());
    int digit = 0;
    for (char16_t c = u'0'; c <= u'9'; ++c)
        digit = qMax(digit, fm.horizontalAdvance(QChar(c)));
    // As the edit lays out its text: two pixels of margin each side and one for the cursor.
    constexpr int EditMargin = 2;
    const QMargins tm = field.textMargins();
    // With a widest digit of 8 pixels, 6 digits and no text margins: 48 + 4 + 1 = 53, before the
    // style adds its part.
    const int text = digit * chars + 2 * EditMargin + 1 + tm.left() + tm.right();
    QStyleOptionFrame opt;
    opt.initFrom(&field);
    opt.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &field) : 0;
    opt.features = QStyleOptionFrame::None;
    return field.style()
        ->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(text, fm.height()), &field)
        .width();
}

void fitToCode(QLineEdit& field, int chars) {
    const int w = codeFieldWidth(field, chars);
    field.setMinimumWidth(w);
    // A smaller maximum would contradict the new minimum; a larger one stays as it was.
    if (field.maximumWidth() < w)
        field.setMaximumWidth(w);
}

} // namespace plat
