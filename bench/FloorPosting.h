#pragma once

#include "FloorDb.h"

#include <core/orders/SlipMode.h>

#include <QDate>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace floorc {

// The same posting written on the engine's C interface, on its own copy of the store: the same
// reads (the goods rows with their stock and maker code, the serial, MAX(処理ナンバー), the loaded
// order rows, the stock rows locked on PostgreSQL), the same rows and stock changes with statements
// prepared once, in one write transaction with the record of the file steps to come, and then the
// same file work, clearing that record as the program does. On SQLite a statement is one row; on
// PostgreSQL a statement takes the slip's rows as one array per field, as the program sends them,
// and the transaction is two pipelines.
struct FloorLine {
    std::string code;
    std::int64_t qty = 0;
    std::int64_t price = 0;
};

class FloorPosting {
public:
    using Mode = orders::Mode;
    // On its own copy of the store; the file work goes to `folder`. `week` is the week of the
    // eight-week cycle the purchase counters take.
    FloorPosting(std::unique_ptr<Db> db, const QString& folder, const QDate& day, int week);

    // One slip; `orderFirst` is the first processing number of the order a purchase receives
    // (0: none). Returns the milliseconds and the first processing number written.
    //
    // Why this is the fastest honest form: the transaction is two exchanges with the engine. The
    // first (BEGIN, the write lock, the row locks, every read the rows need: serial, MAX(処理ナンバー),
    // the goods with maker code and stock, the loaded order rows, the next file-step record) goes
    // out as one pipeline on PostgreSQL; the second (the order rows' receipt, the new rows, the
    // stock rows, the file-step record and COMMIT) likewise, each of its steps one statement over
    // arrays of the slip's values as the program sends them. Nothing can be sent before the reads
    // come back, because the rows are made of what they return. After COMMIT the same file work
    // with the same syncs, and the record's two updates, which the program makes as durable steps
    // of their own. SQLite runs in process: there each statement is one prepared row stepped at
    // once, with the syncs of WAL at COMMIT.
    double post(Mode mode, const std::vector<FloorLine>& lines, const std::string& slipNumber,
                std::int64_t orderFirst, bool files, std::int64_t* first);

private:
    static Value opt(const std::optional<std::string>& v);

    std::unique_ptr<Db> m_db;
    std::string m_folder, m_day, m_log, m_report, m_counter;
    int m_goods, m_lockStock = -1, m_max, m_serial, m_insertOrder, m_insertPurchase, m_insertReturn,
                 m_orderRow, m_receive, m_stock, m_stepsId, m_stepsInsert, m_stepsLogged, m_stepsDone;
    int m_bill = 1;
};

} // namespace floorc
