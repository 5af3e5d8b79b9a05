#pragma once

#include "Database.h"

#include <QDate>

namespace core {

// DbDelete at the start of the order entry program: deletes every Hattyu row whose 取込日 lies
// before today − days. days < 1 deletes nothing. Returns the number of rows deleted. Throws DbError.
int deleteOldRows(const Database& db, QDate today, int days);

} // namespace core
