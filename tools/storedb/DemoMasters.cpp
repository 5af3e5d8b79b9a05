/*
 * Fills the master tables of a demo store with made-up rows that repeat for the same seed, goods
 * count and day. write() runs the tables one after another; the supplier step also sorts the
 * supplier codes into active and stopped lists, which the goods step draws from, so it has to come
 * first. The small tables are written directly through a TableWriter. Goods take two threads:
 * makeGoods() computes the rows on one and writeGoods() inserts them on the other, with a RowPipe
 * carrying filled blocks over and used ones back.
 */
#include "DemoMasters.h"

#include "ProgressLine.h"

#include "DemoCatalog.h"
#include "Jan.h"
#include "Rng.h"
#include "RowPipe.h"
#include "TableWriter.h"

#include <platform/HalfWidthKana.h>

#include <QHash>
#include <QTime>

#include <thread>

using namespace Qt::StringLiterals;

namespace storedb {

namespace {

constexpr int MakersPerDepartment = 6;

QString padded(qint64 n, int width) {
    return QString::number(n).rightJustified(width, u'0');
}

// Area codes of the prefectures in catalog order.
const QStringList& areaCodes() {
    static const QStringList all = {u"03"_s,  u"045"_s, u"048"_s, u"043"_s, u"054"_s,
                                    u"052"_s, u"06"_s,  u"078"_s, u"092"_s, u"022"_s};
    return all;
}

// A two-digit area code gets four middle digits (1000 to 9999), a three-digit one gets three (100
// to 999); the lower bound keeps the middle part from starting with 0. The index wraps round, so a
// prefecture beyond the end of the list still finds a code.
QString phone(Rng& rng, int prefecture) {
    const QString area = areaCodes().at(prefecture % areaCodes().size());
    const int middleDigits = 6 - int(area.size()); // ten digits in all
    qint64 bound = 1;
    for (int i = 0; i < middleDigits; ++i)
        bound *= 10;
    return area + u'-' + padded(rng.between(bound / 10, bound - 1), middleDigits) + u'-' +
           padded(rng.below(10000), 4);
}

QString address(Rng& rng, int prefecture) {
    return catalog::prefectures().at(prefecture) + rng.pick(catalog::towns()) +
           QString::number(rng.between(1, 5)) + u"丁目"_s + QString::number(rng.between(1, 30)) + u"番"_s +
           QString::number(rng.between(1, 20)) + u"号"_s;
}

QString postCode(Rng& rng) {
    return padded(rng.between(100, 999), 3) + u'-' + padded(rng.below(10000), 4);
}

QString personName(Rng& rng) {
    return rng.pick(catalog::familyNames()) + u'　' + rng.pick(catalog::givenNames());
}

// Prefixes wrap round: with 40 of them, j = 2 in department 7 is number 44 and takes prefix 4. The
// Maker and GoodsMst rows both get their text from here, which keeps them equal.
QString makerName(int department, int j) {
    const auto& prefixes = catalog::makerPrefixes();
    return prefixes.at((department * MakersPerDepartment + j) % prefixes.size()).text +
           catalog::departments().at(department).makerSuffix;
}

// Local date-times on the quarter hour, each made once: making a local QDateTime asks the C
// library for the time zone, which costs more than the rest of a goods row.
class QuarterHours {
public:
    QDateTime at(const QDate& day, int quarter) {
        // A day has 96 quarters, so the key is unique as long as quarter stays within 0 to 95.
        // Quarter 37 becomes 9:15.
        const qint64 key = day.toJulianDay() * 96 + quarter;
        auto it = m_cache.constFind(key);
        if (it == m_cache.constEnd())
            it = m_cache.insert(key, QDateTime(day, QTime(quarter / 4, quarter % 4 * 15)));
        return *it;
    }

private:
    QHash<qint64, QDateTime> m_cache;
};

// A price ending the way shop prices do: ...8 below 1,000 yen, ...80 above.
qint64 shopPrice(qint64 raw) {
    // 456 gives 45 * 10 - 2 = 448. The qMax keeps a raw price under 10 from ending at -2; it gives
    // 8.
    if (raw < 1000)
        return qMax<qint64>(1, raw / 10) * 10 - 2;
    // 12,345 gives 123 * 100 - 20 = 12,280, and 1,000 gives 980.
    return (raw / 100) * 100 - 20;
}

} // namespace

DemoMasters::DemoMasters(core::Database& db, qint64 goods, const QDate& today, quint64 seed)
    : m_db(db), m_goods(goods), m_today(today), m_seed(seed) {}

// One more supplier for every 20,000 goods on top of 24: 3,000 goods give 24 and 10,000,000 give
// 524. The cap keeps the code within four digits.
int DemoMasters::supplierCount(qint64 goods) {
    return int(qMin<qint64>(9999, 24 + goods / 20000));
}

DemoCounts DemoMasters::write() {
    DemoCounts c;
    writeGenres(c);
    writeMakers(c);
    writeSuppliers(c);
    writeShops(c);
    writeStaff(c);
    writeGoods(c);
    return c;
}

void DemoMasters::writeGenres(DemoCounts& c) {
    TableWriter t(m_db, u"GenreMst"_s);
    const int code = t.column(u"部門コード"_s), rPrint = t.column(u"Ｒ印刷"_s);
    for (const catalog::Department& d : catalog::departments()) {
        t.beginRow();
        t.set(code, d.code);
        t.set(rPrint, d.rPrint);
        t.endRow();
    }
    t.finish();
    c.genres = t.rows();
}

void DemoMasters::writeMakers(DemoCounts& c) {
    TableWriter t(m_db, u"Maker"_s);
    const int code = t.column(u"メーカーコード"_s), name = t.column(u"メーカー名"_s);
    for (int d = 0; d < catalog::departments().size(); ++d) {
        for (int j = 0; j < MakersPerDepartment; ++j) {
            t.beginRow();
            // Codes start at 1: the fourth maker of the third department gets 2 * 6 + 3 + 1 = 16.
            t.set(code, qint64(d * MakersPerDepartment + j + 1));
            t.set(name, makerName(d, j));
            t.endRow();
        }
    }
    t.finish();
    c.makers = t.rows();
}

void DemoMasters::writeSuppliers(DemoCounts& c) {
    // Suppliers, shops, staff and goods each have a generator of their own derived from the one
    // seed, so a changed number of draws in one table does not shift the draws in the others.
    Rng rng(m_seed ^ 0x5u);
    TableWriter t(m_db, u"Shiire"_s);
    const int code = t.column(u"仕入先コード"_s), name = t.column(u"仕入先名１"_s),
              kind = t.column(u"取引区分"_s), post = t.column(u"郵便番号"_s), addr1 = t.column(u"住所１"_s),
              addr2 = t.column(u"住所２"_s), person = t.column(u"仕入先担当"_s), tel = t.column(u"ＴＥＬ"_s),
              tel2 = t.column(u"ＴＥＬ２"_s), fax = t.column(u"ＦＡＸ"_s), note = t.column(u"備考"_s);
    const auto& regions = catalog::supplierRegions();
    const auto& suffixes = catalog::supplierSuffixes();
    const QStringList buildings = {u"第一ビル"_s, u"流通センター"_s, u"物流倉庫"_s, u"中央ビル"_s};
    const int count = supplierCount(m_goods);
    for (int i = 0; i < count; ++i) {
        // The stopped test comes first, so index 19 is stopped although 19 % 3 is 1. Even the
        // minimum of 24 suppliers gives 2 stopped and 22 active, so makeGoods() has active ones to
        // pick from.
        const qint64 supplier = i + 1;
        // Most order by FAX; every third by EOS; every tenth has stopped dealing.
        const QString dealing = (i % 10 == 9) ? u"9"_s : (i % 3 == 1 ? u"2"_s : u"1"_s);
        (dealing == u"9" ? m_stoppedSuppliers : m_activeSuppliers) << supplier;
        QString supplierName =
            regions.at(i % regions.size()) + suffixes.at((i / regions.size()) % suffixes.size());
        // Once every pairing of region and suffix is used, names get a branch number. With 10
        // regions and 5 suffixes, index 57 is in round 1 and gets 第2営業所.
        if (const int round = int(i / (regions.size() * suffixes.size())); round > 0)
            supplierName += u" 第"_s + QString::number(round + 1) + u"営業所"_s;
        const int prefecture = int(rng.below(catalog::prefectures().size()));
        t.beginRow();
        t.set(code, supplier);
        t.set(name, supplierName);
        t.set(kind, dealing);
        t.set(post, postCode(rng));
        t.set(addr1, address(rng, prefecture));
        if (rng.percent(50))
            t.set(addr2, rng.pick(buildings) + u' ' + QString::number(rng.between(1, 5)) + u'F');
        t.set(person, rng.pick(catalog::familyNames()) + u" 様"_s);
        t.set(tel, phone(rng, prefecture));
        if (rng.percent(40))
            t.set(tel2, phone(rng, prefecture));
        t.set(fax, phone(rng, prefecture));
        if (rng.percent(50))
            t.set(note, rng.pick(catalog::supplierNotes()));
        t.endRow();
    }
    t.finish();
    c.suppliers = t.rows();
}

void DemoMasters::writeShops(DemoCounts& c) {
    Rng rng(m_seed ^ 0x7u);
    TableWriter t(m_db, u"Shop"_s);
    const int code = t.column(u"ＳＨＯＰコード"_s), name = t.column(u"店舗名"_s),
              post = t.column(u"郵便番号"_s), addr = t.column(u"住所"_s), tel = t.column(u"ＴＥＬ"_s),
              lineTel = t.column(u"通信用ＴＥＬ"_s);
    const QStringList names = {u"本店"_s, u"駅前店"_s, u"北口店"_s, u"港町店"_s, u"物流センター"_s};
    // Every shop is in prefecture 0, for which phone() uses area code 03. The first row gets code
    // 0001, the shop that the installation's VMPOS.INI names as its own.
    for (int i = 0; i < names.size(); ++i) {
        t.beginRow();
        t.set(code, padded(i + 1, 4));
        t.set(name, u"デモ商店 "_s + names.at(i));
        t.set(post, postCode(rng));
        t.set(addr, address(rng, 0));
        t.set(tel, phone(rng, 0));
        t.set(lineTel, phone(rng, 0));
        t.endRow();
    }
    t.finish();
    c.shops = t.rows();
}

void DemoMasters::writeStaff(DemoCounts& c) {
    Rng rng(m_seed ^ 0xBu);
    TableWriter t(m_db, u"Staff"_s);
    const int code = t.column(u"担当者コード"_s), name = t.column(u"担当者名"_s);
    for (int i = 1; i <= 12; ++i) {
        t.beginRow();
        t.set(code, qint64(i));
        t.set(name, personName(rng));
        t.endRow();
    }
    t.finish();
    c.staff = t.rows();
}

void DemoMasters::writeGoods(DemoCounts& c) {
    // The goods are made on a second thread while this one writes them: making the rows costs
    // about a third of writing them.
    constexpr int GoodsMstBlock = 0, GoodsSubBlock = 1, BlockRows = 1000;
    const core::schema::Table& mst = *core::schema::table(u"GoodsMst"_s);
    const core::schema::Table& sub = *core::schema::table(u"GoodsSub"_s);
    BulkInsert mstRows(m_db, mst, TableWriter::fieldNames(mst));
    BulkInsert subRows(m_db, sub, TableWriter::fieldNames(sub));
    RowPipe pipe(8);
    // Called on the maker thread with a block of rows: hands the values to the pipe and takes a
    // returned list of the same table to fill next. Blocks carry the table number because both
    // tables share one pipe.
    const auto sink = [&pipe](int table) {
        return [&pipe, table](QList<QVariant>& values, int rows) {
            pipe.put({table, std::move(values), rows});
            values = pipe.takeBack(table);
        };
    };
    // This thread leaves the database alone: its writers are built from a table name and a sink,
    // not from m_db. The members it reads are not changed until it is joined.
    std::thread maker([&] {
        try {
            TableWriter gm(mst.name, BlockRows, sink(GoodsMstBlock));
            TableWriter gs(sub.name, BlockRows, sink(GoodsSubBlock));
            makeGoods(gm, gs);
            pipe.close();
        } catch (const RowPipe::Stopped&) {
            pipe.close();
        } catch (...) {
            // An exception that left the thread function would end the program, so it is handed to
            // the pipe instead.
            pipe.close(std::current_exception());
        }
    });
    if (m_progress)
        m_progress->begin(u"goods"_s, m_goods, u"rows"_s);
    try {
        RowPipe::Block block;
        while (pipe.next(block)) {
            (block.table == GoodsMstBlock ? mstRows : subRows).insert(block.values, block.rows);
            if (block.table == GoodsMstBlock) {
                c.goods += block.rows;
                if (m_progress)
                    m_progress->update(c.goods);
            }
            pipe.giveBack(std::move(block));
        }
    } catch (...) {
        // The maker may still be busy with the pipe, so it is told to stop before the join. The
        // join has to come before the rethrow, because destroying a std::thread that is still
        // joinable ends the program.
        pipe.stop();
        maker.join();
        throw;
    }
    maker.join();
    if (m_progress)
        m_progress->end();
}

// Makes one GoodsMst and one GoodsSub row for each goods, on the maker thread. All draws come from
// one generator in sequence, so adding, removing or moving a draw changes the values after it for
// the same seed.
void DemoMasters::makeGoods(TableWriter& gm, TableWriter& gs) const {
    Rng rng(m_seed);

    const int cCode = gm.column(u"商品コード"_s), cJan = gm.column(u"ＪＡＮ"_s),
              cInstore = gm.column(u"インストアコード"_s), cBarcode = gm.column(u"バーコード"_s),
              cModel1 = gm.column(u"型番１"_s), cModel2 = gm.column(u"型番２"_s),
              cName = gm.column(u"商品名"_s), cSub = gm.column(u"商品名サブ"_s),
              cKana = gm.column(u"商品名カナ"_s), cReg = gm.column(u"登録日"_s),
              cRelease = gm.column(u"発売日"_s), cPriceSet = gm.column(u"価格設定日"_s),
              cCase = gm.column(u"容量"_s), cState = gm.column(u"品状態"_s),
              cMaker = gm.column(u"メーカー"_s), cSupplier = gm.column(u"仕入先コード"_s),
              cGenreSub = gm.column(u"ジャンルサブ"_s), cDept = gm.column(u"部門コード"_s),
              cTax = gm.column(u"税種別"_s), cLabels = gm.column(u"バーコード発行数"_s);
    // Index 0 is unused so that price n sits at index n; the week and month arrays below do the
    // same.
    int cPrice[11];
    for (int n = 1; n <= 10; ++n)
        cPrice[n] = gm.column(core::schema::priceField(n));

    const int sCode = gs.column(u"商品コード"_s), sStock = gs.column(u"在庫"_s),
              sValue = gs.column(u"在庫金額"_s), sTotalAmount = gs.column(u"仕入累計金額"_s),
              sTotalQty = gs.column(u"総仕入数"_s);
    int sWeekBuy[9], sWeekSell[9], sMonthBuy[13], sMonthSell[13], sMonthStock[13];
    for (int n = 1; n <= 8; ++n) {
        sWeekBuy[n] = gs.column(u"仕入数%1週"_s.arg(n));
        sWeekSell[n] = gs.column(u"販売数%1週"_s.arg(n));
    }
    for (int n = 1; n <= 12; ++n) {
        sMonthBuy[n] = gs.column(u"仕入数%1月"_s.arg(n));
        sMonthSell[n] = gs.column(u"販売数%1月"_s.arg(n));
        sMonthStock[n] = gs.column(u"在庫数%1月"_s.arg(n));
    }

    const auto& departments = catalog::departments();
    const int makerCount = int(departments.size()) * MakersPerDepartment;
    QStringList makerNames, brands, brandKana, modelLetters;
    for (int d = 0; d < departments.size(); ++d) {
        for (int j = 0; j < MakersPerDepartment; ++j) {
            const int m = d * MakersPerDepartment + j;
            const auto& prefix = catalog::makerPrefixes().at(m % catalog::makerPrefixes().size());
            makerNames << makerName(d, j);
            brands << prefix.text;
            brandKana << plat::halfWidthKana(prefix.kana);
            modelLetters << QString(QChar(u'A' + m % 26)) + QChar(u'A' + (m * 7 + 3) % 26);
        }
    }
    QList<QList<QString>> itemKana, variantKana;
    for (const auto& d : departments) {
        QList<QString> ik, vk;
        for (const auto& w : d.items)
            ik << plat::halfWidthKana(w.kana);
        for (const auto& w : d.variants)
            vk << plat::halfWidthKana(w.kana);
        itemKana << ik;
        variantKana << vk;
    }

    // Goods per department by weight; the rounding rest goes to the first departments.
    int weightSum = 0;
    for (const auto& d : departments)
        weightSum += d.weight;
    QList<qint64> perDepartment;
    qint64 assigned = 0;
    for (const auto& d : departments) {
        // Each share is rounded down: 100 goods on weights 3, 3 and 1 give 42, 42 and 14. The loop
        // below hands the missing 2 to the first two departments, for 43, 43 and 14, so that the
        // sum is exactly m_goods.
        perDepartment << m_goods * d.weight / weightSum;
        assigned += perDepartment.back();
    }
    for (int d = 0; assigned < m_goods; d = (d + 1) % int(departments.size()), ++assigned)
        ++perDepartment[d];

    QList<qint64> makerItems(makerCount, 0), makerModels(makerCount, 0);
    qint64 jan8Next = 10000;
    qint64 ordinal = 0;
    const QDate firstDay = m_today.addDays(-5 * 365);
    QuarterHours priceTimes;

    // Goods are made in goods-code order, so the key index grows at its end.
    for (int d = 0; d < departments.size(); ++d) {
        const catalog::Department& dept = departments.at(d);
        qint64 serial = 0;
        for (qint64 i = 0; i < perDepartment.at(d); ++i, ++ordinal) {
            // Steps of 1 to 3 leave gaps but always rise, so a code does not repeat within its
            // department. Even 10,000,000 goods reach at most 30,000,000, which fits the nine
            // digits.
            serial += rng.between(1, 3);
            const QString code = dept.code + padded(serial, 9);
            const int m = d * MakersPerDepartment + int(rng.below(MakersPerDepartment));
            const int item = int(rng.below(dept.items.size()));
            const bool hasVariant = rng.percent(75);
            const int variant = int(rng.below(dept.variants.size()));

            QString name = brands.at(m) + u' ' + dept.items.at(item).text;
            QString kana = brandKana.at(m) + u' ' + itemKana.at(d).at(item);
            if (hasVariant) {
                name += u' ' + dept.variants.at(variant).text;
                kana += u' ' + variantKana.at(d).at(variant);
            }

            QString jan;
            // The prefix 49, five digits and the check digit make an eight-digit JAN. Each number
            // is used once; after 99999 the remaining goods get 13 digits.
            if (rng.percent(4) && jan8Next <= 99999) {
                jan = jan::withCheckDigit(u"49"_s + QString::number(jan8Next++));
            } else {
                const qint64 n = makerItems[m]++;
                // A company number covers 100,000 items. For maker 4 and n = 123,456 it is 10000 +
                // 68 + 1 = 10069, with item 23456. Makers lie 17 company numbers apart, so the
                // codes stay distinct while no maker passes 1,700,000 goods.
                const qint64 company = 10000 + qint64(m) * 17 + n / 100000;
                jan = jan::withCheckDigit((m % 3 == 0 ? u"45"_s : u"49"_s) + padded(company, 5) +
                                          padded(n % 100000, 5));
            }

            // The dates keep an order: released on or before the registration, price set between
            // the registration and the business day, at a quarter hour from 9:00 to 20:45.
            const QDate registered = m_today.addDays(-rng.between(1, firstDay.daysTo(m_today)));
            const QDate released = registered.addDays(-rng.between(0, 90));
            const QDate priceDay = registered.addDays(rng.between(0, registered.daysTo(m_today)));
            const QDateTime priceSet = priceTimes.at(priceDay, int(rng.between(9 * 4, 20 * 4 + 3)));
            const qint64 caseSize = rng.pick(dept.caseSizes);

            // The other prices derive from these two. Selling 448 at a cost rate of 70 gives cost
            // 313, list price 540 (537 rounded up to a ten), sale price 398 and 470 with tax.
            const qint64 selling = shopPrice(rng.between(dept.priceLo, dept.priceHi));
            const qint64 cost = selling * rng.between(58, 78) / 100;
            qint64 price[11];
            price[1] = (selling * 12 / 10 + 9) / 10 * 10; // list price
            price[2] = selling;
            price[3] = cost;                                      // order and purchase price
            price[4] = selling * 95 / 100;                        // members
            price[5] = shopPrice(selling * 9 / 10 + 2);           // sale
            price[6] = cost + rng.between(-cost / 20, cost / 20); // previous cost
            price[7] = cost * 11 / 10;                            // lowest selling price
            price[8] = cost * caseSize;                           // per case
            price[9] = cost * 115 / 100;                          // wholesale
            price[10] = selling * 105 / 100;                      // selling price with tax

            // Apart from about 1 in 100 goods given to a stopped supplier, a maker's goods are
            // split between two neighbours in the active list. With 22 active suppliers, maker 5
            // gets index 25 % 22 = 3 for an even serial and 4 for an odd one.
            qint64 supplier;
            if (!m_stoppedSuppliers.isEmpty() && rng.percent(1))
                supplier = rng.pick(m_stoppedSuppliers);
            else
                supplier = m_activeSuppliers.at((qsizetype(m) * 5 + serial % 2) % m_activeSuppliers.size());

            gm.beginRow();
            gm.set(cCode, code);
            gm.set(cJan, jan);
            if (rng.percent(40))
                gm.set(cInstore, jan::withCheckDigit(u"02"_s + padded(ordinal, 10)));
            // left(12) drops the JAN's check digit, since the leading 1 calls for a new one; the
            // result has 14 digits. An eight-digit JAN is too short for this.
            if (jan.size() == 13 && rng.percent(30))
                gm.set(cBarcode, jan::withCheckDigit(u'1' + jan.left(12)));
            if (dept.modelNumbers && rng.percent(85)) {
                gm.set(cModel1, modelLetters.at(m) + u'-' + QString::number(1000 + makerModels[m]++));
                if (rng.percent(25))
                    gm.set(cModel2, rng.pick(catalog::colourCodes()));
            }
            gm.set(cName, name);
            if (rng.percent(30))
                gm.set(cSub, rng.pick(catalog::subNames()));
            gm.set(cKana, kana);
            gm.set(cReg, registered);
            gm.set(cRelease, released);
            gm.set(cPriceSet, priceSet);
            gm.set(cCase, caseSize);
            gm.set(cState, rng.percent(2) ? u"9"_s : u"0"_s);
            for (int n = 1; n <= 10; ++n)
                gm.set(cPrice[n], price[n]);
            gm.set(cMaker, makerNames.at(m));
            gm.set(cSupplier, supplier);
            gm.set(cGenreSub, qint64(item + 1));
            gm.set(cDept, dept.code);
            gm.set(cTax, rng.percent(3) ? qint64(2) : qint64(1));
            const qint64 labelRoll = rng.below(100);
            gm.set(cLabels, labelRoll < 5 ? qint64(0) : (labelRoll < 15 ? qint64(2) : qint64(1)));
            gm.endRow();

            // Stock and counters around a weekly sales rate: slow, ordinary and fast sellers.
            const qint64 rateRoll = rng.below(100);
            const qint64 rate =
                rateRoll < 30 ? rng.between(0, 1) : (rateRoll < 80 ? rng.between(1, 5) : rng.between(5, 20));
            // Purchases come in lots no larger than a case or two weeks' sales: case size 12 and
            // rate 4 give a lot of 8. At rate 0 the lot is still 1.
            const qint64 lot = qMax<qint64>(1, qMin(caseSize, rate * 2));
            gs.beginRow();
            gs.set(sCode, code);
            for (int w = 1; w <= 8; ++w) {
                gs.set(sWeekSell[w], qMax<qint64>(0, rate + rng.between(-rate / 2, rate / 2)));
                gs.set(sWeekBuy[w], rng.percent(35) ? lot * rng.between(1, 2) : 0);
            }
            qint64 bought = 0;
            for (int mo = 1; mo <= 12; ++mo) {
                const qint64 buy = rate == 0 && !rng.percent(30) ? 0 : lot * rng.between(1, 5);
                bought += buy;
                gs.set(sMonthBuy[mo], buy);
                gs.set(sMonthSell[mo], qMax<qint64>(0, rate * 4 + rng.between(-rate, rate)));
                gs.set(sMonthStock[mo], rng.between(0, rate * 3 + 5));
            }
            // About 1 in 100 goods has stock below zero, and its stock value is then negative as
            // well.
            const qint64 stock = rng.percent(1) ? -rng.between(1, 3) : rng.between(0, rate * 3 + 5);
            const qint64 totalQty = bought + rng.between(0, 50);
            gs.set(sStock, stock);
            gs.set(sValue, stock * cost);
            gs.set(sTotalQty, totalQty);
            gs.set(sTotalAmount, totalQty * cost);
            gs.endRow();
        }
    }
    // Finished while the pipe is still open: writeGoods() closes it right after this returns, and
    // rows still held by a writer have to go out first.
    gm.finish();
    gs.finish();
}

} // namespace storedb
