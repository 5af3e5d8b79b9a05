/*
 * Looks goods up with one SELECT that compares the typed code with five fields at once, then
 * judges the rows in memory. find() checks the characters first, then counts the matching goods,
 * and for a single match asks whether the code's shape covers the field that matched.
 * byGoodsCode() and candidates() use the same statement() and readGoods(). The select list, the
 * Col positions and readGoods() rest on one column order and must change together.
 */
#include "GoodsLookup.h"

#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

// The goods master fields of GoodsInfo, then the stock row, then (order mode) the open order
// quantity of the goods: 発注数 − 合計仕入数 summed over its order rows (kind "0").
const QString goodsColumns = GoodsInfo::columns(u"g"_s) + u", s.商品コード, s.在庫"_s;
// A subquery keeps one result row per goods. Joining Hattyu instead would repeat a goods for each
// of its order rows, and find() would take it for a duplicate.
const QString outstandingColumn = u", (SELECT SUM(h.発注数) - SUM(h.合計仕入数) FROM Hattyu h "
                                  u"WHERE h.商品コード = g.商品コード AND "_s +
                                  core::kindCondition(core::SlipKind::Order, u"h.発注番号"_s) + u')';
// The LEFT JOIN keeps goods that have no stock row; their s columns come back null.
const QString goodsFrom = u" FROM GoodsMst g LEFT JOIN GoodsSub s ON s.商品コード = g.商品コード"_s;
// The typed code is bound once per field it is compared with.
const QString anyCodeWhere = u" WHERE g.商品コード = ? OR g.ＪＡＮ = ? OR g.インストアコード = ?"
                             u" OR g.バーコード = ? OR g.型番１ = ?"_s;
// Must equal the number of marks in anyCodeWhere, since statement() binds marks 1 to this number.
constexpr int anyCodeMarks = 5;
const QString goodsCodeWhere = u" WHERE g.商品コード = ?"_s;

// The columns after the goods master fields.
enum Col : int {
    // The goods fields take columns 0 to 24, so these are 25, 26 and 27. Column 27 exists only
    // when outstandingColumn was selected.
    SCode = GoodsInfo::ColumnCount,
    SStock,
    HOutstanding,
};

bool isSign(QChar c) {
    return c == u'+' || c == u'-' || c == u'/' || c == u'*' || c == u'(' || c == u')';
}

bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

QString codeOf(const GoodsInfo& g, CodeField f) {
    switch (f) {
    case CodeField::GoodsCode:
        return g.code;
    case CodeField::Jan:
        return g.jan;
    case CodeField::Instore:
        return g.instore;
    case CodeField::Barcode:
        return g.barcode;
    case CodeField::Model1:
        return g.model1;
    }
    return {};
}

Candidate candidateOf(const GoodsInfo& g, const QString& text) {
    Candidate c{g.code, g.jan, g.instore, g.barcode, g.model1, g.name, {}};
    // Relies on CodeField running from 0 to 4 without gaps, as the same number indexes matched.
    for (int f = 0; f < 5; ++f)
        c.matched[size_t(f)] = codeOf(g, CodeField(f)) == text;
    return c;
}

} // namespace

GoodsLookup::GoodsLookup(const core::Database& db) : m_db(db) {}

// One character outside the set makes the whole code Invalid, even after letters. "A-12" is Mixed,
// "12345" is OtherDigits. The comparison with '0' to '9' leaves full-width digits out, which
// QChar::isDigit() would let in.
CodeShape GoodsLookup::shapeOf(const QString& code) {
    bool mixed = false;
    for (QChar c : code) {
        if (c >= u'0' && c <= u'9')
            continue;
        if (!isAsciiLetter(c) && !isSign(c))
            return CodeShape::Invalid;
        mixed = true;
    }
    // An empty text passes the loop untouched and would otherwise end as OtherDigits.
    if (code.isEmpty())
        return CodeShape::Invalid;
    if (mixed)
        return CodeShape::Mixed;
    if (code.size() == 8 || code.size() == 13)
        return CodeShape::JanDigits;
    if (code.size() == 12)
        return CodeShape::GoodsCodeDigits;
    return CodeShape::OtherDigits;
}

QList<CodeField> GoodsLookup::searchOrder(CodeShape shape) {
    using F = CodeField;
    switch (shape) {
    case CodeShape::Invalid:
        return {};
    case CodeShape::Mixed:
        return {F::Instore, F::Model1};
    case CodeShape::JanDigits:
        return {F::Jan, F::Instore, F::Barcode, F::Model1};
    case CodeShape::GoodsCodeDigits:
        return {F::GoodsCode, F::Instore, F::Barcode, F::Model1};
    case CodeShape::OtherDigits:
        return {F::Instore, F::Barcode, F::Model1};
    }
    return {};
}

core::FastStatement& GoodsLookup::statement(const QString& where, bool withOutstanding, const QString& code,
                                            int marks) {
    // The connection keeps this statement and the callers get a reference to it, so they read
    // their rows and then call finish() on it. The SQL text varies with the condition and the
    // outstanding column, while the code itself is bound.
    core::FastStatement& q = m_db.fastStatement(
        u"SELECT "_s + goodsColumns + (withOutstanding ? outstandingColumn : QString()) + goodsFrom + where);
    for (int i = 1; i <= marks; ++i)
        q.bind(i, code);
    q.exec();
    return q;
}

FoundGoods GoodsLookup::readGoods(const core::FastStatement& q, bool withOutstanding) {
    FoundGoods f;
    f.info = GoodsInfo::fromRow(q, 0);
    // Tests the joined key rather than 在庫: the key equals g.商品コード whenever the stock row exists,
    // so null means no row, not an empty stock value.
    f.hasStock = !q.isNull(SCode);
    f.stock = q.int64(SStock);
    // The flag must be the one given to statement(), or this would read a column that was not
    // selected.
    if (withOutstanding)
        f.outstanding = q.int64(HOutstanding);
    return f;
}

LookupResult GoodsLookup::find(const QString& text, Mode mode) {
    LookupResult r;
    if (text.isEmpty())
        return r;
    // The shape is checked before the database is asked: a code of other characters is never a
    // code the window can take, whatever the master holds.
    const CodeShape shape = shapeOf(text);
    if (shape == CodeShape::Invalid) {
        r.status = LookupResult::Status::BadCharacters;
        r.message = badCharactersMessage();
        return r;
    }
    const bool withOutstanding = mode == Mode::Order;
    core::FastStatement& q = statement(anyCodeWhere, withOutstanding, text, anyCodeMarks);
    // The rows are copied out so that the statement can be finished before any of the returns
    // below.
    QList<FoundGoods> found;
    while (q.next())
        found.append(readGoods(q, withOutstanding));
    q.finish();

    if (found.isEmpty()) {
        r.status = LookupResult::Status::Unregistered;
        r.message = unregisteredMessage();
        return r;
    }
    // Counted before the shape is considered: a 13-digit code that is one goods' ＪＡＮ and another's
    // 型番１ is a Duplicate. A goods holding the code in two of its own fields still counts once,
    // because the fields are joined with OR.
    if (found.size() > 1) {
        std::sort(found.begin(), found.end(),
                  [](const FoundGoods& a, const FoundGoods& b) { return a.info.code < b.info.code; });
        r.status = LookupResult::Status::Duplicate;
        for (const FoundGoods& f : found)
            r.candidates.append(candidateOf(f.info, text));
        return r;
    }
    // One goods holds the code: the searches of the code's shape find it, or nothing does.
    const GoodsInfo& g = found.front().info;
    // Membership alone matters here, not the order. If "AB-1" is found just in a goods' バーコード, the
    // result is NotFound, because Mixed covers インストアコード and 型番１.
    const QList<CodeField> order = searchOrder(shape);
    const bool reachable =
        std::any_of(order.begin(), order.end(), [&](CodeField f) { return codeOf(g, f) == text; });
    if (!reachable) {
        r.status = LookupResult::Status::NotFound;
        r.message = notFoundMessage();
        return r;
    }
    r.status = LookupResult::Status::Found;
    r.goods = found.front();
    return r;
}

// Takes the code as given, without the shape check, and compares it with 商品コード alone.
std::optional<FoundGoods> GoodsLookup::byGoodsCode(const QString& code, Mode mode) {
    const bool withOutstanding = mode == Mode::Order;
    core::FastStatement& q = statement(goodsCodeWhere, withOutstanding, code, 1);
    std::optional<FoundGoods> f;
    if (q.next())
        f = readGoods(q, withOutstanding);
    q.finish();
    return f;
}

// Unlike find(), this checks neither characters nor count, so a single match gives a list of one.
QList<Candidate> GoodsLookup::candidates(const QString& text) {
    core::FastStatement& q = statement(anyCodeWhere, false, text, anyCodeMarks);
    QList<Candidate> list;
    while (q.next())
        list.append(candidateOf(readGoods(q, false).info, text));
    q.finish();
    std::sort(list.begin(), list.end(),
              [](const Candidate& a, const Candidate& b) { return a.code < b.code; });
    return list;
}

void GoodsLookup::writePrice(const QString& goodsCode, qint64 price, const QDateTime& at) {
    // Prepared at the first price change and reused afterwards, so the database must outlive this
    // object.
    if (!m_writePrice)
        m_writePrice = m_db.prepare(
            u"UPDATE GoodsMst SET 金額３ = :Price, 価格設定日 = :SetAt WHERE 商品コード = :Code"_s);
    m_writePrice->bindValue(u":Price"_s, price);
    m_writePrice->bindValue(u":SetAt"_s, at);
    m_writePrice->bindValue(u":Code"_s, goodsCode);
    core::Database::run(*m_writePrice);
    m_writePrice->finish();
}

} // namespace orders
