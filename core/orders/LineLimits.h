#pragma once

#include "SlipMode.h"

#include <QString>

#include <optional>

namespace orders {

// The limits of a slip's lines, on magnitudes and computed in 64 bits, so that a return or a
// correction with negative amounts meets them too; the amount of a line in each mode. Line entry
// checks them as a cell is confirmed, the posting and the handheld import over the whole slip.
namespace limits {

inline constexpr int MaxLines = 200; // lines of one slip
inline constexpr qint64 MaxQuantity = 30000;
inline constexpr qint64 MaxAmount = 100000000; // unit price, line amount and slip total

QString quantityMessage(); // "数量は３００００までです"
QString amountMessage();   // "処理限度額オーバーです  F10実行は押さないでください"
QString totalMessage();    // "処理限度金額オーバー  F10実行は押さないでください"
// An incomplete line, or a quantity or price cell that is not a number.
QString entryErrorMessage(); // "入力に誤りがあります"

} // namespace limits

// Marks of column 0 in order correction and in a purchase against an order.
QString markCancelled();    // "取消"
QString markRaised();       // "増"
QString markLowered();      // "減"
QString markPriceChanged(); // "金変"

// A cell's text as a number: optional sign and decimal digits only; std::nullopt otherwise.
std::optional<qint64> cellNumber(const QString& text);

// q × p, or std::nullopt when the product does not fit in 64 bits.
std::optional<qint64> checkedProduct(qint64 q, qint64 p);

// The amount of a line: −(q × p) in purchase return, q × p − the outstanding amount in order
// correction (the change against the order), q × p otherwise.
qint64 lineAmount(Mode mode, qint64 quantity, qint64 price, qint64 outstandingAmount);

// Column 0 of an order correction line after its quantity became q, against the outstanding
// quantity; a "金変" mark stays when q equals it, any other mark is removed.
QString quantityMark(qint64 quantity, qint64 outstanding, const QString& current);

} // namespace orders
