#include "GoodsFinder.h"

#include <core/Schema.h>

#include <QStringList>
#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

using shared::CodeField;

bool allDigits(const QString& code) {
    return !code.isEmpty() &&
           std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// 商品コード, ＪＡＮ, インストアコード, バーコード, 金額１ … 金額１０, 仕入先コード, 品状態.
enum Col : int { Code, Jan, Instore, Barcode, Price1, Supplier = Price1 + 10, State };

QString findStatement() {
    QStringList prices;
    for (int n = 1; n <= 10; ++n)
        prices << core::schema::priceField(n);
    // A field that is not a candidate is compared with NULL, which matches nothing.
    return u"SELECT 商品コード, ＪＡＮ, インストアコード, バーコード, "_s + prices.join(u", "_s) +
           u", 仕入先コード, 品状態 FROM GoodsMst WHERE ＪＡＮ = :Jan OR 商品コード = :Code"
           u" OR インストアコード = :Instore OR バーコード = :Barcode"_s;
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

GoodsFinder::GoodsFinder(const core::Database& db, Options options) : m_db(db), m_options(options) {}

QList<CodeField> GoodsFinder::candidates(const QString& code) const {
    QList<CodeField> order;
    if (allDigits(code)) {
        // Digits only: the order entry program's order for the code's shape, where the two agree.
        for (CodeField f : shared::GoodsLookup::searchOrder(shared::GoodsLookup::shapeOf(code)))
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

std::optional<ImportGoods> GoodsFinder::find(const QString& code) {
    const QList<CodeField> order = candidates(code);
    if (order.isEmpty() || code.isEmpty())
        return std::nullopt;
    if (!m_find)
        m_find = m_db.prepare(findStatement());
    const QVariant none(QMetaType(QMetaType::QString));
    auto bind = [&](const QString& name, CodeField f) {
        m_find->bindValue(name, order.contains(f) ? QVariant(code) : none);
    };
    bind(u":Jan"_s, CodeField::Jan);
    bind(u":Code"_s, CodeField::GoodsCode);
    bind(u":Instore"_s, CodeField::Instore);
    bind(u":Barcode"_s, CodeField::Barcode);
    core::Database::run(*m_find);
    QList<ImportGoods> rows;
    while (m_find->next()) {
        const QSqlQuery& q = *m_find;
        ImportGoods g;
        g.info.code = q.value(Code).toString();
        g.info.jan = q.value(Jan).toString();
        g.info.instore = q.value(Instore).toString();
        g.info.barcode = q.value(Barcode).toString();
        for (int n = 0; n < 10; ++n)
            g.info.prices[size_t(n)] = q.value(Price1 + n).toLongLong();
        if (const QVariant s = q.value(Supplier); !s.isNull())
            g.info.supplier = s.toLongLong();
        g.state = q.value(State).toString();
        rows << g;
    }
    m_find->finish();
    std::sort(rows.begin(), rows.end(),
              [](const ImportGoods& a, const ImportGoods& b) { return a.info.code < b.info.code; });
    for (CodeField f : order)
        for (const ImportGoods& g : rows)
            if (fieldValue(g, f) == code)
                return g;
    return std::nullopt;
}

std::optional<ImportSupplier> GoodsFinder::supplier(qint64 code) {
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
    if (!m_pending)
        m_pending =
            m_db.prepare(u"SELECT 1 FROM Hattyu WHERE 商品コード = :Code AND substr(発注番号, 9, 1) = '0'"
                         u" AND COALESCE(検品済フラグ, FALSE) = FALSE"
                         u" AND COALESCE(発注数, 0) - COALESCE(合計仕入数, 0) > 0 LIMIT 1"_s);
    m_pending->bindValue(u":Code"_s, goodsCode);
    core::Database::run(*m_pending);
    const bool pending = m_pending->next();
    m_pending->finish();
    return pending;
}

} // namespace scanload
