// The order proposal window through real key events, from F6 of the import window: a supplier
// chosen, a proposal edited, F10 into the staging table, the reflect into order slips, and the
// proposal run again.
#include "ScanloadScreen.h"

#include <scanload/StagingTable.h>
#include <scanload/windows/ProposalWindow.h>

#include <core/orders/LineLimits.h>

#include <QSqlQuery>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using scanloadtest::ScanloadScreen;

namespace {

// The proposal window while it is open.
struct ProposalView : storetest::WindowScreen {
    scanload::ProposalWindow* w = nullptr;
    QWidget* window() const override { return w; }
    QTableView* grid() const { return find<QTableView>(u"grdProposal"_s); }
    QString cell(int row, int column) const { return grid()->model()->index(row, column).data().toString(); }
    int rows() const { return grid()->model()->rowCount(); }
    // Digits typed one by one to whatever has the focus: the first opens the cell's editor.
    void typeKeys(const QString& text) const {
        for (QChar c : text) {
            QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
            QCoreApplication::processEvents();
        }
    }
    // The supplier of choice i (0 is every main supplier) by the arrow keys, then Enter.
    void chooseSupplier(int i) {
        auto* list = find<QComboBox>(u"cmbShiire"_s);
        list->setFocus();
        while (list->currentIndex() < i)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
    }
};

// F6 in the import window; steps run while the proposal window is open, then F1 closes it.
void inProposals(ScanloadScreen& s, const std::function<void(ProposalView&)>& steps) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ProposalView v;
        v.w = qobject_cast<scanload::ProposalWindow*>(QApplication::activeModalWidget());
        if (!v.w)
            return;
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.w));
        EXPECT_EQ(v.w->windowTitle(), u"発注提案"_s);
        steps(v);
        v.press(Qt::Key_F1);
        ran = true;
    });
    s.press(Qt::Key_F6);
    EXPECT_TRUE(ran);
    // Back in the import window, on the step choice, once it is active again.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_NE(s.w->focusWidget(), nullptr);
    EXPECT_TRUE(s.w->focusWidget()->objectName().startsWith(u"grpSelect_"_s));
    s.w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(s.w.get()));
}

// Supplier 1's goods sell steadily: 100000000001 12 a week (10 in stock, cases of 12),
// 100000000002 one a day (none in stock). Day 25 of the cycle begun 2008/04/07: week 4, 4 days.
void sell(ScanloadScreen& s) {
    QStringList a, b;
    for (int n = 1; n <= 8; ++n) {
        a << u"販売数%1週 = 12"_s.arg(n);
        b << u"販売数%1週 = %2"_s.arg(n).arg(n == 4 ? 4 : 7);
    }
    s.fx.db().exec(u"UPDATE GoodsSub SET "_s + a.join(u", "_s) + u" WHERE 商品コード = '100000000001'"_s);
    s.fx.db().exec(u"UPDATE GoodsSub SET "_s + b.join(u", "_s) + u" WHERE 商品コード = '100000000002'"_s);
}

QList<QVariantList> orderRows(ScanloadScreen& s) {
    QSqlQuery q = s.fx.db().exec(u"SELECT 商品コード, 発注数, 発注単価, 仕入先コード FROM Hattyu "
                                 u"WHERE substr(発注番号, 9, 1) = '0' ORDER BY 商品コード"_s);
    QList<QVariantList> rows;
    while (q.next())
        rows << QVariantList{q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                             q.value(3).toLongLong()};
    return rows;
}

TEST(ProposalWindow, ProposeEditStageReflectAndProposeAgain) {
    ScanloadScreen s;
    sell(s);
    s.open();
    using C = scanload::ProposalScreen;
    inProposals(s, [&](ProposalView& v) {
        v.chooseSupplier(1);
        ASSERT_EQ(v.rows(), 2);
        EXPECT_EQ(v.text(u"lblLead"_s), u"リードタイム 3日（既定値）  発注間隔 7日"_s);
        // 96 sold in 53 days over 3 + 7 days: level 18.1, 10 in stock, one case of 12.
        EXPECT_EQ(v.cell(0, C::Code), u"100000000001"_s);
        EXPECT_EQ(v.cell(0, C::Quantity), u"12"_s);
        EXPECT_EQ(v.cell(0, C::Reason), u"補充"_s);
        // One a day over 10 days, nothing in stock.
        EXPECT_EQ(v.cell(1, C::Quantity), u"10"_s);
        EXPECT_EQ(v.cell(1, C::Reason), u"在庫切れ見込み"_s);
        EXPECT_EQ(v.cell(1, C::WeeklySales), u"7.0"_s);
        // The first line's quantity typed over and confirmed by Enter.
        EXPECT_EQ(v.focus(), u"grdProposal"_s);
        v.typeKeys(u"24"_s);
        EXPECT_EQ(v.focus(), u"cellEditor"_s);
        v.press(Qt::Key_Return);
        EXPECT_EQ(v.cell(0, C::Quantity), u"24"_s);
        EXPECT_EQ(v.cell(0, C::Reason), u"手入力"_s);
        EXPECT_EQ(v.grid()->currentIndex().row(), 1);
        s.prompt.clear();
        s.prompt.queueAnswers({true});
        v.press(Qt::Key_F10);
        EXPECT_EQ(s.texts(u"question"_s),
                  QStringList{u"提案2件で取込データを新規作成してもよろしいですか？"_s});
        // Staged lines count as ordered from now on: nothing more is proposed.
        EXPECT_EQ(v.cell(0, C::Quantity), u"0"_s);
        EXPECT_EQ(v.cell(0, C::Outstanding), u"24"_s);
        EXPECT_EQ(v.cell(1, C::Quantity), u"0"_s);
    });
    const QDate today = s.fx.clock().today();
    EXPECT_EQ(scanload::StagingTable(s.fx.db()).rows(),
              (std::vector<scanload::StagedRow>{{1, u"100000000001"_s, 24, 120, 2880, 1, today},
                                                {1, u"100000000002"_s, 10, 90, 900, 1, today}}));
    EXPECT_TRUE(QDir(s.fx.installDir() + u"/EXH"_s).entryList({u"IB*.TXT"_s}).size() == 1);

    // The reflect of the staged lines, as every staged line is ordered.
    s.press(Qt::Key_Right); // 反映
    s.prompt.clear();
    s.prompt.queueAnswers({true, true});
    s.press(Qt::Key_F10);
    EXPECT_EQ(orderRows(s), (QList<QVariantList>{{u"100000000001"_s, qint64(24), qint64(120), qint64(1)},
                                                 {u"100000000002"_s, qint64(10), qint64(90), qint64(1)}}));

    // Run again: the open orders count as stock, so nothing is proposed for those goods.
    inProposals(s, [&](ProposalView& v) {
        v.chooseSupplier(1);
        ASSERT_EQ(v.rows(), 2);
        EXPECT_EQ(v.cell(0, C::Outstanding), u"24"_s);
        EXPECT_EQ(v.cell(0, C::Quantity), u"0"_s);
        EXPECT_EQ(v.cell(1, C::Outstanding), u"10"_s);
        EXPECT_EQ(v.cell(1, C::Quantity), u"0"_s);
        s.prompt.clear();
        v.press(Qt::Key_F10);
        EXPECT_EQ(s.prompt.texts(), QStringList{u"取り込む提案がありません"_s});
    });
    EXPECT_EQ(s.fx.count(u"Hattyu"_s), 2);
}

TEST(ProposalWindow, ACellLeftAnyWayIsConfirmedAsEnterDoesOrRestored) {
    ScanloadScreen s;
    sell(s);
    s.open();
    using C = scanload::ProposalScreen;
    struct Leave {
        const char* how;
        QString typed;
        int key;      // the key that leaves the cell
        QString kept; // the first line's quantity afterwards
        bool told;    // the limit's message shown
    };
    const Leave cases[] = {
        {"Enter", u"5"_s, Qt::Key_Return, u"5"_s, false},
        {"Tab", u"6"_s, Qt::Key_Tab, u"6"_s, false},
        {"arrow down", u"7"_s, Qt::Key_Down, u"7"_s, false},
        {"Esc restores", u"8"_s, Qt::Key_Escape, u"12"_s, false},
        {"over the limit by Enter", u"30001"_s, Qt::Key_Return, u"12"_s, true},
        {"over the limit by Tab", u"30001"_s, Qt::Key_Tab, u"12"_s, true},
    };
    for (const Leave& c : cases) {
        SCOPED_TRACE(c.how);
        inProposals(s, [&](ProposalView& v) {
            v.chooseSupplier(1);
            ASSERT_EQ(v.rows(), 2);
            v.grid()->setCurrentIndex(v.grid()->model()->index(0, C::Quantity));
            s.prompt.clear();
            v.typeKeys(c.typed);
            v.press(c.key);
            EXPECT_EQ(v.cell(0, C::Quantity), c.kept);
            EXPECT_EQ(s.prompt.texts().contains(orders::limits::quantityMessage()), c.told);
        });
    }
    // F10 with the cell still open takes what it holds, as Enter would.
    inProposals(s, [&](ProposalView& v) {
        v.chooseSupplier(1);
        v.grid()->setCurrentIndex(v.grid()->model()->index(1, C::Quantity));
        v.typeKeys(u"3"_s);
        s.prompt.clear();
        s.prompt.queueAnswers({true});
        v.press(Qt::Key_F10);
    });
    const auto rows = scanload::StagingTable(s.fx.db()).rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].goodsCode, u"100000000002"_s);
    EXPECT_EQ(rows[1].quantity, 3);
}

TEST(ProposalWindow, AProposalSettingOutOfRangeRefusesTheStart) {
    storetest::StoreFixture fx;
    fx.setProcura(u"Proposal"_s, u"ServiceLevel"_s, u"120"_s);
    EXPECT_THROW(scanload::ScanloadSettings::from(fx.settings(core::Program::Scanload)), core::SetupError);
}

} // namespace
