/*
 * Posts one slip through prepared statements and times it. The constructor prepares every
 * statement once, in an array form or a one-row form as `unnests()` decides, and keeps the handles
 * that `post` queues by. `post` works in two flushes of one transaction: the first brings back the
 * numbers and goods rows, the second sends the rows built from them together with COMMIT. File
 * work follows only after that. Values are matched to statements purely by position, so the field
 * lists here and the value lists in `post` have to change together.
 */
#include "FloorPosting.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace floorc {

namespace {

std::string text(const QString& s) {
    return s.toStdString();
}
std::string dayText(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
}

} // namespace

// `week` and the month of `day` become part of column names, so one instance serves one week and
// one month. `m_lockStock` gets a statement only in the array form and otherwise stays -1, which
// `post` never queues.
FloorPosting::FloorPosting(std::unique_ptr<floorc::Db> db, const QString& folder, const QDate& day, int week)
    : m_db(std::move(db)), m_folder(text(folder)), m_day(dayText(day)) {
    floorc::Db& d = *m_db;
    // MAX over an empty table still yields one row, holding NULL; `post` turns that into number 1.
    m_max = d.prepare("SELECT MAX(処理ナンバー) FROM Hattyu");
    // A half-open text range stands in for a prefix search: digits sort before "A", so "202405010"
    // up to "202405010A" covers that prefix followed by further digits.
    m_serial = d.prepare("SELECT MAX(発注番号) FROM Hattyu WHERE 発注番号 >= ?1 AND 発注番号 < ?2");
    // The fields of a row, each with the type of its array where the rows go in as arrays.
    using Fields = std::vector<std::pair<std::string, std::string>>;
    // These 19 fields come first in all three inserts, in exactly the order in which `post` fills
    // its value list.
    const Fields common = {{"処理ナンバー", "BIGINT"},
                           {"発注番号", "TEXT"},
                           {"ＪＡＮ", "TEXT"},
                           {"商品コード", "TEXT"},
                           {"インストアコード", "TEXT"},
                           {"発注単価", "BIGINT"},
                           {"型番1", "TEXT"},
                           {"型番2", "TEXT"},
                           {"商品名", "TEXT"},
                           {"メーカーコード", "TEXT"},
                           {"メーカー名", "TEXT"},
                           {"仕入先コード", "BIGINT"},
                           {"仕入先名", "TEXT"},
                           {"担当者", "TEXT"},
                           {"レジ番号", "BIGINT"},
                           {"行番号", "BIGINT"},
                           {"自店コード", "TEXT"},
                           {"バーコード", "TEXT"},
                           {"取込日", "DATE"}};
    // Builds the names and the placeholders from one list, so both stay in step. The array form
    // reads `SELECT * FROM unnest(CAST(?1 AS BIGINT[]), CAST(?2 AS TEXT[]), …)`, the other `VALUES
    // (?1, ?2, …)`. unnest fills shorter arrays up with NULL, so all arrays of a slip need the
    // same length.
    const auto insert = [&](const Fields& more) {
        Fields all = common;
        all.insert(all.end(), more.begin(), more.end());
        std::string names, values;
        for (size_t i = 0; i < all.size(); ++i) {
            names += (i ? ", " : "") + all[i].first;
            const std::string mark = "?" + std::to_string(i + 1);
            values +=
                (i ? ", " : "") + (d.unnests() ? "CAST(" + mark + " AS " + all[i].second + "[])" : mark);
        }
        return d.prepare("INSERT INTO Hattyu (" + names + ") " +
                         (d.unnests() ? "SELECT * FROM unnest(" + values + ")" : "VALUES (" + values + ")"));
    };
    // With these 8 fields an order row has 27 values; `fieldCount` in `post` repeats that sum.
    m_insertOrder = insert({{"発注数", "BIGINT"},
                            {"発注金額", "BIGINT"},
                            {"発注日", "DATE"},
                            {"合計仕入数", "BIGINT"},
                            {"合計仕入金額", "BIGINT"},
                            {"入力発注日", "DATE"},
                            {"入荷予定日", "DATE"},
                            {"納入先店舗コード", "TEXT"}});
    m_insertPurchase = insert({{"今回仕入数", "BIGINT"},
                               {"今回仕入金額", "BIGINT"},
                               {"仕入日", "DATE"},
                               {"合計仕入数", "BIGINT"},
                               {"合計仕入金額", "BIGINT"},
                               {"入力検品日", "DATE"}});
    // A return row carries no running totals, so 19 + 4 = 23 values.
    m_insertReturn = insert(
        {{"今回仕入数", "BIGINT"}, {"今回仕入金額", "BIGINT"}, {"仕入日", "DATE"}, {"入力検品日", "DATE"}});
    // A column name cannot be a bound parameter, so it is put into the text here: week 3 in May
    // gives 仕入数3週 and 仕入数5月.
    const std::string w = "仕入数" + std::to_string(week) + "週";
    const std::string m = "仕入数" + std::to_string(day.month()) + "月";
    // The stock row's and the order row's changes, written on the values of one line: v.code,
    // v.stock … where they come from arrays, ?1, ?2 … where they are the row's own parameters.
    const auto stockSet = [&](const std::string& stock, const std::string& val, const std::string& amt,
                              const std::string& qty) {
        // Stock and stock value are overwritten with results `post` has computed, while the
        // counters are added to in the database. COALESCE is needed because NULL plus a quantity
        // would stay NULL.
        return "在庫 = " + stock + ", 在庫金額 = " + val + ", 仕入累計金額 = COALESCE(仕入累計金額, 0) + " +
               amt + ", 総仕入数 = COALESCE(総仕入数, 0) + " + qty + ", " + w + " = COALESCE(" + w +
               ", 0) + " + qty + ", " + m + " = COALESCE(" + m + ", 0) + " + qty;
    };
    // The day is ?3 and the order's slip number ?4 in both forms, which is why the amount comes in
    // as ?5.
    const auto receiveSet = [](const std::string& qty, const std::string& amt) {
        return "今回仕入数 = " + qty + ", 今回仕入金額 = " + amt +
               ", 仕入日 = ?3, 合計仕入数 = COALESCE(合計仕入数, 0) + " + qty +
               ", 合計仕入金額 = COALESCE(合計仕入金額, 0) + " + amt + ", 入力検品日 = ?3";
    };
    if (d.unnests()) {
        // PostgreSQL: every step of a slip is one statement over arrays, whatever its lines.
        // The goods rows come with their maker code and stock row, keyed by line; the stock
        // rows a purchase or return rewrites are locked first, as the program locks them.
        m_goods = d.prepare(
            "SELECT c.n, g.ＪＡＮ, g.インストアコード, g.バーコード, g.型番１, g.型番２, g.商品名, "
            "g.メーカー, "
            "s.商品コード, s.在庫, s.在庫金額, (SELECT MIN(メーカーコード) FROM Maker WHERE メーカー名 = "
            "g.メーカー) "
            "FROM unnest(CAST(?1 AS TEXT[])) WITH ORDINALITY AS c(code, n) "
            "JOIN GoodsMst g ON g.商品コード = c.code LEFT JOIN GoodsSub s ON s.商品コード = c.code");
        // The locks last until COMMIT, so the stock figures read after them cannot be changed by
        // another transaction before they are rewritten.
        m_lockStock = d.prepare(
            "SELECT 商品コード FROM GoodsSub WHERE 商品コード = ANY(CAST(?1 AS TEXT[])) FOR UPDATE");
        m_orderRow = d.prepare(
            "SELECT 発注番号, 商品コード FROM Hattyu WHERE 処理ナンバー = ANY(CAST(?1 AS BIGINT[]))");
        // A row has to match both the processing number and the order's slip number. A line that
        // misses leaves the update count short, which `post` checks.
        m_receive =
            d.prepare("UPDATE Hattyu SET " + receiveSet("v.qty", "v.amt") +
                      " FROM unnest(CAST(?1 AS BIGINT[]), CAST(?2 AS BIGINT[]), CAST(?5 AS BIGINT[])) "
                      "AS v(nr, qty, amt) WHERE Hattyu.処理ナンバー = v.nr AND Hattyu.発注番号 = ?4");
        // UPDATE … FROM changes a target row once even if several array entries match it. A code
        // therefore has to appear only once in a slip, or the count falls below the number of
        // lines and `post` throws.
        m_stock = d.prepare("UPDATE GoodsSub SET " + stockSet("v.stock", "v.val", "v.amt", "v.qty") +
                            " FROM unnest(CAST(?1 AS TEXT[]), CAST(?2 AS BIGINT[]), CAST(?3 AS BIGINT[]), "
                            "CAST(?4 AS BIGINT[]), CAST(?5 AS BIGINT[])) AS v(code, stock, val, amt, qty) "
                            "WHERE GoodsSub.商品コード = v.code");
    } else {
        // SQLite: one prepared statement a row, stepped in process, is the engine's fastest.
        m_goods = d.prepare("SELECT 0, g.ＪＡＮ, g.インストアコード, g.バーコード, g.型番１, g.型番２, "
                            "g.商品名, g.メーカー, "
                            "s.商品コード, s.在庫, s.在庫金額, (SELECT MIN(メーカーコード) FROM Maker "
                            "WHERE メーカー名 = g.メーカー) "
                            "FROM GoodsMst g LEFT JOIN GoodsSub s ON s.商品コード = g.商品コード WHERE "
                            "g.商品コード = ?1");
        m_orderRow = d.prepare("SELECT 発注番号, 商品コード FROM Hattyu WHERE 処理ナンバー = ?1");
        // Same parameter numbers as the array form, so the meaning of ?1 to ?5 does not depend on
        // the engine.
        m_receive = d.prepare("UPDATE Hattyu SET " + receiveSet("?2", "?5") +
                              " WHERE 処理ナンバー = ?1 AND 発注番号 = ?4");
        m_stock =
            d.prepare("UPDATE GoodsSub SET " + stockSet("?2", "?3", "?4", "?5") + " WHERE 商品コード = ?1");
    }
    // The record of a posting's file steps, written with the slip and cleared when its files
    // are done, as the program keeps it for a posting cut off before its files.
    m_stepsId = d.prepare("SELECT COALESCE(MAX(記録番号), 0) + 1 FROM SlipFileSteps");
    // The nine parameters follow the order of the value list at the end of `post`.
    m_stepsInsert =
        d.prepare("INSERT INTO SlipFileSteps (記録番号, レジ番号, プロセス番号, 営業日, 伝票番号, ログ位置, "
                  "ログ内容, ログ済, 日報内容) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    m_stepsLogged = d.prepare("UPDATE SlipFileSteps SET ログ済 = ?1 WHERE 記録番号 = ?2");
    m_stepsDone = d.prepare("DELETE FROM SlipFileSteps WHERE 記録番号 = ?1");
    // The folder has to exist before the report file below can be opened for writing.
    QDir().mkpath(folder);
    m_log = m_folder + "/floor.log";
    m_report = m_folder + "/floor.DAY";
    m_counter = m_folder + "/Numwrite.ini";
    // Each construction truncates the report to 65536 zero bytes, so runs start from a file of the
    // same size. A short write counts as failure.
    QFile f(QString::fromStdString(m_report));
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(65536, '\0')) != 65536)
        throw std::runtime_error("cannot write the floor's daily report");
}

// `slipNumber` needs at least nine characters, since it is cut at positions 8 and 9, and `first`
// must not be null. The time returned includes the file work when `files` is set.
double FloorPosting::post(Mode mode, const std::vector<FloorLine>& lines, const std::string& slipNumber,
                          std::int64_t orderFirst, bool files, std::int64_t* first) {
    using floorc::Value;
    floorc::Db& d = *m_db;
    const bool arrays = d.unnests();
    QElapsedTimer t;
    t.start();
    const bool moves = mode != Mode::Order;
    // The order's rows are taken to be numbered without gaps in line order: with `orderFirst` 500,
    // three lines receive 500, 501 and 502.
    std::vector<Value> codes, numbers;
    for (size_t i = 0; i < lines.size(); ++i) {
        codes.push_back(lines[i].code);
        numbers.push_back(orderFirst + std::int64_t(i));
    }
    // The write transaction opens before the reads, because the new numbers and stock values are
    // derived from what they return.
    d.queueBeginWrite();
    floorc::Rows serial, max, id, goodsRows;
    // Both vectors get their full size now, since `queue` is handed pointers to their elements and
    // the results are read only after the flush.
    std::vector<floorc::Rows> orders(arrays ? 1 : lines.size()), goodsPerLine(lines.size());
    // Locking has to precede the goods query below, or the stock it reads could already be out of
    // date.
    if (arrays) {
        if (moves)
            d.queue(m_lockStock, {floorc::arrayLiteral(codes)});
    }
    // Receiving an existing order takes no new serial; the same flag decides at the end whether
    // the counter file is rewritten.
    const bool newSerial = orderFirst == 0;
    if (newSerial)
        d.queue(m_serial, {slipNumber.substr(0, 9), slipNumber.substr(0, 9) + "A"}, &serial);
    d.queue(m_max, {}, &max);
    if (files)
        d.queue(m_stepsId, {}, &id);
    if (arrays) {
        d.queue(m_goods, {floorc::arrayLiteral(codes)}, &goodsRows);
        if (orderFirst)
            d.queue(m_orderRow, {floorc::arrayLiteral(numbers)}, &orders[0]);
    } else {
        for (size_t i = 0; i < lines.size(); ++i) {
            d.queue(m_goods, {lines[i].code}, &goodsPerLine[i]);
            if (orderFirst)
                d.queue(m_orderRow, {numbers[i]}, &orders[i]);
        }
    }
    // None of the result variables may be read before this point.
    d.flush();
    // Points into the result sets above, which must stay unchanged while the rows are built. Each
    // line's code needs a row in GoodsMst.
    std::vector<const floorc::Row*> goods(lines.size());
    if (arrays) {
        // A join promises no order, so the ordinality puts each row back with its line; it counts
        // from 1, so "1" goes to index 0.
        for (const floorc::Row& g : goodsRows)
            goods.at(size_t(std::stoll(*g[0]) - 1)) = &g;
    } else {
        for (size_t i = 0; i < lines.size(); ++i)
            goods[i] = &goodsPerLine[i].at(0);
    }

    std::int64_t n = max.at(0)[0] ? std::stoll(*max.at(0)[0]) + 1 : 1;
    *first = n;
    // Puts "0" in the ninth place, which marks the order's own rows: "202405012003" becomes
    // "202405010003".
    const std::string orderSlip = slipNumber.substr(0, 8) + "0" + slipNumber.substr(9);
    // The 19 common fields plus 8, 6 or 4 of the mode's own.
    const int fieldCount = mode == Mode::Order ? 27 : mode == Mode::Purchase ? 25 : 23;
    const int insertStatement = mode == Mode::Order      ? m_insertOrder
                                : mode == Mode::Purchase ? m_insertPurchase
                                                         : m_insertReturn;
    // Rows one by one (SQLite) or one array per field (PostgreSQL).
    std::vector<std::vector<Value>> rowColumns(static_cast<size_t>(fieldCount));
    std::vector<std::vector<Value>> receiveColumns(3), stockColumns(5);
    // Queues the row at once, or spreads its values over the columns, value k to column k.
    // `columns` must be at least as long as `v`.
    const auto row = [&](int statement, std::vector<std::vector<Value>>& columns, std::vector<Value> v) {
        if (!arrays) {
            d.queue(statement, v);
            return;
        }
        for (size_t k = 0; k < v.size(); ++k)
            columns[k].push_back(std::move(v[k]));
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const FloorLine& l = lines[i];
        const floorc::Row& g = *goods.at(i);
        const std::int64_t a = l.qty * l.price;
        if (orderFirst) {
            if (arrays) {
                receiveColumns[0].push_back(orderFirst + std::int64_t(i));
                receiveColumns[1].push_back(l.qty);
                receiveColumns[2].push_back(a);
            } else {
                d.queue(m_receive, {orderFirst + std::int64_t(i), l.qty, m_day, orderSlip, a});
            }
        }
        // Follows the common field list of the constructor; the indexes into `g` are the column
        // positions of the goods query, so the maker code is 11 and the maker name 7.
        std::vector<Value> v = {n++,
                                slipNumber,
                                opt(g[1]),
                                l.code,
                                opt(g[2]),
                                l.price,
                                opt(g[4]),
                                opt(g[5]),
                                opt(g[6]),
                                opt(g[11]),
                                opt(g[7]),
                                std::int64_t(1),
                                std::string("仕入先"),
                                std::string("1"),
                                std::int64_t(1),
                                std::int64_t(i + 1),
                                std::string("0001"),
                                opt(g[3]),
                                m_day};
        // A new order starts with totals of 0 and no arrival date, whereas a purchase row's totals
        // equal its own quantity and amount.
        if (mode == Mode::Order)
            v.insert(v.end(), {l.qty, a, m_day, std::int64_t(0), std::int64_t(0), m_day, Value{},
                               std::string("0001")});
        else if (mode == Mode::Purchase)
            v.insert(v.end(), {l.qty, a, m_day, l.qty, a, m_day});
        else
            v.insert(v.end(), {l.qty, a, m_day, m_day});
        row(insertStatement, rowColumns, std::move(v));
        // An order changes no stock.
        if (!moves)
            continue;
        // Goods without a stock row, or with NULL in it, count as 0.
        const std::int64_t stock = g[9] ? std::stoll(*g[9]) : 0;
        const std::int64_t value = g[10] ? std::stoll(*g[10]) : 0;
        // Only the stock side is negated for a return; the row queued above keeps the positive
        // quantity and amount.
        const std::int64_t q = mode == Mode::Return ? -l.qty : l.qty;
        const std::int64_t amount = mode == Mode::Return ? -a : a;
        const std::int64_t after = stock + q;
        // The value never goes below 0 and is 0 once no stock is left. With 5 in stock worth 500,
        // returning 2 at 120 leaves 3 worth 260; returning 4 at 150 leaves 1, and 500 - 600 is
        // raised to 0.
        const std::vector<Value> s = {l.code, after,
                                      after > 0 ? std::max<std::int64_t>(0, value + amount) : 0, amount, q};
        if (!arrays)
            d.queue(m_stock, s);
        else
            for (size_t k = 0; k < s.size(); ++k)
                stockColumns[k].push_back(s[k]);
    }
    // Filled in the array form only; the row form leaves them at 0 and skips the check on them.
    long received = 0, appended = 0, restocked = 0;
    if (arrays) {
        const auto literals = [](const std::vector<std::vector<Value>>& columns) {
            std::vector<Value> out;
            for (const std::vector<Value>& c : columns)
                out.push_back(floorc::arrayLiteral(c));
            return out;
        };
        if (orderFirst) {
            const std::vector<Value> r = literals(receiveColumns);
            // The amounts go last to become ?5, after the day and the slip number.
            d.queue(m_receive, {r[0], r[1], m_day, orderSlip, r[2]}, nullptr, &received);
        }
        d.queue(insertStatement, literals(rowColumns), nullptr, &appended);
        if (moves)
            d.queue(m_stock, literals(stockColumns), nullptr, &restocked);
    }
    const bool report = mode != Mode::Order;
    std::int64_t steps = 0;
    // Written in the slip's transaction, so the record is stored exactly when the slip is. The
    // filler grows with the slip: three lines give 900 characters of log text and 220 of report
    // text, or NULL for an order.
    if (files) {
        steps = std::stoll(*id.at(0)[0]);
        d.queue(m_stepsInsert,
                {steps, std::int64_t(1), std::int64_t(QCoreApplication::applicationPid()),
                 slipNumber.substr(0, 8), slipNumber, std::int64_t(0),
                 std::string(300 + 200 * lines.size(), 'x'), std::string("0"),
                 report ? floorc::Value(std::string(40 + 60 * lines.size(), 'x')) : floorc::Value{}});
    }
    d.queueText("COMMIT");
    d.flush();
    // The counts are known only after the flush that also carried COMMIT. `received` matters only
    // when an order was being received.
    if (arrays && (appended != long(lines.size()) || (orderFirst && received != long(lines.size())) ||
                   (moves && restocked != long(lines.size()))))
        throw std::runtime_error("the floor's posting changed other rows than its lines");
    if (files) {
        floorc::appendLog(m_log, 128 + 64 * lines.size());
        if (report) {
            // Marks the log as written before the report is touched, so the record shows which of
            // the two steps was reached.
            d.queue(m_stepsLogged, {std::string("1"), steps});
            d.flush();
            floorc::rewriteDailyReport(m_report);
        }
        // The record goes only after its log and report are done; deleting it earlier would lose
        // the trace of an interrupted posting.
        d.queue(m_stepsDone, {steps});
        d.flush();
        if (newSerial)
            floorc::rewriteCounter(m_counter, "[Bill]\r\nBillNumber=" + std::to_string(++m_bill) + "\r\n");
    }
    return double(t.nsecsElapsed()) / 1e6;
}

// Keeps a database NULL as NULL instead of turning it into empty text.
floorc::Value FloorPosting::opt(const std::optional<std::string>& v) {
    return v ? floorc::Value(*v) : floorc::Value{};
}

} // namespace floorc
