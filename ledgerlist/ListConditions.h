#pragma once

#include <core/SecondCode.h>
#include <core/Settings.h>
#include <core/SlipNumber.h>

#include <QDate>
#include <QString>

#include <optional>
#include <variant>

namespace ledgerlist {

// The list chosen on the main window (its button number): one per slip kind, then 発注残.
enum class ListKind { Order = 0, OrderCancel = 1, Purchase = 2, PurchaseReturn = 3, Outstanding = 4 };
// The kind of the slip numbers the list reads; 発注残 reads order rows.
core::SlipKind slipKindOf(ListKind kind);
// The grouping picks the view: supplier, slip or goods.
enum class Grouping { Supplier = 0, Slip = 1, Goods = 2 };
// Which date column the supplier list of kinds 0 to 3 filters, groups and orders on.
enum class DateBasis { Processing = 0, Ordered = 1, Purchased = 2, Expected = 3 };

// "発注", "発注取消", "仕入", "仕入返品", "発注残".
QString kindName(ListKind kind);
// The view caption: kind name + "リスト".
QString listCaption(ListKind kind);
// "指定された範囲の" + kind name + "データがありません".
QString noDataText(ListKind kind);

// The slip grouping exists only for orders and purchases.
bool slipGroupingAllowed(ListKind kind);
// The grouping after the kind changed: the slip grouping falls back to the supplier grouping.
Grouping groupingForKind(ListKind kind, Grouping current);

// The date column of Hattyu that the conditions filter on: the date basis for the supplier list
// of kinds 0 to 3, 取込日 for every other list.
QString dateColumn(ListKind kind, Grouping grouping, DateBasis basis);

// The settings the lists read once at start.
struct ListSettings {
    bool lanMode = false;      // NetUse "YES": the register range is shown and filters
    int order2ndCode = 0;      // Order2ndCode
    int list2ndCode = 0;       // List2ndCode, deciding when Order2ndCode is above 3
    bool secondSlipNo = false; // 2ndCodeUse "YES": purchases carry a supplier slip number
    bool stocking = false;     // VMStocking "YES": compact views

    static ListSettings from(const core::Settings& s);
    // Which second code a line shows: Order2ndCode, or List2ndCode when Order2ndCode is above 3;
    // none when the deciding value is outside 0..3.
    std::optional<core::SecondCode> secondCode() const;
};

// The condition fields as they stand on the screen.
struct ConditionTexts {
    QString dateS, dateE;   // "yyyy/mm/dd"
    QString shireS, shireE; // supplier codes
    QString hatsuS, hatsuE; // slip numbers
    QString kyokuS, kyokuE; // register numbers
};

// The conditions of one run, converted from the fields.
struct ListConditions {
    ListKind kind = ListKind::Order;
    Grouping grouping = Grouping::Supplier;
    DateBasis dateBasis = DateBasis::Processing;
    QDate date1, date2;
    qint64 shiire1 = 0, shiire2 = 9999;
    QString denNo1, denNo2;               // kind digit + slip number "%04d": "00001", "09999"
    std::optional<qint64> kyoku1, kyoku2; // set only when the register range filters
};

// A field that does not convert: the message names the field.
struct ConditionError {
    QString text;
};

// Converts the fields; the register range filters only in LAN mode (while it is hidden it stays
// out of the statements).
std::variant<ListConditions, ConditionError> convertConditions(ListKind kind, Grouping grouping,
                                                               DateBasis basis, const ConditionTexts& texts,
                                                               bool lanMode);

// The five-character slip key: the kind digit ("0" for 発注残) and the slip number, four digits.
QString slipKey(ListKind kind, qint64 slipNo);

} // namespace ledgerlist
