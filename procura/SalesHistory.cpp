/*
 * Turns the one GoodsSub row of a goods into the month and week figures of the history panel.
 * read() first works out which four weeks to show, then picks the values by position, so the field
 * order in historyStatement() and the offsets MonthsAt and WeeksAt must change together.
 */
#include "SalesHistory.h"

#include <QSqlQuery>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

// 在庫, 仕入数1月 … 12月, 販売数1月 … 12月, 在庫数1月 … 12月, 仕入数1週 … 8週, 販売数1週 … 8週.
QString historyStatement() {
    QStringList fields{u"在庫"_s};
    for (const QString& kind : {u"仕入数"_s, u"販売数"_s, u"在庫数"_s})
        for (int n = 1; n <= 12; ++n)
            fields << kind + QString::number(n) + u"月"_s;
    for (const QString& kind : {u"仕入数"_s, u"販売数"_s})
        for (int n = 1; n <= 8; ++n)
            fields << kind + QString::number(n) + u"週"_s;
    return u"SELECT "_s + fields.join(u", "_s) + u" FROM GoodsSub WHERE 商品コード = :Code"_s;
}

// Position 0 is 在庫; three blocks of twelve months follow at 1, 13 and 25, so the weeks start at
// 37.
constexpr int MonthsAt = 1;
constexpr int WeeksAt = MonthsAt + 36;

} // namespace

HistoryFigures HistoryFigures::zero() {
    HistoryFigures f;
    for (int m = 0; m < 12; ++m)
        f.monthPurchases[size_t(m)] = f.monthSales[size_t(m)] = f.monthStock[size_t(m)] = u"0"_s;
    return f;
}

int historyWeek(int currentWeek, int column) {
    // Weeks 1..8; a week outside the cycle is taken into it.
    const int w0 = ((currentWeek - 1) % 8 + 8) % 8;
    // C++ keeps the sign of a negative remainder, hence the added 8. Current week 2, column 1: 1 −
    // 3 = −2, which becomes 6 and so week 7; the four columns read 7, 8, 1, 2.
    return ((w0 - (4 - column)) % 8 + 8) % 8 + 1;
}

HistoryFigures SalesHistory::read(const QString& goodsCode, int currentWeek) const {
    HistoryFigures f;
    for (int c = 1; c <= 4; ++c)
        f.weekNumbers[size_t(c - 1)] = historyWeek(currentWeek, c);
    if (goodsCode.size() != 12) {
        HistoryFigures z = HistoryFigures::zero();
        z.weekNumbers = f.weekNumbers;
        return z;
    }
    static const QString statement = historyStatement();
    QSqlQuery q = m_db.exec(statement, {{u":Code"_s, goodsCode}});
    // Without a row the week numbers stay set and the month texts stay empty, unlike zero().
    if (!q.next())
        return f;
    f.stock = q.value(0).toLongLong();
    for (int m = 0; m < 12; ++m) {
        const QVariant p = q.value(MonthsAt + m), s = q.value(MonthsAt + 12 + m),
                       z = q.value(MonthsAt + 24 + m);
        f.monthPurchases[size_t(m)] = QString::number(p.toLongLong());
        f.monthSales[size_t(m)] = QString::number(s.toLongLong());
        f.monthStock[size_t(m)] = QString::number(z.toLongLong());
        f.totalPurchases += p.toLongLong();
        f.totalSales += s.toLongLong();
    }
    for (int c = 0; c < 4; ++c) {
        const int w = f.weekNumbers[size_t(c)];
        // Week 7 reads its purchases at position 43 and its sales at 51.
        f.weekPurchases[size_t(c)] = q.value(WeeksAt + w - 1).toLongLong();
        f.weekSales[size_t(c)] = q.value(WeeksAt + 8 + w - 1).toLongLong();
    }
    return f;
}

} // namespace procura
