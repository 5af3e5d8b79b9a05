#pragma once

#include "FormprintSettings.h"
#include "PrintedKinds.h"
#include "SlipReader.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace formprint {

// What every page of one printed slip shows above and below its lines, as the texts to print.
// An empty text prints nothing.
struct SlipHeading {
    core::SlipKind kind = core::SlipKind::Order;
    QString title;        // OrderSlipTitle / ShiireSlipTitle
    QString supplierName; // 仕入先名 + "　　御中"
    QString supplierPostcode, supplierAddress1, supplierAddress2, supplierContact, supplierTel, supplierFax;
    QString dateCaption, dateText; // "発注日：" / "返品日：", "2008年05月01日"
    QString numberCaption, slipNo; // "発注№：" / "伝票№：", the slip number
    QString shopName, shopPostcode, shopAddress, shopTel, shopFax, staff;
    QString message; // "下記の通り、御注文申し上げます。" / "…御返品…"
    bool deliveryDateShown = true;
    QString deliveryDate; // "納期：2008年05月02日"
    bool deliveryPlaceShown = true;
    QString deliveryPlace; // "納入場所　　0002  駅前店"
    QString firstCodeHeading, secondCodeHeading;
    QString priceHeading; // "メーカー名" per maker, else empty (not printed)
    QStringList remarks;  // the five remarks lines
};

// One table line: eight fields.
struct PageLine {
    QString firstCode, slash, secondCode, price; // first text row
    QString name, maker, quantity, amount;       // second text row
    bool operator==(const PageLine&) const = default;
};

// One page: its number, its 12 lines (empty ones empty) and the totals, filled on the last page.
struct SlipPage {
    static constexpr int Lines = 12;
    int number = 1;
    int count = 1;
    QList<PageLine> lines{Lines};
    QString totalQuantity, totalAmount, tax; // empty before the last page; tax empty unless printed
    QString pageText() const { return QString::number(number) + u'/' + QString::number(count); }
};

struct PrintedSlip {
    SlipHeading heading;
    QList<SlipPage> pages; // empty for a slip without lines
};

// A whole number with thousands separators, right-aligned in width characters ("%7.0n").
QString groupedNumber(qint64 value, int width);
// The postcode as printed: the digits of a 7-digit code as "〒123-4567" (whatever else was stored
// between them); any other non-empty code as stored after "〒"; empty stays empty.
QString postcodeText(const QString& stored);
// The tax total: rate percent of the amount, in whole yen cut towards zero.
qint64 taxOf(qint64 amount, int rate);
// The heading of a code column for a setting value; `unchanged` for a value outside 0 … 4.
QString codeHeading(int setting, const QString& unchanged);
// The field of a line a code column shows for a setting value; empty outside 0 … 4.
QString codeOf(const SlipLineRow& line, int setting);

// Fills the pages of a slip: 12 lines a page; quantities, prices and amounts of the kind (the
// order's or the return's); per maker the maker column; the totals (sum of the printed
// quantities and amounts, the tax total while printTax) on the last page only. With NoPriceDsp an
// order form shows no price and amount and sums no amount.
PrintedSlip fillPages(const SlipSource& source, core::SlipKind kind, const FormprintSettings& settings,
                      const QStringList& remarks, bool printTax);

} // namespace formprint
