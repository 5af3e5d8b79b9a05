/*
 * Looks up suppliers, shops and staff by the code a user typed, and lists each master in code
 * order. The typed text is first turned into the key its table uses: a number for suppliers and
 * staff, zero-padded text for shops. A lookup answers with a status and either the record or a
 * message to show.
 */
#include "MasterLookup.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace orders {

namespace {

// Spaces around the digits are tolerated; empty text, other characters or a value beyond 64 bits
// give std::nullopt.
std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return v;
}

// The statement must select the code first and the name second, because the columns are read by
// position.
QList<MasterEntry> entries(const core::Database& db, const QString& sql) {
    QList<MasterEntry> list;
    QSqlQuery q = db.exec(sql);
    while (q.next())
        list.append({q.value(0).toString(), q.value(1).toString()});
    return list;
}

} // namespace

QString MasterLookup::notRegisteredMessage() {
    return u"登録されてません"_s;
}

QString MasterLookup::shopCodeNotNumberMessage(const QString& text) {
    return u"「%1」は数字ではありません\n納入場所のコードは数字で入力してください"_s.arg(text);
}

qint64 MasterLookup::codeValue(const QString& text) {
    // Text that is not a number becomes 0, so supplier and staff search for code 0 instead of
    // reporting a bad code as shop does.
    return wholeNumber(text).value_or(0);
}

std::optional<QString> MasterLookup::shopKey(const QString& text) {
    const auto v = wholeNumber(text);
    if (!v)
        return std::nullopt;
    // The precision pads to at least four digits and never cuts: "7" becomes "0007", "12345" stays
    // as it is.
    return QString::asprintf("%.4lld", static_cast<long long>(*v));
}

Lookup<SupplierRecord> MasterLookup::supplier(const QString& text) const {
    Lookup<SupplierRecord> r;
    QSqlQuery q = m_db.exec(u"SELECT 仕入先コード, 仕入先名１ FROM Shiire WHERE 仕入先コード = :Code"_s,
                            {{u":Code"_s, codeValue(text)}});
    // Without a row the status keeps its initial value and only the message is set.
    if (!q.next()) {
        r.message = notRegisteredMessage();
        return r;
    }
    r.status = Lookup<SupplierRecord>::Status::Found;
    r.record = {q.value(0).toLongLong(), q.value(1).toString()};
    return r;
}

Lookup<ShopRecord> MasterLookup::shop(const QString& text) const {
    Lookup<ShopRecord> r;
    const auto key = shopKey(text);
    // Unreadable text is answered before the database is asked, with its own status so that
    // callers can tell it from an unknown shop.
    if (!key) {
        r.status = Lookup<ShopRecord>::Status::BadCode;
        r.message = shopCodeNotNumberMessage(text);
        return r;
    }
    QSqlQuery q = m_db.exec(u"SELECT ＳＨＯＰコード, 店舗名 FROM Shop WHERE ＳＨＯＰコード = :Code"_s,
                            {{u":Code"_s, *key}});
    if (!q.next()) {
        r.message = notRegisteredMessage();
        return r;
    }
    r.status = Lookup<ShopRecord>::Status::Found;
    r.record = {q.value(0).toString(), q.value(1).toString()};
    return r;
}

Lookup<StaffRecord> MasterLookup::staff(const QString& text) const {
    Lookup<StaffRecord> r;
    QSqlQuery q = m_db.exec(u"SELECT 担当者コード, 担当者名 FROM Staff WHERE 担当者コード = :Code"_s,
                            {{u":Code"_s, codeValue(text)}});
    if (!q.next()) {
        r.message = notRegisteredMessage();
        return r;
    }
    r.status = Lookup<StaffRecord>::Status::Found;
    r.record = {q.value(0).toLongLong(), q.value(1).toString()};
    return r;
}

QList<MasterEntry> MasterLookup::suppliers() const {
    return entries(m_db, u"SELECT 仕入先コード, 仕入先名１ FROM Shiire ORDER BY 仕入先コード"_s);
}

QList<MasterEntry> MasterLookup::shops() const {
    return entries(m_db, u"SELECT ＳＨＯＰコード, 店舗名 FROM Shop ORDER BY ＳＨＯＰコード"_s);
}

QList<MasterEntry> MasterLookup::staffList() const {
    return entries(m_db, u"SELECT 担当者コード, 担当者名 FROM Staff ORDER BY 担当者コード"_s);
}

} // namespace orders
