/*
 * Prints slips through TfrmHattyusyo to PDF files and reads the files back, so that both the words
 * and their places on the paper are tested. A test builds a SlipSource with slipOf, lets fillPages
 * turn it into pages under the chosen settings, and hands the result to the fixture's print, which
 * returns a PdfText to search. Colours and font faces do not show in that text, so the logo is
 * checked in a rendered image and the fonts through pdffonts. The tools pdftoppm and pdffonts must
 * be on the path.
 */
#include "PdfText.h"

#include <formprint/Hattyusyo.h>

#include <QColor>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace formprint;
using formprinttest::PdfText;

namespace {

// Line k has quantity k and price 1000 × k, so its amount is 1000 × k²; two lines give 1,000 +
// 4,000 = 5,000. Ordered and received figures are equal, which lets one source serve order forms
// and return slips alike.
SlipSource slipOf(const QString& no, int n) {
    SlipSource s;
    s.slipNo = no;
    s.supplierName = u"東京商事"_s;
    // This postcode is stored as bare digits and the own shop's with a hyphen, so one slip carries
    // both forms.
    s.supplier = SupplierBlock{u"1000001"_s, u"東京都千代田区"_s, u"丸の内１－１"_s,
                               u"鈴木"_s,    u"03-1111-2222"_s,   u"03-1111-3333"_s};
    s.ownShop =
        ShopBlock{u"0001"_s, u"本店"_s, u"105-0001"_s, u"東京都港区"_s, u"03-4444-5555"_s, u"03-4444-6666"_s};
    s.deliveryShop = ShopBlock{u"0002"_s, u"駅前店"_s, {}, {}, {}, {}};
    s.staffName = u"山田太郎"_s;
    s.deliveryDate = QDate(2008, 5, 2);
    for (int k = 1; k <= n; ++k) {
        SlipLineRow r;
        // Two padded digits complete a 13-digit code: k = 1 gives 4900000000001. The padding holds
        // up to k = 99; a third digit would make the code too long.
        r.jan = u"49000000000%1"_s.arg(k, 2, 10, QLatin1Char('0'));
        r.instoreCode = u"21000000000%1"_s.arg(k, 2, 10, QLatin1Char('0'));
        r.kataban1 = u"KT-%1"_s.arg(k);
        r.name = u"商品%1"_s.arg(k);
        r.maker = u"製菓%1"_s.arg(k);
        r.ordered = r.received = k;
        r.price = 1000 * k;
        r.amount = r.receivedAmount = r.ordered * r.price;
        s.lines.append(r);
    }
    return s;
}

class HattyusyoTest : public ::testing::Test {
protected:
    // Prints the slip to a PDF file and reads it back.
    PdfText print(const PrintedSlip& slip, const FormprintSettings& s = {}, const QImage& logo = {}) {
        // Files are numbered from 1 in the order of printing, and some tests open them by name:
        // the third print of a test is slip3.pdf. A print added before such a place shifts the
        // number.
        const QString pdf = dir.filePath(u"slip%1.pdf"_s.arg(++m_n));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        TfrmHattyusyo::setUpPrinter(printer);
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void. After a failed
        // print the file is still opened and the caller's checks run on it.
        EXPECT_TRUE(TfrmHattyusyo(s).print(printer, slip, logo));
        return PdfText(pdf);
    }

    // GoogleTest builds a new fixture for each test, so the directory starts empty and m_n starts
    // at 0. The PDFs are removed together with the fixture.
    QTemporaryDir dir;
    // Lines three and four are empty on purpose: the fifth has to keep its own place below the
    // gap.
    QStringList remarks{u"備考：納品時に連絡ください"_s, u"二行目の備考"_s, {}, {}, u"五行目"_s};

private:
    int m_n = 0;
};

// The line of the layout text that holds this text; empty when none does.
QString lineWith(const QString& page, const QString& text) {
    // The first matching line wins. simplified() cuts runs of white space to one space, so
    // expected strings need not follow the column gaps of the layout text.
    for (const QString& l : page.split(u'\n'))
        if (l.contains(text))
            return l.simplified();
    return {};
}

// The box of the only word of page n that is exactly this text.
QRectF box(const PdfText& t, int n, const QString& text) {
    const auto w = t.find(n, text);
    // A text that occurs twice fails here too, since its place would be ambiguous. Without a
    // match, the empty rectangle lets the test go on and report its other checks.
    EXPECT_EQ(w.size(), 1) << text.toStdString();
    return w.isEmpty() ? QRectF() : w.first().mm;
}

// Limits instead of exact values leave room for small colour shifts in printing and rendering.
bool isRed(const QColor& c) {
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
}

bool isWhite(const QColor& c) {
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}

// Page n rendered at 72 dpi.
QImage render(const QString& pdf, int n, const QString& dir) {
    const QString base = dir + u"/page"_s;
    QProcess p;
    // Equal -f and -l pick a single page, and -singlefile keeps the page number out of the name,
    // so the output is page.png whatever n is. At 72 dpi one pixel is one point.
    p.start(u"pdftoppm"_s, {u"-r"_s, u"72"_s, u"-f"_s, QString::number(n), u"-l"_s, QString::number(n),
                            u"-png"_s, u"-singlefile"_s, pdf, base});
    p.waitForFinished(30000);
    return QImage(base + u".png"_s);
}

// Allows for the gap between a layout box and the measured box of the word in it. Comparisons
// between two prints use 0.01 or 0.05 mm instead, as both sides are then measured in the same way.
constexpr double Tolerance = 1.0; // mm

} // namespace

// Twelve lines are the most a page holds, so this is the longest slip whose totals still land on
// page 1.
TEST_F(HattyusyoTest, TwelveLinesPrintOnePageWithTheTotals) {
    FormprintSettings s;
    const PdfText t =
        print(fillPages(slipOf(u"2008050100001"_s, 12), core::SlipKind::Order, s, remarks, false), s);
    ASSERT_EQ(t.pageCount(), 1);
    EXPECT_EQ(t.find(1, u"1/1"_s).size(), 1);
    EXPECT_EQ(t.find(1, u"商品12"_s).size(), 1);
    // Total quantity 78 and total amount 1000 × (1² + … + 12²).
    EXPECT_EQ(lineWith(t.page(1), u"合"_s), u"合 計 78 650,000"_s);
}

// One line more than a page holds. The totals cover both pages: 78 + 13 = 91 pieces, and 650,000 +
// 13 × 13,000 = 819,000.
TEST_F(HattyusyoTest, ThirteenLinesPrintTwoPagesWithTheTotalsOnTheSecond) {
    FormprintSettings s;
    const PdfText t =
        print(fillPages(slipOf(u"2008050100001"_s, 13), core::SlipKind::Order, s, remarks, false), s);
    ASSERT_EQ(t.pageCount(), 2);
    EXPECT_EQ(t.find(1, u"1/2"_s).size(), 1);
    // The caption of the totals row is printed on page 1 as well, but without figures.
    EXPECT_EQ(lineWith(t.page(1), u"合"_s), u"合 計"_s);
    EXPECT_EQ(t.find(2, u"2/2"_s).size(), 1);
    EXPECT_EQ(t.find(2, u"商品13"_s).size(), 1);
    // find compares entire words, so 商品13 on this page is no hit for 商品1.
    EXPECT_TRUE(t.find(2, u"商品1"_s).isEmpty());
    EXPECT_EQ(lineWith(t.page(2), u"合"_s), u"合 計 91 819,000"_s);
    // Both pages carry the heading and the remarks.
    for (int n : {1, 2}) {
        EXPECT_EQ(t.find(n, u"2008050100001"_s).size(), 1);
        EXPECT_EQ(t.find(n, u"五行目"_s).size(), 1);
    }
}

TEST_F(HattyusyoTest, FieldsStandWhereTheLayoutPutsThem) {
    FormprintSettings s;
    // Code 3 selects the 型番 for the second code column; without it KT-2 would not be there to
    // measure.
    s.order2ndCode = 3;
    s.stampHeaders = {u"社長"_s, u"部長"_s, u"課長"_s, u"係長"_s, u"担当"_s};
    const PdfText t =
        print(fillPages(slipOf(u"2008050100001"_s, 2), core::SlipKind::Order, s, remarks, false), s);
    // Left and top edges in millimetres from the paper's corner: 10 mm margin + band + element.
    struct Case {
        QString text;
        double left, top;
    } cases[] = {
        {u"東京商事"_s, 10 + 7.9, 10 + 10.8 + 6.3},
        {u"〒100-0001"_s, 10 + 7.9, 10 + 10.8 + 11.9},
        {u"発注日："_s, 10 + 126.2, 10 + 10.8 + 1.6},
        {u"2008年05月01日"_s, 10 + 142.9, 10 + 10.8 + 1.6},
        {u"2008050100001"_s, 10 + 142.9, 10 + 10.8 + 5.3},
        {u"社長"_s, 10 + 123.3 + (12.7 - 6.3) / 2, 10 + 10.8 + 12.2},
        {u"本店"_s, 10 + 122.0, 10 + 10.8 + 30.2},
        {u"FAX:03-4444-6666"_s, 10 + 154.8, 10 + 10.8 + 42.9},
        {u"担当：山田太郎"_s, 10 + 122.0, 10 + 10.8 + 47.1},
        {u"納期：2008年05月02日"_s, 10 + 9.0, 10 + 10.8 + 59.5},
        {u"NO"_s, 10 + 7.9, 10 + 86 + 5.3},
        {u"商品1"_s, 10 + 17.5, 10 + 86 + 14.8 + 4.2},
        {u"商品2"_s, 10 + 17.5, 10 + 86 + 14.8 + 11.64 + 4.2},
        {u"KT-2"_s, 10 + 48.2, 10 + 86 + 14.8 + 11.64},
        {u"備考：納品時に連絡ください"_s, 10 + 6.9, 10 + 86 + 165.6},
        {u"五行目"_s, 10 + 6.9, 10 + 86 + 183.1},
    };
    // The slip lines start 14.8 mm into the band at 86 mm and follow at steps of 11.64 mm, so 商品2
    // is expected at 10 + 86 + 14.8 + 11.64 + 4.2 = 126.64 mm. A stamp title is centred in its
    // cell and starts after half the free width: (12.7 − 6.3) / 2 = 3.2 mm.
    for (const Case& c : cases) {
        const QRectF b = box(t, 1, c.text);
        EXPECT_NEAR(b.left(), c.left, Tolerance) << c.text.toStdString();
        EXPECT_NEAR(b.top(), c.top, Tolerance) << c.text.toStdString();
    }
    // Right-aligned fields end at the right edge of their boxes.
    EXPECT_NEAR(box(t, 1, u"1/1"_s).right(), 10 + 180.4 + 5.8, Tolerance);
    EXPECT_NEAR(box(t, 1, u"4,000"_s).right(), 10 + 138.4 + 15.6, Tolerance); // amount of line 2
    EXPECT_NEAR(box(t, 1, u"5,000"_s).right(), 10 + 129.4 + 26.5, Tolerance); // total amount
    // The title is centred across 185.2 mm.
    EXPECT_NEAR(box(t, 1, u"発注書"_s).center().x(), 10 + 185.2 / 2, Tolerance);
    // A 13-digit code keeps all its digits inside its 22.5 mm box.
    const QRectF jan = box(t, 1, u"4900000000001"_s);
    // The lookup above found the thirteen digits as one word, so none was cut off. The right edge
    // may reach 50.3 mm, which is 0.3 mm past the box.
    EXPECT_LE(jan.right(), 10 + 17.5 + 22.5 + 0.3);
}

// The same settings go through both slip kinds: noPriceDsp must empty the price figures of the
// order form and leave those of the return slip alone.
TEST_F(HattyusyoTest, NoPriceDspPrintsNoPricesOnOrderFormsButOnReturnSlips) {
    FormprintSettings s;
    s.noPriceDsp = true;
    s.taxRate = 5;
    s.taxPrn = true;
    const PdfText order =
        print(fillPages(slipOf(u"2008050100001"_s, 2), core::SlipKind::Order, s, remarks, true), s);
    EXPECT_TRUE(order.find(1, u"1,000"_s).isEmpty());
    EXPECT_TRUE(order.find(1, u"4,000"_s).isEmpty());
    // The quantities 1 + 2 = 3 are still printed, while the total and the tax made from it become
    // 0.
    EXPECT_EQ(lineWith(order.page(1), u"合"_s), u"合 計 3 0 消費税 0"_s);

    const PdfText ret =
        print(fillPages(slipOf(u"2008050130001"_s, 2), core::SlipKind::Return, s, remarks, true), s);
    EXPECT_EQ(ret.find(1, u"仕入返品伝票"_s).size(), 1);
    EXPECT_EQ(ret.find(1, u"4,000"_s).size(), 1);
    EXPECT_EQ(ret.find(1, u"2,000"_s).size(), 1);
    EXPECT_EQ(lineWith(ret.page(1), u"合"_s), u"合 計 3 5,000 消費税 250"_s);
    // The source does have a delivery date and a delivery shop, so their absence comes from the
    // slip kind and not from missing data.
    EXPECT_TRUE(lineWith(ret.page(1), u"納期"_s).isEmpty());
    EXPECT_TRUE(lineWith(ret.page(1), u"納入場所"_s).isEmpty());
    EXPECT_EQ(lineWith(ret.page(1), u"下記"_s), u"下記の通り、御返品申し上げます。"_s);
}

// 12345 × 5 / 100 is 617.25 and the fraction is dropped. The figure is right-aligned, so its right
// edge is checked, at 10 + 172.8 + 11.4 = 194.2 mm.
TEST_F(HattyusyoTest, TaxOfFivePercentOf12345Is617) {
    SlipSource src = slipOf(u"2008050100001"_s, 1);
    src.lines[0].price = 12345;
    src.lines[0].amount = 12345;
    FormprintSettings s;
    s.taxRate = 5;
    s.taxPrn = true;
    const PdfText t = print(fillPages(src, core::SlipKind::Order, s, remarks, true), s);
    EXPECT_EQ(lineWith(t.page(1), u"合"_s), u"合 計 1 12,345 消費税 617"_s);
    EXPECT_NEAR(box(t, 1, u"617"_s).right(), 10 + 172.8 + 11.4, Tolerance);
}

TEST_F(HattyusyoTest, MakerColumnAndCodeHeadings) {
    FormprintSettings s;
    s.makerDsp = true;
    // 9 selects no code: the column still gets the heading ｲﾝｽﾄｱｺｰﾄﾞ, but no values.
    s.slip1stCode = 9;
    s.order2ndCode = 3;
    const PdfText t =
        print(fillPages(slipOf(u"2008050100001"_s, 1), core::SlipKind::Order, s, remarks, false), s);
    // Text extraction can split the heading into words, so spaces are removed before comparing,
    // and the next check looks for メーカー alone. Its left edge follows from centring five characters
    // of 3.53 mm (10 pt) in 24.3 mm: 10 + 79.6 + 3.325 = 92.925 mm.
    EXPECT_TRUE(lineWith(t.page(1), u"メーカー"_s).remove(u' ').contains(u"メーカー名"_s));
    EXPECT_NEAR(box(t, 1, u"メーカー"_s).left(), 10 + 79.6 + (24.3 - 5 * 3.53) / 2, Tolerance);
    EXPECT_EQ(t.find(1, u"製菓1"_s).size(), 1);
    EXPECT_NEAR(box(t, 1, u"製菓1"_s).left(), 10 + 84.1, Tolerance);
    EXPECT_EQ(t.find(1, u"ｲﾝｽﾄｱｺｰﾄﾞ"_s).size(), 1);
    EXPECT_NEAR(box(t, 1, u"ｲﾝｽﾄｱｺｰﾄﾞ"_s).right(), 10 + 18.0 + 25.1, Tolerance);
    EXPECT_EQ(t.find(1, u"型番"_s).size(), 1);
    // The first code column stays empty: no JAN, no in-store code on the line.
    EXPECT_TRUE(t.find(1, u"4900000000001"_s).isEmpty());
    EXPECT_TRUE(t.find(1, u"2100000000001"_s).isEmpty());
    // The slash between the two codes is printed even when the first one is empty, so here it
    // opens the line.
    EXPECT_TRUE(lineWith(t.page(1), u"KT-1"_s).startsWith(u"／ KT-1 "_s))
        << lineWith(t.page(1), u"KT-1"_s).toStdString();

    const PdfText plain =
        print(fillPages(slipOf(u"2008050100001"_s, 1), core::SlipKind::Order, {}, remarks, false));
    EXPECT_TRUE(lineWith(plain.page(1), u"メーカー"_s).isEmpty());
    EXPECT_TRUE(plain.find(1, u"製菓1"_s).isEmpty());
}

// A postcode stored with its hyphen must not get a second one. The match on the entire word also
// shows that the mark and the code stay together.
TEST_F(HattyusyoTest, HyphenatedPostcodePrintsAsOneCode) {
    SlipSource src = slipOf(u"2008050100001"_s, 1);
    src.supplier->postcode = u"123-4567"_s;
    const PdfText t = print(fillPages(src, core::SlipKind::Order, {}, remarks, false));
    EXPECT_EQ(t.find(1, u"〒123-4567"_s).size(), 1);
}

// Four prints are compared with the first. Hiding the stamp titles leaves the shop block in place,
// stamps off together with the big logo moves it up by 18.5 mm, and stamps off alone leaves it
// where it was.
TEST_F(HattyusyoTest, WithoutStampsTheShopBlockAndLogoMoveUp) {
    FormprintSettings s;
    s.stampHeaders = {u"社長"_s, {}, {}, {}, {}};
    QImage logo(80, 20, QImage::Format_RGB32);
    logo.fill(QColor(255, 0, 0));
    // Captures s by reference, so a call fills the slip under the settings in force at that
    // moment, the same ones that print receives.
    const auto slip = [&] {
        return fillPages(slipOf(u"2008050100001"_s, 1), core::SlipKind::Order, s, remarks, false);
    };

    const PdfText stamped = print(slip(), s, logo);
    EXPECT_EQ(stamped.find(1, u"社長"_s).size(), 1);
    const double shopTop = box(stamped, 1, u"本店"_s).top();
    // The logo fills its box 118.5, 51.3, 71.2 × 23.0 of the title band.
    const QImage page = render(dir.filePath(u"slip1.pdf"_s), 1, dir.path());
    ASSERT_FALSE(page.isNull());
    // Converts millimetres to pixels at 72 dpi. The logo's centre, 164.1 mm across and 83.6 mm
    // down, becomes pixel 465, 236; the white probe lies 4 mm above the logo's top edge.
    const auto px = [&](double xmm, double ymm) {
        return page.pixelColor(int(xmm / 25.4 * 72), int(ymm / 25.4 * 72));
    };
    EXPECT_TRUE(isRed(px(10 + 118.5 + 35.6, 10 + 10.8 + 51.3 + 11.5)));
    EXPECT_TRUE(isWhite(px(10 + 118.5 + 35.6, 10 + 10.8 + 51.3 - 4)));

    s.stampTitleUse = false;
    const PdfText untitled = print(slip(), s, logo);
    EXPECT_TRUE(untitled.find(1, u"社長"_s).isEmpty());
    EXPECT_NEAR(box(untitled, 1, u"本店"_s).top(), shopTop, 0.01);

    s.approvalStamp = false;
    s.bigLogoPrint = true;
    const PdfText big = print(slip(), s, logo);
    EXPECT_TRUE(big.find(1, u"社長"_s).isEmpty());
    EXPECT_NEAR(box(big, 1, u"本店"_s).top(), shopTop - 18.5, 0.05);
    EXPECT_NEAR(box(big, 1, u"担当：山田太郎"_s).top(), 10 + 10.8 + 47.1 - 18.5, Tolerance);
    const QImage moved = render(dir.filePath(u"slip3.pdf"_s), 1, dir.path());
    const auto mpx = [&](double xmm, double ymm) {
        return moved.pixelColor(int(xmm / 25.4 * 72), int(ymm / 25.4 * 72));
    };
    // The logo's top edge moves from 51.3 to 32.8 mm within the band, and this probe at 35.3 mm
    // lies between the two. The next probe, 2 mm above the old bottom edge, shows that the box was
    // stretched and not just shifted.
    EXPECT_TRUE(isRed(mpx(10 + 118.5 + 35.6, 10 + 10.8 + 51.3 - 16))); // grown upwards by 18.5 mm
    EXPECT_TRUE(isRed(mpx(10 + 118.5 + 35.6, 10 + 10.8 + 51.3 + 21)));

    // approvalStamp is still false, so this print shows that switching the stamps off does not
    // move the block by itself.
    s.bigLogoPrint = false;
    const PdfText plain = print(slip(), s, logo);
    EXPECT_NEAR(box(plain, 1, u"本店"_s).top(), shopTop, 0.01);
}

// Sixty full-width characters at 10 pt need about 60 × 3.53 = 212 mm, but the box is 175.4 mm
// wide. Finding them as one word proves that the line was shrunk and neither cut nor wrapped.
TEST_F(HattyusyoTest, ALongRemarksLineIsMadeSmallerToFitItsBox) {
    QStringList lines = remarks;
    lines[1] = QString(60, u'長'); // written into the file by hand: wider than the box at 10 pt
    const PdfText t =
        print(fillPages(slipOf(u"2008050100001"_s, 1), core::SlipKind::Order, {}, lines, false));
    const QRectF b = box(t, 1, QString(60, u'長'));
    EXPECT_NEAR(b.left(), 10 + 6.9, Tolerance);
    EXPECT_LE(b.right(), 10 + 6.9 + 175.4 + 0.3);
}

// Without its record a field must print nothing, not a lone prefix such as TEL:. The supplier's
// name is part of the slip itself and therefore still appears.
TEST_F(HattyusyoTest, MissingRecordsPrintNoPrefixes) {
    SlipSource src = slipOf(u"2008050100001"_s, 1);
    src.supplier.reset();
    src.ownShop.reset();
    src.deliveryShop.reset();
    src.staffName.reset();
    const PdfText t = print(fillPages(src, core::SlipKind::Order, {}, remarks, false));
    for (const QString& prefix : {u"〒"_s, u"TEL:"_s, u"FAX:"_s, u"様"_s, u"担当："_s, u"納入場所"_s})
        EXPECT_FALSE(t.page(1).contains(prefix)) << prefix.toStdString();
    EXPECT_EQ(t.find(1, u"東京商事"_s).size(), 1);
}

TEST_F(HattyusyoTest, TheGothicFacesAreEmbeddedThroughTheSubstitution) {
    // Only the file matters here, so the returned text is dropped.
    print(fillPages(slipOf(u"2008050100001"_s, 1), core::SlipKind::Order, {}, remarks, false));
    QProcess p;
    p.start(u"pdffonts"_s, {dir.filePath(u"slip1.pdf"_s)});
    p.waitForFinished(30000);
    const QString fonts = QString::fromUtf8(p.readAllStandardOutput());
    // The fixed-pitch face for the headings and the proportional one for the lines.
    EXPECT_TRUE(fonts.contains(u"IPAGothic"_s)) << fonts.toStdString();
    // IPAGothic is not contained in the name IPAPGothic, so the two checks are independent of each
    // other.
    EXPECT_TRUE(fonts.contains(u"IPAPGothic"_s)) << fonts.toStdString();
}
