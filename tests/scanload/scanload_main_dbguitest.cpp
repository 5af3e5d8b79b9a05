// The import window through real key events on the offscreen platform.
#include "ImportFixture.h"
#include "ScanloadScreen.h"

#include <scanload/Reflect.h>
#include <scanload/ResultList.h>
#include <scanload/StagingTable.h>
#include <scanload/StartUp.h>

#include <QDialog>
#include <QFile>
#include <QProgressBar>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using scanloadtest::record28;
using scanloadtest::ScanloadScreen;

namespace {

// Each test builds its own ScanloadScreen, puts settings, clock or staged rows in place before
// open(), and then works the window by keys. Answers are queued in s.prompt before the key that
// leads to the question, since the whole step runs inside that key press. Afterwards the tests
// compare the widgets, the prompted texts and the database tables. The helpers write an input
// file, type its name, stage rows for a reflect and read the resulting orders.
QString writeFile(const ScanloadScreen& s, const QString& name, const QList<QByteArray>& lines) {
    const QString path = s.fx.root() + u'/' + name;
    QFile f(path);
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    // The line end is added here, so callers pass bare records.
    for (const QByteArray& l : lines)
        f.write(l + "\r\n");
    return path;
}

// Enter from the step choice to the file name, the name typed.
void typeFileName(ScanloadScreen& s, const QString& path) {
    s.enterTo(u"txtFileName"_s);
    s.retype(path);
}

TEST(ScanloadMain, StartShowsTheDatesTheFirstSupplierAndTheNotes) {
    ScanloadScreen s;
    // Set before open(), because the window takes its dates from this clock when it starts.
    s.fx.clock().set(QDateTime(QDate(2008, 5, 1), QTime(10, 0)));
    s.open();
    EXPECT_EQ(s.w->windowTitle(), u"発注用テキスト取込"_s);
    EXPECT_EQ(s.text(u"lblRialDate"_s), u"2008年05月01日 木曜日"_s);
    // The delivery date starts on the day after the clock date: 1 May gives 2 May.
    EXPECT_EQ(s.text(u"txtNouki"_s), u"2008/05/02"_s);
    EXPECT_EQ(s.text(u"txtShiireCode"_s), u"1"_s);
    EXPECT_EQ(s.find<QComboBox>(u"cmbShiire"_s)->count(), 3);
    EXPECT_EQ(s.prompt.texts(), QStringList{scanload::StartUp::registerNotice()});
    EXPECT_TRUE(s.messageLines().front().contains(u"注意事項"_s));
    EXPECT_EQ(s.messageLines().size(), 6);
    EXPECT_EQ(s.text(u"lblReadCount"_s), u"0件"_s);
    EXPECT_TRUE(s.shown(u"btnF1"_s));
    EXPECT_TRUE(s.shown(u"btnF8"_s));
    EXPECT_TRUE(s.shown(u"btnF10"_s));
    EXPECT_FALSE(s.shown(u"btnF2"_s));
    EXPECT_EQ(s.text(u"lblVersion"_s), u"Ver 1.10"_s);
    EXPECT_FALSE(s.shown(u"ProgressBar1"_s));
    // Every choice on its first item; the supplier code only with "選択".
    for (const QString g :
         {u"grpSelect"_s, u"grpSyubetsu"_s, u"grpInputDat"_s, u"grpShiire"_s, u"grpMoney"_s})
        EXPECT_EQ(s.chosen(g), 0) << g.toStdString();
    EXPECT_FALSE(s.enabled(u"txtShiireCode"_s));
    EXPECT_FALSE(s.enabled(u"txtStaffCode"_s));
    EXPECT_EQ(s.focus(), u"grpSelect_0"_s);
    EXPECT_EQ(s.find<scanload::RadioGroup>(u"grpShiire"_s)->count(), 2);
}

TEST(ScanloadMain, StartWithoutTheDailyReportIsRefused) {
    ScanloadScreen s;
    // Has to go before open(), as the report is looked for at the start.
    QFile::remove(s.fx.dailyReportPath());
    s.open(false);
    EXPECT_TRUE(s.w->refused());
    EXPECT_TRUE(s.texts(u"message"_s).contains(core::BusinessDay::missingReportText()));
}

TEST(ScanloadMain, F10ImportsTheFileAndShowsTheResultList) {
    ScanloadScreen s;
    s.open();
    // Three records, the middle one with a code that no goods have, so the counters must read 3
    // read, 2 valid and 1 unconverted.
    const QString file =
        writeFile(s, u"HT.DAT"_s,
                  {record28(u"4900000000016"_s, u"2"_s, u"0"_s), record28(u"999"_s, u"1"_s, u"0"_s),
                   record28(u"2200000000019"_s, u"3"_s, u"0"_s)});
    typeFileName(s, file);
    // Drops the notice shown at the start, so the texts compared below come from F10.
    s.prompt.clear();
    s.prompt.queueAnswers({true});
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.texts(u"question"_s), QStringList{u"新規作成してもよろしいですか？"_s});
    EXPECT_EQ(s.text(u"lblReadCount"_s), u"3件"_s);
    EXPECT_EQ(s.text(u"lblYuukou"_s), u"2件"_s);
    EXPECT_EQ(s.text(u"lblMihenkan"_s), u"1件"_s);
    const QStringList lines = s.messageLines();
    // The five lines are time, title, one rejection, the unconverted count and the read count. The
    // index accesses below need this size, and the time in lines[0] is not compared.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], scanload::ResultList::line({u"未取込みデータ"_s}));
    EXPECT_EQ(lines[2], scanload::ResultList::line({u"未登録コード"_s, u"999"_s, u"4"_s}));
    EXPECT_EQ(lines[4], scanload::ResultList::line({u"読み込み件数"_s, u"3件"_s}));
    // What the screen counted is what was staged.
    const auto rows = scanload::StagingTable(s.fx.db()).rows();
    ASSERT_EQ(rows.size(), 2u);
    // The staging table holds the goods code found for the record, not the code that was read:
    // 4900000000016 became 100000000001.
    EXPECT_EQ(rows[0].goodsCode, u"100000000001"_s);
    EXPECT_EQ(rows[1].goodsCode, u"200000000001"_s);
    EXPECT_EQ(rows[1].quantity, 3);
    // Afterwards every control is back and the focus on the step choice.
    EXPECT_TRUE(s.enabled(u"btnF10"_s));
    EXPECT_TRUE(s.enabled(u"grpSelect"_s));
    EXPECT_TRUE(s.enabled(u"txtFileName"_s));
    EXPECT_EQ(s.focus(), u"grpSelect_0"_s);
    EXPECT_FALSE(s.shown(u"ProgressBar1"_s));
}

TEST(ScanloadMain, ProgressBarAndCountersMoveWhileTheFileIsRead) {
    ScanloadScreen s;
    s.open();
    QList<QByteArray> lines;
    // Enough records that the import lets events through before it ends; with a few lines the
    // timer below might see no progress.
    for (int i = 0; i < 3000; ++i)
        lines << record28(u"4900000000016"_s, u"1"_s, u"0"_s);
    typeFileName(s, writeFile(s, u"BIG.DAT"_s, lines));
    s.prompt.queueAnswers({true});
    // Seen by a timer while the import runs: the window paints between lines.
    bool barShown = false;
    int maximum = 0, value = 0;
    QString read;
    // Started before the key press, which does not return until the import is over. The timer
    // fires the first time the import handles events, and the values are kept for the checks after
    // it.
    QTimer::singleShot(0, [&] {
        auto* bar = s.find<QProgressBar>(u"ProgressBar1"_s);
        barShown = bar->isVisible();
        maximum = bar->maximum();
        value = bar->value();
        read = s.text(u"lblReadCount"_s);
    });
    s.press(Qt::Key_F10);
    EXPECT_TRUE(barShown);
    // The range of the bar is the number of lines in the file.
    EXPECT_EQ(maximum, 3000);
    EXPECT_GT(value, 0);
    // Bar and label were read in the same moment, so they must agree whatever line the import had
    // reached.
    EXPECT_EQ(read, u"%1件"_s.arg(value));
    EXPECT_FALSE(s.shown(u"ProgressBar1"_s));
    EXPECT_EQ(s.text(u"lblYuukou"_s), u"3000件"_s);
}

TEST(ScanloadMain, F10WithAMissingFileChangesNothing) {
    ScanloadScreen s;
    s.open();
    // A row staged beforehand shows that an import that cannot find its file leaves the old rows
    // alone.
    s.fx.insert(
        u"Scanload"_s,
        {{u"仕入先コード"_s, qint64(1)}, {u"商品コード"_s, u"100000000001"_s}, {u"数量"_s, qint64(4)}});
    typeFileName(s, s.fx.root() + u"/none.DAT"_s);
    s.prompt.clear();
    // The question comes before the file is looked for, so a yes is needed to reach the message.
    s.prompt.queueAnswers({true});
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.texts(u"message"_s), QStringList{u"指定されたファイルは存在しません"_s});
    EXPECT_EQ(s.fx.count(u"Scanload"_s), 1);
    // The focus goes to the field that has to be corrected, not to the step choice as after a
    // finished import.
    EXPECT_EQ(s.focus(), u"txtFileName"_s);
    EXPECT_TRUE(s.enabled(u"btnF10"_s));
    EXPECT_TRUE(s.enabled(u"grpSelect"_s));
}

TEST(ScanloadMain, F10AnsweredNoRunsNothing) {
    ScanloadScreen s;
    s.open();
    typeFileName(s, writeFile(s, u"HT.DAT"_s, {record28(u"4900000000016"_s, u"2"_s, u"0"_s)}));
    // With a no, the file exists and is valid but nothing may be staged or counted.
    s.prompt.queueAnswers({false});
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.fx.count(u"Scanload"_s), 0);
    EXPECT_EQ(s.text(u"lblReadCount"_s), u"0件"_s);
    EXPECT_TRUE(s.enabled(u"btnF10"_s));
}

TEST(ScanloadMain, AddTwiceDoublesTheQuantitiesInTheStagingView) {
    ScanloadScreen s;
    s.open();
    const QString file = writeFile(s, u"HT.DAT"_s, {record28(u"4900000000016"_s, u"2"_s, u"0"_s)});
    typeFileName(s, file);
    // One answer for each of the three F10 presses: one new import and two additions.
    s.prompt.queueAnswers({true, true, true});
    s.press(Qt::Key_F10);
    // 追加 by the arrow key in grpInputDat, then F10 twice.
    s.enterTo(u"grpInputDat_0"_s);
    s.press(Qt::Key_Right);
    EXPECT_EQ(s.chosen(u"grpInputDat"_s), 1);
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.texts(u"question"_s).last(), u"追加してもよろしいですか？"_s);
    s.press(Qt::Key_F10);
    // Adding appends rows and does not change the quantity of the existing one. The sum is made
    // for the view.
    EXPECT_EQ(s.fx.count(u"Scanload"_s), 3);

    QStringList seen;
    // The view is modal and F8 returns when it closes, so its contents have to be read by a timer
    // that runs inside its event loop.
    QTimer::singleShot(0, [&] {
        auto* view = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(view, nullptr);
        // The focus check and the key below need the view to be the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(view));
        QCoreApplication::processEvents();
        EXPECT_EQ(view->windowTitle(), u"取込用データ確認"_s);
        auto* grid = view->findChild<QTableWidget*>(u"grdData"_s);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->rowCount(), 1);
        // The texts are collected here and compared after the view has closed.
        for (int c = 0; c < grid->columnCount(); ++c)
            seen << grid->item(0, c)->text();
        EXPECT_EQ(s.focus(), u"grdData"_s);
        // F1 closes the view and must not reach the main window, where the same key ends the
        // program.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        if (view->isVisible()) // never left open on a failure
            view->reject();
    });
    s.press(Qt::Key_F8);
    // Three staged rows of 2 appear as one line: quantity 3 × 2 = 6 and amount 6 × 120 = 720.
    EXPECT_EQ(seen, (QStringList{u"1"_s, u"100000000001"_s, u"チョコレート　ミルク"_s, u"120"_s, u"6"_s,
                                 u"720"_s, u"2008/05/01"_s}));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The window's focus, which it has again once it is active.
    ASSERT_NE(s.w->focusWidget(), nullptr);
    EXPECT_EQ(s.w->focusWidget()->objectName(), u"txtFileName"_s);
}

TEST(ScanloadMain, ListKindForcesThePriceOnMasterAndPresetsTheTextFilter) {
    ScanloadScreen s;
    s.open();
    // The price is first moved to its second choice, as otherwise the forced return to the first
    // could not be seen.
    s.enterTo(u"grpMoney_0"_s);
    s.press(Qt::Key_Right);
    EXPECT_EQ(s.chosen(u"grpMoney"_s), 1);
    // Puts the focus straight on the chosen button of the group, so the arrow key acts on the
    // kind.
    s.find<scanload::RadioGroup>(u"grpSyubetsu"_s)->focusChosen();
    s.press(Qt::Key_Right);
    EXPECT_EQ(s.chosen(u"grpSyubetsu"_s), 1);
    EXPECT_EQ(s.chosen(u"grpMoney"_s), 0);
    EXPECT_FALSE(s.enabled(u"grpMoney"_s));
    // Back to ハンディ: the price stays on マスタ but may be changed again.
    s.press(Qt::Key_Left);
    EXPECT_EQ(s.chosen(u"grpSyubetsu"_s), 0);
    EXPECT_EQ(s.chosen(u"grpMoney"_s), 0);
    EXPECT_TRUE(s.enabled(u"grpMoney"_s));
    // List again, because the preset of the file dialog depends on the kind.
    s.press(Qt::Key_Right);

    // Enter in the empty file name opens the file dialog on the text files.
    s.prompt.queueFiles({u"/srv/lists/HATTYU.TXT"_s});
    // The name is still empty, and that is what makes Enter open the dialog.
    s.enterTo(u"txtFileName"_s);
    s.press(Qt::Key_Return);
    EXPECT_EQ(s.text(u"txtFileName"_s), u"/srv/lists/HATTYU.TXT"_s);
    // The preset is an index from 0 into the filters, so 1 stands for the *.TXT entry checked
    // below.
    EXPECT_EQ(s.prompt.lastPreset, 1);
    ASSERT_EQ(s.prompt.lastFilters.size(), 3);
    EXPECT_EQ(s.prompt.lastFilters[0].caption, u"DATファイル"_s);
    EXPECT_EQ(s.prompt.lastFilters[1].patterns, QStringList{u"*.TXT"_s});
    EXPECT_EQ(s.prompt.lastFilters[2].caption, u"全てのファイル"_s);
}

TEST(ScanloadMain, EosKeepsTheKindOnHandheldThroughModeSwitches) {
    ScanloadScreen s;
    // Written before open(), so the setting is there when the window sets up its groups.
    s.fx.setVmpos(u"KIHON"_s, u"EosUse"_s, u"yes"_s);
    s.open();
    EXPECT_FALSE(s.enabled(u"grpSyubetsu"_s));
    // Switching the step disables and enables groups. The way back must not enable the kind along
    // with the others.
    s.press(Qt::Key_Right); // grpSelect: 反映
    EXPECT_EQ(s.chosen(u"grpSelect"_s), 1);
    s.press(Qt::Key_Left); // back to 取込
    EXPECT_EQ(s.chosen(u"grpSelect"_s), 0);
    EXPECT_FALSE(s.enabled(u"grpSyubetsu"_s));
    EXPECT_EQ(s.chosen(u"grpSyubetsu"_s), 0);
    EXPECT_TRUE(s.enabled(u"grpInputDat"_s));
}

TEST(ScanloadMain, HtAddCodeOffersTextSuppliersInThreeColumns) {
    ScanloadScreen s;
    s.fx.setVmpos(u"KIHON"_s, u"HTaddCode"_s, u"YES"_s);
    s.open();
    auto* g = s.find<scanload::RadioGroup>(u"grpShiire"_s);
    // One more than without the setting, where the start test finds 2. button(2) below needs the
    // third.
    ASSERT_EQ(g->count(), 3);
    EXPECT_EQ(g->button(2)->text(), u"テキスト"_s);
    // Three items side by side.
    EXPECT_EQ(g->button(0)->y(), g->button(2)->y());
    EXPECT_LT(g->button(1)->x(), g->button(2)->x());
    EXPECT_EQ(g->width(), 236);
}

TEST(ScanloadMain, SupplierCodeCheckedOnEnterAndOnLeaving) {
    ScanloadScreen s;
    s.open();
    s.enterTo(u"grpShiire_0"_s);
    s.press(Qt::Key_Right); // 選択
    EXPECT_TRUE(s.enabled(u"txtShiireCode"_s));
    // The arrow key leaves the focus in the group, so the file name is filled next and Enter there
    // leads to the supplier code.
    typeFileName(s, u"/srv/HT.DAT"_s);
    s.press(Qt::Key_Return);
    EXPECT_EQ(s.focus(), u"txtShiireCode"_s);
    s.prompt.clear();
    // The list holds the suppliers 1, 2 and 9, so 5 is a well-formed number without a supplier.
    s.retype(u"5"_s);
    s.press(Qt::Key_Return);
    EXPECT_EQ(s.prompt.texts(), QStringList{u"該当する仕入先が存在しません"_s});
    EXPECT_EQ(s.focus(), u"txtShiireCode"_s);
    // An empty field has a message of its own, and the focus stays here as well.
    s.retype(QString());
    s.press(Qt::Key_Return);
    EXPECT_EQ(s.prompt.texts().last(), u"仕入先が入力されていません"_s);
    EXPECT_EQ(s.focus(), u"txtShiireCode"_s);
    // Leaving the field by Tab checks it too.
    s.retype(u"x"_s);
    s.press(Qt::Key_Tab);
    EXPECT_EQ(s.prompt.texts().last(), u"該当する仕入先が存在しません"_s);
    EXPECT_EQ(s.focus(), u"txtShiireCode"_s);
    s.prompt.clear();
    // The leading zero does not matter: "02" finds supplier 2, the second entry, and Enter moves
    // on to the list.
    s.retype(u"02"_s);
    s.press(Qt::Key_Return);
    EXPECT_TRUE(s.prompt.texts().isEmpty());
    EXPECT_EQ(s.find<QComboBox>(u"cmbShiire"_s)->currentIndex(), 1);
    EXPECT_EQ(s.focus(), u"cmbShiire"_s);
    // Moving in the list copies the code into the field.
    s.press(Qt::Key_Down);
    EXPECT_EQ(s.text(u"txtShiireCode"_s), u"9"_s);
}

TEST(ScanloadMain, SelectedSupplierCodeNotConfirmedIsCheckedByF10) {
    ScanloadScreen s;
    s.open();
    const QString file = writeFile(s, u"HT.DAT"_s, {record28(u"4900000000016"_s, u"2"_s, u"0"_s)});
    typeFileName(s, file);
    s.enterTo(u"grpShiire_0"_s);
    s.press(Qt::Key_Right); // 選択
    // Goes back to the code after the file name was filled, so F10 is pressed while the code is
    // typed but not yet confirmed.
    s.enterTo(u"txtShiireCode"_s);
    s.retype(u"2"_s);
    s.prompt.queueAnswers({true});
    s.press(Qt::Key_F10);
    const auto rows = scanload::StagingTable(s.fx.db()).rows();
    ASSERT_EQ(rows.size(), 1u);
    // The typed code reaches the staged row, not the first supplier that the window shows at the
    // start.
    EXPECT_EQ(rows[0].supplier, 2);

    s.enterTo(u"txtShiireCode"_s);
    s.retype(u"77"_s);
    s.prompt.clear();
    // No answer is queued: the unknown code is refused before the question, so the message is the
    // one text expected.
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.prompt.texts(), QStringList{u"該当する仕入先が存在しません"_s});
    // The row of the first import is still there, neither removed nor doubled.
    EXPECT_EQ(s.fx.count(u"Scanload"_s), 1);
}

TEST(ScanloadMain, ReflectStepFillsStaffAndShopAndAsksBeforeOrdering) {
    ScanloadScreen s;
    s.open();
    s.press(Qt::Key_Right); // 反映
    EXPECT_TRUE(s.enabled(u"txtStaffCode"_s));
    EXPECT_TRUE(s.enabled(u"txtShopCode"_s));
    EXPECT_TRUE(s.enabled(u"txtNouki"_s));
    EXPECT_FALSE(s.enabled(u"txtFileName"_s));
    EXPECT_FALSE(s.enabled(u"grpShiire"_s));
    // Staff and shop are filled by the change to this step. The shop code appears with four
    // digits.
    EXPECT_EQ(s.text(u"txtStaffCode"_s), u"1"_s);
    EXPECT_EQ(s.text(u"txtShopCode"_s), u"0001"_s);
    // Enter in the staff code selects that staff member.
    s.enterTo(u"txtStaffCode"_s);
    s.retype(u"2"_s);
    s.press(Qt::Key_Return);
    EXPECT_EQ(s.find<QComboBox>(u"cmbStaff"_s)->currentIndex(), 1);
    s.prompt.clear();
    // A no to the question must leave the window in the reflect step with its fields open for
    // input.
    s.prompt.queueAnswers({false});
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.texts(u"question"_s), QStringList{u"発注しますよろしいですか？"_s});
    EXPECT_EQ(s.chosen(u"grpSelect"_s), 1);
    EXPECT_TRUE(s.enabled(u"txtStaffCode"_s));
}

// The staged rows of a reflect: goods 100000000001 of supplier 1, twice, and one of supplier 2.
void stageForReflect(ScanloadScreen& s) {
    scanload::StagingTable t(s.fx.db());
    const QDate today = s.fx.clock().today();
    // The numbers after the goods code are quantity, price and their product: 2 × 120 = 240, and 3
    // × 120 = 360 in the next row.
    t.append({1, u"100000000001"_s, 2, 120, 240, 0, today});
    t.append({1, u"100000000001"_s, 3, 120, 360, 0, today});
    t.append({2, u"200000000001"_s, 1, 300, 300, 0, today});
    t.flush();
}

// Returns the orders in the order of 処理ナンバー, so tests may compare by position. Tests also use the
// column positions, such as 3 for the staff code, 4 for the date and 5 for the shop, so a new
// column belongs at the end.
QList<QVariantList> orderRows(ScanloadScreen& s) {
    QSqlQuery q = s.fx.db().exec(u"SELECT 発注番号, 商品コード, 発注数, 担当者, 入荷予定日, 納入先店舗コード "
                                 u"FROM Hattyu ORDER BY 処理ナンバー"_s);
    QList<QVariantList> rows;
    // Each value is converted to a fixed type, so the comparison with qint64, QDate and QString
    // values does not depend on what the database driver returns.
    while (q.next())
        rows << QVariantList{q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(),
                             q.value(3).toString(), q.value(4).toDate(),   q.value(5).toString()};
    return rows;
}

TEST(ScanloadMain, F10ReflectsTheStagedLinesAndDeletesThemOnYes) {
    ScanloadScreen s;
    // Staged before open(), so the window starts with rows to reflect.
    stageForReflect(s);
    s.open();
    s.press(Qt::Key_Right); // 反映
    s.prompt.clear();
    // The first yes starts the order and the second deletes the staged lines. The end message
    // between them takes no answer.
    s.prompt.queueAnswers({true, true});
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.prompt.texts(), (QStringList{u"発注しますよろしいですか？"_s, u"データ反映終了"_s,
                                             u"元データを削除しますか？"_s}));
    // The two rows of supplier 1 become one order of 2 + 3 = 5. Each supplier gets its own number,
    // made of the date and a five-digit count: 20080501 and 00001, then 00002.
    EXPECT_EQ(orderRows(s),
              (QList<QVariantList>{
                  {u"2008050100001"_s, u"100000000001"_s, qint64(5), u"1"_s, QDate(2008, 5, 2), u"0001"_s},
                  {u"2008050100002"_s, u"200000000001"_s, qint64(1), u"1"_s, QDate(2008, 5, 2), u"0001"_s}}));
    EXPECT_EQ(s.fx.count(u"Scanload"_s), 0);
    // With the staged lines deleted there is nothing left to view, so the button goes away.
    EXPECT_FALSE(s.shown(u"btnF8"_s));
    EXPECT_FALSE(s.shown(u"ProgressBar1"_s));
    // Counts the two order lines, not the three staged rows.
    EXPECT_EQ(s.text(u"lblReadCount"_s), u"2件"_s);
    EXPECT_EQ(s.chosen(u"grpSelect"_s), 1);
}

TEST(ScanloadMain, ValuesTypedWithoutEnterAreWhatTheReflectWrites) {
    ScanloadScreen s;
    stageForReflect(s);
    s.open();
    s.press(Qt::Key_Right); // 反映
    // The staff code already confirmed as 1 is typed over with 2 and F10 pressed without Enter.
    s.enterTo(u"txtStaffCode"_s);
    s.retype(u"2"_s);
    // The shop is typed as 2 and must be written as 0002.
    s.enterTo(u"txtShopCode"_s);
    s.retype(u"2"_s);
    QLineEdit* nouki = s.find<QLineEdit>(u"txtNouki"_s);
    nouki->setFocus();
    // Typed without slashes, and expected in the order as 10 May 2008.
    s.retype(u"20080510"_s);
    // Takes the focus off the date before F10 is pressed, again without Enter in that field.
    s.enterTo(u"txtShopCode"_s);
    s.prompt.clear();
    // Yes to the order, no to deleting the staged lines.
    s.prompt.queueAnswers({true, false});
    s.press(Qt::Key_F10);
    const QList<QVariantList> rows = orderRows(s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][3].toString(), u"2"_s);
    EXPECT_EQ(rows[0][4].toDate(), QDate(2008, 5, 10));
    EXPECT_EQ(rows[0][5].toString(), u"0002"_s);
    // No: the staged lines stay for another reflect.
    EXPECT_EQ(s.fx.count(u"Scanload"_s), 3);
    EXPECT_TRUE(s.shown(u"btnF8"_s));
}

TEST(ScanloadMain, AReflectRefusedForABadStaffCodeWritesNothing) {
    ScanloadScreen s;
    stageForReflect(s);
    s.open();
    s.press(Qt::Key_Right); // 反映
    s.enterTo(u"txtStaffCode"_s);
    s.retype(u"x"_s);
    s.prompt.clear();
    // One answer is enough, because the staff code is refused after the first question and the one
    // about deleting is not reached.
    s.prompt.queueAnswers({true});
    s.press(Qt::Key_F10);
    EXPECT_EQ(s.prompt.texts(),
              (QStringList{u"発注しますよろしいですか？"_s, scanload::Reflect::staffNotNumberText()}));
    EXPECT_EQ(s.fx.count(u"Hattyu"_s), 0);
    // All three rows remain, so the reflect can be repeated with a corrected code.
    EXPECT_EQ(s.fx.count(u"Scanload"_s), 3);
}

TEST(ScanloadMain, F1EndsTheProgram) {
    ScanloadScreen s;
    s.open();
    // No answer is queued, so the window has to close without one.
    s.press(Qt::Key_F1);
    EXPECT_FALSE(s.w->isVisible());
}

} // namespace
