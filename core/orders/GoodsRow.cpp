/*
 * Moves goods master rows into GoodsInfo by column position, not by name. columns() writes the
 * select list, and both fromRow() overloads read it back in the same order: eleven texts, three
 * dates, ten prices, then the supplier. A change of order in one has to be made in the others. The
 * remaining methods pick a price or a code from the fields already read.
 */
#include "GoodsRow.h"

#include <core/FastStatement.h>
#include <core/Schema.h>

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <iterator>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

// The text fields of GoodsInfo and the GoodsMst fields they hold, in select order.
struct TextField {
    const char16_t* field;
    QString GoodsInfo::*member;
};
// This table drives the select list and both readers, so a text added here reaches all three. The
// assertion below then fails until ColumnCount is raised, which also shifts the columns
// GoodsLookup reads after these.
constexpr TextField textFields[] = {
    {u"商品コード", &GoodsInfo::code},
    {u"ＪＡＮ", &GoodsInfo::jan},
    {u"インストアコード", &GoodsInfo::instore},
    {u"バーコード", &GoodsInfo::barcode},
    {u"型番１", &GoodsInfo::model1},
    {u"型番２", &GoodsInfo::model2},
    {u"商品名", &GoodsInfo::name},
    {u"商品名サブ", &GoodsInfo::nameSub},
    {u"商品名カナ", &GoodsInfo::kana},
    {u"容量", &GoodsInfo::capacity},
    {u"メーカー", &GoodsInfo::maker},
};
// The texts, 登録日, 発売日, 価格設定日, the ten prices and 仕入先コード.
static_assert(std::size(textFields) + 3 + 10 + 1 == GoodsInfo::ColumnCount);

} // namespace

QString GoodsInfo::columns(const QString& table) {
    QStringList fields;
    for (const TextField& f : textFields)
        fields << QString::fromUtf16(f.field);
    fields << u"登録日"_s << u"発売日"_s << u"価格設定日"_s;
    for (int n = 1; n <= 10; ++n)
        fields << core::schema::priceField(n);
    fields << u"仕入先コード"_s;
    // The prefix keeps names such as 商品コード unambiguous when the query joins another table that has
    // them too.
    for (QString& f : fields)
        f.prepend(table + u'.');
    return fields.join(u", "_s);
}

GoodsInfo GoodsInfo::fromRow(const QSqlQuery& q, int first) {
    GoodsInfo g;
    // With first = 0 the texts are columns 0 to 10, the dates 11 to 13, the prices 14 to 23 and
    // the supplier 24.
    int column = first;
    for (const TextField& f : textFields)
        g.*f.member = q.value(column++).toString();
    g.registered = q.value(column++).toDate();
    g.released = q.value(column++).toDate();
    g.priceSetAt = q.value(column++).toDateTime();
    for (qint64& price : g.prices)
        price = q.value(column++).toLongLong();
    // A null is tested for because toLongLong() would turn it into supplier 0 instead of none.
    if (const QVariant s = q.value(column); !s.isNull())
        g.supplier = s.toLongLong();
    return g;
}

// Must step through the columns exactly as the QSqlQuery overload does.
GoodsInfo GoodsInfo::fromRow(const core::FastStatement& q, int first) {
    GoodsInfo g;
    int column = first;
    for (const TextField& f : textFields)
        g.*f.member = q.text(column++);
    g.registered = q.date(column++);
    g.released = q.date(column++);
    g.priceSetAt = q.dateTime(column++);
    for (qint64& price : g.prices)
        price = q.int64(column++);
    if (!q.isNull(column))
        g.supplier = q.int64(column);
    return g;
}

qint64 GoodsInfo::price(int level) const {
    // Levels 0 and 11 both become 3 and give prices[2]; level 10 gives prices[9].
    if (level < 1 || level > 10)
        level = 3;
    return prices[size_t(level - 1)];
}

QString GoodsInfo::codeOf(core::SecondCode second) const {
    return core::pick(second, jan, instore, barcode, model1);
}

std::optional<QString> GoodsInfo::secondCode(int order2ndCode) const {
    const std::optional<core::SecondCode> second = core::secondCodeFor(order2ndCode);
    if (!second)
        return std::nullopt;
    return codeOf(*second);
}

} // namespace orders
