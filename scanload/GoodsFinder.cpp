/*
 * Finds the goods row a code stands for, when the code may sit in one of several fields, and also
 * answers for suppliers and pending orders. candidates() says which fields to try and in what
 * order, and choose() applies that order to the rows read. find() and isOrderPending() answer from
 * what prefetch() and prefetchPending() loaded, and fall back to a query for a code that was not
 * prefetched. Prefetched answers are not refreshed until the next prefetch, so later changes in
 * the database are not seen in them.
 */
#include "GoodsFinder.h"

#include <core/Schema.h>
#include <core/SlipNumber.h>

#include <QStringList>
#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

using orders::CodeField;

bool allDigits(const QString& code) {
    // Accepts only ASCII digits: a code with full-width digits counts as other characters, and so
    // does an empty one.
    return !code.isEmpty() &&
           std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// 商品コード, ＪＡＮ, インストアコード, バーコード, 金額１ … 金額１０, 仕入先コード, 品状態.
enum Col : int { Code, Jan, Instore, Barcode, Price1, Supplier = Price1 + 10, State };

QString selectGoods() {
    QStringList prices;
    for (int n = 1; n <= 10; ++n)
        prices << core::schema::priceField(n);
    // The columns are read back by position, so their order must match the Col enumeration, with
    // the ten prices in a row between バーコード and 仕入先コード.
    return u"SELECT 商品コード, ＪＡＮ, インストアコード, バーコード, "_s + prices.join(u", "_s) +
           u", 仕入先コード, 品状態 FROM GoodsMst"_s;
}

// A field that is not a candidate is compared with NULL, which matches nothing.
QString findStatement() {
    return selectGoods() + u" WHERE ＪＡＮ = :Jan OR 商品コード = :Code"
                           u" OR インストアコード = :Instore OR バーコード = :Barcode"_s;
}

// "(?, ?, …)" with n places.
QString places(int n) {
    QStringList p;
    for (int i = 0; i < n; ++i)
        p << u"?"_s;
    return u'(' + p.join(u", "_s) + u')';
}

QString fieldName(CodeField f) {
    switch (f) {
    case CodeField::GoodsCode:
        return u"商品コード"_s;
    case CodeField::Jan:
        return u"ＪＡＮ"_s;
    case CodeField::Instore:
        return u"インストアコード"_s;
    case CodeField::Barcode:
        return u"バーコード"_s;
    case CodeField::Model1:
        return u"型番１"_s;
    }
    return {};
}

ImportGoods goodsOf(const QSqlQuery& q) {
    ImportGoods g;
    g.info.code = q.value(Code).toString();
    g.info.jan = q.value(Jan).toString();
    g.info.instore = q.value(Instore).toString();
    g.info.barcode = q.value(Barcode).toString();
    for (int n = 0; n < 10; ++n)
        g.info.prices[size_t(n)] = q.value(Price1 + n).toLongLong();
    // The supplier is assigned only when the column holds one, so NULL is not mistaken for
    // supplier 0. The fast-path version below must fill the same fields, or find() would answer
    // differently with and without a prefetch.
    if (const QVariant s = q.value(Supplier); !s.isNull())
        g.info.supplier = s.toLongLong();
    g.state = q.value(State).toString();
    return g;
}

// A null that still has the string type, for binding to the text columns.
const QVariant noCode{QMetaType(QMetaType::QString)};

// The same from a block read on the fast path.
ImportGoods goodsOf(const core::FastStatement& q) {
    ImportGoods g;
    g.info.code = q.text(Code);
    g.info.jan = q.text(Jan);
    g.info.instore = q.text(Instore);
    g.info.barcode = q.text(Barcode);
    for (int n = 0; n < 10; ++n)
        g.info.prices[size_t(n)] = q.int64(Price1 + n);
    if (!q.isNull(Supplier))
        g.info.supplier = q.int64(Supplier);
    g.state = q.text(State);
    return g;
}

QString fieldValue(const ImportGoods& g, CodeField f) {
    switch (f) {
    case CodeField::GoodsCode:
        return g.info.code;
    case CodeField::Jan:
        return g.info.jan;
    case CodeField::Instore:
        return g.info.instore;
    case CodeField::Barcode:
        return g.info.barcode;
    case CodeField::Model1:
        return g.info.model1;
    }
    return {};
}

} // namespace

GoodsFinder::GoodsFinder(const core::Database& db, Options options)
    : m_db(db), m_options(options), m_pendingOrders(db) {}

// The fields to search for a code, the strongest first. With both options on, "ABC-1234" has 8
// characters and gives Jan, Instore, Barcode; a code of 9 such characters gives just Instore and
// Barcode. With both options off the latter has no candidates, and no query is made for it.
QList<CodeField> GoodsFinder::candidates(const QString& code) const {
    QList<CodeField> order;
    // Model1 is left out because goodsOf() does not read it, so choose() could not recognise a
    // match there.
    if (allDigits(code)) {
        // Digits only: the order entry program's order for the code's shape, where the two agree.
        for (CodeField f : orders::GoodsLookup::searchOrder(orders::GoodsLookup::shapeOf(code)))
            if (f != CodeField::Model1)
                order << f;
    } else {
        // Other characters: by length alone.
        if (code.size() == 8 || code.size() == 13)
            order << CodeField::Jan;
        else if (code.size() == 12)
            order << CodeField::GoodsCode;
        order << CodeField::Instore << CodeField::Barcode;
    }
    order.removeIf([&](CodeField f) {
        return (f == CodeField::Instore && !m_options.instCodeUse) ||
               (f == CodeField::Barcode && !m_options.barcodeUse);
    });
    return order;
}

// The first candidate field with a match decides, and among several goods matching there the
// smallest 商品コード wins. If Jan comes first and matches goods "200" and "100", "100" is chosen, even
// if goods "050" matches in a later field. The comparison is exact, so a row that the database
// matched more loosely is passed over.
std::optional<ImportGoods> GoodsFinder::choose(const QString& code, const QList<ImportGoods>& rows) const {
    std::optional<ImportGoods> best;
    for (CodeField f : candidates(code)) {
        for (const ImportGoods& g : rows)
            if (fieldValue(g, f) == code && (!best || g.info.code < best->info.code))
                best = g;
        if (best)
            return best;
    }
    return best;
}

std::optional<ImportGoods> GoodsFinder::find(const QString& code) {
    // A cached entry may be empty, meaning the code was searched for and not found; that is an
    // answer too and saves the query.
    if (auto it = m_goods.constFind(code); it != m_goods.constEnd())
        return *it;
    const QList<CodeField> order = candidates(code);
    if (order.isEmpty() || code.isEmpty())
        return std::nullopt;
    if (!m_find)
        m_find = m_db.prepare(findStatement());
    auto bind = [&](const QString& name, CodeField f) {
        m_find->bindValue(name, order.contains(f) ? QVariant(code) : noCode);
    };
    bind(u":Jan"_s, CodeField::Jan);
    bind(u":Code"_s, CodeField::GoodsCode);
    bind(u":Instore"_s, CodeField::Instore);
    bind(u":Barcode"_s, CodeField::Barcode);
    // The rows may have matched through different fields, and choose() sorts that out.
    core::Database::run(*m_find);
    QList<ImportGoods> rows;
    while (m_find->next())
        rows << goodsOf(*m_find);
    // Ends the result set so that the statement can be bound again for the next code.
    m_find->finish();
    return choose(code, rows);
}

void GoodsFinder::prefetch(const QStringList& codes) {
    // The cache covers the latest list only; codes of an earlier call go back to single queries.
    m_goods.clear();
    QStringList distinct;
    for (const QString& c : codes)
        if (!c.isEmpty() && !m_goods.contains(c) && !candidates(c).isEmpty()) {
            // Entered as not found before any query: this skips duplicates in the list, and a code
            // that no field yields keeps this entry.
            m_goods.insert(c, std::nullopt);
            distinct << c;
        }
    for (qsizetype i = 0; i < distinct.size(); i += BlockCodes)
        prefetchBlock(distinct.mid(i, BlockCodes));
}

void GoodsFinder::prefetchBlock(const QStringList& codes) {
    // Round k asks every code not yet found in its k-th candidate field, one statement per field:
    // the first candidate that yields a row decides, as find() decides it, and most codes are found
    // in their first field.
    QStringList open = codes;
    // A code leaves the loop when it is found or has no field left. One with the fields Jan and
    // Instore that matches neither is asked in rounds 0 and 1; in round 2 it joins no field, and
    // the loop ends once that holds for all open codes.
    for (int round = 0; !open.isEmpty(); ++round) {
        QHash<CodeField, QStringList> byField;
        QStringList next;
        for (const QString& c : open) {
            const QList<CodeField> order = candidates(c);
            if (round < order.size())
                byField[order[round]] << c;
        }
        if (byField.isEmpty())
            break;
        for (auto it = byField.cbegin(); it != byField.cend(); ++it) {
            const QHash<QString, QList<ImportGoods>> rows = goodsByField(it.key(), it.value());
            for (const QString& c : it.value()) {
                // Rows are filed under the exact text of their field, so a code the database
                // matched only loosely is not found here and moves on to its next field.
                if (const auto found = rows.constFind(c); found != rows.constEnd())
                    m_goods.insert(c, choose(c, *found));
                else
                    next << c;
            }
        }
        open = next;
    }
}

QHash<QString, QList<ImportGoods>> GoodsFinder::goodsByField(CodeField field, const QStringList& codes) {
    QHash<QString, QList<ImportGoods>> rows;
    // A block of codes a statement, the last one filled up with NULL, which matches nothing.
    core::FastStatement& q =
        m_db.fastStatement(selectGoods() + u" WHERE "_s + fieldName(field) + u" IN "_s + places(BlockCodes));
    for (qsizetype from = 0; from < codes.size(); from += BlockCodes) {
        // Places are numbered from 1. prefetchBlock() passes at most BlockCodes codes, so for its
        // calls the outer loop runs once.
        for (int i = 0; i < BlockCodes; ++i)
            q.bind(i + 1, from + i < codes.size() ? codes[from + i] : QString());
        q.exec();
        while (q.next()) {
            const ImportGoods g = goodsOf(q);
            // Several goods can share one value, so each value keeps a list from which choose()
            // picks.
            rows[fieldValue(g, field)] << g;
        }
        q.finish();
    }
    return rows;
}

std::optional<ImportSupplier> GoodsFinder::supplier(qint64 code) {
    // Missing suppliers are remembered as well. Neither prefetch clears this cache, so a supplier
    // once looked up is not read again.
    if (auto it = m_suppliers.constFind(code); it != m_suppliers.constEnd())
        return *it;
    if (!m_supplier)
        m_supplier = m_db.prepare(u"SELECT 仕入先コード, 取引区分 FROM Shiire WHERE 仕入先コード = :Code"_s);
    m_supplier->bindValue(u":Code"_s, code);
    core::Database::run(*m_supplier);
    std::optional<ImportSupplier> s;
    if (m_supplier->next())
        s = ImportSupplier{m_supplier->value(0).toLongLong(), m_supplier->value(1).toString()};
    m_supplier->finish();
    m_suppliers.insert(code, s);
    return s;
}

bool GoodsFinder::isOrderPending(const QString& goodsCode) {
    // A stored false is a full answer; only a code that was not prefetched is queried, and that
    // result is not kept.
    if (auto it = m_pendingGoods.constFind(goodsCode); it != m_pendingGoods.constEnd())
        return *it;
    return m_pendingOrders.pending(goodsCode);
}

void GoodsFinder::prefetchPending(const QStringList& goodsCodes) {
    m_pendingGoods.clear();
    QStringList distinct;
    for (const QString& c : goodsCodes)
        if (!m_pendingGoods.contains(c)) {
            // Codes start as not pending, and the block queries only ever turn entries to true, so
            // they must run after this.
            m_pendingGoods.insert(c, false);
            distinct << c;
        }
    for (qsizetype i = 0; i < distinct.size(); i += BlockCodes)
        prefetchPendingBlock(distinct.mid(i, BlockCodes));
}

void GoodsFinder::prefetchPendingBlock(const QStringList& goodsCodes) {
    // Codes not returned keep the false entered by prefetchPending().
    for (const QString& code : m_pendingOrders.pendingAmong(goodsCodes, BlockCodes))
        m_pendingGoods.insert(code, true);
}

} // namespace scanload
