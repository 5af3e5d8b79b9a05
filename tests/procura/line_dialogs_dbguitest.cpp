// The dialogs of line entry on their own, driven by real key and mouse events on the offscreen
// platform: the duplicate-code selection, the goods search and the master price confirmation.
#include <procura/windows/Ex_Kanaken.h>
#include <procura/windows/MsgCheckInfo.h>
#include <procura/windows/MultiCodeCheck.h>

#include <support/StoreFixture.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orders::Candidate;
using namespace procura;

namespace {

// ASSERT_TRUE returns from the function it stands in, so a window that does not become active ends
// this helper but not the calling test, which goes on. The wait matters because
// QApplication::focusWidget() depends on an active window.
template <class W> void showActive(W& w) {
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A code that is goods A's ＪＡＮ and goods B's 型番１.
const QList<orders::Candidate> Candidates = {
    {u"100000000001"_s,
     u"4900000000016"_s,
     u"2100000000012"_s,
     u""_s,
     u"CH-100"_s,
     u"チョコ"_s,
     {false, true, false, false, false}},
    {u"100000000009"_s,
     u"4900000000092"_s,
     u""_s,
     u""_s,
     u"4900000000016"_s,
     u"型番の商品"_s,
     {false, false, false, false, true}},
};

} // namespace

// The five flags of a candidate line up with the first five columns, so the second flag of the
// first goods reddens its ＪＡＮ cell and the fifth flag of the second goods its 型番１ cell. Both red
// cells hold the same text, which is why the list expects it twice and the two positions are
// checked on their own.
TEST(MultiCodeCheck, ListsTheGoodsWithTheMatchedCellsInRed) {
    TfrmMultiCodeCheck w(Candidates);
    showActive(w);
    EXPECT_EQ(w.windowTitle(), u"重複コード選択"_s);
    QTableWidget* g = w.grid();
    ASSERT_EQ(g->rowCount(), 2);
    QStringList titles;
    for (int c = 0; c < g->columnCount(); ++c)
        titles << g->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titles, (QStringList{u"商品コード"_s, u"ＪＡＮ"_s, u"インストアコード"_s, u"バーコード"_s,
                                   u"型番１"_s, u"商品名"_s}));
    QStringList red;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c)
            if (g->item(r, c)->foreground().color() == QColor(Qt::red))
                red << g->item(r, c)->text();
    EXPECT_EQ(red, (QStringList{u"4900000000016"_s, u"4900000000016"_s}));
    EXPECT_EQ(g->item(0, 1)->text(), u"4900000000016"_s);
    EXPECT_EQ(g->item(1, 4)->text(), u"4900000000016"_s);
    EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(MultiCodeCheck, KeysAndDoubleClick) {
    struct Case {
        const char* name;
        QList<int> keys;
        bool open;
        int result;
        QString chosen;
    };
    // A rejected dialog still answers chosenCode() with its current row, here the first goods, so
    // a caller has to look at result() before using the code. Rejected is also the value a new
    // QDialog starts with; for F10 it means that nothing was answered yet, and the visible window
    // tells that case from F1.
    const Case cases[] = {
        {"Enter takes the current row",
         {Qt::Key_Down, Qt::Key_Return},
         false,
         QDialog::Accepted,
         u"100000000009"_s},
        {"F10 is swallowed", {Qt::Key_F10}, true, QDialog::Rejected, u"100000000001"_s},
        {"F1 cancels", {Qt::Key_F1}, false, QDialog::Rejected, u"100000000001"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmMultiCodeCheck w(Candidates);
        showActive(w);
        for (int k : c.keys)
            QTest::keyClick(w.grid(), Qt::Key(k));
        EXPECT_EQ(w.isVisible(), c.open);
        EXPECT_EQ(w.result(), c.result);
        EXPECT_EQ(w.chosenCode(), c.chosen);
    }
    TfrmMultiCodeCheck w(Candidates);
    showActive(w);
    QTableWidget* g = w.grid();
    // visualItemRect() gives viewport coordinates, so the mouse events go to the viewport and not
    // to the table widget, whose headers shift the origin.
    const QPoint at = g->visualItemRect(g->item(1, 5)).center();
    // An item view reports a double click only for the cell it saw pressed before, so the plain
    // click comes first.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(w.chosenCode(), u"100000000009"_s);
    TfrmMultiCodeCheck cancel(Candidates);
    showActive(cancel);
    auto* f1 = cancel.findChild<QPushButton*>(u"btnF1"_s);
    ASSERT_NE(f1, nullptr);
    EXPECT_EQ(f1->text(), u"F1 中止"_s);
    QTest::mouseClick(f1, Qt::LeftButton);
    EXPECT_EQ(cancel.result(), QDialog::Rejected);
}

// The first block sends keys that commonly answer a dialog and expects them to do nothing: Return,
// Enter and Space could press a button, and Escape would reject a plain QDialog. The table then
// covers the remaining ways to close the window, each on a dialog of its own.
TEST(MsgCheckInfo, OnlyYAndNAnswer) {
    {
        TfrmMsgCheckInfo w;
        showActive(w);
        EXPECT_EQ(w.windowTitle(), u"確認"_s);
        EXPECT_EQ(w.size(), QSize(290, 81));
        EXPECT_EQ(w.palette().color(QPalette::Window), QColor(255, 207, 255));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_Escape, Qt::Key_A})
            QTest::keyClick(target, k);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(target, Qt::Key_Y);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    struct Case {
        const char* name;
        std::function<void(TfrmMsgCheckInfo&)> act;
        int result;
    };
    const Case cases[] = {
        {"N", [](TfrmMsgCheckInfo& w) { QTest::keyClick(&w, Qt::Key_N); }, QDialog::Rejected},
        {"はい(Y)",
         [](TfrmMsgCheckInfo& w) {
             QTest::mouseClick(w.findChild<QPushButton*>(u"btnYes"_s), Qt::LeftButton);
         },
         QDialog::Accepted},
        {"いいえ(N)",
         [](TfrmMsgCheckInfo& w) {
             QTest::mouseClick(w.findChild<QPushButton*>(u"btnNo"_s), Qt::LeftButton);
         },
         QDialog::Rejected},
        {"close box", [](TfrmMsgCheckInfo& w) { w.close(); }, QDialog::Rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmMsgCheckInfo w;
        // Rejected is 0, the value a new dialog already has. Starting from -1 makes the N, いいえ and
        // close box cases prove that the answer was really set.
        w.setResult(-1);
        showActive(w);
        c.act(w);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), c.result);
    }
}

namespace {

// The goods search window on a fixture store, with a prompt that records.
struct Search {
    // Members are destroyed in reverse order, so the window goes first, then the prompt and the
    // store it was built with. Keep w last.
    storetest::StoreFixture fx;
    plat::RecordingPrompt prompt;
    std::unique_ptr<TfrmEx_Kanaken> w;

    TfrmEx_Kanaken& open() {
        // The window is made here and not with the struct, so that a test can insert goods into fx
        // first. search() and codes() use w unchecked and need this call before them.
        w = std::make_unique<TfrmEx_Kanaken>(fx.db(), prompt);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return *w;
    }
    // Types into the search box (kana through the input method) and presses Enter.
    void search(const QString& text) {
        QLineEdit* box = w->searchBox();
        box->clear();
        // An empty text counts as latin: keyClicks() then types nothing and Return searches with
        // an empty box. One character from 0x80 up sends the whole text through the input method,
        // because keyClicks() turns characters into Latin-1 and would lose kana.
        bool latin = true;
        for (QChar c : text)
            latin = latin && c.unicode() < 0x80;
        if (latin) {
            QTest::keyClicks(box, text);
        } else {
            QInputMethodEvent e;
            e.setCommitString(text);
            QCoreApplication::sendEvent(box, &e);
        }
        QTest::keyClick(box, Qt::Key_Return);
    }
    // The codes the grid lists, in its order.
    QStringList codes() const {
        QStringList list;
        QAbstractItemModel* m = w->grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            list << m->index(r, 0).data().toString();
        return list;
    }
};

} // namespace

TEST(Ex_Kanaken, OpensOnTheKanaFieldWithTheFocusInTheBox) {
    Search s;
    TfrmEx_Kanaken& w = s.open();
    EXPECT_EQ(w.windowTitle(), u"商品検索"_s);
    EXPECT_EQ(w.size(), QSize(785, 446));
    EXPECT_EQ(w.field(), TfrmEx_Kanaken::Field::Kana);
    EXPECT_TRUE(w.findChild<QRadioButton*>(u"rbKana"_s)->isChecked());
    EXPECT_EQ(w.searchBox()->maxLength(), 10);
    EXPECT_EQ(QApplication::focusWidget(), w.searchBox());
    EXPECT_TRUE(s.codes().isEmpty()) << "no goods without a name";
    QStringList titles;
    for (int c = 0; c < 5; ++c)
        titles << w.grid()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{u"商品コード"_s, u"商品名カナ"_s, u"商品名"_s, u"ＪＡＮ"_s, u"型番１"_s}));
    QStringList captions;
    for (int n = 1; n <= 6; ++n)
        captions << w.findChild<QPushButton*>(u"btnF%1"_s.arg(n))->text();
    EXPECT_EQ(captions, (QStringList{u"F1中止"_s, u"F2入力"_s, u"F3 商品名"_s, u"F4 カナ"_s, u"F5 型番"_s,
                                     u"F6 仕入先"_s}));
}

TEST(Ex_Kanaken, FieldKeysSetTheBox) {
    struct Case {
        Qt::Key key;
        const char16_t* radio;
        int maxLength;
        bool inputMethod;
    };
    // The window opens on the kana field, so F4 comes last, when there is another field to switch
    // back from. Name and kana keep the input method on for Japanese text; model and supplier turn
    // it off.
    const Case cases[] = {
        {Qt::Key_F3, u"rbName", 20, true},
        {Qt::Key_F5, u"rbModel", 18, false},
        {Qt::Key_F6, u"rbSupplier", 5, false},
        {Qt::Key_F4, u"rbKana", 10, true},
    };
    Search s;
    TfrmEx_Kanaken& w = s.open();
    QTest::keyClick(w.searchBox(), Qt::Key_Return); // to the grid
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.radio).toStdString());
        QTest::keyClick(QApplication::focusWidget(), c.key);
        EXPECT_TRUE(w.findChild<QRadioButton*>(QString::fromUtf16(c.radio))->isChecked());
        EXPECT_EQ(w.searchBox()->maxLength(), c.maxLength);
        EXPECT_EQ(w.searchBox()->testAttribute(Qt::WA_InputMethodEnabled), c.inputMethod);
        EXPECT_EQ(QApplication::focusWidget(), w.searchBox());
    }
    // A click on the radio group does the same.
    QTest::mouseClick(w.findChild<QRadioButton*>(u"rbModel"_s), Qt::LeftButton);
    EXPECT_EQ(w.field(), TfrmEx_Kanaken::Field::Model);
    // F2 goes back to the box from the grid.
    w.grid()->setFocus();
    QTest::keyClick(w.grid(), Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), w.searchBox());
}

TEST(Ex_Kanaken, Searches) {
    struct Case {
        const char* name;
        Qt::Key field;
        QString text;
        QStringList codes;
    };
    // The apostrophe and the percent sign have to be taken as plain characters of the name. An
    // empty supplier box drops the supplier condition. The kana case lists 300000000002 before
    // 200000000001, so its order comes from the kana and not from the goods code.
    const Case cases[] = {
        {"name with an apostrophe", Qt::Key_F3, u"O'"_s, {u"300000000001"_s}},
        {"name prefix with a wildcard character", Qt::Key_F3, u"5%"_s, {u"300000000002"_s}},
        {"model prefix", Qt::Key_F5, u"LR"_s, {u"200000000001"_s}},
        {"supplier", Qt::Key_F6, u"2"_s, {u"100000000003"_s, u"200000000001"_s}},
        {"supplier, empty: every goods",
         Qt::Key_F6,
         u""_s,
         {u"100000000001"_s, u"100000000002"_s, u"100000000003"_s, u"200000000001"_s, u"200000000002"_s,
          u"300000000001"_s, u"300000000002"_s}},
        {"kana, two letters in kana order", Qt::Key_F4, u"ｶﾝ"_s, {u"300000000002"_s, u"200000000001"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Search s;
        auto goods = [&](const QString& code, const QString& name, const QString& kana) {
            storetest::Goods g;
            g.code = code;
            g.name = name;
            g.kana = kana;
            // Supplier 3 keeps both added goods out of the search for supplier 2, while the empty
            // supplier search still finds them.
            g.shiire = 3;
            s.fx.insertGoods(g);
        };
        goods(u"300000000001"_s, u"O'Brien ナッツ"_s, u"ｵﾌﾞﾗｲｴﾝ"_s);
        goods(u"300000000002"_s, u"5%引き 缶詰"_s, u"ｶﾝｳﾞﾒ"_s); // ｶﾝｳ before ｶﾝﾃ
        TfrmEx_Kanaken& w = s.open();
        QTest::keyClick(w.searchBox(), c.field);
        s.search(c.text);
        EXPECT_EQ(s.codes(), c.codes);
        EXPECT_EQ(QApplication::focusWidget(), w.grid());
        // The search makes the first row current by itself, so Return can answer without an arrow
        // key before it.
        EXPECT_EQ(w.grid()->currentIndex().row(), 0);
        EXPECT_TRUE(s.prompt.entries.isEmpty()) << s.prompt.texts().join(u" | "_s).toStdString();
        // Enter on the grid answers with the current row's goods.
        QTest::keyClick(w.grid(), Qt::Key_Return);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(w.chosenCode(), c.codes.value(0));
    }
}

// The box takes the letter, so the check falls to Enter. The error goes to the prompt, the focus
// stays in the box for a correction, and F1 still closes the window. The expected text comes from
// GoodsSearch itself, so a new wording does not break the test.
TEST(Ex_Kanaken, SupplierThatIsNoNumberIsAnErrorAndTheWindowStays) {
    Search s;
    TfrmEx_Kanaken& w = s.open();
    QTest::keyClick(w.searchBox(), Qt::Key_F6);
    QTest::keyClicks(w.searchBox(), u"1a"_s);
    QTest::keyClick(w.searchBox(), Qt::Key_Return);
    ASSERT_EQ(s.prompt.entries.size(), 1);
    EXPECT_EQ(s.prompt.entries[0].text, procura::GoodsSearch::notNumberMessage(u"1a"_s));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), w.searchBox());
    // F1 cancels.
    QTest::keyClick(w.searchBox(), Qt::Key_F1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
}
