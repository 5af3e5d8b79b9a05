/*
 * Drives the slip search window with simulated keys and mouse clicks and checks what its table
 * shows, how it closes and which slip number it answers. Each test builds its own window on the
 * same three rows and waits until it is active before sending events. The answer is then read from
 * the window object itself: result() for accepted or rejected, chosenSlipNumber() for the current
 * row, which still holds once the window is hidden.
 */
#include <procura/windows/ProcuraDayFind.h>

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using procura::SlipSearchRow;
using procura::TfrmProcuraDayFind;

namespace {

// The slip numbers differ while two rows share a supplier, so the number alone tells which row was
// chosen. 1234567 makes the amount column show two separators.
const QList<procura::SlipSearchRow> Rows = {
    {u"2008050100001"_s, u"東京商事"_s, 2, 380},
    {u"2008050100002"_s, u"大阪物産"_s, 1, 1234567},
    {u"2008050100003"_s, u"東京商事"_s, 5, 0},
};

// Shows the window and waits until it takes the keys.
void showActive(TfrmProcuraDayFind& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

} // namespace

TEST(ProcuraDayFind, ShowsTheFoundSlips) {
    TfrmProcuraDayFind w(Rows);
    showActive(w);
    EXPECT_EQ(w.windowTitle(), u"発注番号"_s);
    QTableWidget* g = w.grid();
    ASSERT_EQ(g->rowCount(), 3);
    ASSERT_EQ(g->columnCount(), 4);
    QStringList titles;
    for (int c = 0; c < 4; ++c)
        titles << g->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titles, (QStringList{u"発注番号"_s, u"仕入先名"_s, u"商品数"_s, u"発注金額"_s}));
    EXPECT_EQ(g->item(1, 0)->text(), u"2008050100002"_s);
    EXPECT_EQ(g->item(1, 1)->text(), u"大阪物産"_s);
    EXPECT_EQ(g->item(1, 2)->text(), u"1"_s);
    EXPECT_EQ(g->item(1, 3)->text(), u"1,234,567"_s);
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    // No key was sent yet, so the first row is the choice from the start.
    EXPECT_EQ(w.chosenSlipNumber(), u"2008050100001"_s);
    auto* f1 = w.findChild<QPushButton*>(u"btnF1"_s);
    auto* f10 = w.findChild<QPushButton*>(u"btnF10"_s);
    ASSERT_TRUE(f1 && f10);
    EXPECT_EQ(f1->text(), u"F1 中止"_s);
    EXPECT_EQ(f10->text(), u"F10 決定"_s);
    EXPECT_EQ(f1->focusPolicy(), Qt::NoFocus);
}

TEST(ProcuraDayFind, KeysAnswerOkOrCancel) {
    struct Case {
        Qt::Key key;
        int result;
    };
    const Case cases[] = {
        {Qt::Key_Return, QDialog::Accepted}, {Qt::Key_Enter, QDialog::Accepted},
        {Qt::Key_F10, QDialog::Accepted},    {Qt::Key_F1, QDialog::Rejected},
        {Qt::Key_Escape, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        TfrmProcuraDayFind w(Rows);
        showActive(w);
        // Two steps down from the first row reach the third, whose number is expected below for
        // cancelling as well.
        QTest::keyClick(w.grid(), Qt::Key_Down);
        QTest::keyClick(w.grid(), Qt::Key_Down);
        QTest::keyClick(w.grid(), c.key);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), c.result);
        EXPECT_EQ(w.chosenSlipNumber(), u"2008050100003"_s);
    }
}

TEST(ProcuraDayFind, OtherKeysLeaveTheWindowOpen) {
    TfrmProcuraDayFind w(Rows);
    showActive(w);
    for (Qt::Key k : {Qt::Key_F2, Qt::Key_F9, Qt::Key_A, Qt::Key_Space})
        QTest::keyClick(w.grid(), k);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.chosenSlipNumber(), u"2008050100001"_s);
}

TEST(ProcuraDayFind, ButtonsAndDoubleClick) {
    {
        TfrmProcuraDayFind w(Rows);
        showActive(w);
        QTest::mouseClick(w.findChild<QPushButton*>(u"btnF10"_s), Qt::LeftButton);
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    {
        TfrmProcuraDayFind w(Rows);
        showActive(w);
        QTest::mouseClick(w.findChild<QPushButton*>(u"btnF1"_s), Qt::LeftButton);
        EXPECT_EQ(w.result(), QDialog::Rejected);
    }
    {
        TfrmProcuraDayFind w(Rows);
        showActive(w);
        QTableWidget* g = w.grid();
        // visualRect answers in viewport coordinates, so the clicks go to the viewport and not to
        // the table; index 1 is the second row.
        const QRect cell = g->visualRect(g->model()->index(1, 1));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(w.chosenSlipNumber(), u"2008050100002"_s);
    }
}
