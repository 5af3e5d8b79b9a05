#pragma once

#include <QString>

namespace orders {

// A supplier as the supplier master holds it.
struct SupplierRecord {
    qint64 code = 0; // 仕入先コード
    QString name;    // 仕入先名１
    QString codeText() const { return QString::number(code); }
    bool operator==(const SupplierRecord&) const = default;
};

// A delivery shop as the shop master holds it.
struct ShopRecord {
    QString code; // ＳＨＯＰコード, four digits
    QString name; // 店舗名
    bool operator==(const ShopRecord&) const = default;
};

// A staff member as the staff master holds it.
struct StaffRecord {
    qint64 code = 0; // 担当者コード
    QString name;    // 担当者名
    QString codeText() const { return QString::number(code); }
    bool operator==(const StaffRecord&) const = default;
};

} // namespace orders
