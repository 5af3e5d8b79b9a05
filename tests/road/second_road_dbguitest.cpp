// The second road, through the windows with real key events: a handheld file read by Scanload in
// EOS mode, the staged lines reflected into order slips, the EOS order file and the FAX order list
// written and the two sending programs started, then Ledgerlist listing the orders. The order
// rows, the operation log's records, the two files (against the golden folder beside this test)
// and the list rows are compared with what the shop expects.
#include "../scanload/ImportFixture.h"
#include "../scanload/ScanloadScreen.h"
#include "LedgerlistWindow.h"
#include "StoreRows.h"

#include <scanload/FaxList.h>
#include <scanload/StagingTable.h>
#include <support/GoldenCase.h>

#include <platform/Cp932.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using ledgerlist::ListKind;
using scanloadtest::record28;

namespace {

const QString Case = QStringLiteral(ROAD_TEST_DATA "/second_road");

std::string joined(const QStringList& l) {
    return l.join(u'\n').toStdString();
}

struct SecondRoad : scanloadtest::ScanloadScreen {
    SecondRoad() {
        storetest::applyCaseSettings(fx, Case + u"/settings.ini"_s);
        fx.setIni(fx.registryPath(), u"DRIVES"_s, u"C"_s, cDrive());
        // 大阪物産 takes its orders by EOS; 東京商事 by FAX.
        fx.db().exec(u"UPDATE Shiire SET ＴＥＬ２ = :T WHERE 仕入先コード = 2"_s,
                     {{u":T"_s, u"0612345678"_s}});
        eosProgram = program(u"EOS_VM"_s);  // EOS_VM.BAT stands for it
        faxProgram = program(u"FAXSEND"_s); // FAXSEND.EXE likewise
    }

    QString cDrive() const { return fx.root() + u"/C"_s; }
    QString faxFolder() const { return cDrive() + u"/VMPOS/FAX"_s; }
    // An executable file on drive C.
    QString program(const QString& name) const {
        QDir().mkpath(cDrive() + u"/VMPOS"_s);
        const QString path = cDrive() + u"/VMPOS/"_s + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexit 0\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }
    QString handheldFile(const QList<QByteArray>& records) const {
        const QString path = fx.root() + u"/HT.DAT"_s;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray& r : records)
            f.write(r + "\r\n");
        return path;
    }
    QStringList newLogRecords() {
        const QString log =
            fx.installation().operationLog(fx.businessDay().toString(u"yyyyMMdd"_s), settings.shopCode);
        return roadtest::logRecordsFrom(storetest::fileBytes(log), logSeen);
    }
    // The order rows: slip, line, goods, JAN, ordered, price, amount, supplier, staff, shop,
    // expected date.
    QStringList hattyu() {
        return roadtest::rowTexts(fx.db(),
                                  u"SELECT 発注番号, 行番号, 商品コード, ＪＡＮ, 発注数, 発注単価, 発注金額, "
                                  u"仕入先コード, 担当者, 納入先店舗コード, 入荷予定日 "
                                  u"FROM Hattyu ORDER BY 処理ナンバー"_s);
    }

    QString eosProgram, faxProgram;
    qsizetype logSeen = 0;
};

} // namespace

TEST(SecondRoad, HandheldFileInEosModeBecomesOrdersTheEosFileAndTheFaxList) {
    SecondRoad s;
    const bool update = QProcessEnvironment::systemEnvironment().value(u"STORE_GOLDEN_UPDATE"_s) == u"1";
    // The handheld's counts: chocolates and chips of 東京商事 by JAN, batteries of 大阪物産 once by
    // JAN and once by in-store code, and a code no goods has.
    const QString file = s.handheldFile(
        {record28(u"4900000000016"_s, u"6"_s, u"0"_s), record28(u"4900000000023"_s, u"3"_s, u"0"_s),
         record28(u"4500000000018"_s, u"4"_s, u"0"_s), record28(u"999"_s, u"1"_s, u"0"_s),
         record28(u"2200000000019"_s, u"2"_s, u"0"_s)});
    s.open();
    EXPECT_FALSE(s.enabled(u"grpSyubetsu"_s)) << "EOS mode reads handheld files only";

    // 1. 取込: the file name typed, F10, yes to a new staging table.
    s.enterTo(u"txtFileName"_s);
    s.retype(file);
    s.prompt.clear();
    s.prompt.queueAnswers({true});
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.texts(u"question"_s), QStringList{u"新規作成してもよろしいですか？"_s});
    EXPECT_EQ(s.text(u"lblReadCount"_s), u"5件"_s);
    EXPECT_EQ(s.text(u"lblYuukou"_s), u"4件"_s);
    EXPECT_EQ(s.text(u"lblMihenkan"_s), u"1件"_s);
    EXPECT_EQ(
        joined(roadtest::rowTexts(s.fx.db(), u"SELECT 仕入先コード, 商品コード, 数量, 単価 FROM Scanload "
                                             u"ORDER BY 仕入先コード, 商品コード, 数量"_s)),
        joined({u"1|100000000001|6|120"_s, u"1|100000000002|3|90"_s, u"2|200000000001|2|300"_s,
                u"2|200000000001|4|300"_s}));
    EXPECT_EQ(s.fx.count(u"Hattyu"_s), 0);
    ASSERT_EQ(s.focus(), u"grpSelect_0"_s);

    // 2. 反映: staff 2, shop 2 and the delivery date typed, F10, yes to the order, yes to deleting
    //    the staged lines.
    s.press(Qt::Key_Right);
    s.enterTo(u"txtStaffCode"_s);
    s.retype(u"2"_s);
    s.enterTo(u"txtShopCode"_s);
    s.retype(u"2"_s);
    s.enterTo(u"txtNouki"_s);
    s.retype(u"20080507"_s);
    s.press(Qt::Key_Return);
    s.prompt.clear();
    s.prompt.queueAnswers({true, true});
    s.press(Qt::Key_F10);
    EXPECT_EQ(joined(s.prompt.texts()),
              joined({u"発注しますよろしいですか？"_s, scanload::FaxList::folderCreatedText(s.faxFolder()),
                      u"データ反映終了"_s, u"元データを削除しますか？"_s}));

    // One FAX slip of 東京商事, one EOS slip of 大阪物産 with its two counts added up; every row
    // uninspected in EOS mode.
    EXPECT_EQ(joined(s.hattyu()),
              joined({u"2008050100001|1|100000000001|4900000000016|6|120|720|1|2|0002|2008-05-07"_s,
                      u"2008050100001|2|100000000002|4900000000023|3|90|270|1|2|0002|2008-05-07"_s,
                      u"2008050100002|1|200000000001|4500000000018|6|300|1800|2|2|0002|2008-05-07"_s}));
    EXPECT_EQ(s.fx.db()
                  .scalar(u"SELECT COUNT(*) FROM Hattyu WHERE 検品済フラグ = :F"_s, {{u":F"_s, false}})
                  .toInt(),
              3);
    // The reflect opened the day's log: its header, then the run between its two events.
    EXPECT_EQ(joined(s.newLogRecords()), joined({
                                             u"++"_s,
                                             u"** 発注取込開始"_s,
                                             u"$$ 2008050100001 25 990 2"_s,
                                             u"## 100000000001 25 0 120 6 720 10"_s,
                                             u"## 100000000002 25 0 90 3 270 0"_s,
                                             u"$$ 2008050100002 25 1800 1"_s,
                                             u"## 200000000001 25 0 300 6 1800 24"_s,
                                             u"** 発注取込終了"_s,
                                         }));
    EXPECT_EQ(s.fx.count(u"Scanload"_s), 0);

    // The EOS file and the FAX list, every byte; the sending programs started, EOS first.
    storetest::compareOrWriteGolden(Case + u"/expected.EOS"_s,
                                    storetest::fileBytes(s.fx.installDir() + u"/EOS.DAT"_s), update);
    const QStringList lists = QDir(s.faxFolder()).entryList(QDir::Files);
    ASSERT_EQ(lists, QStringList{u"20080501100000.TXT"_s});
    storetest::compareOrWriteGolden(Case + u"/expected.FAX"_s,
                                    storetest::fileBytes(s.faxFolder() + u'/' + lists[0]), update);
    EXPECT_EQ(s.shell.opened, (QStringList{s.eosProgram, s.faxProgram}));

    // 3. Ledgerlist lists the two order slips and, as nothing is received yet, all of it outstanding.
    roadtest::LedgerlistWindow list(s.fx);
    EXPECT_EQ(
        joined(list.listed(ListKind::Order)),
        joined({u"発注リスト"_s, u"0001|東京商事||||"_s, u"伝票番号|2008050100001||||"_s,
                u"100000000001|チョコレート　ミルク|4900000000016|6|120|720"_s,
                u"100000000002|ポテトチップス　うすしお|4900000000023|3|90|270"_s, u"合計|（伝票）||9||990"_s,
                u"合計|（仕入先）||9||990"_s, u"0002|大阪物産||||"_s, u"伝票番号|2008050100002||||"_s,
                u"200000000001|乾電池　単３　４本|4500000000018|6|300|1,800"_s, u"合計|（伝票）||6||1,800"_s,
                u"合計|（仕入先）||6||1,800"_s, u"|合計|（総合）|15||2,790"_s}));
    EXPECT_EQ(
        joined(list.listed(ListKind::Outstanding)),
        joined({u"発注残リスト"_s, u"0001|東京商事||||"_s, u"伝票番号|2008050100001||||"_s,
                u"100000000001|チョコレート　ミルク|4900000000016|6|0|6"_s,
                u"100000000002|ポテトチップス　うすしお|4900000000023|3|0|3"_s, u"合計|（伝票）||9||9"_s,
                u"合計|（仕入先）||9||9"_s, u"0002|大阪物産||||"_s, u"伝票番号|2008050100002||||"_s,
                u"200000000001|乾電池　単３　４本|4500000000018|6|0|6"_s, u"合計|（伝票）||6||6"_s,
                u"合計|（仕入先）||6||6"_s, u"|合計|（総合）|15||15"_s}));
    EXPECT_EQ(list.listed(ListKind::Purchase), QStringList{u"指定された範囲の仕入データがありません"_s});
}
