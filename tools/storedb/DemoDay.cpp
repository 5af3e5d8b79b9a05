/*
 * Posts a small morning of slips through orders::SlipPoster and writes a handheld file, both from
 * goods of active suppliers in the database. post opens the business day first, then the log,
 * report and connection that the poster works with. Suppliers' goods, quantities and staff are
 * drawn from one generator with a fixed seed, so adding or moving a draw changes the slips after
 * it. The first failure throws and ends the run. writeHandheldFile stands alone, with its own
 * connection and generator.
 */
#include "DemoDay.h"

#include "Rng.h"
#include "ToolError.h"

#include <core/BusinessDay.h>
#include <core/DailyReport.h>
#include <core/LanLock.h>
#include <core/OperationLog.h>
#include <core/Settings.h>
#include <core/StoreServices.h>
#include <core/orders/OrderStore.h>
#include <core/orders/PurchaseWeek.h>
#include <core/orders/SlipPoster.h>
#include <platform/Cp932.h>
#include <platform/Prompt.h>
#include <platform/ReplaceFile.h>
#include <platform/ShellOpen.h>

#include <QSqlQuery>

#include <map>
#include <vector>

using namespace Qt::StringLiterals;

namespace storedb {

namespace {

constexpr quint64 DaySeed = 20080501 ^ 0xD41u;

// Nobody answers at a terminal: every box is kept as the reason of a failure, every question is
// answered No, nothing is printed.
class KeptPrompt : public plat::Prompt {
public:
    void message(const QString& text, const QString&) override { texts << text; }
    void error(const QString& text, const QString&) override { texts << text; }
    bool warningYesNo(const QString& text, const QString&) override {
        texts << text;
        return false;
    }
    bool question(const QString& text, const QString&) override {
        texts << text;
        return false;
    }
    bool printDialog(QPrinter&, const QString&) override { return false; }
    void printPreview(QPrinter&, const PaintPages&, const QString&) override {}
    // Emptied before each slip is posted, so a failure quotes the boxes of its own slip only.
    QStringList texts;
};

// What a slip line needs of a goods. suppliersWithGoods raises cost and caseSize to at least 1, so
// a NULL or zero in the master still gives a usable price and quantity; stock is taken as it
// stands.
struct Goods {
    QString code;
    qint64 cost = 0;
    qint64 caseSize = 1;
    qint64 stock = 0;
};

struct Supplier {
    qint64 code = 0;
    QString name;
    std::vector<Goods> goods;
};

// The active suppliers with at least `least` goods, each with its goods in code order.
std::vector<Supplier> suppliersWithGoods(core::Database& db, size_t least) {
    // The inner joins drop goods without a supplier or without a GoodsSub row, so each goods
    // offered for a slip has a stock row.
    QSqlQuery q =
        db.exec(u"SELECT s.仕入先コード, s.仕入先名１, g.商品コード, g.金額３, g.容量, k.在庫 "
                u"FROM GoodsMst g JOIN Shiire s ON s.仕入先コード = g.仕入先コード "
                u"JOIN GoodsSub k ON k.商品コード = g.商品コード "
                u"WHERE s.取引区分 <> '9' AND g.品状態 = '0' ORDER BY s.仕入先コード, g.商品コード"_s);
    // A map rather than a hash: the suppliers come out in code order, and post picks them by
    // position, so the same data gives the same suppliers.
    std::map<qint64, Supplier> bySupplier;
    while (q.next()) {
        Supplier& s = bySupplier[q.value(0).toLongLong()];
        s.code = q.value(0).toLongLong();
        s.name = q.value(1).toString();
        s.goods.push_back({q.value(2).toString(), qMax<qint64>(1, q.value(3).toLongLong()),
                           qMax<qint64>(1, q.value(4).toLongLong()), q.value(5).toLongLong()});
    }
    std::vector<Supplier> out;
    for (auto& [code, s] : bySupplier)
        if (s.goods.size() >= least)
            out.push_back(std::move(s));
    return out;
}

// `n` distinct goods of the supplier, by a fixed draw.
std::vector<Goods> someGoods(const Supplier& s, size_t n, Rng& rng) {
    // Drawn from a copy that shrinks with each pick, so no goods comes twice; a supplier with
    // fewer than n gives all it has.
    std::vector<Goods> pool = s.goods;
    std::vector<Goods> chosen;
    while (chosen.size() < n && !pool.empty()) {
        const size_t i = size_t(rng.below(qint64(pool.size())));
        chosen.push_back(pool[i]);
        pool.erase(pool.begin() + qsizetype(i));
    }
    return chosen;
}

} // namespace

DemoDay::DemoDay(plat::Registry registry, const plat::Clock& clock)
    : m_registry(std::move(registry)), m_clock(clock) {}

int DemoDay::post() {
    core::Settings settings = core::Settings::load(core::Program::Procura, m_registry);
    KeptPrompt prompt;
    plat::ShellOpener shell;
    core::BusinessDay day(settings, m_clock);
    if (!day.start())
        throw ToolError(QStringLiteral("the business day did not open: %1").arg(day.stopText()));
    core::OperationLog log(settings, m_clock, prompt, day.day());
    log.open();
    core::DailyReport report(settings, m_clock, prompt, log, core::lockwait::make({}, prompt));
    core::Database db(settings.database, u"storedb-day"_s);
    db.open();
    const core::StoreServices services{settings, m_registry, db, m_clock, prompt, shell};
    orders::SlipPoster poster(services, {day, log, report, nullptr});

    const QDate today = m_clock.today();
    const QDate weekSet = orders::parseSettingsDate(settings.weekSet);
    // Six is the most goods a slip below asks for, so each drawn slip gets its full number of
    // lines. With no such supplier nothing is posted and the result is 0.
    std::vector<Supplier> suppliers = suppliersWithGoods(db, 6);
    if (suppliers.empty())
        return 0;
    Rng rng(DaySeed);
    QSqlQuery staffRows = db.exec(u"SELECT 担当者コード FROM Staff ORDER BY 担当者コード"_s);
    QStringList staff;
    while (staffRows.next())
        staff << staffRows.value(0).toString();
    // A store without staff rows still needs a code on its slips, and the pick needs a list with
    // something in it.
    if (staff.isEmpty())
        staff << u"1"_s;

    // Fills the header that the slips share. Only an order gets a delivery date and only a
    // purchase a purchase date; a return has neither. The week number falls back to 1 when the
    // setting holds no valid date. Each call draws a staff code, so it takes part in the fixed
    // sequence of draws.
    const auto slip = [&](orders::Mode mode, const Supplier& s) {
        orders::PostingSlip p;
        p.mode = mode;
        p.businessDay = today;
        p.today = today;
        p.orderDate = today;
        if (mode == orders::Mode::Order)
            p.deliveryDate = today.addDays(2);
        if (mode == orders::Mode::Purchase)
            p.purchaseDate = today;
        p.supplierCode = s.code;
        p.supplierName = s.name;
        p.shopCode = u"0001"_s;
        p.staffCode = rng.pick(staff);
        p.weekNumber = weekSet.isValid() ? orders::weekNumber(weekSet, today) : 1;
        return p;
    };
    int posted = 0;
    // Posts one slip and counts it. A refusal and a failed file step are told apart, because in
    // the second case the slip is already posted and only its log or daily report is behind. Slips
    // posted before a throw are not taken back here.
    const auto send = [&](orders::PostingSlip& p) {
        prompt.texts.clear();
        const orders::PostOutcome out = poster.post(p);
        if (!out.posted())
            throw ToolError(QStringLiteral("the demo's slip was not posted: %1").arg(out.message));
        if (!out.fileStepsError.isEmpty() || !out.files.logWritten || !out.files.reportUpdated)
            throw ToolError(QStringLiteral("the demo's slip %1 was posted, its log or daily report not: %2")
                                .arg(out.rows.slipNumber, out.fileStepsError + prompt.texts.join(u' ')));
        ++posted;
    };
    const auto addLine = [](orders::PostingSlip& p, const Goods& g, qint64 q) {
        orders::PostingLine l;
        // Taken before the line is added, so rows count from 1.
        l.row = int(p.lines.size()) + 1;
        l.goodsCode = g.code;
        l.quantity = q;
        l.price = g.cost;
        l.shownStock = g.stock;
        p.lines.push_back(l);
    };

    // The morning's orders to two suppliers.
    for (size_t i = 0; i < qMin<size_t>(2, suppliers.size()); ++i) {
        // Spreads the two orders over the list: with 9 suppliers they go to positions 0 and 4. A
        // single supplier gets one order, as the loop then runs once.
        const Supplier& s = suppliers[i * suppliers.size() / 2];
        orders::PostingSlip p = slip(orders::Mode::Order, s);
        // Quantities are multiples of half a case: a case of 12 with a draw of 2 gives 12 pieces.
        // A case of 1 halves to 0 and is lifted to 1.
        for (const Goods& g : someGoods(s, i == 0 ? 6 : 4, rng))
            addLine(p, g, qMax<qint64>(1, g.caseSize / 2) * rng.between(1, 3));
        send(p);
    }

    // Yesterday's or an earlier open order arrives, its last line short.
    const QString open = orders::OrderStore(db).newestUnreceivedOrder(today.addDays(-10), today);
    // Without an open order in the range this step is left out, and the count returned is one
    // lower.
    if (!open.isEmpty()) {
        const std::vector<orders::OrderStore::SlipLine> lines = orders::OrderStore(db).orderSlipLines(open);
        if (!lines.empty()) {
            const orders::OrderRow& first = lines.front().order;
            // The supplier comes from the order itself, not from the list above, so it may have
            // fewer than six goods. Its goods stay empty because slip reads only the code and
            // name.
            orders::PostingSlip p =
                slip(orders::Mode::Purchase, {first.supplierCode, first.supplierName, {}});
            p.loadedSlipNumber = open;
            for (size_t k = 0; k < lines.size(); ++k) {
                const orders::OrderRow& r = lines[k].order;
                // Earlier part receipts are taken off: 10 ordered and 4 received leave 6.
                const qint64 outstanding = r.ordered - r.totalReceived;
                orders::PostingLine l;
                l.row = int(k) + 1;
                l.goodsCode = r.goodsCode;
                // Half of the last line's balance, rounded down: 7 outstanding receives 3. A
                // balance of 1 cannot be split and arrives whole. An order of one line has that
                // line as its last.
                l.quantity = k + 1 == lines.size() ? qMax<qint64>(1, outstanding / 2) : outstanding;
                l.price = r.unitPrice;
                l.outstanding = outstanding;
                l.outstandingAmount = r.orderAmount - r.totalReceivedAmount;
                l.processingNumber = r.processingNumber;
                p.lines.push_back(l);
            }
            send(p);
        }
    }

    // Goods brought in without an order, and a return of goods the shop cannot sell.
    {
        // A third of the way down the list: position 3 of 9, and position 0 when there are fewer
        // than three suppliers.
        const Supplier& s = suppliers[suppliers.size() / 3];
        orders::PostingSlip p = slip(orders::Mode::Purchase, s);
        for (const Goods& g : someGoods(s, 3, rng))
            addLine(p, g, qMax<qint64>(1, g.caseSize / 4) * rng.between(1, 2));
        send(p);
    }
    // The first supplier with two goods of stock 3 or more gets the return. Returning 1 and 2
    // pieces stays below the stock read at the start. If no supplier qualifies, no return is
    // posted.
    for (const Supplier& s : suppliers) {
        std::vector<Goods> stocked;
        for (const Goods& g : s.goods)
            if (g.stock >= 3)
                stocked.push_back(g);
        if (stocked.size() < 2)
            continue;
        orders::PostingSlip p = slip(orders::Mode::Return, s);
        addLine(p, stocked[0], 1);
        addLine(p, stocked[1], 2);
        send(p);
        break;
    }
    // At most 5: two orders, the receipt, the purchase and the return.
    return posted;
}

int DemoDay::writeHandheldFile(const plat::Registry& registry, const QString& path) {
    const core::Settings settings = core::Settings::load(core::Program::Procura, registry);
    core::Database db(settings.database, u"storedb-handheld"_s);
    db.open();
    // Goods of active suppliers as a handheld scans them: by goods code, by JAN, by in-store code.
    QSqlQuery q =
        db.exec(u"SELECT g.商品コード, g.ＪＡＮ, g.インストアコード, g.金額３, g.容量 FROM GoodsMst g "
                u"JOIN Shiire s ON s.仕入先コード = g.仕入先コード "
                u"WHERE s.取引区分 <> '9' AND g.品状態 = '0' ORDER BY g.商品コード"_s);
    // A seed of its own keeps these draws apart from those of post.
    Rng rng(DaySeed + 1);
    QByteArray file;
    int lines = 0;
    // The columns are 15, 5, 6, 1 and 1 characters, 28 before the CR LF. The justifying calls pad
    // but do not cut, so a longer code, quantity or price would push the later columns out of
    // place.
    const auto record = [&](const QString& code, qint64 qty, qint64 price, int attribute) {
        const QString s = code.leftJustified(15, u' ') + QString::number(qty).rightJustified(5, u' ') +
                          QString::number(price).rightJustified(6, u' ') + QString::number(attribute) + u' ';
        file += plat::cp932::encode(s) + "\r\n";
        ++lines;
    };
    int kind = 0;
    // Stops at 24 goods; the line added after the loop makes at most 25. A master that yields no
    // goods leaves a file of that one line.
    while (q.next() && lines < 24) {
        if (!rng.percent(3))
            continue;
        const QString instore = q.value(2).toString();
        // The kinds take turns over the goods kept: goods code, JAN, in-store code. A goods
        // without an in-store code gives its JAN in the third turn, so the line is not left
        // without a code.
        const QString code = kind == 0 ? q.value(0).toString()
                                       : (kind == 1 || instore.isEmpty() ? q.value(1).toString() : instore);
        kind = (kind + 1) % 3;
        record(code, qMax<qint64>(1, q.value(4).toLongLong() / 2) * rng.between(1, 3),
               q.value(3).toLongLong(), 4);
    }
    // A code the master does not hold: Scanload lists it as rejected.
    record(u"999999999999"_s, 2, 100, 4);
    plat::ReplaceError failure;
    if (!plat::replaceFile(path, file, &failure))
        throw ToolError(QStringLiteral("cannot write the file %1: %2").arg(path, failure.text));
    // Includes the line meant to be rejected.
    return lines;
}

} // namespace storedb
