#include <procura/SlipHeader.h>

#include <support/StoreFixture.h>

#include <platform/IniFile.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace procura;

TEST(SlipHeaderDb, NextSlipSerialShown) {
    storetest::StoreFixture store;
    const QString day = u"20080501"_s;
    const core::SlipCounter counter(store.installation().numwriteIni());
    qint64 processingNo = 0;
    auto slip = [&](const QString& number) {
        store.insert(u"Hattyu"_s, {{u"処理ナンバー"_s, ++processingNo}, {u"発注番号"_s, number}});
    };
    slip(u"2008043000007"_s); // another day's serials do not count
    core::Settings stocking = store.settings();
    stocking.vmStocking = u"YES"_s;
    core::Settings counterFile = store.settings();
    counterFile.vmStocking = u"NO"_s;

    // No counter file: 1; the log serial with VMStocking "YES".
    EXPECT_EQ(SlipHeader::nextSlipSerial(counterFile, 41, counter, store.db(), day), 1);
    EXPECT_EQ(SlipHeader::nextSlipSerial(stocking, 41, counter, store.db(), day), 41);
    EXPECT_EQ(SlipHeader::nextSlipSerial(stocking, 0, counter, store.db(), day), 1);
    plat::writeIniValue(counter.path(), u"Bill"_s, u"BillNumber"_s, u"7"_s);
    EXPECT_EQ(SlipHeader::nextSlipSerial(counterFile, 41, counter, store.db(), day), 7);

    // A serial a slip of the day already carries is not offered again.
    slip(u"2008050100007"_s);
    slip(u"2008050120009"_s);
    EXPECT_EQ(SlipHeader::nextSlipSerial(counterFile, 41, counter, store.db(), day), 10);
    EXPECT_EQ(SlipHeader::nextSlipSerial(stocking, 8, counter, store.db(), day), 8);
}
