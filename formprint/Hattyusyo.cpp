/*
 * Draws a slip on A4 paper, one printer page per SlipPage, with the same heading on each.
 * setUpPrinter() has to run before print(), because the layout must be in place when the painter
 * begins. print() owns the painter and the page breaks and hands each page to paintPage(), which
 * places everything at fixed millimetre positions. The local Page class turns those into device
 * units, so positions in paintPage() count from the 10 mm margin and not from the paper's edge.
 */
#include "Hattyusyo.h"

#include <platform/widgets/Fonts.h>

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace formprint {

namespace {

constexpr double Margin = 10.0;
constexpr double TitleBandTop = 10.8;
// A4 is 297 mm high; less two margins of 10 mm that is 277, so a band of 191 mm starts at 86.
constexpr double TableBandTop = 277.0 - 191.0; // the table band ends at the bottom margin
constexpr double LineStep = 11.64;
constexpr double ThinLine = 0.2;
constexpr double ThickLine = 0.5;

enum class Face { Gothic, PGothic };
enum class Fit {
    Free,   // may run past its box
    Clip,   // cut at its box, as a table field
    Shrink, // made smaller until it fits its box (down to a readable size, then cut)
};

QFont font(Face face, double points, bool bold = false) {
    QFont f(QString::fromUtf16(face == Face::Gothic ? plat::fonts::Gothic : plat::fonts::PGothic));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Millimetres on the page to the painter's device units, from the corner of the printable area.
class Page {
public:
    // The painter must already be active, since the scale comes from its device: at 600 dpi a
    // millimetre is about 23.6 units. Both directions have their own factor, as their resolutions
    // may differ.
    explicit Page(QPainter& p)
        : m_p(p), m_k(p.device()->logicalDpiX() / 25.4), m_ky(p.device()->logicalDpiY() / 25.4) {}

    QPainter& painter() { return m_p; }
    double x(double mm) const { return (Margin + mm) * m_k; }
    double y(double mm) const { return (Margin + mm) * m_ky; }

    // A text whose box has its left and top edges at (left, top) and the given width; a width of
    // 0 is a box as wide as the text.
    void text(double left, double top, double width, Qt::Alignment align, QFont f, const QString& s,
              Fit fit = Fit::Clip) {
        if (s.isEmpty())
            return;
        const double w = width * m_k;
        if (fit == Fit::Shrink && width > 0) {
            // Each step takes 3 % off until the text fits or the size is no longer above 5 points.
            // A 9 point text that stays too wide ends after 20 steps at about 4.9 points and is
            // then cut at the box. The font is a copy, so the caller's stays as it was.
            while (QFontMetricsF(f, m_p.device()).horizontalAdvance(s) > w && f.pointSizeF() > 5)
                f.setPointSizeF(f.pointSizeF() * 0.97);
        }
        m_p.setFont(f);
        const double h = QFontMetricsF(f, m_p.device()).height();
        int flags = int(align | Qt::AlignTop) | Qt::TextSingleLine;
        QRectF box(x(left), y(top), w, h);
        // Free text keeps its given box, so centring and right alignment still refer to it while
        // the text may run over the edge. A width of 0 gets the measured width instead.
        if (width <= 0 || fit == Fit::Free) {
            flags |= Qt::TextDontClip;
            if (width <= 0)
                box.setWidth(QFontMetricsF(f, m_p.device()).horizontalAdvance(s) + 1);
        }
        m_p.drawText(box, flags, s);
    }

    // Flat caps end the line exactly at its coordinates. The pen stays set afterwards; text drawn
    // later uses it too, which works because every pen here is black.
    void line(double x1, double y1, double x2, double y2, double width) {
        m_p.setPen(QPen(Qt::black, width * m_k, Qt::SolidLine, Qt::FlatCap));
        m_p.drawLine(QPointF(x(x1), y(y1)), QPointF(x(x2), y(y2)));
    }
    void rect(double left, double top, double w, double h, double width) {
        m_p.setPen(QPen(Qt::black, width * m_k, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawRect(QRectF(x(left), y(top), w * m_k, h * m_ky));
    }
    // The image is stretched to fill the box, whatever its own proportions.
    void image(double left, double top, double w, double h, const QImage& img) {
        m_p.drawImage(QRectF(x(left), y(top), w * m_k, h * m_ky), img);
    }

private:
    QPainter& m_p;
    double m_k;
    double m_ky;
};

} // namespace

TfrmHattyusyo::TfrmHattyusyo(const FormprintSettings& settings) : m_settings(settings) {
    // Without stamp boxes their room is free, so the shop block moves up: its name goes from 30.2
    // to 11.7 below the band's top, about where the boxes would start at 11.4.
    if (!m_settings.approvalStamp && m_settings.bigLogoPrint)
        m_shopShift = 18.5;
}

void TfrmHattyusyo::setUpPrinter(QPrinter& printer) {
    // Zero margins and full page put the painter's origin at the paper's corner. Page adds the
    // margin itself; a printer margin on top would shift the whole slip.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                      QPageLayout::Millimeter));
    printer.setFullPage(true);
}

bool TfrmHattyusyo::print(QPrinter& printer, const PrintedSlip& slip, const QImage& logo) const {
    // A slip without pages counts as printed, and no print job is started.
    if (slip.pages.isEmpty())
        return true;
    QPainter p;
    if (!p.begin(&printer))
        return false;
    for (qsizetype i = 0; i < slip.pages.size(); ++i) {
        // begin() already opens the first page, so a new one is asked for only from the second on.
        if (i > 0 && !printer.newPage()) {
            p.end();
            return false;
        }
        paintPage(p, slip.heading, slip.pages[i], logo);
    }
    return p.end();
}

void TfrmHattyusyo::paintPage(QPainter& painter, const SlipHeading& h, const SlipPage& page,
                              const QImage& logo) const {
    // Page changes the pen, brush and font, so the painter's state is saved here and restored at
    // the end for the caller.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    Page pg(painter);
    const auto left = Qt::AlignLeft;
    const auto right = Qt::AlignRight;
    const auto centre = Qt::AlignHCenter;

    // Page heading band.
    pg.text(0, 2.1, 185.2, centre, font(Face::Gothic, 18, true), h.title, Fit::Free);

    // Title band: the supplier block on the left.
    const double tb = TitleBandTop;
    pg.text(7.9, tb + 6.3, 0, left, font(Face::Gothic, 12), h.supplierName);
    pg.text(7.9, tb + 11.9, 0, left, font(Face::Gothic, 9), h.supplierPostcode);
    pg.text(7.9, tb + 16.4, 0, left, font(Face::Gothic, 9), h.supplierAddress1);
    pg.text(7.9, tb + 20.9, 0, left, font(Face::Gothic, 9), h.supplierAddress2);
    pg.text(7.9, tb + 25.9, 0, left, font(Face::Gothic, 10), h.supplierContact);
    pg.text(7.9, tb + 35.5, 0, left, font(Face::Gothic, 10), h.supplierTel);
    pg.text(7.9, tb + 40.2, 0, left, font(Face::Gothic, 10), h.supplierFax);

    // Date, slip number and page on the right.
    const QFont ten = font(Face::Gothic, 10);
    pg.text(126.2, tb + 1.6, 0, left, ten, h.dateCaption);
    pg.text(142.9, tb + 1.6, 0, left, ten, h.dateText);
    pg.text(126.2, tb + 5.3, 0, left, ten, h.numberCaption);
    pg.text(142.9, tb + 5.3, 0, left, ten, h.slipNo);
    pg.text(180.4, tb + 1.6, 5.8, right, ten, page.pageText(), Fit::Free);

    // Approval stamp boxes.
    if (m_settings.approvalStamp) {
        // Five boxes of 12.7 mm make up the 63.5 mm frame; the inner rules therefore stand at
        // 123.3 + 12.7 = 136.0 and so on up to 174.1.
        const double top = tb + 11.4;
        pg.rect(123.3, top, 63.5, 16.7, ThickLine);
        for (double x : {136.0, 148.7, 161.4, 174.1})
            pg.line(x, top, x, top + 16.7, ThickLine);
        if (m_settings.stampTitleUse) {
            pg.line(123.3, tb + 15.3, 123.3 + 63.5, tb + 15.3, ThickLine);
            for (int n = 0; n < 5; ++n)
                pg.text(123.3 + 12.7 * n, tb + 12.2, 12.7, centre, font(Face::Gothic, 9),
                        m_settings.stampHeaders.value(n));
        }
    }

    // The own shop block and the logo.
    const double up = m_shopShift;
    pg.text(122.0, tb + 30.2 - up, 0, left, ten, h.shopName);
    pg.text(122.0, tb + 34.9 - up, 0, left, ten, h.shopPostcode);
    pg.text(122.0, tb + 39.2 - up, 0, left, font(Face::Gothic, 9), h.shopAddress);
    pg.text(122.0, tb + 42.9 - up, 0, left, ten, h.shopTel);
    pg.text(154.8, tb + 42.9 - up, 0, left, ten, h.shopFax);
    pg.text(122.0, tb + 47.1 - up, 0, left, ten, h.staff);
    // The logo grows by as much as it moves up, so its lower edge stays at 74.3 below the band's
    // top with or without the shift.
    if (!logo.isNull())
        pg.image(118.5, tb + 51.3 - up, 71.2, 23.0 + up, logo);

    // Message, delivery date and place.
    const QFont eleven = font(Face::Gothic, 11, true);
    pg.text(9.0, tb + 52.4, 0, left, eleven, h.message);
    if (h.deliveryDateShown)
        pg.text(9.0, tb + 59.5, 0, left, eleven, h.deliveryDate);
    if (h.deliveryPlaceShown)
        pg.text(9.0, tb + 66.7, 0, left, eleven, h.deliveryPlace);

    // Table band: frame and rules.
    const double t = TableBandTop;
    pg.rect(4.8, t + 1.1, 180.2, 187.6, ThinLine);
    // The 14 rules enclose 13 rows. The last lies at 12.7 + 13 × 11.64 = 164.02, where the longer
    // upright rules end. The shorter ones stop one row earlier, near 152.4, which leaves the left
    // part of the totals row undivided.
    for (int k = 0; k < 14; ++k)
        pg.line(4.8, t + 12.7 + LineStep * k, 4.8 + 180.2, t + 12.7 + LineStep * k, ThinLine);
    for (double x : {15.1, 79.1})
        pg.line(x, t + 1.1, x, t + 152.7, ThinLine);
    for (double x : {104.2, 128.3, 156.4})
        pg.line(x, t + 1.1, x, t + 164.1, ThinLine);
    pg.line(128.6, t + 6.9, 156.6, t + 6.9, ThinLine);

    // Headings.
    const QFont head = font(Face::Gothic, 10, true);
    pg.text(7.9, t + 5.3, 0, left, head, u"NO"_s);
    pg.text(18.0, t + 2.6, 25.1, right, head, h.firstCodeHeading, Fit::Free);
    pg.text(43.9, t + 2.6, 0, left, head, u"／"_s);
    pg.text(48.7, t + 2.6, 0, left, head, h.secondCodeHeading);
    pg.text(16.4, t + 8.5, 61.1, centre, head, u"商　品　名"_s);
    pg.text(79.6, t + 5.3, 24.3, centre, head, h.priceHeading);
    pg.text(104.8, t + 5.3, 23.3, centre, head, u"数　量"_s);
    pg.text(128.6, t + 2.4, 27.5, centre, head, u"単　価"_s);
    pg.text(128.6, t + 7.9, 27.5, centre, head, u"金　額"_s);

    // Lines. Codes and names keep every character: a text wider than its box is made smaller.
    const QFont nine = font(Face::PGothic, 9);
    for (int n = 1; n <= SlipPage::Lines; ++n) {
        // Numbers below 10 start further right so that the units line up. The number is printed
        // for unused rows as well.
        pg.text(n < 10 ? 10.1 : 7.9, t + 16.9 + LineStep * (n - 1), 0, left, head, QString::number(n));
        // Past the end of the list value() gives a default line, whose empty texts draw nothing.
        const PageLine& l = page.lines.value(n - 1);
        const double y = t + 14.8 + LineStep * (n - 1);
        pg.text(17.5, y, 22.5, left, nine, l.firstCode, Fit::Shrink);
        pg.text(42.3, y, 3.4, left, nine, l.slash);
        pg.text(48.2, y, 20.9, left, nine, l.secondCode, Fit::Shrink);
        pg.text(140.0, y, 14.0, right, nine, l.price, Fit::Free);
        pg.text(17.5, y + 4.2, 55.0, left, nine, l.name, Fit::Shrink);
        pg.text(84.1, y + 4.2, 14.0, left, nine, l.maker, Fit::Shrink);
        pg.text(116.9, y + 4.2, 8.7, right, nine, l.quantity, Fit::Free);
        pg.text(138.4, y + 4.2, 15.6, right, nine, l.amount, Fit::Free);
    }

    // Totals.
    pg.text(72.5, t + 156.1, 0, left, font(Face::Gothic, 14, true), u"合　計"_s);
    const QFont twelve = font(Face::Gothic, 12, true);
    pg.text(111.9, t + 156.6, 14.6, right, twelve, page.totalQuantity, Fit::Free);
    pg.text(129.4, t + 156.6, 26.5, right, twelve, page.totalAmount, Fit::Free);
    pg.text(172.8, t + 156.9, 11.4, right, ten, page.tax, Fit::Free);

    // Remarks: a line longer than its box (written into the file by hand) is made smaller.
    const double tops[] = {165.6, 170.1, 174.4, 178.9, 183.1};
    // The remarks stand below the last rule but inside the frame, which ends at 188.7. Missing
    // remarks come back empty and leave their place blank; the others do not move up.
    for (int n = 0; n < 5; ++n)
        pg.text(6.9, t + tops[n], 175.4, left, font(Face::Gothic, n == 0 ? 9 : 10), h.remarks.value(n),
                Fit::Shrink);
    painter.restore();
}

} // namespace formprint
