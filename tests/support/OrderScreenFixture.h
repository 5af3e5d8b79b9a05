#pragma once

// The order entry controller without a window on a store fixture, for the controller tests of
// Procura: the set-up they share and the ways they fill the header and type cells.
#include <procura/OrderScreen.h>

#include <support/PostingGoods.h>
#include <support/StoreFixture.h>
#include <support/WindowServices.h>

#include <core/StoreServices.h>
#include <platform/Prompt.h>
#include <platform/ShellOpen.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace storetest {

// The dialogs a window would show: the duplicate-code window takes its first goods, the master
// price question is answered No. Each question is counted.
struct ScriptedLineDialogs : procura::LineDialogs {
    int goodsChoices = 0;
    int priceQuestions = 0;
    std::optional<QString> chooseGoods(const QList<orders::Candidate>& candidates) override {
        ++goodsChoices;
        return candidates.isEmpty() ? std::nullopt : std::optional<QString>(candidates.first().code);
    }
    bool confirmMasterPrice() override {
        ++priceQuestions;
        return false;
    }
};

// One controller on a fixture installation with VMStocking "NO" and the bill number 12, with
// recording doubles for prompts and the shell. A test states its settings and rows on fx first;
// start() then builds the controller on them.
class OrderScreenFixture : public ::testing::Test, protected WindowServices {
protected:
    using C = procura::SlipGrid::Column;

    StoreFixture fx;
    ScriptedLineDialogs dialogs;
    std::unique_ptr<procura::OrderScreen> entry;

    void SetUp() override {
        fx.setProcura(QStringLiteral("OTHER"), QStringLiteral("VMStocking"), QStringLiteral("NO"));
        fx.setIni(fx.installation().numwriteIni(), QStringLiteral("Bill"), QStringLiteral("BillNumber"),
                  QStringLiteral("12"));
    }

    void start() { startWith(dialogs); }

    // The same with other dialogs and, where a test watches what would be painted, a view.
    void startWith(procura::LineDialogs& lineDialogs, procura::OrderScreenView* view = nullptr) {
        entry =
            std::make_unique<procura::OrderScreen>(buildServices(fx, core::Program::Procura), lineDialogs);
        entry->setView(view);
        ASSERT_EQ(entry->start(), procura::StartUp::Outcome::Ready);
    }

    // The header as its lookups leave it: supplier 1, staff 1 and, where the mode has one, shop 0002.
    void header(bool shop) {
        procura::SlipHeader& h = entry->header();
        h.supplier = orders::SupplierRecord{1, QStringLiteral("東京商事")};
        h.staff = orders::StaffRecord{1, QStringLiteral("山田太郎")};
        if (shop)
            h.shop = orders::ShopRecord{QStringLiteral("0002"), QStringLiteral("駅前店")};
        ASSERT_TRUE(entry->checkGridEntry().ok);
    }
    // A cell typed and confirmed with Enter.
    void type(int row, int column, const QString& text) {
        entry->grid().setCell(row, column, text);
        entry->confirmCell(row, column);
    }
    void typeLine(int row, const postingtest::Line& l) {
        type(row, C::Code, l.code);
        type(row, C::Quantity, QString::number(l.q));
        type(row, C::Price, QString::number(l.p));
    }
};

} // namespace storetest
