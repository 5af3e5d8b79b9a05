#pragma once

// What a fault station posts with, read from the store it runs on (the test fixture or any other
// installation, a demo store included), so that its slips are slips of that store.
#include <core/Database.h>
#include <core/Settings.h>
#include <core/orders/MasterRecords.h>

#include <QStringList>

namespace faults {

struct StoreRecords {
    orders::SupplierRecord supplier; // of every posted slip: the lowest code that deals (取引区分 not "9")
    orders::StaffRecord staff;       // the lowest staff code
    orders::ShopRecord shop;         // orders go to the first shop other than the store's own, else to it
    qint64 faxSupplier = 0;          // the staged lines: the lowest codes of 取引区分 "1" (FAX list)
    qint64 eosSupplier = 0;          // and "2" (EOS file); the fixture's 1 and 2
    QStringList goods;               // goods with a stock row, not discontinued, chosen by the seed
};

// Reads the records; the goods are `goods` codes (fewer when the store has fewer), the same for the
// same seed on the same store. Throws core::DbError; std::runtime_error when a master is empty.
StoreRecords readStoreRecords(const core::Database& db, const core::Settings& settings, quint32 seed,
                              int goods = 6);

} // namespace faults
