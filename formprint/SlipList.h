#pragma once

#include "PrintedKinds.h"

#include <core/Database.h>

#include <QDate>
#include <QList>
#include <QString>

namespace formprint {

// One row of the slip list: a slip, and with the per-maker listing one maker of its lines.
struct SlipListRow {
    QString slipNo;       // 発注番号
    QString supplierName; // 仕入先名
    QString makerName; // メーカー名, one full-width space for lines without a maker; empty when not per maker
    bool operator==(const SlipListRow&) const = default;
};

// The maker name as the list and the slip selection compare it: an empty or missing name is one
// full-width space, so lines without a maker form one group.
QString makerGroupSql();

// The day's slips of one kind. Reads only: nothing is written to the transaction table.
class SlipList {
public:
    explicit SlipList(const core::Database& db) : m_db(db) {}

    // "指定された日の「発注書」はありません" and the like.
    static QString notFoundMessage(core::SlipKind kind);

    // The distinct slip numbers and supplier names (perMaker: and maker names) of the rows whose
    // slip number lies from day + kind digit + "0000" to day + kind digit + "9999", in that
    // order. The range ends are bound values. Throws core::DbError.
    QList<SlipListRow> search(const QDate& day, core::SlipKind kind, bool perMaker) const;

private:
    const core::Database& m_db;
};

} // namespace formprint
