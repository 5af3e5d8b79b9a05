#include "SlipWriter.h"

#include "StockMath.h"

#include <core/Schema.h>
#include <core/SlipNumber.h>

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <map>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

// Named values of one statement: each add() gives the next placeholder (":p0", ":p1", ...).
class Params {
public:
    QString add(QVariant v) {
        QString name = u":p"_s + QString::number(m_list.size());
        m_list.emplace_back(name, std::move(v));
        return name;
    }
    // "(:p7, :p8, ...)" over the values.
    template <class Range> QString inList(const Range& values) {
        QStringList names;
        for (const auto& v : values)
            names << add(QVariant::fromValue(v));
        return u"("_s + names.join(u", "_s) + u")"_s;
    }
    const std::vector<std::pair<QString, QVariant>>& list() const { return m_list; }

private:
    std::vector<std::pair<QString, QVariant>> m_list;
};

QVariant noDate() {
    return QVariant(QMetaType::fromType<QDate>());
}
QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : noDate();
}
// A text cut from the master: NULL stays NULL, so the row holds what the master held.
QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

bool isCancel(const QString& mark) {
    return mark == u"取消"_s;
}

// Week 1..8 of the eight-week cycle, whatever the caller passed.
int weekField(int week) {
    return ((week - 1) % 8 + 8) % 8 + 1;
}

} // namespace

SlipWriter::SlipWriter(core::Database& db, const core::Settings& settings) : m_db(db), m_settings(settings) {}

QString SlipWriter::goodsMissingLine(int row, const QString& code) {
    return u"%1行目 %2: 商品マスタにありません"_s.arg(row).arg(code);
}
QString SlipWriter::stockMissingLine(int row, const QString& code) {
    return u"%1行目 %2: 在庫データがありません"_s.arg(row).arg(code);
}
QString SlipWriter::orderRowChangedLine(int row, const QString& code) {
    return u"%1行目 %2: 発注データが読込み後に変更されています"_s.arg(row).arg(code);
}
QString SlipWriter::refusedHeading() {
    return u"入力後に削除された商品があるため登録できません"_s;
}
QString SlipWriter::reloadHint() {
    return u"伝票を読み込み直してください"_s;
}

PostingResult SlipWriter::post(const PostingSlip& slip) {
    if (!m_db.inTransaction())
        throw core::DbError(u"伝票の登録は書き込みトランザクションの中で行います"_s);
    PostingResult r;
    r.lines.resize(slip.lines.size());
    const std::vector<Goods> goods = readGoods(slip);
    checkGoods(slip, goods);
    for (size_t i = 0; i < goods.size(); ++i)
        r.lines[i].goods = goods[i].master;

    switch (slip.mode) {
    case Mode::Order:
        postOrder(slip, goods, r);
        break;
    case Mode::Correction:
        postCorrection(slip, goods, r);
        break;
    case Mode::Purchase:
        postPurchase(slip, goods, r);
        break;
    case Mode::Return:
        postReturn(slip, goods, r);
        break;
    }
    r.serial = core::serialOf(r.slipNumber);
    return r;
}

// One statement for every line: the master row, the maker code and the stock row. The codes come
// in as a table the engine joins by the two primary keys; the maker codes of the (small) maker
// master are grouped once, so each line costs two index lookups.
std::vector<SlipWriter::Goods> SlipWriter::readGoods(const PostingSlip& slip) const {
    std::vector<Goods> goods(slip.lines.size());
    if (slip.lines.empty())
        return goods;
    Params p;
    QStringList codes;
    QStringList tuples;
    for (const auto& line : slip.lines) {
        if (codes.contains(line.goodsCode))
            continue;
        codes << line.goodsCode;
        tuples << u"(CAST("_s + p.add(line.goodsCode) + u" AS TEXT))"_s;
    }
    QString prices;
    for (int n = 1; n <= 10; ++n)
        prices += u", g."_s + core::schema::priceField(n);
    const QString sql =
        u"WITH c(code) AS (VALUES "_s + tuples.join(u", "_s) +
        u") SELECT g.商品コード, g.ＪＡＮ, g.インストアコード, g.バーコード, g.型番１, g.型番２, "
        u"g.商品名, g.商品名サブ, g.メーカー, g.仕入先コード, g.ジャンルサブ"_s +
        prices +
        u", m.code AS makercode, s.商品コード AS stockcode, s.在庫, s.在庫金額"
        u" FROM c JOIN GoodsMst g ON g.商品コード = c.code"
        u" LEFT JOIN GoodsSub s ON s.商品コード = c.code"
        u" LEFT JOIN (SELECT メーカー名, MIN(メーカーコード) AS code FROM Maker GROUP BY メーカー名) m"
        u" ON m.メーカー名 = g.メーカー"_s;
    QSqlQuery q = m_db.exec(sql, p.list());
    QHash<QString, Goods> found;
    while (q.next()) {
        Goods g;
        PostingGoods pg;
        GoodsInfo& info = pg.info;
        info.code = q.value(0).toString();
        info.jan = textOf(q.value(1));
        info.instore = textOf(q.value(2));
        info.barcode = textOf(q.value(3));
        info.model1 = textOf(q.value(4));
        info.model2 = textOf(q.value(5));
        info.name = textOf(q.value(6));
        info.nameSub = textOf(q.value(7));
        info.maker = textOf(q.value(8));
        if (!q.value(9).isNull())
            info.supplier = q.value(9).toLongLong();
        pg.genreSub = q.value(10).toLongLong();
        for (int n = 0; n < 10; ++n)
            info.prices[size_t(n)] = q.value(11 + n).toLongLong();
        if (!q.value(21).isNull())
            pg.makerCode = QString::number(q.value(21).toLongLong());
        const QString code = info.code;
        g.master = std::move(pg);
        if (!q.value(22).isNull())
            g.stock = Stock{q.value(23).toLongLong(), q.value(24).toLongLong()};
        found.insert(code, std::move(g));
    }
    for (size_t i = 0; i < slip.lines.size(); ++i)
        goods[i] = found.value(slip.lines[i].goodsCode);
    return goods;
}

// Every row appended copies its goods' master fields, and every purchase or return quantity
// changes its goods' stock row: a goods that has gone since the line was entered refuses the slip.
void SlipWriter::checkGoods(const PostingSlip& slip, const std::vector<Goods>& goods) const {
    if (slip.mode == Mode::Correction)
        return;
    QStringList missing;
    for (size_t i = 0; i < slip.lines.size(); ++i) {
        const PostingLine& line = slip.lines[i];
        const bool appends = slip.mode == Mode::Order || line.quantity != 0;
        const bool movesStock = slip.mode != Mode::Order && line.quantity != 0;
        if (appends && !goods[i].master)
            missing << goodsMissingLine(line.row, line.goodsCode);
        else if (movesStock && !goods[i].stock)
            missing << stockMissingLine(line.row, line.goodsCode);
    }
    if (!missing.isEmpty())
        throw PostingRefused(refusedHeading() + u"\n"_s + missing.join(u"\n"_s));
}

// The loaded order rows the posting is about to change must still be the rows that were loaded:
// the same 処理ナンバー, the loaded slip number and the line's goods.
void SlipWriter::checkOrderRows(const PostingSlip& slip, const std::vector<int>& lines) const {
    if (lines.empty())
        return;
    std::vector<qint64> numbers;
    for (int i : lines)
        numbers.push_back(slip.lines[size_t(i)].processingNumber);
    Params p;
    const QString sql =
        u"SELECT 処理ナンバー, 発注番号, 商品コード FROM Hattyu WHERE 処理ナンバー IN "_s + p.inList(numbers);
    QSqlQuery q = m_db.exec(sql, p.list());
    QHash<qint64, std::pair<QString, QString>> rows;
    while (q.next())
        rows.insert(q.value(0).toLongLong(), {q.value(1).toString(), q.value(2).toString()});
    QStringList changed;
    for (int i : lines) {
        const PostingLine& line = slip.lines[size_t(i)];
        const auto it = rows.constFind(line.processingNumber);
        if (line.processingNumber <= 0 || it == rows.constEnd() || it->first != slip.loadedSlipNumber ||
            it->second != line.goodsCode)
            changed << orderRowChangedLine(line.row, line.goodsCode);
    }
    if (!changed.isEmpty())
        throw PostingRefused(changed.join(u"\n"_s) + u"\n"_s + reloadHint());
}

QStringList SlipWriter::rowFields(Mode mode) {
    QStringList fields = {
        u"処理ナンバー"_s, u"発注番号"_s,     u"ＪＡＮ"_s,     u"商品コード"_s, u"インストアコード"_s,
        u"発注単価"_s,     u"型番1"_s,        u"型番2"_s,      u"商品名"_s,     u"メーカーコード"_s,
        u"メーカー名"_s,   u"仕入先コード"_s, u"仕入先名"_s,   u"担当者"_s,     u"レジ番号"_s,
        u"行番号"_s,       u"自店コード"_s,   u"バーコード"_s, u"取込日"_s,
    };
    if (mode == Mode::Order)
        fields += {u"発注数"_s,       u"発注金額"_s,   u"発注日"_s,     u"合計仕入数"_s,
                   u"合計仕入金額"_s, u"入力発注日"_s, u"入荷予定日"_s, u"納入先店舗コード"_s};
    else if (mode == Mode::Purchase)
        fields += {u"今回仕入数"_s, u"今回仕入金額"_s, u"仕入日"_s,
                   u"合計仕入数"_s, u"合計仕入金額"_s, u"入力検品日"_s};
    else
        fields += {u"今回仕入数"_s, u"今回仕入金額"_s, u"仕入日"_s, u"入力検品日"_s};
    return fields;
}

void SlipWriter::appendRows(const PostingSlip& slip, const std::vector<Goods>& goods,
                            const std::vector<int>& lines, const QString& slipNumber, PostingResult& r) {
    if (lines.empty())
        return;
    const Mode mode = slip.mode;
    const QStringList fields = rowFields(mode);

    const bool secondCodeUse = m_settings.on(m_settings.secondCodeUse);
    const QString deliveryShop = m_settings.on(m_settings.deliveredplaceOff)
                                     ? u"%1"_s.arg(m_settings.shopCode.toInt(), 4, 10, QChar(u'0'))
                                     : slip.shopCode;
    const QVariant delivery =
        m_settings.on(m_settings.deliveryDayOff) ? noDate() : dateOrNull(slip.deliveryDate);
    const QDate returnDate = slip.orderDate.isValid() ? slip.orderDate : slip.today;

    qint64 n = core::nextProcessingNumber(m_db);
    if (r.firstProcessingNumber == 0)
        r.firstProcessingNumber = n;
    Params p;
    QStringList tuples;
    for (int i : lines) {
        const PostingLine& line = slip.lines[size_t(i)];
        const GoodsInfo& g = goods[size_t(i)].master->info;
        const qint64 q = line.quantity;
        const qint64 a = q * line.price;
        QString barcode = g.barcode;
        if (mode == Mode::Purchase && secondCodeUse)
            barcode = slip.supplierSlipNumber;
        std::vector<QVariant> v = {
            n++,
            slipNumber,
            g.jan,
            line.goodsCode,
            g.instore,
            line.price,
            g.model1,
            g.model2,
            g.name,
            goods[size_t(i)].master->makerCode,
            g.maker,
            slip.supplierCode,
            slip.supplierName,
            slip.staffCode,
            qint64(m_settings.station),
            qint64(line.row),
            m_settings.shopCode,
            barcode,
            slip.today,
        };
        if (mode == Mode::Order)
            v.insert(v.end(), {q, a, dateOrNull(slip.orderDate), qint64(0), qint64(0), slip.businessDay,
                               delivery, deliveryShop});
        else if (mode == Mode::Purchase)
            v.insert(v.end(), {q, a, dateOrNull(slip.purchaseDate), q, a, slip.businessDay});
        else
            v.insert(v.end(), {q, a, returnDate, slip.businessDay});
        QStringList names;
        for (auto& value : v)
            names << p.add(std::move(value));
        tuples << u"("_s + names.join(u", "_s) + u")"_s;
    }
    m_db.exec(u"INSERT INTO Hattyu ("_s + fields.join(u", "_s) + u") VALUES "_s + tuples.join(u", "_s),
              p.list());
    r.rowsAppended += int(lines.size());
}

void SlipWriter::postOrder(const PostingSlip& slip, const std::vector<Goods>& goods, PostingResult& r) {
    r.slipNumber =
        core::slipNumber(slip.businessDay.toString(u"yyyyMMdd"_s), core::SlipKind::Order, slip.serial);
    std::vector<int> all;
    for (size_t i = 0; i < slip.lines.size(); ++i) {
        all.push_back(int(i));
        r.lines[i].stock = slip.lines[i].shownStock;
        if (goods[i].stock)
            r.lines[i].unitCost = unitCostOf(goods[i].stock->stock, goods[i].stock->value);
    }
    appendRows(slip, goods, all, r.slipNumber, r);
}

// Cancelled lines move to new processing numbers with kind "1"; changed lines get their new
// quantity and price on top of what was received already; unmarked lines stay as they are.
void SlipWriter::postCorrection(const PostingSlip& slip, const std::vector<Goods>& goods, PostingResult& r) {
    r.slipNumber = slip.loadedSlipNumber;
    std::vector<int> cancelled, changed, marked;
    for (size_t i = 0; i < slip.lines.size(); ++i) {
        const PostingLine& line = slip.lines[i];
        r.lines[i].stock = line.shownStock;
        if (goods[i].stock)
            r.lines[i].unitCost = unitCostOf(goods[i].stock->stock, goods[i].stock->value);
        if (line.mark.isEmpty())
            continue;
        marked.push_back(int(i));
        (isCancel(line.mark) ? cancelled : changed).push_back(int(i));
    }
    checkOrderRows(slip, marked);

    if (!changed.empty()) {
        Params p;
        QStringList tuples;
        for (int i : changed) {
            const PostingLine& line = slip.lines[size_t(i)];
            tuples << u"(CAST(%1 AS BIGINT), CAST(%2 AS BIGINT), CAST(%3 AS BIGINT))"_s.arg(
                p.add(line.processingNumber), p.add(line.quantity), p.add(line.price));
        }
        const QString slipNo = p.add(slip.loadedSlipNumber);
        QSqlQuery q =
            m_db.exec(u"WITH v(nr, qty, price) AS (VALUES "_s + tuples.join(u", "_s) +
                          u") UPDATE Hattyu SET 発注数 = COALESCE(合計仕入数, 0) + v.qty, "
                          u"発注単価 = v.price, 発注金額 = COALESCE(合計仕入金額, 0) + v.qty * v.price "
                          u"FROM v WHERE Hattyu.処理ナンバー = v.nr AND Hattyu.発注番号 = "_s +
                          slipNo,
                      p.list());
        if (q.numRowsAffected() != int(changed.size()))
            throw core::DbError(u"発注データの更新件数が合いません"_s);
        r.orderRowsUpdated += int(changed.size());
    }
    if (!cancelled.empty()) {
        const QString cancelledNo = core::withKind(slip.loadedSlipNumber, core::SlipKind::Cancelled);
        qint64 n = core::nextProcessingNumber(m_db);
        if (r.firstProcessingNumber == 0)
            r.firstProcessingNumber = n;
        Params p;
        QStringList tuples;
        for (int i : cancelled)
            tuples << u"(CAST(%1 AS BIGINT), CAST(%2 AS BIGINT))"_s.arg(
                p.add(slip.lines[size_t(i)].processingNumber), p.add(n++));
        const QString newNo = p.add(cancelledNo);
        const QString day = p.add(slip.businessDay);
        const QString today = p.add(slip.today);
        const QString slipNo = p.add(slip.loadedSlipNumber);
        QSqlQuery q =
            m_db.exec(u"WITH v(nr, newnr) AS (VALUES "_s + tuples.join(u", "_s) +
                          u") UPDATE Hattyu SET 処理ナンバー = v.newnr, 発注番号 = "_s + newNo +
                          u", 中止日 = "_s + day + u", 取込日 = "_s + today +
                          u" FROM v WHERE Hattyu.処理ナンバー = v.nr AND Hattyu.発注番号 = "_s + slipNo,
                      p.list());
        if (q.numRowsAffected() != int(cancelled.size()))
            throw core::DbError(u"発注データの更新件数が合いません"_s);
        r.rowsAppended += int(cancelled.size());
        r.slipNumber = cancelledNo;
    }
}

void SlipWriter::postPurchase(const PostingSlip& slip, const std::vector<Goods>& goods, PostingResult& r) {
    const QString day = slip.businessDay.toString(u"yyyyMMdd"_s);
    r.slipNumber = slip.loaded() ? core::withKind(slip.loadedSlipNumber, core::SlipKind::Purchase)
                                 : core::slipNumber(day, core::SlipKind::Purchase, slip.serial);
    std::vector<int> received;
    for (size_t i = 0; i < slip.lines.size(); ++i)
        if (slip.lines[i].quantity != 0)
            received.push_back(int(i));

    // The loaded order's rows take the receipt.
    if (slip.loaded() && !received.empty()) {
        checkOrderRows(slip, received);
        Params p;
        QStringList tuples;
        for (int i : received) {
            const PostingLine& line = slip.lines[size_t(i)];
            tuples << u"(CAST(%1 AS BIGINT), CAST(%2 AS BIGINT), CAST(%3 AS BIGINT))"_s.arg(
                p.add(line.processingNumber), p.add(line.quantity), p.add(line.quantity * line.price));
        }
        const QString date = p.add(dateOrNull(slip.purchaseDate));
        const QString dayValue = p.add(slip.businessDay);
        const QString slipNo = p.add(slip.loadedSlipNumber);
        QSqlQuery q = m_db.exec(
            u"WITH v(nr, qty, amt) AS (VALUES "_s + tuples.join(u", "_s) +
                u") UPDATE Hattyu SET 今回仕入数 = v.qty, 今回仕入金額 = v.amt, 仕入日 = "_s + date +
                u", 合計仕入数 = COALESCE(合計仕入数, 0) + v.qty, 合計仕入金額 = COALESCE(合計仕入金額, 0) + "
                u"v.amt, "
                u"入力検品日 = "_s +
                dayValue + u" FROM v WHERE Hattyu.処理ナンバー = v.nr AND Hattyu.発注番号 = "_s + slipNo,
            p.list());
        if (q.numRowsAffected() != int(received.size()))
            throw core::DbError(u"発注データの更新件数が合いません"_s);
        r.orderRowsUpdated += int(received.size());
    }
    appendRows(slip, goods, received, r.slipNumber, r);
    setSupplierOfGoods(slip, received);
    writeStock(slip, goods, r);
}

void SlipWriter::postReturn(const PostingSlip& slip, const std::vector<Goods>& goods, PostingResult& r) {
    r.slipNumber =
        core::slipNumber(slip.businessDay.toString(u"yyyyMMdd"_s), core::SlipKind::Return, slip.serial);
    std::vector<int> returned;
    for (size_t i = 0; i < slip.lines.size(); ++i)
        if (slip.lines[i].quantity != 0)
            returned.push_back(int(i));
    appendRows(slip, goods, returned, r.slipNumber, r);
    writeStock(slip, goods, r);
}

// GmstShiireCodeChg "YES": the goods received become goods of this supplier.
void SlipWriter::setSupplierOfGoods(const PostingSlip& slip, const std::vector<int>& lines) {
    if (!m_settings.on(m_settings.gmstShiireCodeChg) || lines.empty())
        return;
    QStringList codes;
    for (int i : lines)
        codes << slip.lines[size_t(i)].goodsCode;
    Params p;
    const QString supplier = p.add(slip.supplierCode);
    m_db.exec(u"UPDATE GoodsMst SET 仕入先コード = "_s + supplier + u" WHERE 商品コード IN "_s +
                  p.inList(codes),
              p.list());
}

// The stock of every line, in grid order: a goods on two lines takes both, one after the other.
// Counters are raised by what the slip adds; stock and stock value are written as computed.
void SlipWriter::writeStock(const PostingSlip& slip, const std::vector<Goods>& goods, PostingResult& r) {
    struct Change {
        Stock now;
        qint64 qty = 0;
        qint64 amount = 0;
    };
    std::map<QString, Change> changes;
    QStringList order;
    const bool isReturn = slip.mode == Mode::Return;
    for (size_t i = 0; i < slip.lines.size(); ++i) {
        const PostingLine& line = slip.lines[i];
        if (!goods[i].stock)
            continue; // quantity 0 (anything else was refused): there is nothing to change
        auto [it, fresh] = changes.try_emplace(line.goodsCode);
        Change& c = it->second;
        if (fresh) {
            c.now = *goods[i].stock;
            order << line.goodsCode;
        }
        const qint64 q = line.quantity;
        const qint64 a = isReturn ? -(q * line.price) : q * line.price;
        const StockAfter after = isReturn ? returnStock(c.now.stock, c.now.value, q, a)
                                          : purchaseStock(c.now.stock, c.now.value, q, line.price, a);
        c.now = Stock{after.stock, after.value};
        c.qty += isReturn ? -q : q;
        c.amount += a;
        r.lines[i].stock = after.stock;
        r.lines[i].unitCost = after.unitCost;
    }
    if (order.isEmpty())
        return;

    const QString week = u"仕入数%1週"_s.arg(weekField(slip.weekNumber));
    const QString month = u"仕入数%1月"_s.arg(slip.businessDay.month());
    Params p;
    QStringList tuples;
    for (const QString& code : order) {
        const Change& c = changes.at(code);
        tuples
            << u"(CAST(%1 AS TEXT), CAST(%2 AS BIGINT), CAST(%3 AS BIGINT), CAST(%4 AS BIGINT), CAST(%5 AS BIGINT))"_s
                   .arg(p.add(code), p.add(c.now.stock), p.add(c.now.value), p.add(c.qty), p.add(c.amount));
    }
    QSqlQuery q = m_db.exec(
        u"WITH v(code, stock, val, qty, amt) AS (VALUES "_s + tuples.join(u", "_s) +
            u") UPDATE GoodsSub SET 在庫 = v.stock, 在庫金額 = v.val, "
            u"仕入累計金額 = COALESCE(仕入累計金額, 0) + v.amt, 総仕入数 = COALESCE(総仕入数, 0) + v.qty, "_s +
            week + u" = COALESCE("_s + week + u", 0) + v.qty, "_s + month + u" = COALESCE("_s + month +
            u", 0) + v.qty FROM v WHERE GoodsSub.商品コード = v.code"_s,
        p.list());
    if (q.numRowsAffected() != int(order.size()))
        throw core::DbError(u"在庫データの更新件数が合いません"_s);
}

} // namespace orders
