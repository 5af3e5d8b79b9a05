/*
 * Turns what the user picked and typed into typed conditions for the list statements. The kind
 * decides the slip kind, and that in turn gives the captions and the first digit of the slip keys.
 * convertConditions reads the texts field by field through dateOf and readRange and stops at the
 * first one that fails. Nothing here keeps state, so the functions can be called in any order.
 */
#include "ListConditions.h"

using namespace Qt::StringLiterals;

namespace ledgerlist {

core::SlipKind slipKindOf(ListKind kind) {
    switch (kind) {
    case ListKind::OrderCancel:
        return core::SlipKind::Cancelled;
    case ListKind::Purchase:
        return core::SlipKind::Purchase;
    case ListKind::PurchaseReturn:
        return core::SlipKind::Return;
    case ListKind::Order:
    case ListKind::Outstanding:
        break;
    }
    return core::SlipKind::Order;
}

QString kindName(ListKind kind) {
    return kind == ListKind::Outstanding ? u"発注残"_s : core::kindName(slipKindOf(kind));
}

QString listCaption(ListKind kind) {
    return kindName(kind) + u"リスト"_s;
}

QString noDataText(ListKind kind) {
    return u"指定された範囲の"_s + kindName(kind) + u"データがありません"_s;
}

bool slipGroupingAllowed(ListKind kind) {
    return kind == ListKind::Order || kind == ListKind::Purchase;
}

// Only a forbidden slip grouping is replaced: changing to a return while grouped by slip gives the
// supplier grouping, while a goods grouping survives every change of kind.
Grouping groupingForKind(ListKind kind, Grouping current) {
    if (current == Grouping::Slip && !slipGroupingAllowed(kind))
        return Grouping::Supplier;
    return current;
}

QString dateColumn(ListKind kind, Grouping grouping, DateBasis basis) {
    if (grouping != Grouping::Supplier || kind == ListKind::Outstanding)
        return u"取込日"_s;
    switch (basis) {
    case DateBasis::Processing:
        return u"取込日"_s;
    case DateBasis::Ordered:
        return u"発注日"_s;
    case DateBasis::Purchased:
        return u"仕入日"_s;
    case DateBasis::Expected:
        return u"入荷予定日"_s;
    }
    return u"取込日"_s;
}

ListSettings ListSettings::from(const core::Settings& s) {
    ListSettings l;
    l.lanMode = s.lanMode();
    l.order2ndCode = s.order2ndCode;
    l.list2ndCode = s.list2ndCode;
    l.secondSlipNo = s.on(s.secondCodeUse);
    l.stocking = s.stocking();
    return l;
}

std::optional<core::SecondCode> ListSettings::secondCode() const {
    // With order2ndCode 2 the other setting is ignored; with order2ndCode 4 and list2ndCode 1 the
    // result is that of code 1.
    return core::secondCodeFor(order2ndCode > 3 ? list2ndCode : order2ndCode);
}

namespace {

std::optional<QDate> dateOf(const QString& text) {
    // A day that does not exist, such as February 30, fails here just like malformed text.
    const QDate d = QDate::fromString(text.trimmed(), u"yyyy/MM/dd"_s);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<qint64> integerOf(const QString& text) {
    QString t = text.trimmed();
    // Separators are dropped wherever they stand, so "1,234" reads as 1234. Empty text and values
    // beyond qint64 leave ok false.
    t.remove(u',');
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

QString slipKey(ListKind kind, qint64 slipNo) {
    // Zero padding makes text comparison follow numeric order from 0 to 9999: 0009 sorts before
    // 0010, where unpadded 9 would sort after 10.
    return core::kindDigit(slipKindOf(kind)) + QString::asprintf("%04lld", static_cast<long long>(slipNo));
}

namespace {

// Both bounds of a range field pair, or the message naming the field that does not convert.
std::optional<ConditionError> readRange(const QString& label, const QString& from, const QString& to,
                                        qint64& first, qint64& last) {
    const std::pair<const QString*, const char16_t*> fields[] = {{&from, u"（開始）"}, {&to, u"（終了）"}};
    qint64* targets[] = {&first, &last};
    for (int i = 0; i < 2; ++i) {
        const auto v = integerOf(*fields[i].first);
        if (!v)
            return ConditionError{label + QString::fromUtf16(fields[i].second) + u"の「"_s +
                                  *fields[i].first + u"」は正しい数値ではありません。"_s};
        *targets[i] = *v;
    }
    return std::nullopt;
}

} // namespace

std::variant<ListConditions, ConditionError>
convertConditions(ListKind kind, Grouping grouping, DateBasis basis, const ConditionTexts& t, bool lanMode) {
    ListConditions c;
    c.kind = kind;
    c.grouping = grouping;
    c.dateBasis = basis;

    const auto d1 = dateOf(t.dateS);
    const auto d2 = dateOf(t.dateE);
    if (!d1 || !d2) {
        // If both dates fail, the start date is the one reported.
        const QString& text = d1 ? t.dateE : t.dateS;
        return ConditionError{u"日付範囲の"_s + (d1 ? u"終了日"_s : u"開始日"_s) + u"「"_s + text +
                              u"」は正しい日付ではありません。"_s};
    }
    c.date1 = *d1;
    c.date2 = *d2;

    if (auto e = readRange(u"仕入先"_s, t.shireS, t.shireE, c.shiire1, c.shiire2))
        return *e;
    qint64 slip1 = 0, slip2 = 0;
    if (auto e = readRange(u"伝票№"_s, t.hatsuS, t.hatsuE, slip1, slip2))
        return *e;
    // Both bounds carry the same kind digit, which keeps the key range within one slip kind.
    c.denNo1 = slipKey(kind, slip1);
    c.denNo2 = slipKey(kind, slip2);

    // Outside LAN mode the register texts are not even parsed, so bad text in them cannot stop a
    // run.
    if (lanMode) {
        qint64 k1 = 0, k2 = 0;
        if (auto e = readRange(u"局№"_s, t.kyokuS, t.kyokuE, k1, k2))
            return *e;
        c.kyoku1 = k1;
        c.kyoku2 = k2;
    }
    return c;
}

} // namespace ledgerlist
