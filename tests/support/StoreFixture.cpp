/*
 * Builds a small store on disk and in a database for a test to run settings and database code
 * against. The constructor works in a fixed order: folders, test database, INI files and daily
 * report, connection, schema, seed rows. The INI files repeat the configuration of the
 * TestDatabase, so what settings() reads names the same database that db() has open. Seed rows and
 * rows added by a test both go through insert(), which checks the names against core::schema
 * before it builds the SQL.
 */
#include "StoreFixture.h"

#include <core/Schema.h>
#include <platform/IniFile.h>
#include <platform/Paths.h>

#include <QAtomicInt>
#include <QDir>
#include <QFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace storetest {

namespace {

// Numbers the names given to core::Database, so two fixtures in one process do not ask for the
// same one.
QAtomicInt fixtureCounter;

// "金額１" … "金額１０" (full-width digits, as the goods master names them).
QString priceField(int n) {
    QString digits = QString::number(n);
    // Moves each ASCII digit to its full-width form: '3' (U+0033) becomes 3 + 0xFF10 = U+FF13. For
    // 10 both digits are moved.
    for (QChar& c : digits)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return u"金額"_s + digits;
}

QVariant textOrNull(const QString& s) {
    // A null QVariant that still carries the QString type; an empty, non-null string wrapped
    // directly would be stored as an empty text instead of NULL.
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

} // namespace

// An empty file and an unreadable one give the same result, so a test that must tell them apart
// has to check for the file itself.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<Goods> StoreFixture::seedGoods() {
    std::vector<Goods> all;
    // The returned pointer refers into the vector and holds only until the next add(), whose
    // push_back may move the elements. Set the extra fields of one goods before adding the next.
    auto add = [&](QString code, QString jan, QString instore, QString name, QString kana, QString maker,
                   qint64 shiire, qint64 listPrice, qint64 cost, qint64 stock) {
        Goods g;
        g.code = code;
        g.jan = jan;
        g.instore = instore;
        g.name = name;
        g.kana = kana;
        g.maker = maker;
        g.shiire = shiire;
        g.prices[0] = listPrice;             // 金額１: list price
        g.prices[1] = listPrice;             // 金額２: selling price
        g.prices[2] = cost;                  // 金額３: purchase price
        // Integer division drops the fraction: 150 gives 15750 / 100 = 157, and 498 gives 52290 /
        // 100 = 522.
        g.prices[9] = listPrice * 105 / 100; // 金額１０: price with tax
        g.stock = stock;
        all.push_back(g);
        return &all.back();
    };
    Goods* g = add(u"100000000001"_s, u"4900000000016"_s, u"2100000000012"_s, u"チョコレート　ミルク"_s,
                   u"ﾁｮｺﾚｰﾄﾐﾙｸ"_s, u"サンプル製菓"_s, 1, 200, 120, 10);
    g->kataban1 = u"CH-100"_s;
    g->kataban2 = u"M"_s;
    g->nameSub = u"５０ｇ"_s;
    g->youryou = u"12"_s;
    add(u"100000000002"_s, u"4900000000023"_s, u"2100000000029"_s, u"ポテトチップス　うすしお"_s,
        u"ﾎﾟﾃﾄﾁｯﾌﾟｽ"_s, u"サンプル製菓"_s, 1, 150, 90, 0);
    g = add(u"100000000003"_s, u"4900000000030"_s, u"2100000000036"_s, u"フルーツキャンディ"_s,
            u"ﾌﾙｰﾂｷｬﾝﾃﾞｨ"_s, u"サンプル製菓"_s, 2, 100, 60, 5);
    g->state = u"9"_s; // discontinued
    g = add(u"200000000001"_s, u"4500000000018"_s, u"2200000000019"_s, u"乾電池　単３　４本"_s, u"ｶﾝﾃﾞﾝﾁ"_s,
            u"テスト電機"_s, 2, 498, 300, 24);
    g->kataban1 = u"LR6-4P"_s;
    g->youryou = u"10"_s;
    add(u"200000000002"_s, u"4900000000047"_s, u"2200000000026"_s, u"ＬＥＤ電球"_s, u"LEDﾃﾞﾝｷｭｳ"_s,
        u"テスト電機"_s, 9, 1280, 800, 3);
    return all;
}

StoreFixture::StoreFixture(QDate businessDay) : m_day(businessDay) {
    if (!m_tmp.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_inst.installDir = m_tmp.filePath(u"VMPOS"_s);
    m_inst.dataDir = m_tmp.filePath(u"DATA"_s);
    m_clock.set(QDateTime(m_day, QTime(10, 0)));
    // The folder paths derive from installDir and dataDir, so both are set first. mkpath also
    // creates missing parents, and the folders must exist before the database file, the INI files
    // and the daily report are written into them.
    QDir().mkpath(m_inst.installDir);
    QDir().mkpath(m_inst.stationFolder());
    QDir().mkpath(m_inst.dayFolder());

    // Comes before writeFiles(), which copies config() into [DATABASE]; a PostgreSQL database has
    // its name only once this object exists.
    m_tdb = std::make_unique<TestDatabase>(m_inst.dataDir + u"/VMPOS.sqlite"_s);
    writeFiles();
    m_db = std::make_unique<core::Database>(m_tdb->config(),
                                            u"VMPOS_fixture_%1"_s.arg(fixtureCounter.fetchAndAddRelaxed(1)));
    m_db->open();
    // The tables must exist before seed() inserts into them.
    core::schema::create(*m_db);
    seed();
}

// The members would also go in reverse order of declaration, with m_tmp last, so the SQLite file
// is closed before its folder is removed. That order alone counts when the constructor throws, as
// this body does not run then; keep m_tmp declared first and m_db last.
StoreFixture::~StoreFixture() {
    m_db.reset(); // closed before the PostgreSQL database is dropped
    m_tdb.reset();
}

QString StoreFixture::registryPath() const {
    return m_tmp.filePath(u"registry.ini"_s);
}

plat::Registry StoreFixture::registry() const {
    return plat::Registry::fromFile(registryPath());
}

QString StoreFixture::dailyReportPath() const {
    return m_inst.dailyReport(m_day.toString(u"yyyyMMdd"_s), u"0001"_s);
}

// Writes straight to the file. settings() loads anew on each call, so set the keys before calling
// it.
void StoreFixture::setIni(const QString& path, const QString& section, const QString& key,
                          const QString& value) {
    plat::writeIniValue(path, section, key, value);
}

void StoreFixture::setVmpos(const QString& section, const QString& key, const QString& value) {
    setIni(m_inst.vmposIni(), section, key, value);
}

void StoreFixture::setProcura(const QString& section, const QString& key, const QString& value) {
    setIni(m_inst.procuraIni(), section, key, value);
}

core::Settings StoreFixture::settings(core::Program program) const {
    return core::Settings::load(program, registry());
}

void StoreFixture::writeFiles() {
    plat::IniFile reg = plat::IniFile::load(registryPath());
    reg.writeString(QString::fromLatin1(plat::Registry::PosKey), u"INSTALLDIR"_s, m_inst.installDir);
    reg.save();

    plat::IniFile vmpos = plat::IniFile::load(m_inst.vmposIni());
    vmpos.writeString(u"SYSTEM"_s, u"DATADIR"_s, m_inst.dataDir);
    vmpos.writeString(u"KIHON"_s, u"SHOPCODE"_s, u"0001"_s);
    vmpos.writeString(u"KIHON"_s, u"STATION"_s, u"1"_s);
    vmpos.writeString(u"KIHON"_s, u"WeekSet"_s, u"2008/04/07"_s);
    const core::DatabaseConfig& cfg = m_tdb->config();
    if (m_tdb->isPostgres()) {
        vmpos.writeString(u"DATABASE"_s, u"Driver"_s, u"POSTGRES"_s);
        vmpos.writeString(u"DATABASE"_s, u"Host"_s, cfg.host);
        vmpos.writeString(u"DATABASE"_s, u"Port"_s, QString::number(cfg.port));
        vmpos.writeString(u"DATABASE"_s, u"Name"_s, cfg.name);
        vmpos.writeString(u"DATABASE"_s, u"User"_s, cfg.user);
    } else {
        vmpos.writeString(u"DATABASE"_s, u"Driver"_s, u"SQLITE"_s);
        vmpos.writeString(u"DATABASE"_s, u"Path"_s, cfg.path);
    }
    vmpos.save();

    plat::IniFile procura = plat::IniFile::load(m_inst.procuraIni());
    procura.writeString(u"KIHON"_s, u"OrderPrice"_s, u"3"_s);
    procura.save();

    // The INI value has slashes ("2008/05/01"), while the daily report's file name takes the same
    // day as "20080501".
    setIni(m_inst.commonIni(), u"Kihon"_s, u"BusinessDay"_s, m_day.toString(u"yyyy/MM/dd"_s));

    QFile day(dailyReportPath());
    // A short write counts as a failure too, since reportTotals() accepts a report of exactly
    // 65536 bytes only.
    if (!day.open(QIODevice::WriteOnly) || day.write(QByteArray(65536, '\0')) != 65536)
        throw std::runtime_error("cannot write the daily report file");
}

// Table and field names cannot be bound as parameters and become part of the SQL text, so each
// must be known to the schema, or std::invalid_argument is thrown before anything runs. The values
// are bound. The caller passes at least one pair.
void StoreFixture::insert(const QString& table, const std::vector<std::pair<QString, QVariant>>& values) {
    const core::schema::Table* t = core::schema::table(table);
    if (!t)
        throw std::invalid_argument("unknown table " + table.toStdString());
    QStringList fields, params;
    std::vector<std::pair<QString, QVariant>> bound;
    for (const auto& [field, value] : values) {
        if (!t->field(field))
            throw std::invalid_argument("unknown field " + field.toStdString() + " of " +
                                        table.toStdString());
        fields << field;
        // The size is read before the append, so numbering starts at 0: two values give ":p0,
        // :p1". The next line binds the value to that same placeholder, which keeps fields,
        // placeholders and values in step.
        params << u":p%1"_s.arg(params.size());
        bound.emplace_back(params.back(), value);
    }
    m_db->exec(u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(t->name, fields.join(u", "_s), params.join(u", "_s)),
               bound);
}

// Writes the GoodsMst row and, unless withStockRow is false, the matching GoodsSub row. The genre
// is cut from the code, so 200000000001 falls under "200", which seed() puts into GenreMst.
void StoreFixture::insertGoods(const Goods& g) {
    std::vector<std::pair<QString, QVariant>> row = {
        {u"商品コード"_s, g.code},
        {u"ＪＡＮ"_s, textOrNull(g.jan)},
        {u"インストアコード"_s, textOrNull(g.instore)},
        {u"バーコード"_s, textOrNull(g.barcode)},
        {u"型番１"_s, textOrNull(g.kataban1)},
        {u"型番２"_s, textOrNull(g.kataban2)},
        {u"商品名"_s, textOrNull(g.name)},
        {u"商品名サブ"_s, textOrNull(g.nameSub)},
        {u"商品名カナ"_s, textOrNull(g.kana)},
        {u"登録日"_s, QDate(2008, 1, 15)},
        {u"容量"_s, textOrNull(g.youryou)},
        {u"品状態"_s, textOrNull(g.state)},
        {u"メーカー"_s, textOrNull(g.maker)},
        {u"仕入先コード"_s, g.shiire},
        {u"部門コード"_s, g.code.left(3)},
        {u"税種別"_s, g.taxKind},
        {u"バーコード発行数"_s, g.labelsPerUnit},
    };
    // Field names count from 1 and the array from 0. A price left unset is written as 0, not NULL.
    for (int n = 1; n <= 10; ++n)
        row.emplace_back(priceField(n), g.prices[n - 1]);
    insert(u"GoodsMst"_s, row);
    if (g.withStockRow) {
        // As the POS product keeps them: every counter written, 0 where nothing happened yet.
        std::vector<std::pair<QString, QVariant>> sub;
        for (const core::schema::Field& field : core::schema::table(u"GoodsSub"_s)->fields)
            if (field.type == core::schema::Field::Type::Integer)
                sub.emplace_back(field.name, qint64(0));
        sub.emplace_back(u"商品コード"_s, g.code);
        // Replaces two of the zeros from the loop above. The stock value uses prices[2], the
        // purchase price: 10 pieces at 120 give 1200.
        for (auto& [name, value] : sub) {
            if (name == u"在庫")
                value = g.stock;
            else if (name == u"在庫金額")
                value = g.stock * g.prices[2];
        }
        insert(u"GoodsSub"_s, sub);
    }
}

// Both amounts are worked out here: 12 ordered and 5 received at 120 give 1440 and 600. The fields
// in o.more are appended, not merged, so they must not repeat one listed here, or the INSERT would
// name it twice.
void StoreFixture::insertOrderLine(const OrderLine& o) {
    std::vector<std::pair<QString, QVariant>> row = {
        {u"処理ナンバー"_s, o.processingNo},
        {u"発注番号"_s, o.slip},
        {u"商品コード"_s, o.goods},
        {u"商品名"_s, o.name},
        {u"発注数"_s, o.ordered},
        {u"発注単価"_s, o.price},
        {u"発注金額"_s, o.ordered * o.price},
        {u"合計仕入数"_s, o.received},
        {u"合計仕入金額"_s, o.received * o.price},
        {u"仕入先コード"_s, o.supplier},
        {u"仕入先名"_s, o.supplierName},
        {u"行番号"_s, o.line},
    };
    row.insert(row.end(), o.more.begin(), o.more.end());
    insert(u"Hattyu"_s, row);
}

qint64 StoreFixture::count(const QString& table) {
    const core::schema::Table* t = core::schema::table(table);
    if (!t)
        throw std::invalid_argument("unknown table " + table.toStdString());
    // The name comes from the schema entry, because a table name cannot be bound.
    return m_db->scalar(u"SELECT COUNT(*) FROM %1"_s.arg(t->name)).toLongLong();
}

// Puts all seed rows in under one write transaction, with the commit last. The supplier codes 1, 2
// and 9 are the ones seedGoods() refers to, so change both together.
void StoreFixture::seed() {
    core::WriteTransaction tx(*m_db);
    const struct {
        qint64 code;
        const char16_t* name;
        const char16_t* kind;
    } suppliers[] = {{1, u"東京商事", u"1"}, {2, u"大阪物産", u"2"}, {9, u"停止商会", u"9"}};
    for (const auto& s : suppliers)
        insert(u"Shiire"_s, {{u"仕入先コード"_s, s.code},
                             {u"仕入先名１"_s, QString::fromUtf16(s.name)},
                             {u"取引区分"_s, QString::fromUtf16(s.kind)},
                             {u"郵便番号"_s, u"100-0001"_s},
                             {u"住所１"_s, u"東京都千代田区１－１"_s},
                             {u"ＴＥＬ"_s, u"03-0000-0001"_s},
                             {u"ＦＡＸ"_s, u"03-0000-0002"_s}});
    insert(u"Shop"_s,
           {{u"ＳＨＯＰコード"_s, u"0001"_s}, {u"店舗名"_s, u"本店"_s}, {u"住所"_s, u"東京都港区１－２"_s}});
    insert(u"Shop"_s, {{u"ＳＨＯＰコード"_s, u"0002"_s}, {u"店舗名"_s, u"駅前店"_s}});
    insert(u"Staff"_s, {{u"担当者コード"_s, qint64(1)}, {u"担当者名"_s, u"山田太郎"_s}});
    insert(u"Staff"_s, {{u"担当者コード"_s, qint64(2)}, {u"担当者名"_s, u"佐藤花子"_s}});
    insert(u"Maker"_s, {{u"メーカーコード"_s, qint64(1)}, {u"メーカー名"_s, u"サンプル製菓"_s}});
    insert(u"Maker"_s, {{u"メーカーコード"_s, qint64(2)}, {u"メーカー名"_s, u"テスト電機"_s}});
    insert(u"GenreMst"_s, {{u"部門コード"_s, u"100"_s}, {u"Ｒ印刷"_s, u"1"_s}});
    insert(u"GenreMst"_s, {{u"部門コード"_s, u"200"_s}, {u"Ｒ印刷"_s, u"0"_s}});
    for (const Goods& g : seedGoods())
        insertGoods(g);
    tx.commit();
}

} // namespace storetest
