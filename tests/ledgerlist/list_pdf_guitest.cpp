/*
 * Prints a supplier list to a real PDF and reads its text back with the external program
 * pdftotext, which must be installed. The grid goes through listPages, which lays texts out by
 * line and column, and paintListPages, which draws them. Every text of the layout except titles is
 * then looked for on the matching PDF page. The test runs once for each printer resolution, since
 * the text measures are taken from the printer.
 */
#include <ledgerlist/ListFill.h>
#include <ledgerlist/ListPrint.h>
#include <ledgerlist/windows/ListPrintDialog.h>

#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace Qt::StringLiterals;
using namespace ledgerlist;

namespace {

// Two suppliers, the first with enough lines for a second page.
ListGrid twoSuppliers() {
    std::vector<ListRow> rows;
    for (int i = 0; i < 50; ++i) {
        ListRow r;
        r.slipNumber = u"2008050100001"_s;
        r.goodsCode = u"1000000%1"_s.arg(i + 1, 5, 10, QLatin1Char('0'));
        r.name = u"品名%1"_s.arg(i + 1);
        // Quantities 1000 to 1049 make each line differ from the others, with amounts from
        // 1,250,000 to 1,311,250.
        r.ordered = 1000 + i;
        r.unitPrice = 1250;
        r.orderAmount = r.ordered * r.unitPrice;
        r.supplierCode = i < 45 ? 1 : 2;
        r.supplierName = i < 45 ? u"東京商事"_s : u"大阪物産"_s;
        if (i >= 45)
            r.slipNumber = u"2008050100002"_s;
        rows.push_back(r);
    }
    return fillSupplierView(rows, ListKind::Order, {});
}

// pdftotext gives the wave dash for "～" and one blank for a run of them.
QString plain(QString t) {
    t.replace(u'～', u'〜');
    return t.simplified();
}

QStringList pdfPages(const QString& pdf) {
    QProcess p;
    // With -layout the program keeps texts at their places across the line, and the final - sends
    // the result to standard output. Each page ends in a form feed, so the split leaves an empty
    // piece after the last page.
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
}

} // namespace

class ListPdf : public ::testing::TestWithParam<QPrinter::PrinterMode> {};

TEST_P(ListPdf, EveryLineOfEveryPageIsReadBack) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"list.pdf"_s);
    QPrinter printer(GetParam());
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);

    // Measured after size, orientation and margins are set, because these decide the printable
    // area the limits below compare against.
    const PrintGeometry geo = printGeometry(printer);
    EXPECT_GE(geo.lineHeight, geo.bodyEm) << "lines do not overlap at " << printer.resolution() << " dpi";
    EXPECT_LE(46 * geo.lineHeight + geo.bodyEm, geo.height) << "line 46 stays on the page";
    EXPECT_LE(142 * geo.charWidth, geo.width) << "141 columns and Page. fit across";

    const ListGrid grid = twoSuppliers();
    const PrintHeader header{
        ListKind::Order,
        {u"2008/05/01"_s, u"2008/05/31"_s, u"0"_s, u"9999"_s, u"1"_s, u"9999"_s, u"1"_s, u"9"_s},
        QDateTime(QDate(2008, 5, 1), QTime(10, 5))};
    const auto pages = listPages(grid, header);
    // The 45 lines of the first supplier take two pages and the second supplier starts a third.
    ASSERT_EQ(pages.size(), 3u);
    paintListPages(printer, pages);

    QStringList text = pdfPages(pdf);
    if (qEnvironmentVariableIsSet("LIST_PDF_DUMP"))
        std::cout << text.join(u"\n----\n"_s).toStdString();
    // Drops the empty piece left by the split, which would otherwise count as a fourth page.
    while (!text.isEmpty() && text.last().trimmed().isEmpty())
        text.removeLast();
    ASSERT_EQ(text.size(), 3);
    EXPECT_TRUE(text[0].contains(u"発注リスト"_s));
    EXPECT_TRUE(text[0].contains(u"Page.1"_s));
    EXPECT_TRUE(text[1].contains(u"Page.2"_s));
    EXPECT_TRUE(text[2].contains(u"Page.1"_s)) << "the second supplier is numbered from 1";
    EXPECT_TRUE(text[2].contains(u"0002 大阪物産"_s));
    // Every printed text of every page is on its page, the last lines included.
    for (size_t n = 0; n < pages.size(); ++n)
        for (const PrintText& t : pages[n].texts) {
            if (t.title)
                continue;
            // Both sides go through plain(), and only the first 20 characters are compared, so
            // long texts are matched by their beginning.
            const QString want = plain(t.text).left(20);
            EXPECT_TRUE(plain(text[int(n)]).contains(want))
                << "page " << n + 1 << " line " << t.line << " column " << t.column << ": "
                << want.toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ListPdf,
                         ::testing::Values(QPrinter::ScreenResolution, QPrinter::HighResolution));
