/*
 * Deletes by a strict date comparison: with days = 30 on 31 January, rows of 1 January stay.
 */
#include "OldRows.h"

using namespace Qt::StringLiterals;

namespace core {

int deleteOldRows(const Database& db, QDate today, int days) {
    if (days < 1 || !today.isValid())
        return 0;
    QSqlQuery q =
        db.exec(u"DELETE FROM Hattyu WHERE 取込日 < :DayCount"_s, {{u":DayCount"_s, today.addDays(-days)}});
    return q.numRowsAffected();
}

} // namespace core
