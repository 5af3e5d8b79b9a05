/*
 * Prints shelf labels into PDF files and judges them from outside: the barcode is rasterised and
 * decoded, the texts are extracted from the PDF, and the page size is read from its information.
 * printOne() is the path from a label to its file, and run() calls the command line tools
 * pdftoppm, zbarimg and pdfinfo, which have to be installed. The choice of printer and the refusal
 * of unsuitable barcode data are checked without any PDF.
 */
#include <procura/windows/BarcodePainter.h>
#include <procura/windows/Labelprint.h>

#include <formprint/PdfText.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace procura;

namespace {

// Only the symbol and its two codes vary. The data is what gets encoded, the text is what is
// printed for people to read, and they may differ: an EAN has its check digit only in the text,
// and a goods code its hyphens.
ShelfLabel label(Symbology symbology, const QString& data, const QString& text) {
    ShelfLabel l;
    l.name = u"チョコレート　ミルク"_s;
    l.secondLine = u"定価 ¥1,200"_s;
    l.price = u"¥1,050"_s;
    l.taxNote = u"税抜¥1,000"_s;
    l.symbology = symbology;
    l.barcodeData = data;
    l.codeText = text;
    return l;
}

// A program that does not start or needs more than 60 seconds gives an empty string, so the
// comparison in the calling test fails instead of hanging. Trimming takes off the line end the
// tools print.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// What a scanner reads from page 1 of the PDF: rasterised at 300 dots per inch and decoded.
QString scanned(const QString& pdf, const QString& folder) {
    const QString stem = folder + u"/scan"_s;
    // With -singlefile the tool adds only ".png" to the stem and no page number, which is why the
    // name below can be put together without looking for it.
    run(u"pdftoppm"_s,
        {u"-r"_s, u"300"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-png"_s, u"-singlefile"_s, pdf, stem});
    return run(u"zbarimg"_s, {u"--quiet"_s, u"--raw"_s, stem + u".png"_s});
}

class LabelPrintTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The form is built from these options inside printOne(), so a test changes them before
    // calling it.
    LabelOptions options;

    // The path returned is the same for each call in a test, so a caller reads the file before it
    // prints the next label.
    QString printOne(const ShelfLabel& l, qint64 count) {
        TfrmLabelPrint form(options);
        form.setPdfFolder(dir.path());
        const TfrmLabelPrint::Outcome out = form.print({LabelLine{1, l, count}});
        EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
        EXPECT_EQ(out.jobs, 1);
        EXPECT_EQ(out.labels, count);
        return dir.filePath(u"labels-1.pdf"_s);
    }
};

} // namespace

// Each symbol printed on a label and read back by a barcode reader gives the number it stands for.
TEST_F(LabelPrintTest, BarcodesScanAsTheirNumbers) {
    // For an EAN the last digit is worked out while painting. For 490000000001 the digits weighted
    // 1 and 3 in turn give 4 + 3 × (9 + 1) = 34, and 6 is missing to 40, so the reader returns
    // 4900000000016. The ITF symbol gets no added digit and is read back without the hyphens.
    const struct {
        Symbology symbology;
        const char16_t* data;
        const char16_t* text;
        const char16_t* scans;
    } cases[] = {
        {Symbology::Ean13, u"490000000001", u"4900000000016", u"4900000000016"},
        {Symbology::Ean13, u"456995111617", u"4569951116179", u"4569951116179"},
        {Symbology::Ean8, u"4901234", u"49012347", u"49012347"},
        {Symbology::Itf, u"100000000001", u"100-000000-001", u"100000000001"},
    };
    for (const auto& c : cases) {
        const QString pdf =
            printOne(label(c.symbology, QString::fromUtf16(c.data), QString::fromUtf16(c.text)), 1);
        EXPECT_EQ(scanned(pdf, dir.path()), QString::fromUtf16(c.scans))
            << QString::fromUtf16(c.data).toStdString();
        // The scan proves only the bars; the readable code beside them is looked up separately in
        // the text of the page.
        const QString text = formprinttest::PdfText(pdf).page(1);
        EXPECT_TRUE(text.contains(QString::fromUtf16(c.text))) << text.toStdString();
    }
}

// One job per line holding its labels as pages of the label stock, with every text of the band.
TEST_F(LabelPrintTest, OneJobPerLineOneLabelPerPage) {
    const QString pdf = printOne(label(Symbology::Ean13, u"490000000001"_s, u"4900000000016"_s), 3);
    const formprinttest::PdfText text(pdf);
    ASSERT_EQ(text.pageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString t = text.page(page);
        for (const QString& s :
             {u"チョコレート"_s, u"定価"_s, u"¥1,200"_s, u"¥1,050"_s, u"税抜¥1,000"_s, u"4900000000016"_s})
            EXPECT_TRUE(t.contains(s)) << page << " " << s.toStdString() << "\n" << t.toStdString();
    }
    const QString info = run(u"pdfinfo"_s, {pdf});
    // 40 × 30 mm is 113.39 × 85.04 points, written in whole points.
    EXPECT_TRUE(info.contains(u"113 x 85 pts"_s)) << info.toStdString();
}

TEST_F(LabelPrintTest, LabelStockFromTheSettings) {
    // 50 × 25 mm is 141.73 × 70.87 points, written as 142 x 71. The symbol must still scan on the
    // lower label.
    options.widthMm = 50;
    options.heightMm = 25;
    const QString pdf = printOne(label(Symbology::Itf, u"100000000001"_s, u"100-000000-001"_s), 1);
    const QString info = run(u"pdfinfo"_s, {pdf});
    EXPECT_TRUE(info.contains(u"142 x 71 pts"_s)) << info.toStdString();
    EXPECT_EQ(scanned(pdf, dir.path()), u"100000000001"_s);
}

TEST_F(LabelPrintTest, PrinterByIndexOrTheDefault) {
    const QStringList printers{u"A4"_s, u"Label"_s};
    // The index counts from 0, so 1 picks the second printer. An index past the end or below 0
    // falls back to the default, and without any printer the name is empty.
    EXPECT_EQ(TfrmLabelPrint::choosePrinter(printers, u"A4"_s, 1), u"Label"_s);
    EXPECT_EQ(TfrmLabelPrint::choosePrinter(printers, u"A4"_s, 5), u"A4"_s);
    EXPECT_EQ(TfrmLabelPrint::choosePrinter(printers, u"A4"_s, -1), u"A4"_s);
    EXPECT_EQ(TfrmLabelPrint::choosePrinter({}, {}, 0), QString());

    // No PDF folder is set on this form, so it depends on a printer; with none it returns the
    // error and counts no job.
    TfrmLabelPrint form(options);
    form.setPrinters({}, {});
    const TfrmLabelPrint::Outcome out =
        form.print({LabelLine{1, label(Symbology::Itf, u"100000000001"_s, u""_s), 2}});
    EXPECT_EQ(out.error, TfrmLabelPrint::noPrinterText());
    EXPECT_EQ(out.jobs, 0);
}

TEST_F(LabelPrintTest, DataTheSymbolCannotHold) {
    QImage image(200, 50, QImage::Format_RGB32);
    // Declared after the image, so that the painter is destroyed before the image it paints on, as
    // Qt requires.
    QPainter p(&image);
    QString error;
    // The data has the 12 characters an EAN-13 needs, so it is the letter A that makes it
    // unsuitable.
    EXPECT_FALSE(paintBarcode(p, QRectF(0, 0, 200, 50), Symbology::Ean13, u"49A000000001"_s, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(paintBarcode(p, QRectF(0, 0, 200, 50), Symbology::None, u"1"_s));
    // ITF encodes digits in pairs, and the four digits here make two whole pairs.
    EXPECT_TRUE(paintBarcode(p, QRectF(0, 0, 200, 50), Symbology::Itf, u"1234"_s));
}
