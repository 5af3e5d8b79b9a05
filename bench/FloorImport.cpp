/*
 * Builds a handheld scan file from a store's own goods, imports such a file through the Db
 * interface with a timer running, and lists the staged rows as sorted text. An import resolves the
 * distinct codes to goods, then the distinct suppliers, and only then opens the one write
 * transaction that replaces the staging table. The constructor prepares all statements, so run()
 * measures their execution and not their preparation.
 */
#include "FloorImport.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace floorc {

QByteArray handheldFile(const core::Settings& base) {
    core::Database db(base.database, u"demo"_s);
    db.open();
    std::vector<QString> jans;
    QSqlQuery q = db.exec(u"SELECT ＪＡＮ FROM GoodsMst WHERE length(ＪＡＮ) = 13 ORDER BY 商品コード"_s);
    while (q.next())
        jans.push_back(q.value(0).toString());
    if (jans.empty())
        throw std::runtime_error("the store holds no goods with a JAN code");
    // The fixed seed and the ordered query make the same store give the same file each time.
    QRandomGenerator rng(20080501);
    QByteArray file;
    for (int i = 0; i < HandheldLines; ++i) {
        const QString& jan = jans[rng.bounded(quint32(jans.size()))];
        file += jan.leftJustified(15, u' ').toLatin1() +
                QByteArray::number(1 + i % 9).rightJustified(5, ' ') + QByteArray("000100") + "4" + "0\r\n";
    }
    return file;
}

std::vector<QString> stagedRows(const core::DatabaseConfig& cfg) {
    core::Database db(cfg, u"check"_s);
    db.open();
    QSqlQuery q =
        db.exec(u"SELECT 仕入先コード, 商品コード, 数量, 単価, 合計金額, テキスト種別, テキスト取込日 "
                u"FROM Scanload ORDER BY 仕入先コード, 商品コード, 数量, 単価"_s);
    std::vector<QString> rows;
    while (q.next()) {
        QStringList f;
        // NULL is spelled out so that it differs from an empty text in the joined row.
        for (int i = 0; i < 7; ++i)
            f << (q.value(i).isNull() ? u"NULL"_s : q.value(i).toString());
        rows.push_back(f.join(u'|'));
    }
    return rows;
}

FloorImport::FloorImport(std::unique_ptr<Db> db, const scanload::ScanloadSettings& options,
                         const std::string& today)
    : m_db(std::move(db)), m_today(today), m_price(options.orderPrice) {
    Db& d = *m_db;
    // run() reads these columns by position: 0 is the goods code, 1 to 10 are the prices, so
    // m_price serves directly as an index, and 11 is the supplier. Reordering them breaks run().
    const std::string select =
        "SELECT 商品コード, 金額１, 金額２, 金額３, 金額４, 金額５, 金額６, 金額７, 金額８, "
        "金額９, 金額１０, 仕入先コード, 品状態 FROM GoodsMst WHERE ";
    // The order of m_byField is the order of precedence; a field switched off in the settings gets
    // no statement and is never searched.
    m_byField.push_back(d.prepare(select + "ＪＡＮ = ?1 ORDER BY 商品コード LIMIT 1"));
    if (options.instCodeUse != 0)
        m_byField.push_back(d.prepare(select + "インストアコード = ?1 ORDER BY 商品コード LIMIT 1"));
    if (options.barcodeUse != 0)
        m_byField.push_back(d.prepare(select + "バーコード = ?1 ORDER BY 商品コード LIMIT 1"));
    m_supplier = d.prepare("SELECT 仕入先コード, 取引区分 FROM Shiire WHERE 仕入先コード = ?1");
    m_clear = d.prepare("DELETE FROM Scanload");
    m_insert =
        d.prepare("INSERT INTO Scanload (仕入先コード, 商品コード, 数量, 単価, 合計金額, テキスト種別, "
                  "テキスト取込日) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
}

double FloorImport::run(const std::string& path) {
    QElapsedTimer t;
    t.start();
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string file = bytes.str();
    struct Line {
        std::string code;
        std::int64_t qty;
    };
    std::vector<Line> lines;
    for (size_t at = 0; at < file.size();) {
        size_t end = file.find('\n', at);
        // A last line without a newline runs to the end of the file.
        if (end == std::string::npos)
            end = file.size();
        const std::string rec = file.substr(at, end - at);
        at = end + 1;
        if (rec.size() < 27 || rec[26] != '4')
            throw std::runtime_error("the floor reads only the records the benchmark writes");
        std::string code = rec.substr(0, 15);
        // For an all-blank code find_last_not_of gives npos, and adding 1 wraps to 0, so the whole
        // code is erased.
        code.erase(code.find_last_not_of(' ') + 1);
        lines.push_back({code, std::stoll(rec.substr(15, 5))});
    }

    // The goods of every distinct code, field after field until one holds it.
    struct Goods {
        std::string code;
        std::int64_t price;
        std::optional<std::int64_t> supplier;
    };
    // One entry per distinct code, so a code scanned many times is looked up only once; it stays
    // empty if no field holds it.
    std::map<std::string, std::optional<Goods>> goods;
    for (const Line& l : lines)
        goods.emplace(l.code, std::nullopt);
    std::vector<std::string> open;
    for (const auto& [code, g] : goods)
        open.push_back(code);
    Db& d = *m_db;
    for (int field : m_byField) {
        std::vector<std::string> next;
        for (size_t from = 0; from < open.size(); from += Block) {
            const size_t to = std::min(open.size(), from + Block);
            // Sized before queueing, because the connection keeps pointers to these elements until
            // flush(). With 600 open codes the blocks are 250, 250 and 100.
            std::vector<Rows> rows(to - from);
            for (size_t i = from; i < to; ++i)
                d.queue(field, {open[i]}, &rows[i - from]);
            d.flush();
            for (size_t i = from; i < to; ++i) {
                if (rows[i - from].empty()) {
                    // Only codes not found here go on to the next field, so an earlier field's
                    // match is never overwritten.
                    next.push_back(open[i]);
                    continue;
                }
                const Row& r = rows[i - from][0];
                const auto& p = r[size_t(m_price)];
                // A NULL price counts as 0, while a NULL supplier stays empty and gets the line
                // rejected below.
                goods[open[i]] = Goods{*r[0], p ? std::stoll(*p) : 0,
                                       r[11] ? std::optional(std::stoll(*r[11])) : std::nullopt};
            }
        }
        open = std::move(next);
    }
    std::map<std::int64_t, bool> suppliers;
    for (const auto& [code, g] : goods)
        if (g && g->supplier)
            suppliers.emplace(*g->supplier, false);
    {
        std::vector<std::int64_t> codes;
        for (const auto& [code, known] : suppliers)
            codes.push_back(code);
        std::vector<Rows> rows(codes.size());
        for (size_t i = 0; i < codes.size(); ++i)
            d.queue(m_supplier, {codes[i]}, &rows[i]);
        d.flush();
        for (size_t i = 0; i < codes.size(); ++i)
            suppliers[codes[i]] = !rows[i].empty();
    }

    // The lookups are finished by now, so the write lock is held only for the emptying and the
    // inserts, which take effect together at the commit.
    d.beginWrite();
    d.queue(m_clear, {});
    size_t queued = 0;
    for (const Line& l : lines) {
        const std::optional<Goods>& g = goods[l.code];
        if (!g || !g->supplier || !suppliers[*g->supplier] || l.qty < 1)
            continue; // rejected, as the import rejects it
        d.queue(m_insert,
                {*g->supplier, g->code, l.qty, g->price, g->price * l.qty, std::int64_t(0), m_today});
        // Every 250 inserts go out together; the flush after the loop sends the remainder.
        if (++queued % Block == 0)
            d.flush();
    }
    d.flush();
    d.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace floorc
