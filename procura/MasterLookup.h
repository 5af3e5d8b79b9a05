#pragma once

#include "OrderTypes.h"

#include <core/Database.h>

#include <QList>
#include <QString>

#include <optional>

namespace procura {

// One line of a drop-down: the code as the field shows it, and the name.
struct MasterEntry {
    QString code;
    QString name;
    bool operator==(const MasterEntry&) const = default;
};

// The outcome of looking a typed code up.
template <class Record> struct Lookup {
    enum class Status { Found, NotFound, BadCode };
    Status status = Status::NotFound;
    Record record;   // valid when Found
    QString message; // what the window shows when not Found
    bool found() const { return status == Status::Found; }
};

// The supplier, shop and staff lookups behind the header fields, and the lists of their drop-downs.
// Every code is a bound value; every lookup goes by the table's key.
class MasterLookup {
public:
    explicit MasterLookup(const core::Database& db) : m_db(db) {}

    // "登録されてません": the code is not in its table.
    static QString notRegisteredMessage();
    // The message for a shop code that is not a number.
    static QString shopCodeNotNumberMessage(const QString& text);

    // A typed code as an integer; a text that is not a whole number counts as 0.
    static qint64 codeValue(const QString& text);
    // A typed shop code as the stored four-digit key ("1" -> "0001"); nullopt when not a number.
    static std::optional<QString> shopKey(const QString& text);

    Lookup<SupplierRecord> supplier(const QString& text) const;
    Lookup<ShopRecord> shop(const QString& text) const;
    Lookup<StaffRecord> staff(const QString& text) const;

    // The drop-down lists, in code order.
    QList<MasterEntry> suppliers() const;
    QList<MasterEntry> shops() const;
    QList<MasterEntry> staffList() const;

private:
    const core::Database& m_db;
};

} // namespace procura
