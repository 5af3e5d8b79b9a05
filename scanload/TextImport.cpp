/*
 * Imports handheld records or reorder-point lists into the staging table. A Run object does the
 * work of one import: it refuses unsuitable requests, obtains the lines, looks up their goods in
 * blocks, and then stages or rejects them one by one inside a single write transaction. A rejected
 * line goes to the result list and the import goes on; a thrown Stop ends it and the rollback
 * restores the earlier rows. The result file is written after the commit.
 */
#include "TextImport.h"

#include "HandheldRecord.h"
#include "Stringlistex.h"

#include <core/orders/LineLimits.h>

#include <platform/Cp932.h>
#include <platform/Paths.h>

#include <QFile>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

using Status = ImportOutcome::Status;

// Lines whose lookups are made together.
constexpr qsizetype PrefetchLines = 1000;

// A stop of the import half-way: the transaction is rolled back.
struct Stop {
    // Carried into the ImportOutcome by stageAll(), which catches the Stop.
    Status status;
    QString message;
};

QString number(qint64 n) {
    return QString::number(n);
}

// An empty result tells the caller that the bytes are not valid CP932, so the line can be rejected
// instead of being looked up with damaged text.
std::optional<QString> decoded(const QByteArray& bytes) {
    bool ok = true;
    QString text = plat::cp932::decode(bytes, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString conversionText(qsizetype line, const QString& field) {
    return u"%1行目の%2が数字ではありません\n取込を中止しました（取込データは元のままです）"_s.arg(line).arg(
        field);
}

} // namespace

QString TextImport::textSupplierForListText() {
    return u"発注点切れリストには仕入先コードがないため、仕入先「テキスト」では取り込めません\n"
           u"仕入先を「マスタ」か「選択」にしてください"_s;
}

// Only the empty piece after the final line break is removed; blank lines further up remain lines.
// "a\r\nb\n" gives a and b, and an empty file gives an empty list, which run() reports as such.
QList<QByteArray> TextImport::splitLines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r'))
            l.chop(1);
    return lines;
}

// The work of one run: the counters, the result list and the lookups.
class TextImport::Run {
public:
    Run(TextImport& owner, const ImportRequest& req, const Observer& obs)
        : m_o(owner), m_req(req), m_obs(obs),
          m_finder(owner.m_db, {owner.m_settings.instCodeUse != 0, owner.m_settings.barcodeUse != 0}),
          m_staging(owner.m_db),
          m_list(req.kind == InputKind::Handheld ? ResultList::Kind::Handheld : ResultList::Kind::List) {}

    ImportOutcome run();
    ImportOutcome stageList(const std::function<std::vector<ListLine>()>& linesUnderLock);

private:
    bool eos() const { return m_o.m_settings.eosUse; }
    void reject(const QStringList& fields);
    void stage(const QString& goodsCode, qint64 supplier, qint64 quantity, qint64 price, int kind);
    // The value checks: a reason when the line holds a value the order rows cannot take.
    static QString outOfRange(qint64 supplier, qint64 quantity, qint64 price);
    // The supplier of a line: the code, or empty when the supplier table does not hold it.
    struct Supplier {
        // Empty when the line gives no supplier or the supplier table lacks it; the callers then
        // reject the line.
        std::optional<qint64> code;
        // Stays empty when no lookup was made, as for a selected supplier outside EOS mode.
        QString kind;
    };
    Supplier resolveSupplier(const ImportGoods& g, std::optional<qint64> recordCode);
    void handheldLine(const QByteArray& line, qsizetype lineNo, bool layoutFits);
    void listLine(const QByteArray& line);
    // A list line once split: its first field as read and its quantity.
    void listEntry(const QString& firstField, qint64 quantity);
    // The checks before anything is read; a status other than Done stops the run.
    ImportOutcome refusal();
    // Stages the lines in one transaction, then writes the result file; count() gives how many
    // there are once the transaction holds the write lock.
    ImportOutcome stageAll(const std::function<qsizetype()>& count, const QDateTime& started,
                           const std::function<void(qsizetype from, qsizetype to)>& prefetchBlock,
                           const std::function<void(qsizetype)>& processLine);
    // The lookups of a block of lines in a few statements.
    void prefetch(const QList<QByteArray>& lines, qsizetype from, qsizetype to, bool layoutFits);
    void prefetchCodes(const QStringList& codes);
    ImportOutcome outcome(Status status, const QString& message = {});

    TextImport& m_o;
    // The request and the observer are held by reference and must outlive the run.
    const ImportRequest& m_req;
    const Observer& m_obs;
    GoodsFinder m_finder;
    StagingTable m_staging;
    ResultList m_list;
    ImportProgress m_counts;
    // Set by stageAll() before any line is processed, as stage() writes it into the rows.
    QDate m_today;
};

// Takes the counters and result lines as they stand, so an import stopped half-way still reports
// how far it came, although its rows are rolled back.
ImportOutcome TextImport::Run::outcome(Status status, const QString& message) {
    ImportOutcome r;
    r.status = status;
    r.message = message;
    r.counts = m_counts;
    r.lines = m_list.lines();
    return r;
}

void TextImport::Run::reject(const QStringList& fields) {
    const QStringList added = m_list.reject(fields, m_o.m_clock.now());
    ++m_counts.rejected;
    if (m_obs.linesAdded)
        m_obs.linesAdded(added);
}

// The amount is multiplied out here, after the callers have passed the same values through
// outOfRange(). The row is merely queued at this point, so it counts as valid before it is in the
// table.
void TextImport::Run::stage(const QString& goodsCode, qint64 supplier, qint64 quantity, qint64 price,
                            int kind) {
    m_staging.append({supplier, goodsCode, quantity, price, price * quantity, kind, m_today});
    ++m_counts.valid;
}

// The first limit broken gives the reason, and an empty text means that the values fit. The price
// is tested alone before the amount; otherwise a price that is too high would be reported as an
// amount.
QString TextImport::Run::outOfRange(qint64 supplier, qint64 quantity, qint64 price) {
    using namespace orders::limits;
    if (quantity < 1 || quantity > MaxQuantity)
        return u"数量範囲外"_s;
    if (supplier < 0 || supplier > MaxSupplier)
        return u"仕入先コード範囲外"_s;
    if (price > MaxAmount)
        return u"単価範囲外"_s;
    if (price * quantity > MaxAmount)
        return u"金額範囲外"_s;
    return {};
}

TextImport::Run::Supplier TextImport::Run::resolveSupplier(const ImportGoods& g,
                                                           std::optional<qint64> recordCode) {
    Supplier s;
    switch (m_req.supplier) {
    case SupplierChoice::Select:
        s.code = m_req.selectedSupplier;
        break;
    case SupplierChoice::Master:
        s.code = g.info.supplier;
        break;
    case SupplierChoice::Text:
        s.code = recordCode;
        break;
    }
    // A supplier selected by the user is taken without a lookup outside EOS mode. In the other
    // cases the code must be in the supplier table, which also gives the kind; an unknown code is
    // cleared.
    if (s.code && (m_req.supplier != SupplierChoice::Select || eos())) {
        if (const std::optional<ImportSupplier> found = m_finder.supplier(*s.code))
            s.kind = found->kind;
        else
            s.code.reset();
    }
    return s;
}

// The checks run in a fixed order and the first that fails names the reason, so moving one changes
// what the result list says about a line with several faults.
void TextImport::Run::handheldLine(const QByteArray& line, qsizetype lineNo, bool layoutFits) {
    using Layout = HandheldRecord::Layout;
    const Layout wanted = m_o.m_settings.htAddCode ? Layout::Long : Layout::Short;
    // The file's first line decides this for the whole file, so here every line is rejected with
    // the same reason. An attribute that is not a number even in the other layout ends the import.
    if (!layoutFits) {
        // The code and attribute where the other layout has them.
        const HandheldRecord r =
            HandheldRecord::cut(line, wanted == Layout::Long ? Layout::Short : Layout::Long);
        const std::optional<QString> code = decoded(r.code);
        const std::optional<QString> attrText = decoded(r.attribute);
        const std::optional<qint64> attr = attrText ? parseDecimal(*attrText) : std::nullopt;
        if (!attr)
            throw Stop{Status::ConversionError, conversionText(lineNo, u"属性"_s)};
        reject({u"データ形式が間違っています"_s, code ? trimmedBlanks(*code) : QString(), number(*attr)});
        return;
    }
    const HandheldRecord r = HandheldRecord::cut(line, wanted);
    const std::optional<QString> codeText = decoded(r.code), qtyText = decoded(r.quantity),
                                 priceText = decoded(r.price), attrText = decoded(r.attribute),
                                 supplierText = decoded(r.supplier);
    // The line number is shown because the code itself may be what cannot be decoded.
    if (!codeText || !qtyText || !priceText || !attrText || !supplierText) {
        reject({u"文字コード不正データ"_s, u"%1行目"_s.arg(lineNo)});
        return;
    }
    if (wanted == Layout::Long) {
        // The two digits are checked and not used further; one that is not a number stops the
        // whole import instead of rejecting the line.
        if (!parseDecimal(QString::fromLatin1(r.digit38)))
            throw Stop{Status::ConversionError, conversionText(lineNo, u"38桁目"_s)};
        if (!parseDecimal(QString::fromLatin1(r.digit53)))
            throw Stop{Status::ConversionError, conversionText(lineNo, u"53桁目"_s)};
    }
    const QString code = trimmedBlanks(*codeText);
    const std::optional<qint64> attr = parseDecimal(*attrText);
    const std::optional<qint64> quantity = parseDecimal(*qtyText);
    const std::optional<qint64> recordPrice = parseDecimal(*priceText);
    const QString attrShown = attr ? number(*attr) : *attrText;

    // An attribute that is not a number passes this check and is rejected below as an unregistered
    // code, since no lookup is made for it.
    if (attr && *attr != 4)
        return reject({u"属性が対象外"_s, code, attrShown});
    std::optional<ImportGoods> goods;
    // The lookup needs all three numbers. Goods found therefore also guarantee that the quantity
    // and the record's price hold a value where they are used below.
    if (attr && quantity && recordPrice)
        goods = m_finder.find(code);
    if (!goods)
        return reject({u"未登録コード"_s, code, attrShown});
    // Tested ahead of outOfRange(), which would report zero as a quantity out of range.
    if (*quantity == 0)
        return reject({u"数量0"_s, code, attrShown});
    if (eos() && goods->state == u"9")
        return reject({u"廃番商品"_s, code, attrShown});

    const QString recordSupplier = trimmedBlanks(*supplierText);
    // A short record passes no supplier code. With the choice "Text" it therefore ends as 仕入先未登録.
    const Supplier supplier =
        resolveSupplier(*goods, wanted == Layout::Long ? parseDecimal(recordSupplier) : std::nullopt);
    const qint64 price =
        m_req.price == PriceChoice::Text ? *recordPrice : goods->info.price(m_o.m_settings.orderPrice);
    if (!supplier.code) {
        // When the code came from the record, the list shows that supplier code, as it is what was
        // not found; otherwise it shows the goods code.
        const bool recordCode = m_o.m_settings.htAddCode && m_req.supplier == SupplierChoice::Text;
        return reject({u"仕入先未登録"_s, recordCode ? recordSupplier : code});
    }
    // A selected supplier was checked for the whole run in refusal(), so it is not tested again
    // here.
    if (eos() && m_req.supplier == SupplierChoice::Master && supplier.kind == u"9")
        return reject({u"仕入先取引中止"_s, code, attrShown});
    // Asked with the code of the goods found, not the scanned one, which may be another code of
    // the same goods.
    if (eos() && m_finder.isOrderPending(goods->info.code))
        return reject({u"発注中商品"_s, code, attrShown});
    if (const QString why = outOfRange(*supplier.code, *quantity, price); !why.isEmpty())
        return reject({why, code, attrShown});
    stage(goods->info.code, *supplier.code, *quantity, price, 0);
}

void TextImport::Run::listLine(const QByteArray& line) {
    const std::optional<QString> text = decoded(line);
    if (!text) {
        reject({u"文字コード不正データ"_s, u"%1行目"_s.arg(m_counts.read)});
        return;
    }
    TStringListEx fields;
    fields.CommaTextEx(*text);
    // Comes before the field count, so a heading with a different number of columns does not stop
    // the import.
    if (fields.count() > 0 && fields[0] == u"商品コード")
        return; // a heading: counted as read, nothing else
    // One line with another number of fields ends the import. That includes a blank line, which
    // has none.
    if (fields.count() != 11)
        throw Stop{Status::NotList, notListText()};
    const QString& qtyText = fields[10];
    const std::optional<qint64> q = parseDecimal(qtyText);
    if (!q)
        return reject({u"数量不正データ"_s, fields[0], qtyText});
    listEntry(fields[0], *q);
}

// Shared by the lines of a list file and those handed to stageList(). The list gives the quantity
// to order as a negative number: -12 is staged as 12, while zero and positive values are rejected.
// The reasons show the number with its sign, as it was read.
void TextImport::Run::listEntry(const QString& firstField, qint64 q) {
    if (q >= 0)
        return reject({u"数量不正データ"_s, firstField, number(q)});
    const QString code = trimmedBlanks(firstField);
    const std::optional<ImportGoods> goods = m_finder.find(code);
    if (!goods)
        return reject({u"未登録コード"_s, code, number(q)});
    // A list line has no supplier code, and refusal() has already turned away the choice that
    // would need one.
    const Supplier supplier = resolveSupplier(*goods, std::nullopt);
    if (!supplier.code)
        return reject({u"仕入先未登録"_s, code, number(q)});
    const qint64 quantity = -q;
    const qint64 price = goods->info.price(m_o.m_settings.orderPrice);
    if (const QString why = outOfRange(*supplier.code, quantity, price); !why.isEmpty())
        return reject({why, code, number(q)});
    stage(goods->info.code, *supplier.code, quantity, price, 1);
}

// Must form the codes as handheldLine() and listLine() do, with the same layout and trimming;
// otherwise the codes fetched would not be the ones asked for later. Lines that cannot be decoded
// or split are left out here and get their reason when they are processed.
void TextImport::Run::prefetch(const QList<QByteArray>& lines, qsizetype from, qsizetype to,
                               bool layoutFits) {
    QStringList codes;
    if (m_req.kind == InputKind::Handheld) {
        // Lines of the wrong layout are rejected without a goods lookup.
        if (!layoutFits)
            return;
        const auto layout =
            m_o.m_settings.htAddCode ? HandheldRecord::Layout::Long : HandheldRecord::Layout::Short;
        for (qsizetype i = from; i < to; ++i)
            if (const std::optional<QString> code = decoded(HandheldRecord::cut(lines[i], layout).code))
                codes << trimmedBlanks(*code);
    } else {
        TStringListEx fields;
        for (qsizetype i = from; i < to; ++i)
            if (const std::optional<QString> text = decoded(lines[i])) {
                fields.CommaTextEx(*text);
                if (fields.count() == 11)
                    codes << trimmedBlanks(fields[0]);
            }
    }
    prefetchCodes(codes);
}

void TextImport::Run::prefetchCodes(const QStringList& codes) {
    m_finder.prefetch(codes);
    // Goods come first, because pending orders are looked up by the goods' own codes, which the
    // first lookup supplies. Outside EOS mode nobody asks for pending orders.
    if (eos()) {
        QStringList goods;
        for (const QString& c : codes)
            if (const std::optional<ImportGoods> g = m_finder.find(c))
                goods << g->info.code;
        m_finder.prefetchPending(goods);
    }
}

ImportOutcome TextImport::Run::refusal() {
    const bool handheld = m_req.kind == InputKind::Handheld;
    if (!handheld && m_req.supplier == SupplierChoice::Text)
        return outcome(Status::TextSupplierForList, textSupplierForListText());
    // The selected supplier applies to every line, so a stopped one is refused once here instead
    // of rejecting the lines one by one.
    if (eos() && handheld && m_req.supplier == SupplierChoice::Select) {
        const std::optional<ImportSupplier> s = m_finder.supplier(m_req.selectedSupplier);
        if (s && s->kind == u"9")
            return outcome(Status::SupplierStopped, supplierStoppedText());
    }
    return outcome(Status::Done);
}

ImportOutcome TextImport::Run::run() {
    if (ImportOutcome r = refusal(); r.status != Status::Done)
        return r;
    const bool handheld = m_req.kind == InputKind::Handheld;
    const QDateTime started = m_o.m_clock.now();

    QFile file(plat::paths::resolve(m_req.fileName));
    if (!file.open(QIODevice::ReadOnly))
        return outcome(Status::FileUnreadable,
                       u"ファイル %1 を読み込めません\n%2"_s.arg(m_req.fileName, file.errorString()));
    // The file is read completely and closed before the transaction begins, so an unreadable,
    // empty or unsuitable file leaves the staging table as it was.
    const QList<QByteArray> lines = splitLines(file.readAll());
    file.close();
    if (lines.isEmpty())
        return outcome(Status::EmptyFile, emptyFileText());
    const qsizetype firstLength = lines.front().size();
    if (handheld && firstLength != HandheldRecord::ShortLength && firstLength != HandheldRecord::LongLength)
        return outcome(Status::NotHandheld, notHandheldText());
    // The first line stands for the whole file. Without HTaddCode, a file of 53-byte records
    // passes the length check above but does not fit, and its lines are rejected as wrongly
    // formatted.
    const bool layoutFits =
        firstLength == (m_o.m_settings.htAddCode ? HandheldRecord::LongLength : HandheldRecord::ShortLength);
    return stageAll([&] { return lines.size(); }, started,
                    [&](qsizetype from, qsizetype to) { prefetch(lines, from, to, layoutFits); },
                    [&](qsizetype i) {
                        // Line numbers in messages start at 1. listLine() takes the same number
                        // from the read counter, which is raised before the line is processed.
                        if (handheld)
                            handheldLine(lines[i], i + 1, layoutFits);
                        else
                            listLine(lines[i]);
                    });
}

ImportOutcome TextImport::Run::stageList(const std::function<std::vector<ListLine>()>& linesUnderLock) {
    // Handheld lines need a record layout, which this path does not have; calling it for them is
    // an error of the caller.
    if (m_req.kind != InputKind::List)
        throw std::logic_error("stageList stages reorder-point lines only");
    if (ImportOutcome r = refusal(); r.status != Status::Done)
        return r;
    std::vector<ListLine> lines;
    return stageAll(
        [&] {
            // Filled by the count callback, which stageAll() calls before the other two callbacks
            // use the lines. It runs inside the transaction and after the clearing, so unless the
            // request appends, it sees an empty staging table.
            lines = linesUnderLock();
            return qsizetype(lines.size());
        },
        m_o.m_clock.now(),
        [&](qsizetype from, qsizetype to) {
            QStringList codes;
            for (qsizetype i = from; i < to; ++i)
                codes << trimmedBlanks(lines[size_t(i)].code);
            prefetchCodes(codes);
        },
        [&](qsizetype i) { listEntry(lines[size_t(i)].code, lines[size_t(i)].quantity); });
}

ImportOutcome TextImport::Run::stageAll(const std::function<qsizetype()>& countLines,
                                        const QDateTime& started,
                                        const std::function<void(qsizetype, qsizetype)>& prefetchBlock,
                                        const std::function<void(qsizetype)>& processLine) {
    // Taken from the start time, so an import running past midnight stages its rows under one
    // date.
    m_today = started.date();
    // Done before the transaction opens, so a table created here remains even if the import is
    // stopped.
    m_staging.ensure();
    core::WriteTransaction tx(m_o.m_db);
    // The clearing belongs to the transaction: after a Stop the earlier staged rows are back.
    if (!m_req.append)
        m_staging.clear();
    const qsizetype count = countLines();
    m_counts.lineCount = count;
    try {
        for (qsizetype i = 0; i < count; ++i) {
            if (i % PrefetchLines == 0)
                prefetchBlock(i, qMin(i + PrefetchLines, count));
            ++m_counts.read;
            processLine(i);
            m_counts.line = i + 1;
            if (m_obs.lineProcessed)
                m_obs.lineProcessed(m_counts);
        }
    } catch (const Stop& stop) {
        return outcome(stop.status, stop.message); // the transaction rolls back
    }
    // Must precede the commit, or the rows of the last, incomplete batch would be missing from the
    // table.
    m_staging.flush();
    tx.commit();

    // The closing lines are added after the commit, so a list that has them belongs to an import
    // that took effect.
    const QStringList end = m_list.finish(m_counts.read);
    if (m_obs.linesAdded)
        m_obs.linesAdded(end);
    ImportOutcome r = outcome(Status::Done);
    try {
        r.resultFile = m_list.save(ResultList::fileName(m_o.m_installDir, m_list.kind(), started));
    } catch (const std::runtime_error& e) {
        // The rows are already committed here. This status reports the missing result file and
        // does not undo the import.
        r.status = Status::ResultFileError;
        r.message = QString::fromUtf8(e.what());
    }
    return r;
}

TextImport::TextImport(core::Database& db, const ScanloadSettings& settings, const plat::Clock& clock,
                       const QString& installDir)
    : m_db(db), m_settings(settings), m_clock(clock), m_installDir(installDir) {}

ImportOutcome TextImport::run(const ImportRequest& request, const Observer& observer) {
    // A new Run for each call, so counters, result list and lookups of one import do not reach the
    // next.
    Run r(*this, request, observer);
    return r.run();
}

ImportOutcome TextImport::stageList(const ImportRequest& request,
                                    const std::function<std::vector<ListLine>()>& linesUnderLock,
                                    const Observer& observer) {
    Run r(*this, request, observer);
    return r.stageList(linesUnderLock);
}

} // namespace scanload
