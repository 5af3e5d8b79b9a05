#include "ListQuery.h"
using namespace Qt::StringLiterals;

namespace ledgerlist {

namespace {

// The shared filter. The register range is left out when it does not filter. An engine that plans
// without statistics is kept to the date index: the supplier range is usually the whole table, so
// its index must not drive the list (the unary plus keeps a column off its index).
QString whereClause(const QString& d, const ListConditions& c, const core::Dialect& dialect) {
    const QString supplier = dialect.plansFromStatistics() ? u"仕入先コード"_s : u"+仕入先コード"_s;
    QString w = u" WHERE "_s + d + u" >= :Hiduke1 AND "_s + d + u" <= :Hiduke2 AND "_s + supplier +
                u" >= :Shiire1 AND "_s + supplier + u" <= :Shiire2"_s +
                u" AND substr(発注番号, 9, 5) >= :DenNo1 AND substr(発注番号, 9, 5) <= :DenNo2"_s;
    if (c.kyoku1 && c.kyoku2)
        w += u" AND レジ番号 >= :Kyoku1 AND レジ番号 <= :Kyoku2"_s;
    return w;
}

std::vector<std::pair<QString, QVariant>> paramsOf(const ListConditions& c) {
    std::vector<std::pair<QString, QVariant>> p = {
        {u":Hiduke1"_s, c.date1},   {u":Hiduke2"_s, c.date2}, {u":Shiire1"_s, c.shiire1},
        {u":Shiire2"_s, c.shiire2}, {u":DenNo1"_s, c.denNo1}, {u":DenNo2"_s, c.denNo2},
    };
    if (c.kyoku1 && c.kyoku2) {
        p.emplace_back(u":Kyoku1"_s, *c.kyoku1);
        p.emplace_back(u":Kyoku2"_s, *c.kyoku2);
    }
    return p;
}

// Kinds 0 and 1 keep the barcode of their rows; purchases only where it is the supplier's slip number.
bool supplierWithBarcode(const ListConditions& c, const ListSettings& s) {
    return c.kind == ListKind::Order || c.kind == ListKind::OrderCancel ||
           (c.kind == ListKind::Purchase && s.secondSlipNo);
}

QString supplierStatement(const ListConditions& c, const ListSettings& s, const core::Dialect& dialect) {
    const QString d = dateColumn(c.kind, c.grouping, c.dateBasis);
    return orders::lists::supplierStatement(whereClause(d, c, dialect), d, supplierWithBarcode(c, s));
}

} // namespace

ListStatement listStatement(const ListConditions& c, const ListSettings& s, const core::Dialect& dialect) {
    ListStatement st;
    st.params = paramsOf(c);
    switch (c.grouping) {
    case Grouping::Supplier:
        st.sql = c.kind == ListKind::Outstanding
                     ? orders::lists::outstandingStatement(whereClause(u"取込日"_s, c, dialect))
                     : supplierStatement(c, s, dialect);
        break;
    case Grouping::Slip:
        st.sql = orders::lists::slipStatement(whereClause(u"取込日"_s, c, dialect));
        break;
    case Grouping::Goods:
        st.sql = orders::lists::goodsStatement(whereClause(u"取込日"_s, c, dialect),
                                               c.kind == ListKind::Outstanding);
        break;
    }
    return st;
}

std::vector<ListRow> runList(const core::Database& db, const ListConditions& c, const ListSettings& s) {
    const ListStatement st = listStatement(c, s, db.dialect());
    return orders::lists::run(db, st.sql, st.params);
}

bool hasData(const std::vector<ListRow>& rows, const ListConditions& c) {
    if (rows.empty())
        return false;
    const ListRow& first = rows.front();
    if (c.grouping == Grouping::Goods)
        return !first.goodsCode.isEmpty();
    if (c.grouping == Grouping::Slip || c.kind != ListKind::Outstanding)
        return first.hasSlipNumber;
    return true;
}

} // namespace ledgerlist
