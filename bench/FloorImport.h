#pragma once

#include "FloorDb.h"

#include <core/Database.h>
#include <core/Settings.h>
#include <scanload/ScanloadSettings.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace floorc {

constexpr int HandheldLines = 100000;

// The handheld file: lines of a random goods' JAN (many goods scanned more than once), a
// quantity of 1 to 9, the price field and attribute 4, CR LF ended.
QByteArray handheldFile(const core::Settings& base);
// The staged rows of a store in a stable order, as text.
std::vector<QString> stagedRows(const core::DatabaseConfig& cfg);

// The same import on the engine's C interface: the file read whole and cut at the record's byte
// positions, every distinct code looked up with one-row statements prepared once (ＪＡＮ for a
// 13-digit code, then インストアコード and バーコード as the settings allow; of several goods the
// lowest 商品コード), every distinct supplier looked up once, and one write transaction that empties
// the staging table and appends the staged rows with one-row statements. On PostgreSQL each block
// of lookups and of rows goes out as one pipeline.
class FloorImport {
public:
    FloorImport(std::unique_ptr<Db> db, const scanload::ScanloadSettings& options, const std::string& today);
    // One import of the file; the milliseconds.
    double run(const std::string& path);

private:
    static constexpr size_t Block = 250;
    std::unique_ptr<Db> m_db;
    std::string m_today;
    int m_price; // N of 金額N, the order price: its column in the goods row
    std::vector<int> m_byField;
    int m_supplier, m_clear, m_insert;
};

} // namespace floorc
