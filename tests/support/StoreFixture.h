#pragma once

#include "TestDatabase.h"

#include <core/Database.h>
#include <core/Settings.h>
#include <platform/Clock.h>
#include <platform/Registry.h>

#include <QDate>
#include <QTemporaryDir>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace storetest {

// One goods of the master with its stock row. Empty texts are stored as NULL.
struct Goods {
    QString code; // 商品コード, 12 characters; its first three are the genre (部門コード)
    QString jan, instore, barcode, kataban1, kataban2;
    QString name, nameSub, kana;
    QString maker;                   // メーカー (a name, as the master holds it)
    qint64 shiire = 1;               // 仕入先コード
    std::array<qint64, 10> prices{}; // 金額１ … 金額１０
    QString youryou;                 // 容量
    QString state;                   // 品状態 ("9": discontinued)
    qint64 taxKind = 0;              // 税種別
    qint64 labelsPerUnit = 1;        // バーコード発行数
    qint64 stock = 0;                // GoodsSub 在庫
    bool withStockRow = true;        // false: no GoodsSub row
};

// One line of an order slip in the order table (Hattyu); 発注金額 and 合計仕入金額 are the ordered
// and the received quantity times the price.
struct OrderLine {
    qint64 processingNo = 0;                           // 処理ナンバー
    QString slip;                                      // 発注番号
    QString goods;                                     // 商品コード
    QString name;                                      // 商品名
    qint64 ordered = 0;                                // 発注数
    qint64 received = 0;                               // 合計仕入数
    qint64 price = 0;                                  // 発注単価
    qint64 supplier = 1;                               // 仕入先コード
    QString supplierName = QStringLiteral("東京商事"); // 仕入先名
    qint64 line = 1;                                   // 行番号
    std::vector<std::pair<QString, QVariant>> more{};  // further fields (the goods' other codes)
};

// The bytes of a file; empty when it cannot be read.
QByteArray fileBytes(const QString& path);

// A complete store installation in a temporary folder, for one test:
//   <tmp>/registry.ini          INSTALLDIR = <tmp>/VMPOS
//   <tmp>/VMPOS/VMPOS.INI       [SYSTEM] DATADIR=<tmp>/DATA; [KIHON] SHOPCODE 0001, STATION 1,
//                               WeekSet 2008/04/07; [DATABASE] for the engine under test
//   <tmp>/VMPOS/Procura.INI     [KIHON] only (every key at its default)
//   <tmp>/VMPOS/STN/            station reports
//   <tmp>/DATA/COMMON.INI       [Kihon] BusinessDay = the business day ("2008/05/01")
//   <tmp>/DATA/D/<day>0001.DAY  the register's daily report: 65536 zero bytes
// and the store database (SQLite <tmp>/DATA/VMPOS.sqlite, or a fresh PostgreSQL database of its
// own, see TestDatabase) with every table and these rows:
//   Shiire   1 東京商事 (取引区分 "1", FAX), 2 大阪物産 ("2", EOS), 9 停止商会 ("9", stopped)
//   Shop     "0001" 本店, "0002" 駅前店
//   Staff    1 山田太郎, 2 佐藤花子
//   Maker    1 サンプル製菓, 2 テスト電機
//   GenreMst "100" (Ｒ印刷 "1"), "200" (Ｒ印刷 "0")
//   GoodsMst/GoodsSub: the goods of seedGoods() below; every GoodsSub counter is 0 but 在庫 and
//            在庫金額 (在庫 × 金額３).
// A test sets the few settings and rows it depends on with setIni() and insert().
class StoreFixture {
public:
    explicit StoreFixture(QDate businessDay = QDate(2008, 5, 1));
    ~StoreFixture();
    StoreFixture(const StoreFixture&) = delete;
    StoreFixture& operator=(const StoreFixture&) = delete;

    // The goods every fixture holds (codes 100000000001 … 100000000003, 200000000001, 200000000002).
    static std::vector<Goods> seedGoods();

    QString root() const { return m_tmp.path(); }
    QString installDir() const { return m_inst.installDir; }
    QString dataDir() const { return m_inst.dataDir; }
    const core::Installation& installation() const { return m_inst; }
    QString registryPath() const;
    plat::Registry registry() const;
    QDate businessDay() const { return m_day; }
    // The daily report file of the business day for shop 0001.
    QString dailyReportPath() const;

    // Writes one key of an INI file (a path such as installation().procuraIni()).
    void setIni(const QString& path, const QString& section, const QString& key, const QString& value);
    void setVmpos(const QString& section, const QString& key, const QString& value);
    void setProcura(const QString& section, const QString& key, const QString& value);

    // The settings as the program would read them now (through the registry file).
    core::Settings settings(core::Program program = core::Program::Procura) const;

    // A clock standing at 10:00 of the business day; tests may move it.
    plat::FixedClock& clock() { return m_clock; }

    bool isPostgres() const { return m_tdb->isPostgres(); }
    const core::DatabaseConfig& dbConfig() const { return m_tdb->config(); }
    // The opened store database.
    core::Database& db() { return *m_db; }

    // Inserts one row; field names are checked against the schema.
    void insert(const QString& table, const std::vector<std::pair<QString, QVariant>>& values);
    void insertGoods(const Goods& g);
    void insertOrderLine(const OrderLine& o);
    qint64 count(const QString& table);

private:
    void writeFiles();
    void seed();

    QTemporaryDir m_tmp;
    QDate m_day;
    core::Installation m_inst;
    plat::FixedClock m_clock;
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<core::Database> m_db;
};

} // namespace storetest
