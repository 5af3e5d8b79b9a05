#include "Reflect.h"

#include "EosFile.h"
#include "SenderProgram.h"
#include "StagingTable.h"

#include <core/DailyReport.h>
#include <core/orders/LineLimits.h>
#include <core/orders/LogLines.h>
#include <core/orders/MasterRecords.h>
#include <core/orders/OrderStore.h>
#include <core/orders/SlipFileSteps.h>
#include <core/orders/SlipPoster.h>
#include <core/orders/SlipSerial.h>
#include <core/orders/SlipWriter.h>
#include <platform/Paths.h>
#include <platform/ReplaceFile.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

using Params = std::vector<std::pair<QString, QVariant>>;

QString textOf(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// The screen's values once checked: what the slips are written with.
struct Reflect::Checked {
    QString day; // the business day, yyyymmdd
    QDate businessDay;
    QDate delivery;
    orders::StaffRecord staff;
    orders::ShopRecord shop;
};

// One order line: a goods at one unit price, its open staged quantities summed, or a part of the
// sum when it is beyond a line's limits.
struct Reflect::Line {
    QString goodsCode;
    qint64 price = 0;
    qint64 quantity = 0;
    qint64 stagedAmount = 0; // the staged 合計金額 of the line: the slip total adds these
    // The group's open sums when planned, and what its lines before this one take of them.
    qint64 groupQuantity = 0;
    qint64 groupAmount = 0;
    qint64 quantityBefore = 0;
    qint64 amountBefore = 0;
    bool lastOfGroup = true;
};

struct Reflect::Supplier {
    qint64 code = 0;
    QString name;
    QString tradeKind;
    std::vector<Line> lines;
};

QString Reflect::nothingStagedText() {
    return u"反映するデータがありません"_s;
}
QString Reflect::staffNotNumberText() {
    return u"担当者コードは数字で入力してください"_s;
}
QString Reflect::staffMissingText(const QString& code) {
    return u"担当者コード %1 は登録されていません"_s.arg(code);
}
QString Reflect::deliveryDateText() {
    return u"納入期日が正しくありません"_s;
}
QString Reflect::shopMissingText(const QString& code) {
    return u"納入先店舗コード %1 は登録されていません"_s.arg(code);
}
QString Reflect::stoppedText(const QString& reason, int slipsWritten) {
    return u"発注データの作成を中断しました（作成済みの伝票 %1 枚はそのまま残ります）\n"_s.arg(slipsWritten) +
           reason;
}
QString Reflect::alreadyReflectedText() {
    return u"既に反映済みです。もう一度発注しますか？"_s;
}
QString Reflect::restText(qint64 openRows) {
    return u"反映済みの行を除き、未反映の %1 行を発注します"_s.arg(openRows);
}
QString Reflect::priceBeyondLimitText(const QString& goodsCode, qint64 price) {
    return u"商品コード %1 の単価 %2 円が処理限度額 %3 円を超えているため反映できません"_s.arg(goodsCode)
        .arg(price)
        .arg(orders::limits::MaxAmount);
}
QString Reflect::amountBeyondLimitText(const QString& goodsCode) {
    return u"商品コード %1 の取込データの金額が処理限度額 %2 円を超えているため反映できません"_s
        .arg(goodsCode)
        .arg(orders::limits::MaxAmount);
}
QString Reflect::stagedChangingText() {
    return u"他の端末が取込データの反映を続けているため中断しました"_s;
}

QString Reflect::markPath(const core::Settings& settings) {
    return settings.inst.dataDir + u"/SCANLOAD.REF"_s;
}

void Reflect::forgetMark(const core::Settings& settings) {
    QFile::remove(plat::paths::resolve(markPath(settings)));
}

// The hash of "supplier<TAB>goods<TAB>price<TAB>quantity<TAB>amount<LF>" per line, in UTF-8. The
// text goes to the hash a supplier at a time from one buffer, without a string made per line.
QByteArray Reflect::digest(const std::vector<Supplier>& suppliers) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    QByteArray text;
    const auto number = [&](qint64 v, char after) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
        text.append(digits, end - digits).append(after);
    };
    for (const Supplier& s : suppliers) {
        text.clear();
        for (const Line& l : s.lines) {
            number(s.code, '\t');
            text.append(l.goodsCode.toUtf8()).append('\t');
            number(l.price, '\t');
            number(l.quantity, '\t');
            number(l.stagedAmount, '\n');
        }
        h.addData(text);
    }
    return h.result().toHex();
}

QString Reflect::faxFolderText(const QString& reason) {
    return u"FAX用CSVファイルの出力フォルダを使用できません\n"_s + reason;
}

Reflect::Reflect(const core::StoreServices& ctx, const ScanloadSettings& options, const core::DayFiles& day)
    : m_ctx(ctx), m_o(options), m_dayFiles(day), m_day(day.businessDay), m_log(day.log), m_lan(day.lanLock) {}

Reflect::Reflect(const core::StoreServices& ctx, const ScanloadSettings& options, core::BusinessDay& day,
                 core::OperationLog& log, core::LanLock* lanLock)
    : m_ctx(ctx), m_o(options),
      m_ownReport(std::make_unique<core::DailyReport>(ctx.settings, ctx.clock, ctx.prompt, log,
                                                      core::lockwait::make({}, ctx.prompt))),
      m_dayFiles{day, log, *m_ownReport, lanLock}, m_day(day), m_log(log), m_lan(lanLock) {}

QString Reflect::GetSupplierTradeKind(qint64 supplier) const {
    QSqlQuery q = m_ctx.db.exec(u"SELECT 取引区分 FROM Shiire WHERE 仕入先コード = :SHIIRECODE"_s,
                                {{u":SHIIRECODE"_s, supplier}});
    if (!q.next())
        return {};
    const QString kind = textOf(q.value(0));
    return q.next() ? QString() : kind;
}

bool Reflect::check(const ReflectRequest& request, Checked& c, ReflectOutcome& r) {
    const auto refuse = [&](const QString& text) {
        r.message = text;
        m_ctx.prompt.message(text);
        return false;
    };
    bool isNumber = false;
    const qint64 staff = request.staffCode.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return refuse(staffNotNumberText());
    QSqlQuery st = m_ctx.db.exec(u"SELECT 担当者コード, 担当者名 FROM Staff WHERE 担当者コード = :Code"_s,
                                 {{u":Code"_s, staff}});
    if (!st.next())
        return refuse(staffMissingText(request.staffCode.trimmed()));
    c.staff = {st.value(0).toLongLong(), textOf(st.value(1))};
    c.delivery = QDate::fromString(request.deliveryDate.trimmed(), u"yyyy/MM/dd"_s);
    if (!c.delivery.isValid())
        return refuse(deliveryDateText());
    // The shop as typed ("2") or as stored ("0002"): its stored code is what the rows carry.
    bool shopIsNumber = false;
    const int shop = request.shopCode.trimmed().toInt(&shopIsNumber);
    QSqlQuery sh = m_ctx.db.exec(u"SELECT ＳＨＯＰコード, 店舗名 FROM Shop ORDER BY ＳＨＯＰコード"_s);
    while (shopIsNumber && sh.next()) {
        bool ok = false;
        if (textOf(sh.value(0)).trimmed().toInt(&ok) == shop && ok) {
            c.shop = {textOf(sh.value(0)), textOf(sh.value(1))};
            break;
        }
    }
    if (c.shop.code.isEmpty())
        return refuse(shopMissingText(request.shopCode.trimmed()));
    return true;
}

// A group's lines: each at most MaxQuantity and of an amount (price × quantity) of at most
// MaxAmount, in magnitude. Every part takes price × its quantity of the staged amount, the last one
// the rest. A price beyond MaxAmount stays one line, for beyondLimits() to refuse.
void Reflect::appendLines(std::vector<Line>& out, Line line) {
    using namespace orders::limits;
    const qint64 price = std::abs(line.price);
    const qint64 most = price > MaxAmount ? 0
                        : price == 0      ? MaxQuantity
                                          : std::min(MaxQuantity, MaxAmount / price);
    const qint64 step = line.groupQuantity < 0 ? -most : most;
    line.quantity = line.groupQuantity;
    while (most > 0 && std::abs(line.quantity) > most) {
        Line part = line;
        part.quantity = step;
        part.stagedAmount = step * line.price;
        part.lastOfGroup = false;
        out.push_back(part);
        line.quantity -= step;
        line.quantityBefore += step;
        line.amountBefore += part.stagedAmount;
    }
    line.stagedAmount = line.groupAmount - line.amountBefore;
    line.lastOfGroup = true;
    out.push_back(line);
}

// The staged rows grouped by supplier, goods and unit price, summed, and split into lines within
// the limits of an order line.
std::vector<Reflect::Supplier> Reflect::readStaged(bool withOrdered) const {
    // Every staged line once, read on the engine's handle.
    core::FastStatement& q = m_ctx.db.fastStatement(
        u"SELECT g.code, g.goods, g.price, g.qty, g.amount, sh.仕入先名１"
        u" FROM (SELECT 仕入先コード AS code, 商品コード AS goods, 単価 AS price, SUM(数量) AS qty,"
        u" SUM(合計金額) AS amount FROM Scanload"_s +
        (withOrdered ? QString() : u" WHERE 反映伝票番号 IS NULL"_s) +
        u" GROUP BY 仕入先コード, 商品コード, 単価) g"
        u" LEFT JOIN Shiire sh ON sh.仕入先コード = g.code"
        u" ORDER BY g.code, g.goods, g.price"_s);
    q.exec();
    std::vector<Supplier> suppliers;
    while (q.next()) {
        const qint64 code = q.int64(0);
        if (suppliers.empty() || suppliers.back().code != code)
            suppliers.push_back({code, q.text(5), {}, {}});
        Line line;
        line.goodsCode = q.text(1);
        line.price = q.int64(2);
        line.groupQuantity = q.int64(3);
        line.groupAmount = q.int64(4);
        appendLines(suppliers.back().lines, line);
    }
    q.finish();
    for (Supplier& s : suppliers)
        s.tradeKind = GetSupplierTradeKind(s.code);
    return suppliers;
}

QString Reflect::beyondLimits(const std::vector<Supplier>& suppliers) {
    for (const Supplier& s : suppliers)
        for (const Line& l : s.lines) {
            if (std::abs(l.price) > orders::limits::MaxAmount)
                return priceBeyondLimitText(l.goodsCode, l.price);
            if (std::abs(l.stagedAmount) > orders::limits::MaxAmount)
                return amountBeyondLimitText(l.goodsCode);
        }
    return {};
}

// Up to the slip size of lines a slip, and slip totals of at most the limit of the order entry
// program, both the log's (the staged amounts of its lines) and the rows' (price × quantity): a
// line that would take one beyond starts a new slip.
std::vector<std::pair<size_t, size_t>> Reflect::slips(const Supplier& supplier) const {
    const size_t size = size_t(m_o.eosUse && supplier.tradeKind == u"2"_s ? eos::LinesPerSlip : SlipLines);
    const auto within = [](qint64 total) { return std::abs(total) <= orders::limits::MaxAmount; };
    std::vector<std::pair<size_t, size_t>> out;
    const std::vector<Line>& lines = supplier.lines;
    for (size_t from = 0; from < lines.size();) {
        size_t to = from;
        qint64 staged = 0, rows = 0;
        while (to < lines.size() && to - from < size &&
               (to == from || (within(staged + lines[to].stagedAmount) &&
                               within(rows + lines[to].price * lines[to].quantity)))) {
            staged += lines[to].stagedAmount;
            rows += lines[to].price * lines[to].quantity;
            ++to;
        }
        out.emplace_back(from, to);
        from = to;
    }
    return out;
}

plat::LockWait Reflect::engineWait() const {
    plat::LockWait wait = core::lockwait::make({}, m_ctx.prompt);
    wait.intervalMs = 100;
    wait.sleep = m_engineSleep;
    return wait;
}

ReflectOutcome Reflect::run(const ReflectRequest& request, const Observer& observer) {
    ReflectOutcome r;
    m_runNumbers.clear();
    m_observer = &observer;
    struct Forget {
        const Observer*& observer;
        ~Forget() { observer = nullptr; }
    } forget{m_observer};
    if (!m_day.recheckImport(m_ctx.prompt)) {
        r.message = m_day.stopText();
        return r;
    }
    Checked c;
    c.day = m_day.day();
    c.businessDay = m_day.date();
    if (!check(request, c, r))
        return r;
    // Order files a run of this station still owes (it ended before writing them) go out on this
    // press of F10, whatever it orders.
    const auto leave = [&] {
        if (m_o.eosUse)
            sendOrders(c, r);
        return r;
    };
    StagingTable staging(m_ctx.db);
    const StagedCounts counts = staging.counts();
    if (counts.rows == 0) {
        r.message = nothingStagedText();
        m_ctx.prompt.message(r.message);
        return leave();
    }

    // Every row ordered already: ordering them again asks first. Otherwise the open rows go; when
    // they are the lines last reflected (imported again) that asks too.
    const bool again = counts.open == 0;
    std::vector<Supplier> suppliers = readStaged(again);
    if (const QString beyond = beyondLimits(suppliers); !beyond.isEmpty()) {
        r.message = beyond;
        m_ctx.prompt.message(beyond);
        return r;
    }
    const QByteArray mark = digest(suppliers);
    if (again) {
        if (!m_ctx.prompt.questionDefaultNo(alreadyReflectedText())) {
            r.message = alreadyReflectedText();
            return leave();
        }
    } else {
        QFile markFile(plat::paths::resolve(markPath(m_ctx.settings)));
        if (markFile.open(QIODevice::ReadOnly) && markFile.readAll() == mark) {
            if (!m_ctx.prompt.questionDefaultNo(alreadyReflectedText())) {
                r.message = alreadyReflectedText();
                return leave();
            }
        } else if (counts.ordered() > 0) {
            m_ctx.prompt.message(restText(counts.open));
        }
    }

    const core::Settings& s = m_ctx.settings;
    core::LanLock::Guard lock;
    if (s.lanMode() && m_lan) {
        lock = m_lan->acquire(core::lockwait::make({}, m_ctx.prompt));
        if (!lock.mayPost()) {
            if (lock.state() == core::LanLock::State::Failed)
                m_ctx.prompt.error(lock.errorText());
            r.message = lock.errorText();
            return r;
        }
    }
    if (again) {
        // Reopened in one transaction, unless another program has reopened them meanwhile: the
        // slips then find out what it took.
        try {
            const plat::LockWait wait = engineWait();
            core::WriteTransaction transaction(m_ctx.db, &wait);
            staging.reopenAll();
            transaction.commit();
        } catch (const core::WriteWaitCancelled& e) {
            r.message = e.text();
            return r;
        } catch (const core::DbError& e) {
            r.message = orders::SlipPoster::engineErrorText(e);
            m_ctx.prompt.error(r.message);
            return r;
        }
    }

    m_log.writeEvent(startEvent());
    if (observer.started)
        observer.started(again ? counts.rows : counts.open);

    r.status = ReflectOutcome::Status::Done;
    const auto stop = [&](const QString& reason) {
        r.status = ReflectOutcome::Status::Stopped;
        r.message = stoppedText(reason, int(r.slipNumbers.size()));
    };
    // Each time other programs took or changed lines of the plan, what is open then is planned
    // again; each such time one of them committed a slip or an import, so a bound of the lines
    // planned keeps the loop finite.
    qint64 planned = 0;
    for (const Supplier& supplier : suppliers)
        planned += qint64(supplier.lines.size());
    const qint64 maxPlans = planned + 10;
    bool marked = false;
    try {
        for (qint64 plans = 1;; ++plans) {
            try {
                for (const Supplier& supplier : suppliers) {
                    for (const auto& [from, to] : slips(supplier)) {
                        postSlip(c, supplier, supplier.lines, from, to, r);
                        // Slips were made of these lines: ordering them again asks first.
                        if (!marked) {
                            plat::replaceFile(markPath(s), mark);
                            marked = true;
                        }
                        if (observer.progress)
                            observer.progress(r.lines);
                    }
                }
                break;
            } catch (const StagedChanged&) {
                if (plans >= maxPlans) {
                    stop(stagedChangingText());
                    break;
                }
                suppliers = readStaged(false);
                if (const QString beyond = beyondLimits(suppliers); !beyond.isEmpty()) {
                    stop(beyond);
                    break;
                }
            }
        }
    } catch (const core::StoreError& e) {
        stop(e.text());
    }
    if (r.status == ReflectOutcome::Status::Stopped)
        m_ctx.prompt.error(r.message);

    if (m_o.eosUse)
        sendOrders(c, r);
    m_log.writeEvent(endEvent());
    return r;
}

void Reflect::postSlip(const Checked& c, const Supplier& supplier, const std::vector<Line>& lines,
                       size_t from, size_t to, ReflectOutcome& r) {
    orders::PostingSlip slip;
    slip.mode = orders::Mode::Order;
    slip.businessDay = c.businessDay;
    slip.today = m_ctx.clock.today();
    slip.orderDate = c.businessDay;
    slip.deliveryDate = c.delivery;
    slip.deliveryAsGiven = true;
    // Rows only a reflect writes: not printed, not inspected in EOS mode, maker "0" when unknown.
    slip.fromStaged = true;
    slip.stagedUninspected = m_o.eosUse;
    slip.owesOrderFiles = m_o.eosUse;
    slip.serialSource = orders::SerialSource::Log;
    slip.logsSlipSupplier = true;
    slip.supplierCode = supplier.code;
    slip.supplierName = supplier.name;
    slip.shopCode = c.shop.code;
    slip.staffCode = c.staff.codeText();
    qint64 total = 0;
    for (size_t i = from; i < to; ++i) {
        orders::PostingLine pl;
        pl.row = int(i - from) + 1;
        pl.goodsCode = lines[i].goodsCode;
        pl.quantity = lines[i].quantity;
        pl.price = lines[i].price;
        slip.lines.push_back(pl);
        total += lines[i].stagedAmount;
    }
    slip.loggedTotal = total;

    orders::SlipPoster poster(m_ctx, m_dayFiles);
    poster.setEngineSleep(m_engineSleep);
    // The staged rows the slip takes leave the open lines in the slip's own transaction; rows
    // another program took or changed meanwhile throw StagedChanged past the posting, which rolls
    // the slip back.
    const orders::PostOutcome out = poster.post(slip, [&](const orders::PostingResult& posted) {
        takeStaged(supplier, lines, from, to, posted.slipNumber);
    });
    // Nothing of this slip was kept: the run stops with the reason.
    if (!out.posted())
        throw core::StoreError(out.message);
    const qint64 first = out.rows.firstProcessingNumber;
    const qint64 last = first + out.rows.rowsAppended - 1;
    r.slipNumbers << out.rows.slipNumber;
    r.lines += qint64(slip.lines.size());
    if (!m_runNumbers.empty() && m_runNumbers.back().second + 1 == first)
        m_runNumbers.back().second = last;
    else
        m_runNumbers.emplace_back(first, last);
    // The records stay due and are written before the next slip.
    if (!out.fileStepsError.isEmpty())
        m_ctx.prompt.error(out.fileStepsError);
}

void Reflect::takeStaged(const Supplier& supplier, const std::vector<Line>& lines, size_t from, size_t to,
                         const QString& slipNumber) {
    // The slip's groups in line order, each with what the plan expects open and what it takes.
    std::vector<GroupTake> takes;
    std::vector<std::pair<QString, qint64>> keys;
    for (size_t i = from; i < to; ++i) {
        const Line& l = lines[i];
        if (takes.empty() || takes.back().group.goodsCode != l.goodsCode ||
            takes.back().group.price != l.price) {
            GroupTake t;
            t.group.goodsCode = l.goodsCode;
            t.group.price = l.price;
            t.group.quantity = l.groupQuantity - l.quantityBefore;
            t.group.amount = l.groupAmount - l.amountBefore;
            takes.push_back(t);
            keys.emplace_back(l.goodsCode, l.price);
        }
        GroupTake& t = takes.back();
        t.quantity += l.quantity;
        t.amount += l.stagedAmount;
        t.whole = l.lastOfGroup;
    }
    StagingTable staging(m_ctx.db);
    std::vector<OpenGroup> open = staging.openGroups(supplier.code, keys);
    if (open.size() != takes.size())
        throw StagedChanged{};
    // Each planned group found among the open ones by its goods and price (sorted once, so a slip
    // of n groups costs n log n comparisons, not n²).
    const auto before = [](const OpenGroup& a, const std::pair<const QString&, qint64>& b) {
        const int c = QString::compare(a.goodsCode, b.first);
        return c < 0 || (c == 0 && a.price < b.second);
    };
    std::sort(open.begin(), open.end(), [&](const OpenGroup& a, const OpenGroup& b) {
        return before(a, {b.goodsCode, b.price});
    });
    for (GroupTake& t : takes) {
        const std::pair<const QString&, qint64> key{t.group.goodsCode, t.group.price};
        const auto it = std::lower_bound(open.begin(), open.end(), key, before);
        if (it == open.end() || it->goodsCode != t.group.goodsCode || it->price != t.group.price ||
            it->quantity != t.group.quantity || it->amount != t.group.amount)
            throw StagedChanged{};
        t.group = *it;
    }
    staging.markOrdered(supplier.code, takes, slipNumber);
}

bool Reflect::startSender(const QString& setting, const QString& name) {
    if (name.trimmed().isEmpty())
        return false;
    QString reason;
    if (SenderProgram::start(name, m_ctx.registry, m_ctx.shell, &reason))
        return true;
    m_log.writeEvent(SenderProgram::notStartedEvent(), name);
    m_ctx.prompt.error(SenderProgram::notStartedText(setting, name, reason));
    return false;
}

void Reflect::sendOrders(const Checked& c, ReflectOutcome& r) {
    // The rows of this run, by the numbers it wrote (never a row another station posted between
    // two slips), and the slips of a run of this station that ended before it wrote its files.
    std::vector<std::pair<qint64, qint64>> numbers = m_runNumbers;
    orders::OrderFileSteps steps(m_ctx);
    QList<orders::OrderFileSteps::Owed> owed;
    try {
        QStringList undecided;
        owed = steps.claim(&undecided);
        if (!undecided.isEmpty())
            m_ctx.prompt.error(orders::OrderFileSteps::undecidedText(undecided));
        for (const orders::OrderFileSteps::Owed& o : owed) {
            if (r.slipNumbers.contains(o.slipNumber))
                continue;
            if (const auto range = orders::OrderStore(m_ctx.db).processingRange(o.slipNumber))
                numbers.push_back(*range);
        }
        if (numbers.empty())
            return;
    } catch (const core::DbError& e) {
        m_ctx.prompt.error(orders::SlipPoster::engineErrorText(e));
        return;
    }
    QStringList ranges;
    Params p;
    for (const auto& [first, last] : numbers) {
        const QString a = u":a"_s + QString::number(p.size());
        p.emplace_back(a, first);
        const QString b = u":b"_s + QString::number(p.size());
        p.emplace_back(b, last);
        ranges << u"(h.処理ナンバー >= "_s + a + u" AND h.処理ナンバー <= "_s + b + u")"_s;
    }
    const QString inRun = u"("_s + ranges.join(u" OR "_s) + u")"_s;
    try {
        writeEos(c, inRun, p, r);
        writeFax(inRun, p, r);
        steps.end(owed);
    } catch (const core::DbError& e) {
        m_ctx.prompt.error(e.text());
    }
}

void Reflect::writeEos(const Checked& c, const QString& inRun, const Params& p, ReflectOutcome& r) {
    std::vector<eos::EosRow> rows;
    for (const orders::OrderStore::EosLine& l : orders::OrderStore(m_ctx.db).eosLines(inRun, p)) {
        eos::EosRow e;
        e.processingNumber = l.order.processingNumber;
        e.supplier = l.order.supplierCode;
        e.jan = l.order.jan;
        e.quantity = l.order.ordered;
        e.price = l.order.unitPrice;
        e.amount = l.order.orderAmount;
        e.tel2 = l.tel2;
        e.remarks = l.remarks;
        e.capacity = l.capacity;
        e.price10 = l.price10;
        e.kana = l.kana;
        rows.push_back(std::move(e));
    }
    // No EOS rows: an earlier EOS file is left as it is and nothing is sent.
    if (rows.empty())
        return;
    eos::EosFile file(
        {m_ctx.clock.now(), c.delivery, m_o.orderCompanyCode, m_o.companyName, m_o.shopName, m_o.eosGenka});
    file.addRows(rows);
    for (const QString& problem : file.problems())
        m_ctx.prompt.error(problem);
    if (file.blocks() == 0)
        return;
    QString error;
    const QString path = plat::paths::join(m_ctx.settings.inst.installDir, u"/"_s + m_o.eosFileName);
    QString target = path;
    try {
        if (m_o.eosFileName.contains(u':') || m_o.eosFileName.startsWith(u'/'))
            target = m_ctx.registry.mapPath(m_o.eosFileName, u"EosFileName"_s);
    } catch (const std::runtime_error& e) {
        m_ctx.prompt.error(eos::EosFile::openErrorText() + QString::fromStdString(e.what()));
        return;
    }
    if (!file.save(target, &error)) {
        m_ctx.prompt.error(error);
        return;
    }
    r.eosWritten = true;
    // A file that lacks a supplier's block is not sent: the user sends it after mending the lines.
    if (file.complete())
        r.eosSenderStarted = startSender(u"EosExeName"_s, m_o.eosExeName);
}

void Reflect::writeFax(const QString& inRun, const Params& p, ReflectOutcome& r) {
    std::vector<FaxRow> rows;
    for (const orders::OrderStore::FaxLine& l : orders::OrderStore(m_ctx.db).faxLines(inRun, p)) {
        const orders::OrderRow& o = l.order;
        FaxRow f;
        f.processingNumber = o.processingNumber;
        f.slipNumber = o.slipNumber;
        f.jan = o.jan;
        f.goodsCode = o.goodsCode;
        f.importedOn = o.importDay;
        f.quantity = o.ordered;
        f.price = o.unitPrice;
        f.amount = o.orderAmount;
        f.orderDate = o.orderDay;
        f.model1 = l.model1;
        f.model2 = l.model2;
        f.name = o.name;
        f.supplierCode = QString::number(o.supplierCode);
        f.supplierName = l.supplierName;
        f.postCode = l.postCode;
        f.address = l.address;
        f.tel = l.tel;
        f.fax = l.fax;
        f.contact = l.contact;
        f.staff = o.staff.toLongLong();
        f.staffName = l.staffName;
        f.line = o.line;
        f.shopCode = o.deliveryShop;
        f.shopName = l.shopName;
        f.stock = l.stock;
        rows.push_back(std::move(f));
    }
    FaxList list;
    if (!rows.empty() && m_observer && m_observer->listing)
        m_observer->listing(qint64(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        list.AddFaxListLine(rows[i]);
        if (m_observer && m_observer->listed)
            m_observer->listed(qint64(i) + 1);
    }
    if (list.isEmpty())
        return;
    QString folder;
    try {
        folder = m_ctx.registry.mapPath(u"C:\\VMPOS\\FAX\\"_s, u"FAX"_s);
    } catch (const std::runtime_error& e) {
        m_ctx.prompt.error(faxFolderText(QString::fromStdString(e.what())));
        return;
    }
    const bool created = !plat::paths::exists(folder);
    if (created && !plat::paths::makeDirs(folder)) {
        m_ctx.prompt.error(faxFolderText(folder));
        return;
    }
    QString error;
    r.faxPath = list.save(folder, m_ctx.clock.now(), &error);
    if (r.faxPath.isEmpty()) {
        m_ctx.prompt.error(error);
        return;
    }
    // Told once the folder holds the list, so what the box says is there.
    if (created)
        m_ctx.prompt.message(FaxList::folderCreatedText(folder), u"確認"_s);
    r.faxSenderStarted = startSender(u"FaxExeName"_s, m_o.faxExeName);
}

} // namespace scanload
