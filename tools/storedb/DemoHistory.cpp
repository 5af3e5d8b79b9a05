/*
 * Fills Hattyu with up to the wanted number of rows, walking day by day from 730 days ago to
 * yesterday. Each day first writes the receipts and cancellations that earlier orders left for it,
 * then new orders, purchases and returns until the running target is met. Rows numbers and writes
 * the rows; purchases and returns are also summed per goods. After the walk, DemoSales gets those
 * sums and the dated moves to update each goods that moved. One seeded generator drives all
 * choices, so the order of the draws matters.
 */
#include "DemoHistory.h"

#include "DemoSales.h"
#include "ProgressLine.h"
#include "Rng.h"
#include "TableWriter.h"

#include <core/SlipNumber.h>

#include <QHash>
#include <QSqlQuery>

#include <array>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace storedb {

namespace {

// Also given to DemoSales, so the day numbers in the moves run from 0 to 729.
constexpr int HistoryDays = 730;
// The highest serial within one day, shared by all slip kinds. A day that runs out falls short,
// and the following days make it up because the target is a running total.
constexpr int MaxSerial = 9999;

// A goods that the store orders, with what the history adds to its stock row.
struct Goods {
    QString code, jan, instore, barcode, model1, model2, name, maker, makerCode;
    qint64 price = 0;
    qint64 caseSize = 1;
    // Set by any purchase or return. qty cannot tell this, since 5 bought and 5 returned leave 0.
    bool touched = false;
    // Purchases less returns, as is amount. Orders alone do not count.
    qint64 qty = 0;
    qint64 amount = 0;
    std::vector<DemoSales::Move> moves; // purchases (+) and returns (-), in day order
};

struct Supplier {
    qint64 code = 0;
    QString name;
    std::vector<int> goods; // indexes into the goods list
};

// The header of one slip.
struct Slip {
    // A position in the suppliers list, not a supplier code.
    int supplier = 0;
    QString number;
    QDate day; // the posting day: 取込日, 入力発注日 / 入力検品日
    QString staff;
    qint64 station = 1;
    QString deliveryShop;
    QDate delivery; // order slips; invalid: not used
};

// One goods on a slip. qty is what was ordered; received stays 0 while the line is open or
// cancelled, and then receiptDay stays invalid.
struct Line {
    int goods = 0;
    qint64 row = 0;
    qint64 qty = 0;
    qint64 price = 0;
    QDate receiptDay; // order lines received before today
    qint64 received = 0;
};

// What happens to an order on a later day: its receipt, or the cancelling of some of its lines.
struct Later {
    // Kept under its due day until the walk gets there. The slip still bears the order's number
    // and day; the number takes its new kind only when the rows are written.
    enum class Kind { Receipt, Cancel } kind = Kind::Receipt;
    Slip slip; // the order's header
    std::vector<Line> lines;
};

QString padded(qint64 n, int width) {
    return QString::number(n).rightJustified(width, u'0');
}

// The Hattyu rows, numbered as they are written.
class Rows {
public:
    explicit Rows(core::Database& db) : m_t(db, u"Hattyu"_s) {
        // Looks up each column once, so that rows can be filled by field name without a search of
        // the table.
        for (const auto& f : m_t.table().fields)
            m_col.insert(f.name, m_t.column(f.name));
    }
    // The last number given, which is also the count of rows so far; write steers by it.
    qint64 written() const { return m_number; }
    void finish() { m_t.finish(); }

    void order(const Slip& s, const Supplier& sup, const Goods& g, const Line& l, const QString& number,
               const QDate& cancelled = {}) {
        // A cancelled line has the cancelling day as 取込日, while its order dates below remain those
        // of the order.
        begin(s, sup, g, l, number, cancelled.isValid() ? cancelled : s.day);
        set(u"発注数"_s, l.qty);
        set(u"発注金額"_s, l.qty * l.price);
        set(u"発注日"_s, s.day);
        set(u"入力発注日"_s, s.day);
        if (s.delivery.isValid())
            set(u"入荷予定日"_s, s.delivery);
        set(u"納入先店舗コード"_s, s.deliveryShop);
        set(u"合計仕入数"_s, l.received);
        set(u"合計仕入金額"_s, l.received * l.price);
        // The order row is written once and not revisited, so it carries a later receipt from the
        // start. An open line has 0 in the totals and these fields unset.
        if (l.received > 0) {
            set(u"今回仕入数"_s, l.received);
            set(u"今回仕入金額"_s, l.received * l.price);
            set(u"仕入日"_s, l.receiptDay);
            set(u"入力検品日"_s, l.receiptDay);
        }
        if (cancelled.isValid())
            set(u"中止日"_s, cancelled);
        m_t.endRow();
    }

    // A purchase row (kind "2") or a return row (kind "3") of quantity q.
    void receipt(const Slip& s, const Supplier& sup, const Goods& g, const Line& l, qint64 q, bool purchase) {
        // q is positive for returns too; the kind in the slip number tells them apart.
        begin(s, sup, g, l, s.number, s.day);
        set(u"今回仕入数"_s, q);
        set(u"今回仕入金額"_s, q * l.price);
        set(u"仕入日"_s, s.day);
        set(u"入力検品日"_s, s.day);
        // A return leaves the totals unset.
        if (purchase) {
            set(u"合計仕入数"_s, q);
            set(u"合計仕入金額"_s, q * l.price);
        }
        m_t.endRow();
    }

private:
    void begin(const Slip& s, const Supplier& sup, const Goods& g, const Line& l, const QString& number,
               const QDate& written) {
        // Opens the row and fills what all kinds share; the caller adds its own fields and must
        // close it with endRow.
        m_t.beginRow();
        set(u"処理ナンバー"_s, ++m_number);
        set(u"発注番号"_s, number);
        set(u"商品コード"_s, g.code);
        text(u"ＪＡＮ"_s, g.jan);
        text(u"インストアコード"_s, g.instore);
        text(u"型番1"_s, g.model1);
        text(u"型番2"_s, g.model2);
        text(u"商品名"_s, g.name);
        text(u"メーカーコード"_s, g.makerCode);
        text(u"メーカー名"_s, g.maker);
        text(u"バーコード"_s, g.barcode);
        set(u"発注単価"_s, l.price);
        set(u"仕入先コード"_s, sup.code);
        set(u"仕入先名"_s, sup.name);
        set(u"担当者"_s, s.staff);
        set(u"レジ番号"_s, s.station);
        set(u"行番号"_s, l.row);
        set(u"自店コード"_s, u"0001"_s);
        set(u"取込日"_s, written);
    }
    // The name must match the table's field exactly, full-width or half-width digits included:
    // QHash::value answers an unknown name with 0, not with an error.
    template <class V> void set(const QString& field, const V& v) { m_t.set(m_col.value(field), v); }
    // A master field the goods leaves empty stays NULL, as the posting copies it.
    void text(const QString& field, const QString& v) {
        if (!v.isEmpty())
            set(field, v);
    }

    TableWriter m_t;
    QHash<QString, int> m_col;
    qint64 m_number = 0;
};

} // namespace

DemoHistory::DemoHistory(core::Database& db, const QDate& today, const QDate& weekSet, quint64 seed)
    : m_db(db), m_today(today), m_weekSet(weekSet), m_seed(seed) {}

// Returns the rows written, never more than asked for. Gives 0, and leaves the sales alone, when
// none are wanted or no active supplier has a chosen goods.
qint64 DemoHistory::write(qint64 rows) {
    if (rows <= 0)
        return 0;
    Rng rng(m_seed);

    QHash<QString, QString> makerCodes;
    {
        // Goods name their maker by text, so the code is found by name; where several makers share
        // a name the lowest code is taken.
        QSqlQuery q = m_db.exec(u"SELECT メーカー名, MIN(メーカーコード) FROM Maker GROUP BY メーカー名"_s);
        while (q.next())
            makerCodes.insert(q.value(0).toString(), q.value(1).toString());
    }
    std::vector<Supplier> suppliers;
    // From supplier code to position in the list. Suppliers left out by the query are missing
    // here, which also leaves out their goods below.
    QHash<qint64, int> supplierIndex;
    {
        QSqlQuery q = m_db.exec(
            u"SELECT 仕入先コード, 仕入先名１ FROM Shiire WHERE 取引区分 <> '9' ORDER BY 仕入先コード"_s);
        while (q.next()) {
            supplierIndex.insert(q.value(0).toLongLong(), int(suppliers.size()));
            suppliers.push_back({q.value(0).toLongLong(), q.value(1).toString(), {}});
        }
    }
    // The goods the store orders: about one in ten history rows' worth of them, the rest stay
    // untouched as in a real master full of goods that are never ordered.
    std::vector<Goods> goods;
    {
        const qint64 all = m_db.scalar(u"SELECT COUNT(*) FROM GoodsMst"_s).toLongLong();
        // For 20000 rows, 2000 goods; for 300 rows the floor of 50 applies. Never more than the
        // master holds.
        const qint64 wanted = qMin(all, qMax<qint64>(50, rows / 10));
        QSqlQuery q =
            m_db.exec(u"SELECT 商品コード, ＪＡＮ, インストアコード, バーコード, 型番１, 型番２, 商品名, "
                      u"メーカー, 仕入先コード, 金額３, 容量 FROM GoodsMst ORDER BY 商品コード"_s);
        while (q.next()) {
            // Each goods is kept with a chance of wanted in all, so the number comes out near
            // wanted, not exactly on it.
            if (all > 0 && rng.below(all) >= wanted)
                continue;
            const auto sup = supplierIndex.constFind(q.value(8).toLongLong());
            if (q.value(8).isNull() || sup == supplierIndex.constEnd())
                continue;
            Goods g;
            g.code = q.value(0).toString();
            g.jan = q.value(1).toString();
            g.instore = q.value(2).toString();
            g.barcode = q.value(3).toString();
            g.model1 = q.value(4).toString();
            g.model2 = q.value(5).toString();
            g.name = q.value(6).toString();
            g.maker = q.value(7).toString();
            // Empty when the name is not in Maker; the field then stays NULL.
            g.makerCode = makerCodes.value(g.maker);
            g.price = qMax<qint64>(1, q.value(9).toLongLong());
            g.caseSize = qMax<qint64>(1, q.value(10).toLongLong());
            // The size before the goods is added is the position it is about to take.
            suppliers[size_t(*sup)].goods.push_back(int(goods.size()));
            goods.push_back(std::move(g));
        }
    }
    // Slips draw their supplier from this list, so pickLines has at least one goods to choose
    // from.
    std::vector<int> ordering; // suppliers that have goods to order
    for (size_t i = 0; i < suppliers.size(); ++i)
        if (!suppliers[i].goods.empty())
            ordering.push_back(int(i));
    if (ordering.empty())
        return 0;

    const QDate first = m_today.addDays(-HistoryDays);
    // Called as the purchase or return row is written, not when the order is made; that keeps the
    // moves in day order. Returns pass a negative q, which lowers both sums.
    const auto count = [&](Goods& g, const QDate& day, qint64 q, qint64 price) {
        g.touched = true;
        g.qty += q;
        g.amount += q * price;
        g.moves.push_back({int(first.daysTo(day)), q});
    };
    // Distinct goods of a supplier for a slip; a few goods come up far more often than the rest.
    const auto pickLines = [&](const Supplier& sup, int wanted) {
        std::vector<int> chosen;
        const qint64 size = qint64(sup.goods.size());
        wanted = int(qMin<qint64>(wanted, size));
        // Repeats are thrown away, so the tries are capped at four per wanted line and a slip may
        // come out shorter. The first try always succeeds, so no slip is empty.
        for (int tries = 0; int(chosen.size()) < wanted && tries < wanted * 4; ++tries) {
            const double u = double(rng.below(1 << 20)) / double(1 << 20);
            // Squaring u, which stays below 1, pulls the draws towards the front: with 100 goods,
            // u = 0.5 gives position 25, so half of the draws fall on the first quarter.
            const int g = sup.goods[size_t(double(size) * u * u)];
            if (std::find(chosen.begin(), chosen.end(), g) == chosen.end())
                chosen.push_back(g);
        }
        return chosen;
    };
    const auto header = [&](const QDate& day, core::SlipKind kind, int serial) {
        Slip s;
        s.supplier = ordering[size_t(rng.below(qint64(ordering.size())))];
        s.day = day;
        s.number = core::slipNumber(day.toString(u"yyyyMMdd"_s), kind, serial);
        s.staff = QString::number(rng.between(1, 12));
        s.station = rng.between(1, 3);
        s.deliveryShop = rng.percent(85) ? u"0001"_s : padded(rng.between(2, 5), 4);
        return s;
    };

    Rows out(m_db);
    if (m_progress)
        m_progress->begin(u"history"_s, rows, u"rows"_s);
    std::map<QDate, std::vector<Later>> later;
    qint64 scheduled = 0; // rows that later events will still write
    for (int d = 0; d < HistoryDays; ++d) {
        const QDate day = first.addDays(d);
        // Due events come before the day's new slips. They were all set for a day before today, so
        // the walk reaches every one.
        if (auto it = later.find(day); it != later.end()) {
            for (Later& e : it->second) {
                const Supplier& sup = suppliers[size_t(e.slip.supplier)];
                if (e.kind == Later::Kind::Cancel) {
                    const QString number = core::withKind(e.slip.number, core::SlipKind::Cancelled);
                    // This is the only row of a cancelled line; none was written on the order day,
                    // and the goods' sums stay as they are.
                    for (const Line& l : e.lines)
                        out.order(e.slip, sup, goods[size_t(l.goods)], l, number, day);
                } else {
                    // A copy takes the receipt day and the purchase kind; staff and station stay
                    // those of the order.
                    Slip p = e.slip;
                    p.day = day;
                    p.number = core::withKind(e.slip.number, core::SlipKind::Purchase);
                    for (const Line& l : e.lines) {
                        out.receipt(p, sup, goods[size_t(l.goods)], l, l.received, true);
                        count(goods[size_t(l.goods)], day, l.received, l.price);
                    }
                }
                // The rows have moved from scheduled to written, so their sum, which the target is
                // compared with, stays the same.
                scheduled -= qint64(e.lines.size());
            }
            later.erase(it);
        }
        if (m_progress)
            m_progress->update(out.written());
        // Multiplied before dividing, so that the last day comes to exactly rows. With 20000 rows
        // the first day aims at 27.
        const qint64 target = rows * (d + 1) / HistoryDays;
        for (int serial = 1; serial <= MaxSerial && out.written() + scheduled < target; ++serial) {
            // Measured against the whole history, not the day: a long slip may pass the day's
            // target, and later days then start fewer.
            const qint64 room = rows - out.written() - scheduled;
            const qint64 roll = rng.below(100);
            // 80 in 100 slips are orders, 13 purchases and 7 returns.
            if (roll < 80) {
                // An order, received later, with a line cancelled now and then.
                Slip s = header(day, core::SlipKind::Order, serial);
                // Must be settled before the header is copied into receipt and cancel below.
                if (rng.percent(70))
                    s.delivery = day.addDays(rng.between(1, 5));
                const qint64 lineRoll = rng.below(100);
                // Six orders in ten have up to 10 lines, three have 11 to 30, one has 31 to 80.
                const int wanted =
                    int(lineRoll < 60 ? rng.between(1, 10)
                                      : (lineRoll < 90 ? rng.between(11, 30) : rng.between(31, 80)));
                const QDate receiptDay = day.addDays(rng.between(1, 7));
                // A receipt due today or later has not happened yet, so the order stays open, as
                // do 8 in 100 of the others.
                const bool received = receiptDay < m_today && rng.percent(92);
                Later receipt{Later::Kind::Receipt, s, {}};
                Later cancel{Later::Kind::Cancel, s, {}};
                const QDate cancelDay = day.addDays(rng.between(1, 3));
                // Rows this order uses, now and on later days.
                qint64 cost = 0;
                qint64 row = 0;
                for (int gi : pickLines(suppliers[size_t(s.supplier)], wanted)) {
                    if (cost >= room)
                        break;
                    Goods& g = goods[size_t(gi)];
                    // A quarter of a case times the draw: a case of 24 with a draw of 3 gives 18.
                    // The row number also counts lines that are cancelled, so they keep their
                    // place on the slip.
                    Line l{gi, ++row, qMax<qint64>(1, g.caseSize / 4) * rng.between(1, 4), g.price, {}, 0};
                    if (cancelDay < m_today && rng.percent(4)) {
                        cancel.lines.push_back(l);
                        ++cost;
                        continue;
                    }
                    // A received line takes two rows, the order now and the purchase later. With
                    // room for just one it goes in as an open order line.
                    if (received && cost + 2 <= room) {
                        l.receiptDay = receiptDay;
                        // 15 in 100 lines arrive short, with at least 1 and at most qty - 1; a
                        // quantity of 1 cannot be split.
                        l.received = rng.percent(85) || l.qty == 1 ? l.qty : rng.between(1, l.qty - 1);
                        receipt.lines.push_back(l);
                        ++cost;
                    }
                    // Comes after the receipt is settled, because the order row includes it.
                    out.order(s, suppliers[size_t(s.supplier)], g, l, s.number);
                    ++cost;
                }
                for (Later* e : {&cancel, &receipt})
                    if (!e->lines.empty()) {
                        // Counted before the move below empties the lines.
                        scheduled += qint64(e->lines.size());
                        later[e->kind == Later::Kind::Cancel ? cancelDay : receiptDay].push_back(
                            std::move(*e));
                    }
            } else {
                // A purchase without an order, or a return.
                const bool purchase = roll < 93;
                Slip s = header(day, purchase ? core::SlipKind::Purchase : core::SlipKind::Return, serial);
                const Supplier& sup = suppliers[size_t(s.supplier)];
                qint64 row = 0;
                for (int gi : pickLines(sup, int(purchase ? rng.between(1, 15) : rng.between(1, 4)))) {
                    // One row per line here, so the row number also serves as the count against
                    // room.
                    if (row >= room)
                        break;
                    Goods& g = goods[size_t(gi)];
                    const qint64 q =
                        purchase ? qMax<qint64>(1, g.caseSize / 4) * rng.between(1, 3) : rng.between(1, 3);
                    const Line l{gi, ++row, q, g.price, {}, 0};
                    out.receipt(s, sup, g, l, q, purchase);
                    count(g, day, purchase ? q : -q, g.price);
                }
            }
        }
    }
    out.finish();
    if (m_progress)
        m_progress->update(out.written());

    // Takes the same first day that count measured the moves from.
    DemoSales sales(m_today, m_weekSet, first, HistoryDays);
    DemoSales::clearCounters(m_db);
    QSqlQuery q = DemoSales::prepareUpdate(m_db);
    if (m_progress)
        m_progress->begin(u"sales and stock"_s, qint64(goods.size()), u"goods"_s);
    qint64 done = 0;
    for (const Goods& g : goods) {
        if (m_progress)
            m_progress->update(done++);
        // Goods never bought or returned get no sales update, but they still count in the
        // progress.
        if (!g.touched)
            continue;
        // One prepared query serves all goods, and the generator goes on from where the slips left
        // it.
        sales.update(q, {g.code, g.price, g.qty, g.amount}, g.moves, rng);
    }
    if (m_progress) {
        m_progress->update(qint64(goods.size()));
        m_progress->end();
    }
    return out.written();
}

} // namespace storedb
