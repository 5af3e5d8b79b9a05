// F2 and F11 of the order entry controller without a window: when F2 prints and what it hands to
// the view, and the history panel's switch.
#include <procura/OrderScreen.h>

#include <support/OrderScreenFixture.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace procura;

namespace {

using C = SlipGrid::Column;

struct NoDialogs : LineDialogs {
    std::optional<QString> chooseGoods(const QList<orders::Candidate>&) override { return std::nullopt; }
    bool confirmMasterPrice() override { return false; }
};

// Records what the controller asks the window to print and to show.
struct RecordingView : OrderScreenView {
    QList<QList<LabelLine>> printed;
    int historyChanges = 0;
    bool printLabels(const QList<LabelLine>& lines) override {
        printed << lines;
        return true;
    }
    void historyChanged() override { ++historyChanges; }
};

class OrderEntryLabelsTest : public storetest::OrderScreenFixture {
protected:
    NoDialogs dialogs;
    RecordingView view;

    void start() {
        fx.setProcura(u"OTHER"_s, u"VMStocking"_s, u"NO"_s);
        startWith(dialogs, &view);
    }
    void orderLine() {
        SlipHeader& h = entry->header();
        h.supplier = orders::SupplierRecord{1, u"東京商事"_s};
        h.staff = orders::StaffRecord{1, u"山田太郎"_s};
        h.shop = orders::ShopRecord{u"0001"_s, u"本店"_s};
        ASSERT_TRUE(entry->checkGridEntry().ok);
        entry->grid().setCell(1, C::Code, u"100000000001"_s);
        entry->confirmCell(1, C::Code);
        entry->grid().setCell(1, C::Quantity, u"2"_s);
        entry->confirmCell(1, C::Quantity);
        ASSERT_EQ(entry->grid().cell(1, C::No), u"1"_s);
    }
};

} // namespace

// Outside purchase mode F2 prints with LabelSelectShiire 2 or KaiTagPrint "YES" only.
TEST_F(OrderEntryLabelsTest, WhenF2Prints) {
    const struct {
        const char16_t* select;
        const char16_t* kaiTag;
        bool prints;
    } cases[] = {
        {u"2", u"NO", true},  {u"0", u"YES", true}, {u"0", u"yes", true},
        {u"0", u"NO", false}, {u"1", u"NO", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.select).toStdString() + " " +
                     QString::fromUtf16(c.kaiTag).toStdString());
        fx.setVmpos(u"KIHON"_s, u"LabelSelectShiire"_s, QString::fromUtf16(c.select));
        fx.setVmpos(u"Kaitori"_s, u"KaiTagPrint"_s, QString::fromUtf16(c.kaiTag));
        view.printed.clear();
        start();
        orderLine();
        EXPECT_EQ(entry->labelsWanted(), c.prints);
        entry->printLabels();
        ASSERT_EQ(view.printed.size(), c.prints ? 1 : 0);
        if (c.prints) {
            ASSERT_EQ(view.printed[0].size(), 1);
            EXPECT_EQ(view.printed[0][0].count, 2);
            EXPECT_EQ(view.printed[0][0].label.price, u"¥210"_s);
        }
    }
}

TEST_F(OrderEntryLabelsTest, PurchaseModeAlwaysPrints) {
    fx.setVmpos(u"KIHON"_s, u"LabelSelectShiire"_s, u"0"_s);
    start();
    entry->switchF7();
    entry->reset();
    ASSERT_EQ(entry->mode(), orders::Mode::Purchase);
    EXPECT_TRUE(entry->labelsWanted());
}

TEST_F(OrderEntryLabelsTest, HistorySwitch) {
    start();
    // An empty slip: F11 hides, whatever the panel was.
    entry->showHistory(true);
    entry->toggleHistory();
    EXPECT_FALSE(entry->historyShown());
    entry->toggleHistory();
    EXPECT_FALSE(entry->historyShown());
    orderLine();
    entry->toggleHistory();
    EXPECT_TRUE(entry->historyShown());
    entry->toggleHistory();
    EXPECT_FALSE(entry->historyShown());
    EXPECT_EQ(view.historyChanges, 5);
    // The figures of the line's goods: 在庫 10 of the fixture.
    EXPECT_EQ(entry->history(1).stock, 10);
    EXPECT_EQ(entry->history(2).stock, 0);
}
