/*
 * Runs the SQL around the Hattyu order rows: numbering, removal of old rows, slip listings, lines
 * for EOS and fax, and the question whether goods are still on order. Result rows pass through an
 * OrderRowReader built from the statement's record, so a column reaches its OrderRow field by name
 * or AS name; columns without such a field are read separately. Conditions handed in by callers
 * become SQL text, while their values stay bound parameters. Statements that are kept prepared are
 * finished after reading, before they run again.
 */
#include "OrderStore.h"

#include <core/SlipNumber.h>

#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

// The reader is built before the first next(), as the record already describes the columns once
// the statement has run.
std::vector<OrderRow> rowsOf(QSqlQuery& q) {
    std::vector<OrderRow> rows;
    const OrderRowReader reader(q.record());
    while (q.next())
        rows.push_back(reader.read(q));
    return rows;
}

QList<OrderStore::SlipSummary> summariesOf(QSqlQuery& q) {
    const OrderRowReader reader(q.record());
    // The line count has no field in OrderRow, so it is read by position; the summed amount
    // arrives in orderAmount through its AS name.
    const int count = q.record().indexOf(u"商品数"_s);
    QList<OrderStore::SlipSummary> slips;
    while (q.next()) {
        const OrderRow r = reader.read(q);
        slips.append({r.slipNumber, r.supplierName, q.value(count).toLongLong(), r.orderAmount});
    }
    return slips;
}

// The order rows of one slip with the stock row and the master record of each goods. Hattyu's own
// fields come first, so a name the master shares finds Hattyu's field; the joins only add the
// stock and, as the last columns, the master record.
const QString slipLinesStatement =
    u"SELECT Hattyu.処理ナンバー, Hattyu.商品コード, Hattyu.ＪＡＮ, Hattyu.インストアコード, "
    "Hattyu.バーコード, Hattyu.型番1, Hattyu.商品名, Hattyu.発注数, "
    "COALESCE(Hattyu.合計仕入数, 0) AS 合計仕入数, Hattyu.発注単価, Hattyu.発注金額, "
    "COALESCE(Hattyu.合計仕入金額, 0) AS 合計仕入金額, Hattyu.仕入先コード, Hattyu.仕入先名, "
    "GoodsSub.商品コード AS sub_code, GoodsSub.在庫, "_s +
    GoodsInfo::columns(u"GoodsMst"_s) +
    u" FROM Hattyu "
    "LEFT OUTER JOIN GoodsSub ON (GoodsSub.商品コード = Hattyu.商品コード) "
    "LEFT OUTER JOIN GoodsMst ON (GoodsMst.商品コード = Hattyu.商品コード) "
    "WHERE Hattyu.発注番号 = :HatsuNo "
    "ORDER BY Hattyu.処理ナンバー"_s;

// It begins with AND and must follow an existing condition. A NULL flag counts as not inspected
// and a NULL quantity as 0, so 10 ordered with NULL received is pending with 10.
const QString pendingCondition = u" AND "_s + core::kindCondition(core::SlipKind::Order) +
                                 u" AND COALESCE(検品済フラグ, FALSE) = FALSE"
                                 u" AND COALESCE(発注数, 0) - COALESCE(合計仕入数, 0) > 0"_s;

// Run by every posting: kept prepared.
core::FastStatement& maxProcessingNumber(const core::Database& db) {
    return db.fastStatement(u"SELECT MAX(処理ナンバー) AS 最大 FROM Hattyu"_s);
}
} // namespace

// Nothing is reserved: the same number comes back for as long as the table's maximum is unchanged.
qint64 OrderStore::nextProcessingNumber() const {
    askNextProcessingNumber();
    return takeNextProcessingNumber();
}

// Split from the reading so that a caller can do other work between the two calls. Both halves
// reach the statement through maxProcessingNumber, so take must follow ask without another run of
// it in between.
void OrderStore::askNextProcessingNumber() const {
    maxProcessingNumber(m_db).exec();
}

qint64 OrderStore::takeNextProcessingNumber() const {
    core::FastStatement& q = maxProcessingNumber(m_db);
    // MAX over an empty table still returns one row, holding NULL, so both cases are tested. A
    // maximum of 4711 gives 4712, an empty table gives 1.
    const std::optional<qint64> max = q.next() && !q.isNull(0) ? std::optional(q.int64(0)) : std::nullopt;
    q.finish();
    return max ? *max + 1 : 1;
}

int OrderStore::deleteOldRows(QDate today, int days) const {
    // A day count below 1 or an invalid date deletes nothing; without this test a count of 0 would
    // remove everything before today.
    if (days < 1 || !today.isValid())
        return 0;
    // The comparison is strict: with 30 days on the 31st the limit is the 1st of that month, and
    // rows imported on the 1st stay. Rows with a NULL import day stay as well.
    QSqlQuery q =
        m_db.exec(u"DELETE FROM Hattyu WHERE 取込日 < :DayCount"_s, {{u":DayCount"_s, today.addDays(-days)}});
    return q.numRowsAffected();
}

std::optional<std::pair<qint64, qint64>> OrderStore::processingRange(const QString& slipNumber) const {
    QSqlQuery q = m_db.exec(
        u"SELECT MIN(処理ナンバー) AS 最小, MAX(処理ナンバー) AS 最大 FROM Hattyu WHERE 発注番号 = :No"_s,
        {{u":No"_s, slipNumber}});
    // The aggregates return a row even for an unknown slip, so it is the NULL that shows there are
    // no lines.
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return std::pair{q.value(0).toLongLong(), q.value(1).toLongLong()};
}

// The period includes from and excludes before. Newest means the highest processing number, not
// the latest order day. Lines of a single piece are passed over, as are slip numbers whose ninth
// character is not 0.
QString OrderStore::newestUnreceivedOrder(QDate from, QDate before) const {
    return m_db
        .scalar(u"SELECT 発注番号 FROM Hattyu WHERE substr(発注番号, 9, 1) = '0' AND 発注日 < :Before "
                u"AND 発注日 >= :From AND 合計仕入数 = 0 AND 発注数 > 1 ORDER BY 処理ナンバー DESC LIMIT 1"_s,
                {{u":Before"_s, before.toString(Qt::ISODate)}, {u":From"_s, from.toString(Qt::ISODate)}})
        .toString();
}

std::vector<OrderRow> OrderStore::slipRows(const QString& slipNumber, const QString& condition,
                                           const Params& params) const {
    // The slip number takes the name :SlipNo, so the caller's condition must use other names for
    // its own values.
    Params p{{u":SlipNo"_s, slipNumber}};
    p.insert(p.end(), params.begin(), params.end());
    QString where = u" WHERE 発注番号 = :SlipNo"_s;
    if (!condition.isEmpty())
        where += u" AND "_s + condition;
    return select(u"発注番号, ＪＡＮ, 商品コード, インストアコード, バーコード, 型番1, 商品名, "
                  "メーカー名, 発注数, 発注単価, 発注金額, 今回仕入数, 今回仕入金額, 仕入先コード, "
                  "仕入先名, 入荷予定日, 納入先店舗コード, 自店コード, 担当者"_s,
                  where + u" ORDER BY 処理ナンバー"_s, p);
}

// group is an SQL expression, not a value. Its result is named メーカー名 so that the reader delivers
// it in makerName, whatever the expression really yields. The range includes both ends and
// compares the slip numbers as the database orders them.
QList<OrderStore::SlipGroup> OrderStore::slipsBetween(const QString& from, const QString& to,
                                                      const QString& group) const {
    // COALESCE makes a NULL supplier name equal to an empty one, so DISTINCT does not list such a
    // slip twice.
    const QString sql =
        !group.isEmpty()
            ? u"SELECT DISTINCT 発注番号, COALESCE(仕入先名, '') AS 仕入先名, %1 AS メーカー名 FROM Hattyu "
              "WHERE 発注番号 BETWEEN :FromNo AND :ToNo ORDER BY 1, 2, 3"_s.arg(group)
            : u"SELECT DISTINCT 発注番号, COALESCE(仕入先名, '') AS 仕入先名 FROM Hattyu "
              "WHERE 発注番号 BETWEEN :FromNo AND :ToNo ORDER BY 1, 2"_s;
    QSqlQuery q = m_db.exec(sql, {{u":FromNo"_s, from}, {u":ToNo"_s, to}});
    QList<SlipGroup> slips;
    const OrderRowReader reader(q.record());
    while (q.next()) {
        const OrderRow r = reader.read(q);
        slips.append({r.slipNumber, r.supplierName, group.isEmpty() ? QString() : r.makerName});
    }
    return slips;
}

std::vector<OrderRow> OrderStore::select(const QString& select, const QString& rest,
                                         const Params& params) const {
    // rest is joined directly after the table name and therefore has to begin with a space.
    QSqlQuery q = m_db.exec(u"SELECT "_s + select + u" FROM Hattyu"_s + rest, params);
    return rowsOf(q);
}

// inRun is SQL text that follows an AND and can use the alias h for Hattyu. The inner joins drop
// order lines whose supplier or goods has no master record. The order by supplier keeps the lines
// of one supplier together.
std::vector<OrderStore::EosLine> OrderStore::eosLines(const QString& inRun, const Params& params) const {
    QSqlQuery q =
        m_db.exec(u"SELECT h.処理ナンバー, h.仕入先コード, h.ＪＡＮ, h.発注数, h.発注単価, h.発注金額,"
                  u" sh.ＴＥＬ２ AS ＴＥＬ２, sh.備考 AS 備考, g.容量 AS 容量, g.金額１０ AS 金額１０,"
                  u" g.商品名カナ AS 商品名カナ"
                  u" FROM Hattyu h"
                  u" INNER JOIN Shiire sh ON (sh.仕入先コード = h.仕入先コード)"
                  u" INNER JOIN GoodsMst g ON (g.商品コード = h.商品コード)"
                  u" WHERE sh.取引区分 = '2' AND "_s +
                      inRun + u" ORDER BY h.仕入先コード, h.処理ナンバー"_s,
                  params);
    const OrderRowReader reader(q.record());
    std::vector<EosLine> lines;
    while (q.next()) {
        EosLine l;
        l.order = reader.read(q);
        // These columns come from the joined masters and have no OrderRow field, so they are
        // fetched by name here.
        l.tel2 = q.value(u"ＴＥＬ２"_s).toString();
        l.remarks = q.value(u"備考"_s).toString();
        l.capacity = q.value(u"容量"_s).toString();
        l.price10 = q.value(u"金額１０"_s).toLongLong();
        l.kana = q.value(u"商品名カナ"_s).toString();
        lines.push_back(std::move(l));
    }
    return lines;
}

// Supplier and goods must exist, as for the EOS lines, but a missing shop, staff member or stock
// row keeps the line and leaves those fields empty or 0. Staff codes are cast because the order
// holds them as text: "7" finds staff 7, "07" does not.
std::vector<OrderStore::FaxLine> OrderStore::faxLines(const QString& inRun, const Params& params) const {
    QSqlQuery q = m_db.exec(
        u"SELECT h.処理ナンバー, h.発注番号, h.ＪＡＮ, h.商品コード, h.取込日, h.発注数, h.発注単価, "
        u"h.発注金額,"
        u" h.発注日, g.型番１ AS 型番１, g.型番２ AS 型番２, h.商品名, h.仕入先コード, sh.仕入先名１ AS "
        u"仕入先名１,"
        u" sh.郵便番号 AS 郵便番号, sh.住所１ AS 住所１, sh.ＴＥＬ AS ＴＥＬ, sh.ＦＡＸ AS ＦＡＸ,"
        u" sh.仕入先担当 AS 仕入先担当, h.担当者, st.担当者名 AS 担当者名, h.行番号, h.納入先店舗コード,"
        u" sp.店舗名 AS 店舗名, gs.在庫 AS 在庫"
        u" FROM Hattyu h"
        u" INNER JOIN Shiire sh ON (sh.仕入先コード = h.仕入先コード)"
        u" INNER JOIN GoodsMst g ON (g.商品コード = h.商品コード)"
        u" LEFT OUTER JOIN Shop sp ON (sp.ＳＨＯＰコード = h.納入先店舗コード)"
        u" LEFT OUTER JOIN Staff st ON (CAST(st.担当者コード AS TEXT) = h.担当者)"
        u" LEFT OUTER JOIN GoodsSub gs ON (gs.商品コード = h.商品コード)"
        u" WHERE sh.取引区分 = '1' AND "_s +
            inRun + u" ORDER BY h.処理ナンバー"_s,
        params);
    const OrderRowReader reader(q.record());
    std::vector<FaxLine> lines;
    while (q.next()) {
        FaxLine l;
        l.order = reader.read(q);
        // The full-width digit keeps the master's 型番１ apart from Hattyu's 型番1, so the reader
        // passes it by and it is read here.
        l.model1 = q.value(u"型番１"_s).toString();
        l.model2 = q.value(u"型番２"_s).toString();
        l.supplierName = q.value(u"仕入先名１"_s).toString();
        l.postCode = q.value(u"郵便番号"_s).toString();
        l.address = q.value(u"住所１"_s).toString();
        l.tel = q.value(u"ＴＥＬ"_s).toString();
        l.fax = q.value(u"ＦＡＸ"_s).toString();
        l.contact = q.value(u"仕入先担当"_s).toString();
        l.staffName = q.value(u"担当者名"_s).toString();
        l.shopName = q.value(u"店舗名"_s).toString();
        // A missing stock row reads as 0 here, whereas orderSlipLines leaves the stock unset.
        l.stock = q.value(u"在庫"_s).toLongLong();
        lines.push_back(std::move(l));
    }
    return lines;
}

QList<OrderStore::SlipSummary> OrderStore::openOrderSlips(qint64 supplierCode) const {
    // The open test filters lines before grouping, so the count covers open lines only. The amount
    // still uses the full ordered quantity: 10 ordered at 500 with 4 received adds 5000.
    QSqlQuery q =
        m_db.exec(u"SELECT 発注番号, 仕入先名, COUNT(*) AS 商品数, SUM(発注数 * 発注単価) AS 発注金額 "
                  "FROM Hattyu "
                  "WHERE 仕入先コード = :ShiireCode AND "_s +
                      core::kindCondition(core::SlipKind::Order) +
                      u" AND 発注数 - COALESCE(合計仕入数, 0) > 0 "
                      "GROUP BY 発注番号, 仕入先名 "
                      "ORDER BY 発注番号, 仕入先名"_s,
                  {{u":ShiireCode"_s, supplierCode}});
    return summariesOf(q);
}

QString OrderStore::orderDayPattern(const QString& dayText) {
    // The wildcard is added after escaping, so % or _ typed in the day text match literally and
    // only the final % stands for the rest of the number.
    return core::likeEscaped(dayText + core::kindDigit(core::SlipKind::Order)) + u'%';
}

// Received quantities play no part, so completely received slips are listed too, unlike in
// openOrderSlips.
QList<OrderStore::SlipSummary> OrderStore::orderSlipsOfDay(const QString& dayText) const {
    // The LIKE keeps the match exact; the range on the same prefix lets the engine use the slip
    // number index (LIKE alone does not on SQLite, nor on PostgreSQL outside the C collation).
    // The order numbers of the day lie between the day + "0" and the day + "1", the next kind digit.
    const QString prefix = dayText + core::kindDigit(core::SlipKind::Order);
    QSqlQuery q =
        m_db.exec(u"SELECT 発注番号, 仕入先名, COUNT(*) AS 商品数, SUM(発注数 * 発注単価) AS 発注金額 "
                  "FROM Hattyu "
                  "WHERE 発注番号 >= :From AND 発注番号 < :Below "
                  "AND 発注番号 LIKE :Prefix ESCAPE '\\' "
                  "GROUP BY 発注番号, 仕入先名 "
                  "ORDER BY 発注番号, 仕入先名"_s,
                  {{u":From"_s, prefix},
                   {u":Below"_s, dayText + core::kindDigit(core::SlipKind::Cancelled)},
                   {u":Prefix"_s, orderDayPattern(dayText)}});
    return summariesOf(q);
}

std::vector<OrderStore::SlipLine> OrderStore::orderSlipLines(const QString& slipNumber) const {
    QSqlQuery q = m_db.exec(slipLinesStatement, {{u":HatsuNo"_s, slipNumber}});
    const QSqlRecord record = q.record();
    const OrderRowReader reader(record);
    // The joined row's own code shows whether a stock row exists, which a NULL stock value could
    // not.
    const int subCode = record.indexOf(u"sub_code"_s);
    const int stock = record.indexOf(u"在庫"_s);
    // The master record is found by counting back from the end, so its columns must stay last in
    // the statement.
    const int master = record.count() - GoodsInfo::ColumnCount;
    std::vector<SlipLine> lines;
    while (q.next()) {
        SlipLine l;
        l.order = reader.read(q);
        if (!q.value(subCode).isNull())
            l.stock = q.value(stock).toLongLong();
        // A NULL in the first master column is taken as no master record, and goods then stays
        // unset.
        if (!q.value(master).isNull())
            l.goods = GoodsInfo::fromRow(q, master);
        lines.push_back(std::move(l));
    }
    return lines;
}

bool PendingOrders::pending(const QString& goodsCode) {
    // Prepared on first use and kept, so later calls only bind another code. LIMIT 1 suffices
    // because one open line settles the answer.
    if (!m_one)
        m_one = m_db.prepare(u"SELECT 1 FROM Hattyu WHERE 商品コード = :Code"_s + pendingCondition +
                             u" LIMIT 1"_s);
    m_one->bindValue(u":Code"_s, goodsCode);
    core::Database::run(*m_one);
    const bool found = m_one->next();
    m_one->finish();
    return found;
}

// The statement text depends on block alone, so calls with the same block share one prepared
// statement. Pass at most block codes, as later ones are not bound. With a block of 4 and 2 codes,
// places 3 and 4 match nothing.
QStringList PendingOrders::pendingAmong(const QStringList& goodsCodes, int block) {
    QStringList places;
    for (int i = 0; i < block; ++i)
        places << u"?"_s;
    // A block of codes a statement, on the fast path; the places past the codes hold NULL.
    core::FastStatement& q =
        m_db.fastStatement(u"SELECT DISTINCT 商品コード FROM Hattyu WHERE 商品コード IN ("_s +
                           places.join(u", "_s) + u')' + pendingCondition);
    for (int i = 0; i < block; ++i)
        q.bind(i + 1, i < goodsCodes.size() ? goodsCodes[i] : QString());
    q.exec();
    // The codes come back without duplicates and in the database's order, not that of goodsCodes.
    QStringList found;
    while (q.next())
        found << q.text(0);
    q.finish();
    return found;
}

} // namespace orders
