/*
 * Posts order, purchase, return and correction slips through SlipWriter to a fixture store, then
 * reads back the Hattyu, GoodsSub and GoodsMst rows and the returned PostingResult. A test builds
 * a slip with slip() or loadedOrder(), adjusts it, and passes it to post(), which commits, or to
 * refused(), which expects PostingRefused and never commits. Settings are read when SlipWriter is
 * constructed inside those helpers, so a test changes them before posting. Expected slip numbers
 * are the business day, a kind digit (0 order, 1 cancelled by a correction, 2 purchase, 3 return)
 * and a four-digit serial, so 2008050120012 is purchase 12 of 1 May 2008.
 */
#include <core/orders/SlipWriter.h>

#include <support/StoreFixture.h>

#include <core/SlipNumber.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <thread>

using namespace Qt::StringLiterals;
using orders::Mode;
using orders::PostingLine;
using orders::PostingResult;
using orders::PostingSlip;
using orders::SlipWriter;

namespace {

const QString Choco = u"100000000001"_s; // stock 10 at cost 120
const QString Chips = u"100000000002"_s; // stock 0
const QString Candy = u"100000000003"_s; // stock 5
const QString Cells = u"200000000001"_s; // stock 24

using Row = std::map<QString, QVariant>;

// gtest builds a new fixture object for each test, which is why many tests can use serial 12 and
// the same literal slip numbers. The member f must stay declared before settings, because settings
// is initialised from it. settings is the test's own object, so a test can switch options before
// it posts.
class PostingTest : public ::testing::Test {
protected:
    storetest::StoreFixture f;
    core::Settings settings = f.settings();

    // Fills a header with fixed dates, supplier 1 and week 4, so the tests can name the slip
    // number and the counters 仕入数4週 and 仕入数5月 in advance. The delivery shop 0002 differs from the
    // fixture's own shop 0001, which keeps the two columns distinguishable.
    orders::PostingSlip slip(Mode mode, std::vector<orders::PostingLine> lines) const {
        orders::PostingSlip s;
        s.mode = mode;
        s.businessDay = QDate(2008, 5, 1);
        s.today = QDate(2008, 5, 1);
        s.serial = 12;
        s.orderDate = QDate(2008, 5, 1);
        s.deliveryDate = QDate(2008, 5, 2);
        s.purchaseDate = QDate(2008, 5, 1);
        s.supplierCode = 1;
        s.supplierName = u"東京商事"_s;
        s.shopCode = u"0002"_s;
        s.staffCode = u"1"_s;
        s.weekNumber = 4;
        // A line with row 0 takes its position counted from 1; a row number set by the test is
        // kept. The refusal texts and the 行番号 column are checked against these numbers.
        for (int i = 0; i < int(lines.size()); ++i)
            if (lines[size_t(i)].row == 0)
                lines[size_t(i)].row = i + 1;
        s.lines = std::move(lines);
        return s;
    }
    static orders::PostingLine line(const QString& code, qint64 q, qint64 p, const QString& mark = {}) {
        orders::PostingLine l;
        l.goodsCode = code;
        l.quantity = q;
        l.price = p;
        l.mark = mark;
        return l;
    }

    // SlipWriter needs an open transaction and does not commit it, so the helper does both. If
    // post throws, the commit is skipped and the exception reaches the test.
    orders::PostingResult post(const orders::PostingSlip& s) {
        core::WriteTransaction t(f.db());
        orders::PostingResult r = orders::SlipWriter(f.db(), settings).post(s);
        t.commit();
        return r;
    }
    // Posts and expects a refusal; returns its text.
    QString refused(const orders::PostingSlip& s) {
        // The transaction is left without a commit on every path, so callers can check afterwards
        // that the store is as it was. Only PostingRefused is caught; a DbError would pass through
        // and fail the test.
        core::WriteTransaction t(f.db());
        try {
            orders::SlipWriter(f.db(), settings).post(s);
        } catch (const orders::PostingRefused& e) {
            return e.text();
        }
        ADD_FAILURE() << "the slip was posted";
        return {};
    }

    // Returns the slip's rows in processing number order, which is the order of the slip's lines,
    // so index 0 is the first line that got a row. Lines that write no row shift the later ones
    // down. Columns are keyed by name, and a misspelt one makes at() throw instead of giving an
    // empty value.
    std::vector<Row> rows(const QString& slipNo) {
        QSqlQuery q = f.db().exec(u"SELECT * FROM Hattyu WHERE 発注番号 = :No ORDER BY 処理ナンバー"_s,
                                  {{u":No"_s, slipNo}});
        std::vector<Row> all;
        while (q.next()) {
            Row r;
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                r[rec.fieldName(i)] = q.value(i);
            all.push_back(r);
        }
        return all;
    }
    // Gives an empty Row when the goods has no stock row; at() on it then throws, so a missing row
    // cannot pass as stock 0.
    Row stock(const QString& code) {
        QSqlQuery q = f.db().exec(u"SELECT * FROM GoodsSub WHERE 商品コード = :Code"_s, {{u":Code"_s, code}});
        Row r;
        if (q.next()) {
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i)
                r[rec.fieldName(i)] = q.value(i);
        }
        return r;
    }
    // Stock and stock value are set together because the unit cost is the value divided by the
    // stock; setting one alone would change the cost too.
    void setStock(const QString& code, qint64 stock, qint64 value) {
        f.db().exec(u"UPDATE GoodsSub SET 在庫 = :S, 在庫金額 = :V WHERE 商品コード = :Code"_s,
                    {{u":S"_s, stock}, {u":V"_s, value}, {u":Code"_s, code}});
    }
    qint64 maxProcessingNumber() {
        return f.db().scalar(u"SELECT MAX(処理ナンバー) FROM Hattyu"_s).toLongLong();
    }
    // The ninth character of the slip number is the kind digit, so only order rows count. Purchase
    // rows (2) and cancelled rows (1) drop out. With no order row left, both sums are NULL and the
    // result reads as 0.
    qint64 outstanding(const QString& code) {
        return f.db()
            .scalar(u"SELECT SUM(発注数) - SUM(合計仕入数) FROM Hattyu WHERE 商品コード = :Code "
                    u"AND substr(発注番号, 9, 1) = '0'"_s,
                    {{u":Code"_s, code}})
            .toLongLong();
    }

    // An order of the given lines, with each line's processing number remembered as a loaded slip does.
    orders::PostingSlip loadedOrder(Mode mode, std::vector<orders::PostingLine> lines) {
        // The order is really posted first so that the rows the second slip refers to exist. It
        // takes a copy of the lines; the move on the next line must stay after it.
        const orders::PostingResult order = post(slip(Mode::Order, lines));
        orders::PostingSlip s = slip(mode, std::move(lines));
        s.loadedSlipNumber = order.slipNumber;
        // Relies on the order's rows having consecutive processing numbers in line order: with a
        // first number of 42, the third line gets 44. Nothing has been received yet, so
        // outstanding is the full ordered quantity, and it stays so when a test lowers quantity
        // afterwards.
        for (size_t i = 0; i < s.lines.size(); ++i) {
            s.lines[i].processingNumber = order.firstProcessingNumber + qint64(i);
            s.lines[i].outstanding = s.lines[i].quantity;
        }
        return s;
    }
};

TEST_F(PostingTest, OrderOfThreeLines) {
    // Processing numbers run on across slips and days: with 41 already taken by a slip of 30
    // April, the new rows must get 42, 43 and 44.
    f.insert(u"Hattyu"_s, {{u"処理ナンバー"_s, qint64(41)}, {u"発注番号"_s, u"2008043000003"_s}});
    orders::PostingLine first = line(Choco, 3, 120);
    // An order reports back the stock shown at entry, so it has to be given on the line for the
    // check of r.lines[0].stock below.
    first.shownStock = 10;
    const orders::PostingResult r = post(slip(Mode::Order, {first, line(Chips, 2, 90), line(Cells, 1, 300)}));

    EXPECT_EQ(r.slipNumber, u"2008050100012"_s);
    EXPECT_EQ(r.serial, 12);
    EXPECT_EQ(r.firstProcessingNumber, 42);
    const auto written = rows(u"2008050100012"_s);
    ASSERT_EQ(written.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Row& row = written[size_t(i)];
        EXPECT_EQ(row.at(u"処理ナンバー"_s).toLongLong(), 42 + i);
        EXPECT_EQ(row.at(u"行番号"_s).toLongLong(), i + 1);
        EXPECT_EQ(row.at(u"合計仕入数"_s).toLongLong(), 0);
        // toLongLong() turns NULL into 0 as well, so the line before cannot tell them apart. The
        // column must hold a real 0, since outstanding() subtracts its sum.
        EXPECT_FALSE(row.at(u"合計仕入数"_s).isNull());
        EXPECT_EQ(row.at(u"入力発注日"_s).toDate(), QDate(2008, 5, 1));
        EXPECT_EQ(row.at(u"入荷予定日"_s).toDate(), QDate(2008, 5, 2));
        EXPECT_EQ(row.at(u"納入先店舗コード"_s).toString(), u"0002"_s);
        EXPECT_EQ(row.at(u"仕入先コード"_s).toLongLong(), 1);
        EXPECT_EQ(row.at(u"仕入先名"_s).toString(), u"東京商事"_s);
        EXPECT_EQ(row.at(u"担当者"_s).toString(), u"1"_s);
        EXPECT_EQ(row.at(u"自店コード"_s).toString(), u"0001"_s);
        EXPECT_EQ(row.at(u"レジ番号"_s).toLongLong(), 1);
        EXPECT_TRUE(row.at(u"今回仕入数"_s).isNull());
        EXPECT_TRUE(row.at(u"入力検品日"_s).isNull());
    }
    const Row& choco = written[0];
    EXPECT_EQ(choco.at(u"商品コード"_s).toString(), Choco);
    EXPECT_EQ(choco.at(u"ＪＡＮ"_s).toString(), u"4900000000016"_s);
    EXPECT_EQ(choco.at(u"型番1"_s).toString(), u"CH-100"_s);
    EXPECT_EQ(choco.at(u"型番2"_s).toString(), u"M"_s);
    EXPECT_EQ(choco.at(u"メーカー名"_s).toString(), u"サンプル製菓"_s);
    EXPECT_EQ(choco.at(u"メーカーコード"_s).toString(), u"1"_s);
    EXPECT_EQ(choco.at(u"発注数"_s).toLongLong(), 3);
    EXPECT_EQ(choco.at(u"発注単価"_s).toLongLong(), 120);
    EXPECT_EQ(choco.at(u"発注金額"_s).toLongLong(), 360);
    EXPECT_EQ(choco.at(u"発注日"_s).toDate(), QDate(2008, 5, 1));

    // Orders leave the stock alone and log the stock shown with the cost per unit of the stock row.
    EXPECT_EQ(stock(Choco).at(u"在庫"_s).toLongLong(), 10);
    EXPECT_EQ(r.lines[0].stock, 10);
    // Stock value 1200 over stock 10 gives 120. For the goods with stock 0 there is nothing to
    // divide by, and the cost is reported as 0.
    EXPECT_EQ(r.lines[0].unitCost, 120);
    EXPECT_EQ(r.lines[1].unitCost, 0); // stock 0
    ASSERT_TRUE(r.lines[0].goods);
    EXPECT_EQ(r.lines[0].goods->info.jan, u"4900000000016"_s);
}

// The master's texts reach the rows as they stand, whatever they hold: quotes, backslashes, the
// marks of an array or a list, the word NULL, an empty text; a field without a value stays without.
TEST_F(PostingTest, MasterTextsAreWrittenAsTheyStand) {
    // Together with the texts set below, this would break a statement that pasted values into SQL
    // or into an array literal without exact quoting.
    const QString name = u"a\"b\\c{d},e ''x'' \\\"}"_s;
    f.db().exec(u"UPDATE GoodsMst SET 商品名 = :Name, 型番１ = :M1, 型番２ = :M2, インストアコード = :In "
                u"WHERE 商品コード = :Code"_s,
                {{u":Name"_s, name},
                 {u":M1"_s, u"NULL"_s},
                 {u":M2"_s, u""_s},
                 {u":In"_s, QVariant(QMetaType(QMetaType::QString))},
                 {u":Code"_s, Choco}});
    post(slip(Mode::Order, {line(Choco, 1, 120), line(Chips, 2, 90)}));
    const auto written = rows(u"2008050100012"_s);
    ASSERT_EQ(written.size(), 2u);
    const Row& choco = written[0];
    EXPECT_EQ(choco.at(u"商品名"_s).toString(), name);
    EXPECT_EQ(choco.at(u"型番1"_s).toString(), u"NULL"_s);
    // The four letters NULL are a text here and must not turn into a missing value; the checks
    // after it keep an empty text apart from a missing one in the same way.
    EXPECT_FALSE(choco.at(u"型番1"_s).isNull());
    EXPECT_EQ(choco.at(u"型番2"_s).toString(), u""_s);
    EXPECT_FALSE(choco.at(u"型番2"_s).toString().isNull());
    EXPECT_TRUE(choco.at(u"インストアコード"_s).toString().isNull());
    EXPECT_TRUE(choco.at(u"今回仕入数"_s).isNull());
    // The second line follows the difficult texts, so a text that was split or ended early would
    // show up here as shifted values. The amount is 2 x 90 = 180.
    EXPECT_EQ(written[1].at(u"商品コード"_s).toString(), Chips);
    EXPECT_EQ(written[1].at(u"発注金額"_s).toLongLong(), 180);
}

TEST_F(PostingTest, OrderSwitchesOfTheDeliveryFields) {
    struct Case {
        const char* name;
        const char* deliveredplaceOff;
        const char* deliveryDayOff;
        QString shop;
        QDate delivery;
    };
    const Case cases[] = {
        {"shop and date as entered", "NO", "NO", u"0002"_s, QDate(2008, 5, 2)},
        {"DeliveredplaceOff: own shop", "YES", "NO", u"0003"_s, QDate(2008, 5, 2)},
        {"DeliveryDayOff: no delivery date", "NO", "YES", u"0002"_s, QDate()},
    };
    // All cases post to the same store, so each takes its own serial; with a repeated one, rows()
    // would also return the rows of the case before.
    int serial = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.deliveredplaceOff = QString::fromLatin1(c.deliveredplaceOff);
        settings.deliveryDayOff = QString::fromLatin1(c.deliveryDayOff);
        // The own shop is set to 0003, unlike the slip's 0002, so the 納入先店舗コード column shows which
        // of the two was written.
        settings.shopCode = u"0003"_s;
        orders::PostingSlip s = slip(Mode::Order, {line(Choco, 1, 120)});
        s.serial = serial++;
        const auto written = rows(post(s).slipNumber);
        ASSERT_EQ(written.size(), 1u);
        EXPECT_EQ(written[0].at(u"納入先店舗コード"_s).toString(), c.shop);
        EXPECT_EQ(written[0].at(u"入荷予定日"_s).toDate(), c.delivery);
        EXPECT_EQ(written[0].at(u"入荷予定日"_s).isNull(), !c.delivery.isValid());
        EXPECT_EQ(written[0].at(u"自店コード"_s).toString(), u"0003"_s);
    }
}

TEST_F(PostingTest, PurchaseAgainstAnOrder) {
    // The order is for 10 and 4; 5 and 0 are then received. The order row takes the receipt and a
    // separate purchase row is added, while the second order row keeps its NULL 今回仕入数 and stays
    // open.
    orders::PostingSlip s = loadedOrder(Mode::Purchase, {line(Choco, 10, 120), line(Chips, 4, 90)});
    s.lines[0].quantity = 5;
    s.lines[1].quantity = 0; // not received: no purchase row, the order row stays open
    s.purchaseDate = QDate(2008, 5, 3);
    s.serial = 99; // a purchase against an order keeps the order's serial
    const orders::PostingResult r = post(s);

    // The number is built from the loaded order's serial 12, not from the 99 set on the slip, so
    // order and purchase differ only in the kind digit.
    EXPECT_EQ(r.slipNumber, u"2008050120012"_s);
    const auto order = rows(u"2008050100012"_s);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].at(u"発注数"_s).toLongLong(), 10);
    EXPECT_EQ(order[0].at(u"合計仕入数"_s).toLongLong(), 5);
    EXPECT_EQ(order[0].at(u"今回仕入数"_s).toLongLong(), 5);
    EXPECT_EQ(order[0].at(u"今回仕入金額"_s).toLongLong(), 600);
    EXPECT_EQ(order[0].at(u"合計仕入金額"_s).toLongLong(), 600);
    EXPECT_EQ(order[0].at(u"仕入日"_s).toDate(), QDate(2008, 5, 3));
    EXPECT_EQ(order[0].at(u"入力検品日"_s).toDate(), QDate(2008, 5, 1));
    EXPECT_EQ(order[1].at(u"合計仕入数"_s).toLongLong(), 0);
    EXPECT_TRUE(order[1].at(u"今回仕入数"_s).isNull());
    // 10 ordered less 5 received. The purchase row carries 合計仕入数 5 as well, but its kind digit 2
    // keeps it from being subtracted a second time.
    EXPECT_EQ(outstanding(Choco), 5);

    const auto purchase = rows(u"2008050120012"_s);
    ASSERT_EQ(purchase.size(), 1u);
    EXPECT_EQ(purchase[0].at(u"商品コード"_s).toString(), Choco);
    EXPECT_EQ(purchase[0].at(u"今回仕入数"_s).toLongLong(), 5);
    EXPECT_EQ(purchase[0].at(u"今回仕入金額"_s).toLongLong(), 600);
    EXPECT_EQ(purchase[0].at(u"合計仕入数"_s).toLongLong(), 5);
    EXPECT_EQ(purchase[0].at(u"合計仕入金額"_s).toLongLong(), 600);
    EXPECT_EQ(purchase[0].at(u"発注単価"_s).toLongLong(), 120);
    EXPECT_TRUE(purchase[0].at(u"発注数"_s).isNull());
    EXPECT_EQ(purchase[0].at(u"行番号"_s).toLongLong(), 1);
    EXPECT_EQ(purchase[0].at(u"処理ナンバー"_s).toLongLong(), maxProcessingNumber());

    const Row choco = stock(Choco);
    EXPECT_EQ(choco.at(u"在庫"_s).toLongLong(), 15);
    EXPECT_EQ(choco.at(u"在庫金額"_s).toLongLong(), 1200 + 600);
    EXPECT_EQ(choco.at(u"仕入累計金額"_s).toLongLong(), 600);
    EXPECT_EQ(choco.at(u"総仕入数"_s).toLongLong(), 5);
    EXPECT_EQ(choco.at(u"仕入数4週"_s).toLongLong(), 5);
    EXPECT_EQ(choco.at(u"仕入数5月"_s).toLongLong(), 5);
    EXPECT_EQ(r.lines[0].stock, 15);
    // The cost is taken after the receipt: value 1800 over stock 15 is 120.
    EXPECT_EQ(r.lines[0].unitCost, 120);
}

TEST_F(PostingTest, FreePurchaseAndReturnStock) {
    struct Case {
        const char* name;
        Mode mode;
        qint64 stockBefore, valueBefore, q, p;
        qint64 stockAfter, valueAfter, cumulative, total;
        int rows;
    };
    // Stock starting or ending below zero is valued differently from a plain sum. From -3 with
    // value 40, buying 5 at 100 gives 240, not 40 + 500 = 540. Returning 2 at 300 from a stock of
    // 1 worth 300 leaves value 0, not 300 - 600 = -300. The cumulative amount and total quantity
    // still take the full signed figures, here -600 and -2.
    const Case cases[] = {
        {"purchase at quantity 0 touches the stock row only", Mode::Purchase, 10, 1200, 0, 120, 10, 1200, 0,
         0, 0},
        {"purchase from -3 to 2 at 100", Mode::Purchase, -3, 40, 5, 100, 2, 240, 500, 5, 1},
        {"return of 2 at 300", Mode::Return, 10, 3000, 2, 300, 8, 2400, -600, -2, 1},
        {"return below zero", Mode::Return, 1, 300, 2, 300, -1, 0, -600, -2, 1},
    };
    int serial = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case sets the whole stock row anew, since the cases share one store. The week and
        // month counters start from NULL, so the posting has to count up from a missing value.
        f.db().exec(u"UPDATE GoodsSub SET 在庫 = :S, 在庫金額 = :V, 仕入累計金額 = 0, 総仕入数 = 0, "
                    u"仕入数4週 = NULL, "
                    u"仕入数5月 = NULL WHERE 商品コード = :Code"_s,
                    {{u":S"_s, c.stockBefore}, {u":V"_s, c.valueBefore}, {u":Code"_s, Choco}});
        // The second line keeps the slip from being empty when the first has quantity 0, and
        // accounts for the + 1 in the row counts below.
        orders::PostingSlip s = slip(c.mode, {line(Choco, c.q, c.p), line(Cells, 1, 300)});
        s.serial = serial++;
        const qint64 before = f.count(u"Hattyu"_s);
        const orders::PostingResult r = post(s);
        const char kind = c.mode == Mode::Return ? '3' : '2';
        EXPECT_EQ(r.slipNumber, u"20080501"_s + QLatin1Char(kind) + core::formatSerial(s.serial));
        EXPECT_EQ(f.count(u"Hattyu"_s) - before, c.rows + 1);

        const Row after = stock(Choco);
        EXPECT_EQ(after.at(u"在庫"_s).toLongLong(), c.stockAfter);
        EXPECT_EQ(after.at(u"在庫金額"_s).toLongLong(), c.valueAfter);
        EXPECT_EQ(after.at(u"仕入累計金額"_s).toLongLong(), c.cumulative);
        EXPECT_EQ(after.at(u"総仕入数"_s).toLongLong(), c.total);
        EXPECT_EQ(after.at(u"仕入数4週"_s).toLongLong(), c.total);
        EXPECT_EQ(after.at(u"仕入数5月"_s).toLongLong(), c.total);
        EXPECT_EQ(r.lines[0].stock, c.stockAfter);

        const auto written = rows(r.slipNumber);
        ASSERT_EQ(written.size(), size_t(c.rows + 1));
        const Row& row = written[0];
        if (c.rows == 1) {
            EXPECT_EQ(row.at(u"商品コード"_s).toString(), Choco);
            EXPECT_EQ(row.at(u"今回仕入数"_s).toLongLong(), c.q);
            EXPECT_EQ(row.at(u"今回仕入金額"_s).toLongLong(), c.q * c.p); // positive on a return too
            EXPECT_EQ(row.at(u"入力検品日"_s).toDate(), QDate(2008, 5, 1));
            EXPECT_EQ(row.at(u"仕入日"_s).toDate(), QDate(2008, 5, 1));
            // A return leaves the total received NULL, while a purchase fills it.
            EXPECT_EQ(row.at(u"合計仕入数"_s).isNull(), c.mode == Mode::Return);
        }
    }
}

TEST_F(PostingTest, PurchaseWithTheSupplierSlipNumberAndSupplierChange) {
    settings.secondCodeUse = u"YES"_s;
    settings.gmstShiireCodeChg = u"YES"_s;
    // The master has supplier 2 for the Cells goods and the slip has supplier 1, so the change is
    // visible. The line at quantity 0 writes no Hattyu row, hence the single row expected.
    orders::PostingSlip s = slip(Mode::Purchase, {line(Cells, 2, 300), line(Choco, 0, 120)});
    s.supplierCode = 1;
    s.supplierSlipNumber = u"A-778"_s;
    const auto written = rows(post(s).slipNumber);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].at(u"バーコード"_s).toString(), u"A-778"_s);
    const auto supplierOf = [&](const QString& code) {
        return f.db()
            .scalar(u"SELECT 仕入先コード FROM GoodsMst WHERE 商品コード = :C"_s, {{u":C"_s, code}})
            .toLongLong();
    };
    EXPECT_EQ(supplierOf(Cells), 1); // was 2
    EXPECT_EQ(supplierOf(Choco), 1);
}

TEST_F(PostingTest, CorrectionRewritesAndCancels) {
    orders::PostingSlip s =
        loadedOrder(Mode::Correction, {line(Choco, 10, 100), line(Chips, 4, 90), line(Cells, 2, 300)});
    // A partial receipt of the first line before the correction.
    f.db().exec(u"UPDATE Hattyu SET 合計仕入数 = 3, 合計仕入金額 = 300 WHERE 処理ナンバー = :N"_s,
                {{u":N"_s, s.lines[0].processingNumber}});
    // On a correction, quantity is what is still to come, not the new order total; the 3 already
    // received are added by the posting.
    s.lines[0].quantity = 7; // the outstanding 7, price changed only
    s.lines[0].price = 110;
    s.lines[0].mark = u"金変"_s;
    s.lines[1].quantity = 0;
    s.lines[1].mark = u"取消"_s;
    const qint64 maxBefore = maxProcessingNumber();
    const orders::PostingResult r = post(s);

    EXPECT_EQ(r.slipNumber, u"2008050110012"_s);
    const auto order = rows(u"2008050100012"_s);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].at(u"発注数"_s).toLongLong(), 3 + 7);
    EXPECT_EQ(order[0].at(u"発注単価"_s).toLongLong(), 110);
    // The received part keeps its amount of 300 and only the outstanding 7 take the new price: 300
    // + 770 = 1070, not 10 x 110 = 1100.
    EXPECT_EQ(order[0].at(u"発注金額"_s).toLongLong(), 300 + 7 * 110);
    EXPECT_EQ(order[1].at(u"発注数"_s).toLongLong(), 2); // unmarked: unchanged
    EXPECT_EQ(order[1].at(u"発注金額"_s).toLongLong(), 600);

    const auto cancelled = rows(u"2008050110012"_s);
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0].at(u"商品コード"_s).toString(), Chips);
    // Cancelling moves the row to the correction's slip number and gives it a new processing
    // number. The rewritten row keeps its own, so the maximum rises by exactly one.
    EXPECT_EQ(cancelled[0].at(u"処理ナンバー"_s).toLongLong(), maxBefore + 1);
    EXPECT_EQ(maxProcessingNumber(), maxBefore + 1);
    EXPECT_EQ(cancelled[0].at(u"中止日"_s).toDate(), QDate(2008, 5, 1));
    EXPECT_EQ(cancelled[0].at(u"取込日"_s).toDate(), QDate(2008, 5, 1));
    EXPECT_EQ(outstanding(Chips), 0);
    EXPECT_EQ(stock(Choco).at(u"在庫"_s).toLongLong(), 10); // corrections leave the stock alone
}

TEST_F(PostingTest, ChangedOrderRowRefusesTheWholeSlip) {
    // The first line is still valid and only the second has changed, so the checks below show that
    // no part of the slip is kept: no receipt on the order row and no stock added.
    orders::PostingSlip s = loadedOrder(Mode::Purchase, {line(Choco, 10, 120), line(Chips, 4, 90)});
    s.lines[0].quantity = 10;
    s.lines[1].quantity = 4;
    // Another station cancelled the second row after the slip was loaded.
    f.db().exec(u"UPDATE Hattyu SET 発注番号 = '2008050110012' WHERE 処理ナンバー = :N"_s,
                {{u":N"_s, s.lines[1].processingNumber}});
    const qint64 rowsBefore = f.count(u"Hattyu"_s);
    const QString text = refused(s);
    EXPECT_EQ(text,
              orders::SlipWriter::orderRowChangedLine(2, Chips) + u"\n"_s + orders::SlipWriter::reloadHint());
    EXPECT_EQ(f.count(u"Hattyu"_s), rowsBefore);
    EXPECT_EQ(rows(u"2008050100012"_s)[0].at(u"合計仕入数"_s).toLongLong(), 0);
    EXPECT_EQ(stock(Choco).at(u"在庫"_s).toLongLong(), 10);
}

TEST_F(PostingTest, GoodsGoneSinceEntry) {
    // One goods loses its master row and another its stock row, because the modes need different
    // things: an order needs only the master, a purchase needs both, and a line at quantity 0 is
    // not checked for its stock row. A refusal names every failing line in line order, not just
    // the first.
    f.db().exec(u"DELETE FROM GoodsMst WHERE 商品コード = :C"_s, {{u":C"_s, Chips}});
    f.db().exec(u"DELETE FROM GoodsSub WHERE 商品コード = :C"_s, {{u":C"_s, Cells}});
    struct Case {
        const char* name;
        Mode mode;
        std::vector<orders::PostingLine> lines;
        QString text; // empty: posted
    };
    const Case cases[] = {
        {"order of a goods no longer in the master",
         Mode::Order,
         {line(Choco, 1, 120), line(Chips, 1, 90)},
         orders::SlipWriter::refusedHeading() + u"\n"_s + orders::SlipWriter::goodsMissingLine(2, Chips)},
        {"order of a goods without stock row: posted", Mode::Order, {line(Cells, 1, 300)}, {}},
        {"purchase without stock row",
         Mode::Purchase,
         {line(Cells, 2, 300), line(Chips, 1, 90)},
         orders::SlipWriter::refusedHeading() + u"\n"_s + orders::SlipWriter::stockMissingLine(1, Cells) +
             u"\n"_s + orders::SlipWriter::goodsMissingLine(2, Chips)},
        {"purchase at 0 of such a goods: posted",
         Mode::Purchase,
         {line(Choco, 1, 120), line(Cells, 0, 300)},
         {}},
        {"return without stock row",
         Mode::Return,
         {line(Cells, 1, 300)},
         orders::SlipWriter::refusedHeading() + u"\n"_s + orders::SlipWriter::stockMissingLine(1, Cells)},
    };
    int serial = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orders::PostingSlip s = slip(c.mode, c.lines);
        s.serial = serial++;
        const qint64 before = f.count(u"Hattyu"_s);
        if (c.text.isEmpty()) {
            post(s);
            EXPECT_GT(f.count(u"Hattyu"_s), before);
        } else {
            EXPECT_EQ(refused(s), c.text);
            EXPECT_EQ(f.count(u"Hattyu"_s), before);
        }
    }
}

TEST_F(PostingTest, CorrectionOfAGoodsGoneFromTheMaster) {
    orders::PostingSlip s = loadedOrder(Mode::Correction, {line(Choco, 10, 100), line(Chips, 4, 90)});
    f.db().exec(u"DELETE FROM GoodsMst WHERE 商品コード = :C"_s, {{u":C"_s, Chips}});
    s.lines[1].quantity = 0;
    s.lines[1].mark = u"取消"_s;
    // Unlike a new order, a cancellation does not need the master row, because the order row
    // already exists. The result then has no goods for that line, and callers must test for it
    // before reading it.
    const orders::PostingResult r = post(s);
    EXPECT_EQ(rows(u"2008050110012"_s).size(), 1u);
    EXPECT_FALSE(r.lines[1].goods); // logged without the goods' codes
    EXPECT_TRUE(r.lines[0].goods);
}

TEST_F(PostingTest, GoodsOnTwoLinesTakeBothStockChanges) {
    // The second line must start from what the first one left. Stock goes 2, 5, 10 and value 200,
    // 500, 1500; if both lines started from the stored 2, the stock would end at 7. Each result
    // line reports the stock just after its own change.
    setStock(Choco, 2, 200);
    const orders::PostingResult r = post(slip(Mode::Purchase, {line(Choco, 3, 100), line(Choco, 5, 200)}));
    const Row after = stock(Choco);
    EXPECT_EQ(after.at(u"在庫"_s).toLongLong(), 10);
    EXPECT_EQ(after.at(u"在庫金額"_s).toLongLong(), 200 + 300 + 1000);
    EXPECT_EQ(after.at(u"総仕入数"_s).toLongLong(), 8);
    EXPECT_EQ(r.lines[0].stock, 5);
    EXPECT_EQ(r.lines[1].stock, 10);
}

TEST_F(PostingTest, RefusedOutsideATransaction) {
    // Calls SlipWriter directly because post() would open a transaction. The error is a DbError
    // and not a PostingRefused, so it is not taken for a refusal to show to the user.
    EXPECT_THROW(orders::SlipWriter(f.db(), settings).post(slip(Mode::Order, {line(Choco, 1, 120)})),
                 core::DbError);
    EXPECT_EQ(f.count(u"Hattyu"_s), 0);
}

// A writer outside the posting's lock (another program on the same database) changes a stock row
// while a purchase of the same goods is being posted: its change is kept, the purchase lands on
// top. The other writer holds the row when the posting starts and commits only after a while.
TEST_F(PostingTest, StockChangedByAnotherWriterIsNotOverwritten) {
    std::promise<void> locked;
    std::future<void> lockedFuture = locked.get_future();
    std::atomic<bool> done{false};
    const core::DatabaseConfig cfg = f.dbConfig();
    // The other writer needs its own connection, opened in its own thread; over the fixture's
    // connection both changes would share one session and never wait for each other.
    std::thread other([&] {
        core::Database db(cfg, u"other_writer"_s);
        db.open();
        db.exec(u"BEGIN"_s);
        db.exec(u"UPDATE GoodsSub SET 在庫 = 在庫 + 100 WHERE 商品コード = :C"_s, {{u":C"_s, Choco}});
        // Signalled only after the update, so the posting cannot start before the row is held. The
        // pause that follows gives the posting time to run into the lock before the commit.
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        db.exec(u"COMMIT"_s);
        done = true;
        db.close();
    });
    lockedFuture.wait();
    // SQLite: the other writer's transaction holds the database; the posting's BEGIN IMMEDIATE
    // waits for it. PostgreSQL: the posting waits on the stock row it reads.
    const PostingResult r = post(slip(Mode::Purchase, {line(Choco, 5, 120)}));
    other.join();
    EXPECT_TRUE(done);
    // 10 + 100 + 5 = 115. A posting that had read the stock before the other commit would give 15
    // and lose the other writer's 100. The stored value is checked too, as the reported one could
    // be right while the row was not.
    EXPECT_EQ(r.lines[0].stock, 115);
    EXPECT_EQ(
        f.db().scalar(u"SELECT 在庫 FROM GoodsSub WHERE 商品コード = :C"_s, {{u":C"_s, Choco}}).toLongLong(),
        115);
}

} // namespace
