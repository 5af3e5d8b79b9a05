/*
 * Prints shelf labels by drawing a fixed millimetre design onto pages of the configured stock
 * size. print picks the target once, then gives each line a new QPrinter, sets its page and hands
 * it to printLine, which calls paintLabel for every copy. paintLabel converts design millimetres
 * to device dots, so the same code serves a label printer and a PDF file. The first line that
 * fails ends the run, and the outcome tells how far it got.
 */
#include "Labelprint.h"

#include "BarcodePainter.h"

#include <platform/widgets/Fonts.h>

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

// The band is designed on a 40 × 30 mm label (millimetres from its top left corner) and scaled
// evenly into the stock, centred.
constexpr double DesignWidth = 40;
constexpr double DesignHeight = 30;

// Top and height are in design millimetres and points is the font size at scale 1; paintLabel
// enlarges or shrinks all three together.
struct Band {
    double top, height, points;
    Qt::Alignment align;
};
constexpr Band NameBand{1.2, 3.8, 9, Qt::AlignLeft};
constexpr Band SecondBand{4.9, 3.8, 9, Qt::AlignHCenter};
constexpr Band PriceBand{8.5, 5.8, 14, Qt::AlignHCenter};
constexpr Band TaxBand{14.1, 3.8, 9, Qt::AlignHCenter};
// 133 × 28 pixels of the design at 96 dots per inch.
constexpr double BarLeft = (DesignWidth - 35.2) / 2, BarTop = 18.0, BarWidth = 35.2, BarHeight = 7.4;
constexpr Band CodeBand{25.6, 3.8, 9, Qt::AlignHCenter};
// Left and right margin of the text bands, which leaves 40 - 2 * 1.5 = 37 mm for text.
constexpr double Side = 1.5;

} // namespace

TfrmLabelPrint::TfrmLabelPrint(const LabelOptions& options) : m_options(options) {}

// The index counts from 0. With two printers, 0 and 1 pick one of them, while -1 or 2 falls
// through to the default name, which is not checked against the list.
QString TfrmLabelPrint::choosePrinter(const QStringList& available, const QString& defaultName, int index) {
    if (index >= 0 && index < available.size())
        return available.at(index);
    if (!defaultName.isEmpty())
        return defaultName;
    return {};
}

QString TfrmLabelPrint::noPrinterText() {
    return u"ラベルプリンタがありません。ラベルは印刷されませんでした"_s;
}

void TfrmLabelPrint::setUpPrinter(QPrinter& printer) const {
    // ExactMatch keeps Qt from replacing the stock size with a standard paper size that is nearly
    // the same.
    const QPageSize size(QSizeF(m_options.widthMm, m_options.heightMm), QPageSize::Millimeter, u"Label"_s,
                         QPageSize::ExactMatch);
    printer.setPageLayout(
        QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // Puts the painter's origin at the corner of the paper instead of the printable area, which
    // the positions in paintLabel count on.
    printer.setFullPage(true);
}

// The painter must already be active, because the resolution is read from its device.
void TfrmLabelPrint::paintLabel(QPainter& p, const ShelfLabel& label) const {
    // Dots per millimetre across and down: some label printers resolve the two differently.
    const double dx = p.device()->logicalDpiX() / 25.4, dy = p.device()->logicalDpiY() / 25.4;
    // The smaller ratio keeps the whole design on the stock without distortion. On 60 × 30 mm
    // stock the ratios are 1.5 and 1, so the scale is 1 and left becomes (60 - 40) / 2 = 10 mm.
    const double scale = std::min(m_options.widthMm / DesignWidth, m_options.heightMm / DesignHeight);
    const double left = (m_options.widthMm - DesignWidth * scale) / 2;
    const double top = (m_options.heightMm - DesignHeight * scale) / 2;
    const auto rect = [&](double x, double y, double w, double h) {
        return QRectF((left + x * scale) * dx, (top + y * scale) * dy, w * scale * dx, h * scale * dy);
    };
    const auto text = [&](const Band& b, const QString& s) {
        if (s.isEmpty())
            return;
        QFont f(QString::fromUtf16(plat::fonts::Gothic));
        // Qt turns points into dots with the device's own resolution, so only the scale is applied
        // here, not dx or dy.
        f.setPointSizeF(b.points * scale);
        p.setFont(f);
        p.drawText(rect(Side, b.top, DesignWidth - 2 * Side, b.height), int(b.align | Qt::AlignVCenter), s);
    };
    p.save();
    p.setPen(Qt::black);
    text(NameBand, label.name);
    text(SecondBand, label.secondLine);
    text(PriceBand, label.price);
    text(TaxBand, label.taxNote);
    paintBarcode(p, rect(BarLeft, BarTop, BarWidth, BarHeight), label.symbology, label.barcodeData);
    text(CodeBand, label.codeText);
    p.restore();
}

bool TfrmLabelPrint::printLine(QPrinter& printer, const ShelfLabel& label, qint64 count) const {
    // A count of zero or less succeeds without opening the printer, so no blank page comes out.
    if (count <= 0)
        return true;
    QPainter p;
    if (!p.begin(&printer))
        return false;
    for (qint64 i = 0; i < count; ++i) {
        // begin already provides the first page, so a new one is needed only from the second label
        // on: three labels call newPage twice.
        if (i > 0 && !printer.newPage()) {
            p.end();
            return false;
        }
        paintLabel(p, label);
    }
    // The result of end is passed on, so a job that cannot be closed properly counts as failed
    // too.
    return p.end();
}

TfrmLabelPrint::Outcome TfrmLabelPrint::print(const QList<LabelLine>& lines) const {
    Outcome out;
    if (lines.isEmpty())
        return out;
    QString printerName;
    // With a PDF folder set no printer is looked up, so the run also works where none is
    // installed.
    if (m_pdfFolder.isEmpty()) {
        const auto [available, defaultName] = m_printers.value_or(
            std::pair{QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()});
        printerName = choosePrinter(available, defaultName, m_options.printerIndex);
        if (printerName.isEmpty()) {
            out.error = noPrinterText();
            return out;
        }
    }
    for (const LabelLine& line : lines) {
        // A new printer object per line gives each line its own document name and, for PDF, its
        // own file named after the row.
        QPrinter printer(QPrinter::HighResolution);
        if (m_pdfFolder.isEmpty()) {
            printer.setPrinterName(printerName);
        } else {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QDir(m_pdfFolder).filePath(u"labels-%1.pdf"_s.arg(line.row)));
        }
        printer.setDocName(u"ラベル %1"_s.arg(line.label.codeText));
        setUpPrinter(printer);
        // Jobs already sent stay counted in the outcome; the failed line adds nothing, even if
        // some of its pages were painted.
        if (!printLine(printer, line.label, line.count)) {
            out.error = u"ラベルを印刷できません\n"_s +
                        (m_pdfFolder.isEmpty() ? printerName : printer.outputFileName());
            return out;
        }
        ++out.jobs;
        out.labels += line.count;
    }
    return out;
}

} // namespace procura
