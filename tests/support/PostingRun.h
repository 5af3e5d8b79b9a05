#pragma once

#include "PostingGoods.h"
#include "StoreFixture.h"

#include <core/BusinessDay.h>
#include <core/DailyReport.h>
#include <core/LanLock.h>
#include <core/OperationLog.h>
#include <core/StoreServices.h>
#include <platform/Clock.h>
#include <platform/Prompt.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>
#include <procura/SlipPosting.h>

#include <QStringList>

#include <functional>
#include <memory>

namespace storetest {

// A recording prompt that also calls onPrompt as each box comes up (a test checks what holds then).
class WatchedPrompt : public plat::RecordingPrompt {
public:
    std::function<void()> onPrompt;
    void message(const QString& text, const QString& title = {}) override {
        watch();
        RecordingPrompt::message(text, title);
    }
    void error(const QString& text, const QString& title = {}) override {
        watch();
        RecordingPrompt::error(text, title);
    }
    bool warningYesNo(const QString& text, const QString& title = {}) override {
        watch();
        return RecordingPrompt::warningYesNo(text, title);
    }
    bool question(const QString& text, const QString& title = {}) override {
        watch();
        return RecordingPrompt::question(text, title);
    }

private:
    void watch() {
        if (onPrompt)
            onPrompt();
    }
};

// The program's start-up as far as a posting needs it, on a fixture installation: the settings,
// the business day, the day's operation log, the daily report and, in LAN mode, the LAN lock; then
// SlipPosting over them, with the message line recorded. Waits and retries do not sleep.
class PostingRun {
public:
    explicit PostingRun(StoreFixture& f) : PostingRun(f.db(), f.clock(), f.registry()) {}
    // The same on a store opened elsewhere (a program posting in a child process).
    PostingRun(core::Database& db, plat::FixedClock& clock, plat::Registry registry)
        : m_db(db), m_clock(clock), m_registry(std::move(registry)) {}

    // Reads the settings and opens the day's files, then finishes the file steps earlier postings
    // left undone, as the start-up does; false (with the reason in the prompt) when the business
    // day or the LAN lock refused.
    bool start();
    procura::PostSlipResult post(const procura::PostingHeader& header, const procura::SlipGrid& grid);

    // A header as the screen hands it over after a reset and the three lookups (the records below;
    // the shop in order mode only): order date today, delivery date tomorrow in order mode and
    // today otherwise.
    procura::PostingHeader header(orders::Mode mode) const;
    // The lines as line entry leaves them, from row 1: number, code (in the code column of
    // VMStocking), stock and outstanding "0", quantity, price, amount; then the totals.
    static procura::SlipGrid grid(orders::Mode mode, const std::vector<postingtest::Line>& lines,
                                  bool stocking);

    // What the header's lookups find: the fixture's supplier 1, staff 1 and shop "0002"; a run on
    // another store sets its own.
    orders::SupplierRecord supplier{1, QStringLiteral("東京商事")};
    orders::StaffRecord staff{1, QStringLiteral("山田太郎")};
    orders::ShopRecord shop{QStringLiteral("0002"), QStringLiteral("駅前店")};

    core::Settings settings;
    WatchedPrompt prompt;
    plat::RecordingShellOpener shell;
    QStringList messageLines;
    std::function<void(const QString&)> onMessageLine; // called with each message line too
    std::function<void(int)> engineSleep = [](int) {}; // the pause while another program writes
    // Set before start(): the log and the daily report wait for another station as the program
    // does (real pauses), for runs of several processes on one store.
    bool realWaits = false;
    std::unique_ptr<core::BusinessDay> day;
    std::unique_ptr<core::OperationLog> log;
    std::unique_ptr<core::DailyReport> report;
    std::unique_ptr<core::LanLock> lan;

private:
    core::Database& m_db;
    plat::FixedClock& m_clock;
    plat::Registry m_registry;
};

} // namespace storetest
