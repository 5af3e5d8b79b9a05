// The import of handheld data and reorder-point lists into the staging table.
#include "ImportFixture.h"

#include <scanload/ResultList.h>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace scanload;
using scanloadtest::ImportFixture;
using scanloadtest::record28;
using scanloadtest::record53;
using Status = ImportOutcome::Status;

namespace {

// Imports small handheld files and reorder-point lists through ImportFixture and compares the
// outcome with its counts, the rows left in the staging table and the files in the EXH folder.
// Every test works on fixtures of its own: it changes the settings, goods or orders it needs,
// writes an input file and runs handheld, list or run. Expected result lines are built by L with
// the program's own ResultList::line, so the tests fix the fields and their order but not the
// column layout. The final test drives StagingTable directly.
QString L(const QStringList& fields) {
    return ResultList::line(fields);
}

// The result list of a run with rejections, as txtMsg shows it.
QStringList withRejections(const ImportFixture& f, ResultList::Kind kind, const QList<QStringList>& rejected,
                           qint64 read) {
    // The first line holds the time of the fixture's clock, read after the run, so the comparison
    // works only if the clock gives the same time in both places.
    QStringList lines{L({ResultList::timeText(const_cast<ImportFixture&>(f).fx.clock().now())}),
                      L({ResultList::title(kind)})};
    for (const QStringList& r : rejected)
        lines << L(r);
    // Both totals come from the arguments: the rejected count is the length of the list, while the
    // read count is passed in because it also covers staged lines and headings.
    lines << L({u"未変換(該当商品無)"_s, u"%1件"_s.arg(rejected.size())})
          << L({u"読み込み件数"_s, u"%1件"_s.arg(read)});
    return lines;
}

QStringList exhFiles(const ImportFixture& f) {
    // Sorted by name, so a test may compare the whole list. If the folder does not exist the list
    // is empty, which the tests of early stops rely on.
    return QDir(f.fx.installDir() + u"/EXH"_s).entryList(QDir::Files, QDir::Name);
}

// A stopped import: its box text, the staged rows as before and only the earlier result file.
void expectStoppedUnchanged(ImportFixture& f, const ImportOutcome& r, Status status, const QString& message,
                            const std::vector<StagedRow>& before) {
    EXPECT_EQ(r.status, status);
    EXPECT_EQ(r.message, message);
    EXPECT_EQ(f.staged(), before);
    // Holds only if the caller has completed exactly one import on this fixture before; its file
    // is the one counted, and the stopped run must add none.
    EXPECT_EQ(exhFiles(f).size(), 1);
}

TEST(TextImport, HandheldGoodsOfEveryCodeStagedUnderTheGoodsCode) {
    ImportFixture f;
    const QString file = f.write({record28(u"4900000000016"_s, u"2"_s, u"0"_s),   // JAN
                                  record28(u"100000000002"_s, u"0003"_s, u"0"_s), // goods code
                                  record28(u"2200000000019"_s, u"4"_s, u"0"_s)}); // in-store code
    const ImportOutcome r = f.handheld(file);
    ASSERT_EQ(r.status, Status::Done) << r.message.toStdString();
    // The row arguments are supplier, goods code, quantity, price and a mark that is 0 for
    // handheld data and 1 for lists. Supplier and price come from the goods master here, and the
    // quantity "0003" is staged as 3.
    EXPECT_EQ(f.staged(), (std::vector<StagedRow>{f.row(1, u"100000000001"_s, 2, 120, 0),
                                                  f.row(1, u"100000000002"_s, 3, 90, 0),
                                                  f.row(2, u"200000000001"_s, 4, 300, 0)}));
    EXPECT_EQ(r.counts.read, 3);
    EXPECT_EQ(r.counts.valid, 3);
    EXPECT_EQ(r.counts.rejected, 0);
    // Without rejections the result file holds only the read count.
    EXPECT_EQ(r.lines, QStringList{L({u"読み込み件数"_s, u"3件"_s})});
    // The name is IA for handheld data followed by the fixture's clock time, 2008-05-01 10:00:00.
    EXPECT_EQ(r.resultFile, f.fx.installDir() + u"/EXH/IA20080501100000.TXT"_s);
    EXPECT_EQ(storetest::fileBytes(r.resultFile),
              plat::cp932::encode(L({u"読み込み件数"_s, u"3件"_s})) + "\r\n");
}

TEST(TextImport, HandheldReasonsFirstMatchingCheckDecides) {
    ImportFixture f;
    // The discontinued, stopped supplier and pending checks apply only with EOS in use; the next
    // test runs such goods without it.
    f.settings.eosUse = true;
    storetest::Goods orphan;
    orphan.code = u"300000000001"_s;
    orphan.jan = u"4999999999994"_s;
    orphan.shiire = 77; // not in Shiire
    f.fx.insertGoods(orphan);
    // Open orders of 200000000001 (partly received) and 200000000002 (its supplier is stopped).
    f.fx.insertOrderLine({1, u"2008043000001"_s, u"200000000001"_s, u"乾電池"_s, 10, 4, 300, 2});
    // This open order makes 200000000002 fail two checks at once. Without it, the record of
    // 4900000000047 could not show that the stopped supplier is reported before the pending order.
    f.fx.insertOrderLine({2, u"2008043000001"_s, u"200000000002"_s, u"ＬＥＤ電球"_s, 1, 0, 800, 9});
    const QString file = f.write({
        record28(u"999"_s, u"1"_s, u"0"_s, u"5"_s),           // attribute first, whatever the code
        record28(u"999999999999"_s, u"1"_s, u"0"_s),          // unknown code
        record28(u"4900000000016"_s, u"x1"_s, u"0"_s),        // quantity not a number
        record28(u"4900000000016"_s, u"1"_s, u"0"_s, u" "_s), // attribute not a number
        record28(u"4900000000030"_s, u"0"_s, u"0"_s),         // quantity 0 before discontinued
        record28(u"4900000000030"_s, u"1"_s, u"0"_s),         // discontinued
        record28(u"4999999999994"_s, u"1"_s, u"0"_s),         // supplier not in Shiire
        record28(u"4900000000047"_s, u"1"_s, u"0"_s),         // stopped supplier before pending
        record28(u"4500000000018"_s, u"1"_s, u"0"_s),         // pending order, partly received
        record28(u"100000000002"_s, u"40000"_s, u"0"_s),      // more than the order rows hold
        record28(u"100000000002"_s, u"-3"_s, u"0"_s),         // negative
        record28(u"100000000001"_s, u"00005"_s, u"0"_s),      // staged
    });
    const ImportOutcome r = f.handheld(file);
    ASSERT_EQ(r.status, Status::Done) << r.message.toStdString();
    // A rejected line gives the reason, the code as read and the attribute, except that the
    // missing supplier line has no attribute. A quantity or attribute that is not a number gets
    // the same reason as an unknown code, while a numeric attribute outside the accepted ones,
    // such as 5, has a reason of its own.
    EXPECT_EQ(r.lines, withRejections(f, ResultList::Kind::Handheld,
                                      {
                                          {u"属性が対象外"_s, u"999"_s, u"5"_s},
                                          {u"未登録コード"_s, u"999999999999"_s, u"4"_s},
                                          {u"未登録コード"_s, u"4900000000016"_s, u"4"_s},
                                          {u"未登録コード"_s, u"4900000000016"_s, u" "_s},
                                          {u"数量0"_s, u"4900000000030"_s, u"4"_s},
                                          {u"廃番商品"_s, u"4900000000030"_s, u"4"_s},
                                          {u"仕入先未登録"_s, u"4999999999994"_s},
                                          {u"仕入先取引中止"_s, u"4900000000047"_s, u"4"_s},
                                          {u"発注中商品"_s, u"4500000000018"_s, u"4"_s},
                                          {u"数量範囲外"_s, u"100000000002"_s, u"4"_s},
                                          {u"数量範囲外"_s, u"100000000002"_s, u"4"_s},
                                      },
                                      12));
    EXPECT_EQ(f.staged(), (std::vector<StagedRow>{f.row(1, u"100000000001"_s, 5, 120, 0)}));
    // Twelve records are read: eleven are rejected and the last is staged, with "00005" becoming
    // 5.
    EXPECT_EQ(r.counts.rejected, 11);
    EXPECT_EQ(r.counts.valid, 1);
    // The saved file is split and decoded line by line to show that it holds exactly the lines
    // returned in the outcome, in the same order.
    QStringList saved;
    for (const QByteArray& l : TextImport::splitLines(storetest::fileBytes(r.resultFile)))
        saved << plat::cp932::decode(l);
    EXPECT_EQ(saved, r.lines);
}

// EOS is left off, so three codes that the test before rejects as discontinued, stopped and
// pending are all staged. The rows keep the order of the records in the file.
TEST(TextImport, WithoutEosDiscontinuedStoppedAndPendingGoodsAreStaged) {
    ImportFixture f;
    f.fx.insertOrderLine({1, u"2008043000001"_s, u"200000000001"_s, u"乾電池"_s, 10, 0, 300, 2});
    const QString file =
        f.write({record28(u"4900000000030"_s, u"1"_s, u"0"_s), record28(u"4900000000047"_s, u"2"_s, u"0"_s),
                 record28(u"4500000000018"_s, u"3"_s, u"0"_s)});
    ASSERT_EQ(f.handheld(file).status, Status::Done);
    EXPECT_EQ(f.staged(), (std::vector<StagedRow>{f.row(2, u"100000000003"_s, 1, 60, 0),
                                                  f.row(9, u"200000000002"_s, 2, 800, 0),
                                                  f.row(2, u"200000000001"_s, 3, 300, 0)}));
}

TEST(TextImport, PendingMeansAnOpenOrderLineOfTheResolvedGoods) {
    // A variant that has the type Bool but no value is null, so the order row gets an empty flag
    // and not false.
    const QVariant nullFlag(QMetaType(QMetaType::Bool));
    // In the last two cases 10 are ordered and none received, as in an open order. Only the ninth
    // digit of the slip number, 2 or 1 where an order has 0, keeps them from counting as pending.
    const struct {
        const char* what;
        QString slip;
        qint64 ordered, received;
        QVariant inspected;
        bool pending;
    } cases[] = {
        {"partly received", u"2008043000001"_s, 10, 4, false, true},
        {"nothing received, flag empty", u"2008043000001"_s, 10, 0, nullFlag, true},
        {"received in full", u"2008043000001"_s, 10, 10, false, false},
        {"marked inspected", u"2008043000001"_s, 10, 0, true, false},
        {"a purchase row", u"2008043020001"_s, 10, 0, false, false},
        {"a cancelled row", u"2008043010001"_s, 10, 0, false, false},
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps the order line of one case from making the goods
        // pending in the next.
        ImportFixture f;
        f.settings.eosUse = true;
        f.fx.insertOrderLine({1,
                              c.slip,
                              u"200000000001"_s,
                              u"乾電池"_s,
                              c.ordered,
                              c.received,
                              300,
                              2,
                              u"大阪物産"_s,
                              1,
                              {{u"検品済フラグ"_s, c.inspected}}});
        // Read by its in-store code: the check asks for the goods found, not the code as read.
        const ImportOutcome r = f.handheld(f.write({record28(u"2200000000019"_s, u"1"_s, u"0"_s)}));
        ASSERT_EQ(r.status, Status::Done) << c.what;
        EXPECT_EQ(r.counts.valid, c.pending ? 0 : 1) << c.what;
        // The reason line must appear exactly when the case is pending. It shows the in-store code
        // as read, although the order was found through the goods code.
        EXPECT_EQ(r.lines.contains(L({u"発注中商品"_s, u"2200000000019"_s, u"4"_s})), c.pending) << c.what;
    }
}

TEST(TextImport, LongRecordsWhileShortOnesAreAskedForAreAllFormatErrors) {
    ImportFixture f; // HTaddCode "NO": 28 bytes expected
    const QString file = f.write({record53(u"1"_s, u"4900000000016"_s, u"2"_s, u"100"_s, u"4"_s),
                                  record53(u"2"_s, u"100000000002"_s, u"1"_s, u"0"_s, u"7"_s)});
    const ImportOutcome r = f.handheld(file);
    ASSERT_EQ(r.status, Status::Done);
    // The code and the attribute, 4 and 7, are still read from their places in the long record,
    // although short ones are asked for. A wrong format therefore rejects the lines one by one and
    // the import ends as Done.
    EXPECT_EQ(r.lines, withRejections(f, ResultList::Kind::Handheld,
                                      {{u"データ形式が間違っています"_s, u"4900000000016"_s, u"4"_s},
                                       {u"データ形式が間違っています"_s, u"100000000002"_s, u"7"_s}},
                                      2));
    EXPECT_TRUE(f.staged().empty());
}

TEST(TextImport, ShortRecordsWhileLongOnesAreAskedForAreAllFormatErrors) {
    ImportFixture f;
    f.settings.htAddCode = true;
    // The attribute is 3 and not the 4 seen in other tests, so the expected line proves that it
    // was read from the record.
    const ImportOutcome r = f.handheld(f.write({record28(u"4900000000016"_s, u"2"_s, u"0"_s, u"3"_s)}));
    ASSERT_EQ(r.status, Status::Done);
    EXPECT_EQ(r.lines, withRejections(f, ResultList::Kind::Handheld,
                                      {{u"データ形式が間違っています"_s, u"4900000000016"_s, u"3"_s}}, 1));
}

// An attribute that is no digit in a record of the wrong format stops the whole import, unlike the
// blank attribute of a short record, which only rejects its line. Lines are counted from 1 in the
// message, and no result file is written although the first record was already a format error.
TEST(TextImport, FormatErrorAttributeNotADigitStopsWithTheLineNamed) {
    ImportFixture f;
    const QString file = f.write({record53(u"1"_s, u"4900000000016"_s, u"2"_s, u"100"_s, u"4"_s),
                                  record53(u"1"_s, u"4900000000016"_s, u"2"_s, u"100"_s, u"A"_s)});
    const ImportOutcome r = f.handheld(file);
    EXPECT_EQ(r.status, Status::ConversionError);
    EXPECT_TRUE(r.message.startsWith(u"2行目の属性が数字ではありません"_s)) << r.message.toStdString();
    EXPECT_TRUE(exhFiles(f).isEmpty());
}

TEST(TextImport, FirstLineOfAnotherLengthIsNoHandheldDataAndChangesNothing) {
    ImportFixture f;
    // This completed import leaves one staged row and one result file, so there is something that
    // the stopped import could damage.
    ASSERT_EQ(f.handheld(f.write({record28(u"100000000001"_s, u"1"_s, u"0"_s)})).status, Status::Done);
    const auto before = f.staged();
    // 28 bytes and the two added ones make 30, which fits neither the short nor the long record.
    const ImportOutcome r = f.handheld(f.write({record28(u"100000000001"_s, u"1"_s, u"0"_s) + "xx"}));
    expectStoppedUnchanged(f, r, Status::NotHandheld, u"ハンディデータではありません"_s, before);
}

TEST(TextImport, LongRecordsCarryTheSupplierAndThePrice) {
    ImportFixture f;
    f.settings.htAddCode = true;
    // Supplier 12345 is registered so that its record passes the check for unknown suppliers and
    // is rejected for its range instead.
    f.fx.insert(
        u"Shiire"_s,
        {{u"仕入先コード"_s, qint64(12345)}, {u"仕入先名１"_s, u"大番号"_s}, {u"取引区分"_s, u"1"_s}});
    // The last two records lie on either side of the amount limit: 200 times 999999 is 199999800
    // and is rejected, while 100 times 999999 is 99999900 and is staged.
    const QString file = f.write({
        record53(u"2"_s, u"4900000000016"_s, u"2"_s, u"150"_s),
        record53(u"55"_s, u"4900000000016"_s, u"2"_s, u"150"_s),    // not in Shiire
        record53(u""_s, u"4900000000016"_s, u"2"_s, u"150"_s),      // no code
        record53(u"12345"_s, u"4900000000016"_s, u"2"_s, u"150"_s), // more than the EOS field holds
        record53(u"1"_s, u"100000000002"_s, u"200"_s, u"999999"_s), // amount over the limit
        record53(u"1"_s, u"100000000002"_s, u"100"_s, u"999999"_s), // amount just under it
    });
    const ImportOutcome r = f.handheld(file, false, SupplierChoice::Text, 0, PriceChoice::Text);
    ASSERT_EQ(r.status, Status::Done) << r.message.toStdString();
    // An unregistered supplier is shown by the supplier code from the text, which is empty when
    // the field is blank. The range errors show the goods code and the attribute.
    EXPECT_EQ(r.lines, withRejections(f, ResultList::Kind::Handheld,
                                      {{u"仕入先未登録"_s, u"55"_s},
                                       {u"仕入先未登録"_s, u""_s},
                                       {u"仕入先コード範囲外"_s, u"4900000000016"_s, u"4"_s},
                                       {u"金額範囲外"_s, u"100000000002"_s, u"4"_s}},
                                      6));
    EXPECT_EQ(f.staged(), (std::vector<StagedRow>{f.row(2, u"100000000001"_s, 2, 150, 0),
                                                  f.row(1, u"100000000002"_s, 100, 999999, 0)}));

    // The goods master's supplier and price.
    const ImportOutcome m = f.handheld(f.write({record53(u"2"_s, u"4900000000016"_s, u"2"_s, u"150"_s)}));
    ASSERT_EQ(m.status, Status::Done);
    // The same record as the first one above now gives supplier 1 and price 120 in place of 2 and
    // 150, as handheld takes both from the master unless told otherwise. The rows of the run
    // before are replaced.
    EXPECT_EQ(f.staged(), (std::vector<StagedRow>{f.row(1, u"100000000001"_s, 2, 120, 0)}));
}

TEST(TextImport, LongRecordWithoutItsDigitsStopsAndRollsBack) {
    ImportFixture f;
    f.settings.htAddCode = true;
    ASSERT_EQ(f.handheld(f.write({record53(u"1"_s, u"100000000002"_s, u"7"_s, u"0"_s)})).status,
              Status::Done);
    const auto before = f.staged();
    // Both records are alike but for the blank given as the last argument of the second, which
    // ends up at the 38th place named in the message.
    const QString file = f.write({record53(u"1"_s, u"4900000000016"_s, u"2"_s, u"0"_s),
                                  record53(u"1"_s, u"4900000000016"_s, u"2"_s, u"0"_s, u"4"_s, u" "_s)});
    const ImportOutcome r = f.handheld(file);
    EXPECT_EQ(r.status, Status::ConversionError);
    EXPECT_TRUE(r.message.startsWith(u"2行目の38桁目が数字ではありません"_s)) << r.message.toStdString();
    // The run is undone as a whole: the earlier row of 100000000002 is back, and the good first
    // line has left no row.
    EXPECT_EQ(f.staged(), before);
    EXPECT_EQ(exhFiles(f).size(), 1);
}

TEST(TextImport, SelectedSupplierForEveryLine) {
    ImportFixture f;
    const ImportOutcome r =
        f.handheld(f.write({record28(u"4900000000016"_s, u"2"_s, u"0"_s)}), false, SupplierChoice::Select, 2);
    ASSERT_EQ(r.status, Status::Done);
    // The selected supplier 2 replaces the master's supplier 1, while the price 120 still comes
    // from the master.
    EXPECT_EQ(f.staged(), (std::vector<StagedRow>{f.row(2, u"100000000001"_s, 2, 120, 0)}));
}

TEST(TextImport, EosStoppedSupplierOfTheMasterCountsOnlyWithMasterSuppliers) {
    ImportFixture f;
    f.settings.eosUse = true;
    const QString file = f.write({record28(u"4900000000047"_s, u"1"_s, u"0"_s)}); // its supplier 9 is stopped
    // With supplier 2 selected, the stopped supplier 9 of the goods is not looked at, so the goods
    // are staged under supplier 2 even with EOS in use.
    const ImportOutcome r = f.handheld(file, false, SupplierChoice::Select, 2);
    ASSERT_EQ(r.status, Status::Done);
    EXPECT_EQ(f.staged(), (std::vector<StagedRow>{f.row(2, u"200000000002"_s, 1, 800, 0)}));
}

TEST(TextImport, TextSupplierThatIsNoNumberIsNotRegistered) {
    ImportFixture f;
    f.settings.htAddCode = true;
    const ImportOutcome r = f.handheld(f.write({record53(u"abc"_s, u"4900000000016"_s, u"1"_s, u"0"_s)}),
                                       false, SupplierChoice::Text);
    ASSERT_EQ(r.status, Status::Done);
    // Text that cannot be a supplier number rejects only its own line and is shown as it was read;
    // the import does not stop.
    EXPECT_TRUE(r.lines.contains(L({u"仕入先未登録"_s, u"abc"_s})));
    EXPECT_TRUE(f.staged().empty());
}

TEST(TextImport, EosRefusesAStoppedSelectedSupplierBeforeReading) {
    ImportFixture f;
    f.settings.eosUse = true;
    // The file does not exist. Getting the supplier's message and not a file error shows that the
    // selected supplier is checked before the file is opened.
    const ImportOutcome r = f.handheld(f.fx.root() + u"/none.DAT"_s, false, SupplierChoice::Select, 9);
    EXPECT_EQ(r.status, Status::SupplierStopped);
    EXPECT_EQ(r.message, u"取引が中止されている仕入先になるため発注できません"_s);
    EXPECT_TRUE(exhFiles(f).isEmpty());
}

TEST(TextImport, ListLinesHeadingsAndQuantities) {
    ImportFixture f;
    // A list line has eleven fields, with the code in the first and the quantity in the last. A
    // shortage is written as a negative number, so -5 is staged as 5, and zero or a positive
    // number is invalid.
    const QString file = f.writeList({
        u"商品コード,名前,c,d,e,f,g,h,i,j,発注数"_s,
        u"4900000000016,チョコ,c,d,e,f,g,h,i,j,-5"_s,
        u" 100000000002 ,\"ポテト, うす\",c,d,e,f,g,h,i,j,-2"_s,
        u"999,x,c,d,e,f,g,h,i,j,-1"_s,
        u" x ,x,c,d,e,f,g,h,i,j,3"_s,
        u"4900000000016,x,c,d,e,f,g,h,i,j,0"_s,
        u"4900000000016,x,c,d,e,f,g,h,i,j,abc"_s,
        u"4900000000016,x,c,d,e,f,g,h,i,j,-40000"_s,
    });
    const ImportOutcome r = f.list(file);
    ASSERT_EQ(r.status, Status::Done) << r.message.toStdString();
    // Eight lines are read: the heading, five rejected and two staged. The "x " line shows that
    // the quantity is checked before the code is looked up, as x is unknown too. It also keeps its
    // trailing blank, and the quantity stands as written where handheld lines show the attribute.
    EXPECT_EQ(r.lines, withRejections(f, ResultList::Kind::List,
                                      {{u"未登録コード"_s, u"999"_s, u"-1"_s},
                                       {u"数量不正データ"_s, u"x "_s, u"3"_s},
                                       {u"数量不正データ"_s, u"4900000000016"_s, u"0"_s},
                                       {u"数量不正データ"_s, u"4900000000016"_s, u"abc"_s},
                                       {u"数量範囲外"_s, u"4900000000016"_s, u"-40000"_s}},
                                      8));
    EXPECT_EQ(f.staged(), (std::vector<StagedRow>{f.row(1, u"100000000001"_s, 5, 120, 1),
                                                  f.row(1, u"100000000002"_s, 2, 90, 1)}));
    // Lists use the prefix IB where handheld files use IA.
    EXPECT_TRUE(r.resultFile.contains(u"/EXH/IB20080501100000"_s)) << r.resultFile.toStdString();
}

TEST(TextImport, ListHeadingAsTheLastLineIsReadAndSkipped) {
    ImportFixture f;
    const ImportOutcome r = f.list(
        f.writeList({u"4900000000016,a,c,d,e,f,g,h,i,j,-1"_s, u"商品コード,名前,c,d,e,f,g,h,i,j,発注数"_s}));
    ASSERT_EQ(r.status, Status::Done);
    // A heading counts as read but neither as valid nor as rejected, so the last two counts need
    // not add up to the first. With nothing rejected, the result is the read count alone.
    EXPECT_EQ(r.counts.read, 2);
    EXPECT_EQ(r.counts.valid, 1);
    EXPECT_EQ(r.lines, QStringList{L({u"読み込み件数"_s, u"2件"_s})});
}

TEST(TextImport, ListLineOfTenFieldsStopsAndNewKeepsTheOldRows) {
    ImportFixture f;
    ASSERT_EQ(f.handheld(f.write({record28(u"100000000002"_s, u"7"_s, u"0"_s)})).status, Status::Done);
    const auto before = f.staged();
    // The second line has ten fields because its trailing comma adds no empty one. It stops the
    // import although the first line is good, and that line must not stay staged.
    const QString file = f.writeList(
        {u"4900000000016,a,c,d,e,f,g,h,i,j,-1"_s, u"4900000000016,a,c,d,e,f,g,h,i,-1,"_s}); // 10 fields
    expectStoppedUnchanged(f, f.list(file), Status::NotList, u"発注点切れデータではありません"_s, before);
}

TEST(TextImport, ListWithTextSuppliersIsRefusedBeforeReading) {
    ImportFixture f;
    f.settings.htAddCode = true;
    // The path names no file, so the refusal has to come from the choice of suppliers before
    // anything is opened.
    const ImportOutcome r = f.list(f.fx.root() + u"/none.TXT"_s, false, SupplierChoice::Text);
    EXPECT_EQ(r.status, Status::TextSupplierForList);
    EXPECT_EQ(r.message, TextImport::textSupplierForListText());
}

TEST(TextImport, AddTwiceDoublesEveryQuantityInTheView) {
    ImportFixture f;
    const QString file =
        f.write({record28(u"4900000000016"_s, u"2"_s, u"0"_s), record28(u"2200000000019"_s, u"3"_s, u"0"_s),
                 record28(u"999"_s, u"3"_s, u"0"_s)});
    ASSERT_EQ(f.handheld(file, false).status, Status::Done);
    ASSERT_EQ(f.handheld(file, true).status, Status::Done);
    // Each run stages two rows and rejects 999. Adding appends rows and does not merge them, so
    // two runs leave four.
    EXPECT_EQ(f.staged().size(), 4u);
    const QDate today = f.fx.clock().today();
    // The view does the summing: 2 and 2 pieces at 120 give 4 and 480, and 3 and 3 at 300 give 6
    // and 1800.
    EXPECT_EQ(
        StagingTable(f.fx.db()).summary(),
        (std::vector<StagedSummary>{{1, u"100000000001"_s, u"チョコレート　ミルク"_s, 120, 4, 480, today},
                                    {2, u"200000000001"_s, u"乾電池　単３　４本"_s, 300, 6, 1800, today}}));
    // A new import replaces them.
    ASSERT_EQ(f.handheld(file, false).status, Status::Done);
    EXPECT_EQ(f.staged().size(), 2u);
}

TEST(TextImport, EmptyFileIsRefusedAndChangesNothing) {
    ImportFixture f;
    ASSERT_EQ(f.handheld(f.write({record28(u"100000000002"_s, u"7"_s, u"0"_s)})).status, Status::Done);
    // Both kinds of input are tried on the same fixture, and the row staged before must survive
    // each refusal even though neither run is set to add.
    for (InputKind kind : {InputKind::Handheld, InputKind::List}) {
        const ImportOutcome r =
            f.run({kind, false, SupplierChoice::Master, 0, PriceChoice::Master, f.write({})});
        EXPECT_EQ(r.status, Status::EmptyFile);
        EXPECT_EQ(r.message, u"指定されたファイルにデータがありません"_s);
        EXPECT_EQ(f.staged().size(), 1u);
    }
}

TEST(TextImport, BareLfAndCrLfAreReadAlike) {
    // Two fixtures keep the staged rows of the runs apart, so that they can be compared with each
    // other.
    ImportFixture a, b;
    const QList<QByteArray> lines{record28(u"4900000000016"_s, u"2"_s, u"0"_s),
                                  record28(u"100000000002"_s, u"3"_s, u"0"_s)};
    ASSERT_EQ(a.handheld(a.write(lines, "\r\n")).status, Status::Done);
    ASSERT_EQ(b.handheld(b.write(lines, "\n")).status, Status::Done);
    EXPECT_EQ(a.staged(), b.staged());
    EXPECT_EQ(a.staged().size(), 2u);
    // The last line end is optional.
    QFile last(a.fx.root() + u"/last.DAT"_s);
    ASSERT_TRUE(last.open(QIODevice::WriteOnly));
    // Written by hand so that the second record ends with the file and has no line end after it.
    last.write(lines[0] + "\r\n" + lines[1]);
    last.close();
    EXPECT_EQ(a.handheld(last.fileName()).counts.valid, 2);
}

TEST(TextImport, LineThatIsNotCp932IsRejectedNotStaged) {
    ImportFixture f;
    // In CP932 the byte 81 starts a double-byte character and 7F cannot be its second half. The
    // bad bytes stand in the name field, which is not staged, yet the whole line is rejected. It
    // is reported by its line number, and the lines around it still go in.
    const ImportOutcome r = f.list(f.write({plat::cp932::encode(u"4900000000016,a,c,d,e,f,g,h,i,j,-1"_s),
                                            QByteArray("4900000000016,\x81\x7f,c,d,e,f,g,h,i,j,-1"),
                                            plat::cp932::encode(u"100000000002,a,c,d,e,f,g,h,i,j,-1"_s)}));
    ASSERT_EQ(r.status, Status::Done);
    EXPECT_EQ(r.counts.valid, 2);
    EXPECT_TRUE(r.lines.contains(L({u"文字コード不正データ"_s, u"2行目"_s})))
        << r.lines.join(u'\n').toStdString();
}

TEST(TextImport, ResultFilesOfTheSameSecondKeepEachOther) {
    ImportFixture f;
    const QString file = f.write({record28(u"999"_s, u"1"_s, u"0"_s)});
    const ImportOutcome a = f.handheld(file);
    const ImportOutcome b = f.handheld(file);
    // Both runs fall in the same second of the fixture's clock, so the second one adds _2 to the
    // name and does not overwrite the first file.
    EXPECT_EQ(exhFiles(f), (QStringList{u"IA20080501100000.TXT"_s, u"IA20080501100000_2.TXT"_s}));
    EXPECT_NE(a.resultFile, b.resultFile);
}

TEST(TextImport, ObserverSeesEveryLineAndEveryResultLine) {
    ImportFixture f;
    const QString file =
        f.write({record28(u"999"_s, u"1"_s, u"0"_s), record28(u"4900000000016"_s, u"1"_s, u"0"_s)});
    QStringList shown;
    std::vector<ImportProgress> progress;
    TextImport::Observer obs;
    obs.linesAdded = [&](const QStringList& l) { shown << l; };
    obs.lineProcessed = [&](const ImportProgress& p) { progress.push_back(p); };
    const ImportOutcome r =
        f.run({InputKind::Handheld, false, SupplierChoice::Master, 0, PriceChoice::Master, file}, obs);
    // The lines handed over during the run, joined in order, must equal the final list, including
    // its time, title and totals.
    EXPECT_EQ(shown, r.lines);
    ASSERT_EQ(progress.size(), 2u);
    // The counts are running totals, taken after each line: the first report already has the
    // rejection of 999, and the second adds the valid line. The line number starts at 1.
    EXPECT_EQ(progress[0].read, 1);
    EXPECT_EQ(progress[0].rejected, 1);
    EXPECT_EQ(progress[1].valid, 1);
    EXPECT_EQ(progress[1].line, 2);
    EXPECT_EQ(progress[1].lineCount, 2);
}

TEST(TextImport, ManyLinesGoInBatchesOfOneTransaction) {
    ImportFixture f;
    QList<QByteArray> lines;
    // Two full batches and seven more rows make sure that an incomplete last batch is written too.
    // The quantity runs from 1 to 9 and is never 0, which would be rejected.
    for (int i = 0; i < StagingTable::BatchRows * 2 + 7; ++i)
        lines << record28(i % 2 ? u"4900000000016"_s : u"100000000002"_s, QString::number(i % 9 + 1), u"0"_s);
    const ImportOutcome r = f.handheld(f.write(lines));
    ASSERT_EQ(r.status, Status::Done);
    const auto rows = f.staged();
    ASSERT_EQ(rows.size(), size_t(lines.size()));
    // The last index is twice BatchRows plus 6, an even number, so the last row has the code
    // 100000000002.
    EXPECT_EQ(rows.back(), f.row(1, u"100000000002"_s, (lines.size() - 1) % 9 + 1, 90, 0));
}

} // namespace

namespace {

TEST(StagingTable, ViewSumsBySupplierGoodsPriceAndDayAndLeavesOutUnknownGoods) {
    ImportFixture f;
    const QDate day(2008, 5, 1);
    scanload::StagingTable t(f.fx.db());
    // The first two rows differ only in quantity, amount and the mark for handheld or list, so
    // they are summed to 5 pieces and 600. Each of the next three changes one part of the grouping
    // and must stay a line of its own.
    for (const StagedRow& r : std::vector<StagedRow>{
             {1, u"100000000001"_s, 2, 120, 240, 0, day},
             {1, u"100000000001"_s, 3, 120, 360, 1, day},
             {1, u"100000000001"_s, 1, 150, 150, 0, day},            // another price
             {2, u"100000000001"_s, 1, 120, 120, 0, day},            // another supplier
             {1, u"100000000001"_s, 4, 120, 480, 0, day.addDays(1)}, // another day
             {1, u"999999999999"_s, 9, 10, 90, 0, day},              // not in the goods master
         })
        t.append(r);
    // The appended rows are flushed before the view and the table are read, so that none is still
    // waiting in a batch.
    t.flush();
    const QString name = u"チョコレート　ミルク"_s;
    // The expected order is by supplier, then price, then day: the 120 line of the next day comes
    // before the 150 line of the first day.
    EXPECT_EQ(t.summary(),
              (std::vector<StagedSummary>{{1, u"100000000001"_s, name, 120, 5, 600, day},
                                          {1, u"100000000001"_s, name, 120, 4, 480, day.addDays(1)},
                                          {1, u"100000000001"_s, name, 150, 1, 150, day},
                                          {2, u"100000000001"_s, name, 120, 1, 120, day}}));
    // The table itself still has all six rows, including the one with the unknown code that the
    // view leaves out.
    EXPECT_EQ(t.rows().size(), 6u);
    t.clear();
    EXPECT_TRUE(t.rows().empty());
}

} // namespace
