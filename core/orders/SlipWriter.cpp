#include "SlipWriter.h"

#include "OrderStore.h"
#include "StockMath.h"

#include <core/Schema.h>
#include <core/SlipNumber.h>

#include <QHash>
#include <QSet>
#include <QVariant>

#include <QScopeGuard>

#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

// One statement over many rows: head + the rows' tuples joined by ", " + tail, with positional
// values (the head's, then each row's, then the tail's). Every use may repeat a row without
// changing the outcome (a read, an update by key): the rows go in batches whose sizes are powers of
// two up to MaxBatch, the last batch filled up with the last row, so a handful of statement texts
// serves every slip, each prepared once for the connection, and every slip up to MaxBatch lines
// takes one statement. Given rowSql, the statement of one row (its values numbered ?1… in the
// order head, row, tail), the in-process engine runs that once per row instead: one prepared
// statement stepped per row, a plain lookup or update by key, is what it runs fastest, where a
// batch would pad its last rows and an UPDATE … FROM a VALUES list builds and joins a table per
// statement. Where the engine unnests arrays (PostgreSQL) and the
// columns' types are given, every slip is one statement of one text instead: the rows' place in
// it (a "VALUES" list or an IN list) becomes "SELECT * FROM unnest(…)" of one array per column,
// so that a slip of any size is one statement, and a read can be sent ahead (send()) with the
// posting's other reads. The statements run on the engine's own handle
// (Database::fastStatement), the values bound by position straight from the rows.
class Batches {
public:
    static constexpr int MaxBatch = 128;

    Batches(const core::Database& db, QString head, QString tuple, QString tail, QStringList arrayTypes = {},
            QString rowSql = {})
        : m_db(db), m_head(std::move(head)), m_tuple(std::move(tuple)), m_tail(std::move(tail)),
          m_types(db.dialect().unnestsArrays() ? std::move(arrayTypes) : QStringList()) {
        if (m_types.isEmpty() && !rowSql.isEmpty()) {
            m_batch = &m_db.fastStatement(rowSql);
            m_prepared = 1;
            m_oneRow = true;
        }
    }

    QList<QVariant> headValues;
    QList<QVariant> tailValues;
    void row(QList<QVariant> values) { m_rows.push_back(std::move(values)); }

    // Sends the one statement of the arrays ahead; the batches run in run().
    void send() {
        if (m_types.isEmpty() || m_rows.empty() || m_sent)
            return;
        bindArrays().exec();
        m_sent = true;
    }

    // Runs every batch; read() is given each result row. Returns the rows changed in all.
    qint64 run(const std::function<void(const core::FastStatement&)>& read = {}) {
        if (!m_types.isEmpty()) {
            if (m_rows.empty())
                return 0;
            send();
            core::FastStatement& q = arrayStatement();
            m_sent = false;
            if (read)
                while (q.next())
                    read(q);
            const qint64 changed = q.rowsAffected();
            q.finish();
            return changed;
        }
        qint64 changed = 0;
        for (size_t at = 0; at < m_rows.size();) {
            const int n = bindBatch(at);
            m_batch->exec();
            if (read)
                while (m_batch->next())
                    read(*m_batch);
            changed += m_batch->rowsAffected();
            m_batch->finish();
            at += std::min(size_t(n), m_rows.size() - at);
        }
        return changed;
    }

    // Runs a write over every row, each statement checked to change as many rows as it names
    // (with the mismatch text; none: not checked). Inside a Database::Pipeline the statements are
    // only sent, and checked when the engine answers.
    void write(const QString& mismatch = {}) {
        const auto expect = [&](size_t rows) {
            return mismatch.isEmpty() ? core::FastStatement::AnyRows : qint64(rows);
        };
        if (!m_types.isEmpty()) {
            if (!m_rows.empty())
                bindArrays().execWrite(expect(m_rows.size()), mismatch);
            return;
        }
        for (size_t at = 0; at < m_rows.size();) {
            const int n = bindBatch(at);
            const size_t rows = std::min(size_t(n), m_rows.size() - at);
            m_batch->execWrite(expect(rows), mismatch);
            at += rows;
        }
    }

private:
    core::FastStatement& arrayStatement() {
        if (!m_array) {
            QStringList arrays;
            for (const QString& t : m_types)
                arrays << u"CAST(? AS %1[])"_s.arg(t);
            // A "VALUES" list's place takes the SELECT; an IN list's takes it as a subquery.
            QString head = m_head;
            if (head.endsWith(u"VALUES "_s))
                head.chop(7);
            m_array = &m_db.fastStatement(head + u"SELECT * FROM unnest("_s + arrays.join(u", "_s) + u")"_s +
                                          m_tail);
        }
        return *m_array;
    }
    core::FastStatement& bindArrays() {
        core::FastStatement& q = arrayStatement();
        int k = 1;
        for (const QVariant& v : headValues)
            q.bindValue(k++, v);
        QList<QVariant> column;
        for (qsizetype c = 0; c < m_types.size(); ++c) {
            column.clear();
            for (const QList<QVariant>& values : m_rows)
                column << values[c];
            q.bind(k++, core::arrayLiteral(column));
        }
        for (const QVariant& v : tailValues)
            q.bindValue(k++, v);
        return q;
    }
    // Binds the batch of rows from `at` on (its statement made for its size); returns its size.
    int bindBatch(size_t at) {
        const size_t left = m_rows.size() - at;
        int n = m_oneRow ? 1 : MaxBatch;
        while (n > 1 && size_t(n / 2) >= left)
            n /= 2;
        if (n != m_prepared) { // never with a row statement: its size is 1
            QStringList tuples;
            for (int i = 0; i < n; ++i)
                tuples << m_tuple;
            m_batch = &m_db.fastStatement(m_head + tuples.join(u", "_s) + m_tail);
            m_prepared = n;
        }
        core::FastStatement& q = *m_batch;
        int k = 1;
        for (const QVariant& v : headValues)
            q.bindValue(k++, v);
        for (size_t r = at; r < at + size_t(n); ++r)
            for (const QVariant& v : m_rows[std::min(r, m_rows.size() - 1)])
                q.bindValue(k++, v);
        for (const QVariant& v : tailValues)
            q.bindValue(k++, v);
        return n;
    }

    const core::Database& m_db;
    QString m_head, m_tuple, m_tail;
    bool m_oneRow = false; // every batch is one row, of the row statement
    QStringList m_types;   // the columns' types where the rows go as arrays
    std::vector<QList<QVariant>> m_rows;
    core::FastStatement* m_batch = nullptr;
    int m_prepared = 0; // the batch size m_batch was made for
    core::FastStatement* m_array = nullptr;
    bool m_sent = false;
};

// "(?, ?, …)" of n values, each written as `each` with %1 for the mark.
QString tupleOf(int n, const QString& each = u"%1"_s) {
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << each.arg(u"?"_s);
    return u"("_s + marks.join(u", "_s) + u")"_s;
}

// Appends rows to a table. Where the engine unnests arrays (PostgreSQL) every slip is one
// statement of one text, each field's values bound as one array; elsewhere one prepared row
// statement runs once per row, as the in-process engine runs fastest.
class RowInsert {
public:
    RowInsert(const core::Database& db, const QString& table, const QStringList& fields)
        : m_db(db), m_table(table), m_fields(fields) {}

    void row(QList<QVariant> values) { m_rows.push_back(std::move(values)); }

    void run() {
        if (m_rows.empty())
            return;
        const QString head = u"INSERT INTO "_s + m_table + u" ("_s + m_fields.join(u", "_s) + u") "_s;
        if (!m_db.dialect().unnestsArrays()) {
            Batches rows(m_db, head + u"VALUES "_s, QString(), QString(), {},
                         head + u"VALUES "_s + tupleOf(int(m_fields.size())));
            for (QList<QVariant>& values : m_rows)
                rows.row(std::move(values));
            rows.write();
            return;
        }
        const core::schema::Table* table = core::schema::table(m_table);
        QStringList arrays;
        for (const QString& f : m_fields)
            arrays << u"CAST(? AS %1[])"_s.arg(sqlType(table->field(f)->type));
        core::FastStatement& q =
            m_db.fastStatement(head + u"SELECT * FROM unnest("_s + arrays.join(u", "_s) + u")"_s);
        QList<QVariant> column;
        for (int k = 0; k < int(m_fields.size()); ++k) {
            column.clear();
            for (const QList<QVariant>& values : m_rows)
                column << values[k];
            q.bind(k + 1, core::arrayLiteral(column));
        }
        q.execWrite(qint64(m_rows.size()), u"%1 に書き込んだ行数が合いません"_s.arg(m_table));
    }

private:
    static QString sqlType(core::schema::Field::Type t) {
        using T = core::schema::Field::Type;
        switch (t) {
        case T::Integer:
            return u"BIGINT"_s;
        case T::Date:
            return u"DATE"_s;
        case T::Timestamp:
            return u"TIMESTAMP"_s;
        case T::Boolean:
            return u"BOOLEAN"_s;
        case T::Text:
            break;
        }
        return u"TEXT"_s;
    }

    const core::Database& m_db;
    QString m_table;
    QStringList m_fields;
    std::vector<QList<QVariant>> m_rows;
};

QVariant noDate() {
    return QVariant(QMetaType::fromType<QDate>());
}
QVariant dateOrNull(const QDate& d) {
    return d.isValid() ? QVariant(d) : noDate();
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

// The posting's reads, sent together (sendReads()) and taken as post() needs them.
struct SlipWriter::Reads {
    const PostingSlip* slip = nullptr;
    std::unique_ptr<Batches> goods;
    std::unique_ptr<Batches> orderRows; // the loaded order's rows the posting changes
    std::vector<int> orderLines;        // their lines
    bool numberAsked = false;           // the next processing number
};

SlipWriter::~SlipWriter() = default;

namespace {

// The lines whose loaded order rows the posting changes: the marked lines of a correction, the
// received lines of a purchase against an order.
std::vector<int> orderRowLines(const PostingSlip& slip) {
    std::vector<int> lines;
    if (slip.mode == Mode::Correction) {
        for (size_t i = 0; i < slip.lines.size(); ++i)
            if (!slip.lines[i].mark.isEmpty())
                lines.push_back(int(i));
    } else if (slip.mode == Mode::Purchase && slip.loaded()) {
        for (size_t i = 0; i < slip.lines.size(); ++i)
            if (slip.lines[i].quantity != 0)
                lines.push_back(int(i));
    }
    return lines;
}

// Whether the posting takes new processing numbers: rows appended, or cancelled rows moved.
bool takesProcessingNumbers(const PostingSlip& slip) {
    for (const PostingLine& line : slip.lines) {
        if (slip.mode == Mode::Order ||
            ((slip.mode == Mode::Purchase || slip.mode == Mode::Return) && line.quantity != 0) ||
            (slip.mode == Mode::Correction && isCancel(line.mark)))
            return true;
    }
    return false;
}

} // namespace

void SlipWriter::sendReads(const PostingSlip& slip) {
    auto reads = std::make_unique<Reads>();
    reads->slip = &slip;
    // The goods of the slip, each once, in line order.
    QStringList codes;
    {
        QSet<QString> seen;
        for (const auto& line : slip.lines)
            if (!seen.contains(line.goodsCode)) {
                seen.insert(line.goodsCode);
                codes << line.goodsCode;
            }
    }
    // A purchase or a return writes the stock rows as absolute values computed from what is read
    // here: where the engine's write lock does not cover the whole database, the rows are locked
    // first, so a writer outside the posting's lock waits for the commit instead of being
    // overwritten.
    if (const QString lock = m_db.dialect().lockRowsClause();
        !lock.isEmpty() && !codes.isEmpty() && (slip.mode == Mode::Purchase || slip.mode == Mode::Return)) {
        Batches lockRows(m_db, u"SELECT 商品コード FROM GoodsSub WHERE 商品コード IN ("_s, u"?"_s,
                         u")"_s + lock, {u"TEXT"_s});
        for (const QString& code : codes)
            lockRows.row({code});
        lockRows.write();
    }
    // One statement for every line: the master row, the maker code and the stock row. The codes
    // come in as a table the engine joins by the two primary keys, and the maker code is read on
    // the maker name's index, so each line costs three index lookups (a join on the maker master
    // grouped by name would scan the grouped rows for every line). On SQLite each line is one
    // step of a kept statement by key. The columns' text is made once.
    static const QString goodsColumns =
        u"SELECT "_s + GoodsInfo::columns(u"g"_s) +
        u", g.ジャンルサブ, (SELECT MIN(メーカーコード) FROM Maker WHERE メーカー名 = "
        u"g.メーカー) AS makercode,"
        u" s.商品コード AS stockcode, s.在庫, s.在庫金額"_s;
    reads->goods = std::make_unique<Batches>(
        m_db, u"WITH c(code) AS (VALUES "_s, u"(CAST(? AS TEXT))"_s,
        u") "_s + goodsColumns +
            u" FROM c JOIN GoodsMst g ON g.商品コード = c.code"
            u" LEFT JOIN GoodsSub s ON s.商品コード = c.code"_s,
        QStringList{u"TEXT"_s},
        goodsColumns + u" FROM GoodsMst g LEFT JOIN GoodsSub s ON s.商品コード = g.商品コード"
                       u" WHERE g.商品コード = ?1"_s);
    for (const QString& code : codes)
        reads->goods->row({code});
    reads->goods->send();

    reads->orderLines = orderRowLines(slip);
    if (!reads->orderLines.empty()) {
        reads->orderRows = std::make_unique<Batches>(
            m_db, u"SELECT 処理ナンバー, 発注番号, 商品コード FROM Hattyu WHERE 処理ナンバー IN ("_s, u"?"_s,
            u")"_s, QStringList{u"BIGINT"_s},
            u"SELECT 処理ナンバー, 発注番号, 商品コード FROM Hattyu WHERE 処理ナンバー = ?1"_s);
        for (int i : reads->orderLines)
            reads->orderRows->row({slip.lines[size_t(i)].processingNumber});
        reads->orderRows->send();
    }
    if (takesProcessingNumbers(slip)) {
        OrderStore(m_db).askNextProcessingNumber();
        reads->numberAsked = true;
    }
    m_reads = std::move(reads);
}

qint64 SlipWriter::nextProcessingNumber() {
    const OrderStore store(m_db);
    if (m_reads && m_reads->numberAsked) {
        m_reads->numberAsked = false;
        return store.takeNextProcessingNumber();
    }
    return store.nextProcessingNumber();
}

PostingResult SlipWriter::post(const PostingSlip& slip) {
    if (!m_db.inTransaction())
        throw core::DbError(u"伝票の登録は書き込みトランザクションの中で行います"_s);
    // Where every statement is a round trip, the statements go out together: the reads at once,
    // the writes after them, checked at the latest by the commit.
    core::Database::Pipeline pipeline(m_db);
    const auto reads = qScopeGuard([&] { m_reads.reset(); });
    if (!m_reads || m_reads->slip != &slip)
        sendReads(slip);
    PostingResult r;
    r.lines.resize(slip.lines.size());
    const std::vector<Goods> goods = readGoods(slip);
    checkGoods(slip, goods);
    for (size_t i = 0; i < goods.size(); ++i) {
        r.lines[i].goods = goods[i].master;
        if (goods[i].stock)
            r.lines[i].storedStock = goods[i].stock->stock;
    }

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

// The goods rows sent ahead, by line.
std::vector<SlipWriter::Goods> SlipWriter::readGoods(const PostingSlip& slip) const {
    std::vector<Goods> goods(slip.lines.size());
    if (slip.lines.empty())
        return goods;
    QHash<QString, Goods> found;
    m_reads->goods->run([&](const core::FastStatement& q) {
        Goods g;
        PostingGoods pg;
        pg.info = GoodsInfo::fromRow(q, 0);
        constexpr int extra = GoodsInfo::ColumnCount;
        pg.genreSub = q.int64(extra);
        if (!q.isNull(extra + 1))
            pg.makerCode = QString::number(q.int64(extra + 1));
        const QString code = pg.info.code;
        g.master = std::move(pg);
        if (!q.isNull(extra + 2))
            g.stock = Stock{q.int64(extra + 3), q.int64(extra + 4)};
        found.insert(code, std::move(g));
    });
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
void SlipWriter::checkOrderRows(const PostingSlip& slip) const {
    const std::vector<int>& lines = m_reads->orderLines;
    if (lines.empty())
        return;
    QHash<qint64, std::pair<QString, QString>> rows;
    m_reads->orderRows->run([&](const core::FastStatement& q) {
        rows.insert(q.int64(0), {q.text(1), q.text(2)});
    });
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
    QStringList fields = rowFields(mode);
    if (slip.fromStaged) {
        fields << u"印刷済みフラグ"_s;
        if (slip.stagedUninspected)
            fields << u"検品済フラグ"_s;
    }

    const bool secondCodeUse = m_settings.on(m_settings.secondCodeUse);
    const QString deliveryShop = m_settings.on(m_settings.deliveredplaceOff) && !slip.deliveryAsGiven
                                     ? u"%1"_s.arg(m_settings.shopCode.toInt(), 4, 10, QChar(u'0'))
                                     : slip.shopCode;
    const QVariant delivery = m_settings.on(m_settings.deliveryDayOff) && !slip.deliveryAsGiven
                                  ? noDate()
                                  : dateOrNull(slip.deliveryDate);
    const QDate returnDate = slip.orderDate.isValid() ? slip.orderDate : slip.today;

    qint64 n = nextProcessingNumber();
    if (r.firstProcessingNumber == 0)
        r.firstProcessingNumber = n;
    RowInsert insert(m_db, u"Hattyu"_s, fields);
    for (int i : lines) {
        const PostingLine& line = slip.lines[size_t(i)];
        const GoodsInfo& g = goods[size_t(i)].master->info;
        const qint64 q = line.quantity;
        const qint64 a = q * line.price;
        // Rows made from staged lines carry no barcode: empty text.
        QString barcode = slip.fromStaged ? QStringLiteral("") : g.barcode;
        if (mode == Mode::Purchase && secondCodeUse)
            barcode = slip.supplierSlipNumber;
        QList<QVariant> v = {
            n++,
            slipNumber,
            g.jan,
            line.goodsCode,
            g.instore,
            line.price,
            g.model1,
            g.model2,
            g.name,
            slip.fromStaged && goods[size_t(i)].master->makerCode.isEmpty()
                ? u"0"_s
                : goods[size_t(i)].master->makerCode,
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
            v << QList<QVariant>{q,         a,           dateOrNull(slip.orderDate),
                                 qint64(0), qint64(0),   slip.businessDay,
                                 delivery,  deliveryShop};
        else if (mode == Mode::Purchase)
            v << QList<QVariant>{q, a, dateOrNull(slip.purchaseDate), q, a, slip.businessDay};
        else
            v << QList<QVariant>{q, a, returnDate, slip.businessDay};
        if (slip.fromStaged) {
            v << false;
            if (slip.stagedUninspected)
                v << false;
        }
        insert.row(std::move(v));
    }
    insert.run();
    r.rowsAppended += int(lines.size());
}

void SlipWriter::postOrder(const PostingSlip& slip, const std::vector<Goods>& goods, PostingResult& r) {
    r.slipNumber =
        core::slipNumber(slip.businessDay.toString(u"yyyyMMdd"_s), core::SlipKind::Order, slip.serial);
    std::vector<int> all;
    for (size_t i = 0; i < slip.lines.size(); ++i) {
        all.push_back(int(i));
        // A staged line shows no stock: the stock as the posting read it stands for it.
        r.lines[i].stock = slip.fromStaged ? r.lines[i].storedStock : slip.lines[i].shownStock;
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
    checkOrderRows(slip);

    if (!changed.empty()) {
        Batches update(
            m_db, u"WITH v(nr, qty, price) AS (VALUES "_s, tupleOf(3, u"CAST(%1 AS BIGINT)"_s),
            u") UPDATE Hattyu SET 発注数 = COALESCE(合計仕入数, 0) + v.qty, "
            u"発注単価 = v.price, 発注金額 = COALESCE(合計仕入金額, 0) + v.qty * v.price "
            u"FROM v WHERE Hattyu.処理ナンバー = v.nr AND Hattyu.発注番号 = ?"_s,
            QStringList{u"BIGINT"_s, u"BIGINT"_s, u"BIGINT"_s},
            u"UPDATE Hattyu SET 発注数 = COALESCE(合計仕入数, 0) + ?2, 発注単価 = ?3, "
            u"発注金額 = COALESCE(合計仕入金額, 0) + ?2 * ?3 WHERE 処理ナンバー = ?1 AND 発注番号 = ?4"_s);
        for (int i : changed) {
            const PostingLine& line = slip.lines[size_t(i)];
            update.row({line.processingNumber, line.quantity, line.price});
        }
        update.tailValues = {slip.loadedSlipNumber};
        update.write(u"発注データの更新件数が合いません"_s);
        r.orderRowsUpdated += int(changed.size());
    }
    if (!cancelled.empty()) {
        const QString cancelledNo = core::withKind(slip.loadedSlipNumber, core::SlipKind::Cancelled);
        qint64 n = nextProcessingNumber();
        if (r.firstProcessingNumber == 0)
            r.firstProcessingNumber = n;
        Batches update(m_db, u"WITH v(nr, newnr) AS (VALUES "_s, tupleOf(2, u"CAST(%1 AS BIGINT)"_s),
                       u") UPDATE Hattyu SET 処理ナンバー = v.newnr, 発注番号 = ?, 中止日 = ?, 取込日 = ?"
                       u" FROM v WHERE Hattyu.処理ナンバー = v.nr AND Hattyu.発注番号 = ?"_s,
                       QStringList{u"BIGINT"_s, u"BIGINT"_s},
                       u"UPDATE Hattyu SET 処理ナンバー = ?2, 発注番号 = ?3, 中止日 = ?4, 取込日 = ?5"
                       u" WHERE 処理ナンバー = ?1 AND 発注番号 = ?6"_s);
        for (int i : cancelled)
            update.row({slip.lines[size_t(i)].processingNumber, n++});
        update.tailValues = {cancelledNo, slip.businessDay, slip.today, slip.loadedSlipNumber};
        update.write(u"発注データの更新件数が合いません"_s);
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
        checkOrderRows(slip);
        Batches update(
            m_db, u"WITH v(nr, qty, amt) AS (VALUES "_s, tupleOf(3, u"CAST(%1 AS BIGINT)"_s),
            u") UPDATE Hattyu SET 今回仕入数 = v.qty, 今回仕入金額 = v.amt, 仕入日 = ?, "
            u"合計仕入数 = COALESCE(合計仕入数, 0) + v.qty, 合計仕入金額 = COALESCE(合計仕入金額, 0) + "
            u"v.amt, 入力検品日 = ? FROM v WHERE Hattyu.処理ナンバー = v.nr AND Hattyu.発注番号 = ?"_s,
            QStringList{u"BIGINT"_s, u"BIGINT"_s, u"BIGINT"_s},
            u"UPDATE Hattyu SET 今回仕入数 = ?2, 今回仕入金額 = ?3, 仕入日 = ?4, "
            u"合計仕入数 = COALESCE(合計仕入数, 0) + ?2, 合計仕入金額 = COALESCE(合計仕入金額, 0) + ?3, "
            u"入力検品日 = ?5 WHERE 処理ナンバー = ?1 AND 発注番号 = ?6"_s);
        for (int i : received) {
            const PostingLine& line = slip.lines[size_t(i)];
            update.row({line.processingNumber, line.quantity, line.quantity * line.price});
        }
        update.tailValues = {dateOrNull(slip.purchaseDate), slip.businessDay, slip.loadedSlipNumber};
        update.write(u"発注データの更新件数が合いません"_s);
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
    Batches update(m_db, u"UPDATE GoodsMst SET 仕入先コード = ? WHERE 商品コード IN ("_s, u"?"_s, u")"_s,
                   {u"TEXT"_s}, u"UPDATE GoodsMst SET 仕入先コード = ?1 WHERE 商品コード = ?2"_s);
    update.headValues = {slip.supplierCode};
    for (int i : lines)
        update.row({slip.lines[size_t(i)].goodsCode});
    update.write();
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
    Batches update(
        m_db, u"WITH v(code, stock, val, qty, amt) AS (VALUES "_s,
        u"(CAST(? AS TEXT), CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS BIGINT), CAST(? AS BIGINT))"_s,
        u") UPDATE GoodsSub SET 在庫 = v.stock, 在庫金額 = v.val, "
        u"仕入累計金額 = COALESCE(仕入累計金額, 0) + v.amt, 総仕入数 = COALESCE(総仕入数, 0) + v.qty, "_s +
            week + u" = COALESCE("_s + week + u", 0) + v.qty, "_s + month + u" = COALESCE("_s + month +
            u", 0) + v.qty FROM v WHERE GoodsSub.商品コード = v.code"_s,
        QStringList{u"TEXT"_s, u"BIGINT"_s, u"BIGINT"_s, u"BIGINT"_s, u"BIGINT"_s},
        u"UPDATE GoodsSub SET 在庫 = ?2, 在庫金額 = ?3, 仕入累計金額 = COALESCE(仕入累計金額, 0) + ?5, "
        u"総仕入数 = COALESCE(総仕入数, 0) + ?4, "_s +
            week + u" = COALESCE("_s + week + u", 0) + ?4, "_s + month + u" = COALESCE("_s + month +
            u", 0) + ?4 WHERE 商品コード = ?1"_s);
    for (const QString& code : order) {
        const Change& c = changes.at(code);
        update.row({code, c.now.stock, c.now.value, c.qty, c.amount});
    }
    update.write(u"在庫データの更新件数が合いません"_s);
}

} // namespace orders
