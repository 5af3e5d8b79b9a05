/*
 * Lets the user send a view's grid to the printer, a preview or a CSV file. For paper, the grid is
 * first laid out as pages in character cells, and these are turned into device units only while
 * painting, using the printer's own measures.
 */
#include "ListPrintDialog.h"

#include "ListView.h"

#include <ledgerlist/ListCsv.h>
#include <platform/widgets/Fonts.h>
#include <platform/widgets/RadioGroup.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ledgerlist {

namespace {

// The style hint asks for a fixed-pitch substitute if the font is not installed, since columns are
// counted in equal cells.
QFont printFont(double points, bool bold = false, bool underline = false) {
    QFont f(QString::fromUtf16(plat::fonts::Gothic));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

constexpr double BodyPoints = 11;

} // namespace

PrintGeometry printGeometry(QPrinter& printer) {
    PrintGeometry g;
    const int dpi = printer.resolution();
    g.width = printer.width();
    g.height = printer.height();
    // One of 45 equal parts of the height, less 8 dots at 600 dpi scaled to the printer: a height
    // of 4500 at 600 dpi gives 100 - 8 = 92.
    g.lineHeight = double(g.height) / PrintPageLines - 8.0 * dpi / 600.0;
    const QFontMetricsF fm(printFont(BodyPoints), &printer);
    g.charWidth = fm.horizontalAdvance(u'W');
    // Points to dots: 11 points at 600 dpi are about 91.7.
    g.bodyEm = BodyPoints * dpi / 72.0;
    return g;
}

void paintListPages(QPrinter& printer, const std::vector<PrintPage>& pages) {
    const PrintGeometry geo = printGeometry(printer);
    QPainter p;
    if (!p.begin(&printer))
        throw std::runtime_error(u"プリンタを開けません。"_s.toStdString());
    const QFont title = printFont(16);
    const QFontMetrics tm(title, p.device());
    const int star = tm.horizontalAdvance(u"＊"_s);
    // Centres a span of 16 star widths: a width of 5200 with a star of 130 holds 40, so the title
    // starts 12 stars in, at 1560.
    const int titleX = star * ((geo.width / star - 16) / 2);
    const int titleY = tm.height();
    const double lineHeight = geo.lineHeight;
    const double charWidth = geo.charWidth;

    for (size_t n = 0; n < pages.size(); ++n) {
        // begin() already opens the first page; a call for it too would print a blank sheet.
        if (n > 0)
            printer.newPage();
        for (const PrintText& t : pages[n].texts) {
            const QFont f = t.title ? title : printFont(BodyPoints, t.bold, t.underline);
            p.setFont(f);
            const QFontMetricsF fm(f, p.device());
            const double x = t.title ? titleX : t.column * charWidth;
            const double y = t.title ? titleY : t.line * lineHeight;
            // drawText places the baseline, while y is the top of the line, so the ascent is
            // added.
            p.drawText(QPointF(x, y + fm.ascent()), t.text);
        }
    }
    p.end();
}

void printList(ListView& view, ListKind kind, const ConditionTexts& conditions, core::StoreServices& ctx) {
    QDialog choice(&view);
    choice.setWindowTitle(u"リスト"_s);
    auto* layout = new QVBoxLayout(&choice);
    auto* group = new plat::RadioGroup(u"grpOutput"_s, {}, &choice);
    group->setItems({u"印刷"_s, u"印刷プレビュー"_s, u"CSV保存（シフトJIS）"_s, u"CSV保存（UTF-8）"_s}, 1);
    layout->addWidget(group);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &choice);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &choice, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &choice, &QDialog::reject);
    if (choice.exec() != QDialog::Accepted)
        return;

    const int what = group->itemIndex();
    // Items 2 and 3 are the CSV choices, 0 prints and 1 previews; the tests here follow the item
    // order.
    if (what >= 2) {
        const QString path =
            ctx.prompt.saveFileName(u"CSV保存"_s, {{u"CSV"_s, {u"*.csv"_s}}}, view.windowTitle() + u".csv"_s);
        if (path.isEmpty())
            return;
        QFile f(path);
        const QByteArray bytes = listCsv(view.grid(), what == 2 ? CsvEncoding::Cp932 : CsvEncoding::Utf8);
        // Buffered data may fail to reach the disk only at the flush, so that is checked along
        // with the byte count.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size() ||
            !f.flush())
            ctx.prompt.error(path + u" に書き込めません: "_s + f.errorString());
        return;
    }

    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
    printer.setDocName(u"リスト"_s);
    const PrintHeader header{kind, conditions, ctx.clock.now()};
    const std::vector<PrintPage> pages = listPages(view.grid(), header);
    if (what == 1) {
        // Painting measures the printer it is handed, so the same pages serve both preview and
        // paper.
        ctx.prompt.printPreview(printer, [&](QPrinter* pr) { paintListPages(*pr, pages); });
        return;
    }
    if (!ctx.prompt.printDialog(printer))
        return;
    // Measured only now, after the dialog, where paper or resolution may have been changed.
    paintListPages(printer, pages);
}

} // namespace ledgerlist
