// The EOS order file and the FAX order list of a reflect against the golden folders of tests/data
// that hold a staged.ini (see the README there). STORE_GOLDEN_UPDATE=1 writes them instead.
#include "ReflectFixture.h"

#include <support/GoldenCase.h>

#include <QDir>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Two tests share this table of case folders. One walks tests/data and fails for a folder with a
// staged.ini that the table lacks, so a new case cannot be left out unnoticed. The other takes
// each name through the same path: settings, suppliers, staged rows and screen values are read
// from the folder, one reflect is run, and the bytes it writes are compared with the expected
// files or stored in their place.
const char* const Cases[] = {"eos_two_suppliers", "eos_without_cost"};

QString caseFolder(const QString& name) {
    return QStringLiteral(STORE_TEST_DATA "/") + name;
}

TEST(ReflectGolden, EveryReflectFolderIsACase) {
    QStringList cases;
    for (const char* c : Cases)
        cases << QString::fromLatin1(c);
    for (const QString& folder :
         QDir(QStringLiteral(STORE_TEST_DATA)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (QFile::exists(caseFolder(folder) + u"/staged.ini"_s))
            EXPECT_TRUE(cases.contains(folder)) << "tests/data/" << folder.toStdString() << " is in no table";
}

TEST(ReflectGolden, TheReflectWritesTheExpectedEosFileAndFaxList) {
    // A value other than "1", or none, means compare.
    const bool update = QProcessEnvironment::systemEnvironment().value(u"STORE_GOLDEN_UPDATE"_s) == u"1";
    for (const char* name : Cases) {
        SCOPED_TRACE(name);
        const QString folder = caseFolder(QString::fromLatin1(name));
        // A new fixture for each case, so rows and files of one case do not reach the next.
        scanloadtest::ReflectFixture f;
        storetest::applyCaseSettings(f.fx, folder + u"/settings.ini"_s);
        // Taken after applyCaseSettings(), because from() reads the settings that the case has
        // just changed.
        f.options = scanload::ScanloadSettings::from(f.fx.settings(core::Program::Scanload));
        f.program(u"EOS_VM"_s);
        f.program(u"FAXSEND"_s);

        const storetest::CaseIni input = storetest::readCaseIni(folder + u"/staged.ini"_s);
        // Both sections are read with at() below, so their absence has to end the test here.
        // ASSERT leaves the whole test, and the cases after this one are not run.
        ASSERT_TRUE(input.count(u"Staged"_s) && input.count(u"Screen"_s))
            << "staged.ini needs [Staged] and [Screen]";
        if (input.count(u"Shiire"_s)) {
            for (const auto& [code, value] : input.at(u"Shiire"_s)) {
                // split() keeps empty parts, so "A,1,," still gives four fields, the last two
                // empty. A comma inside the remarks would give five and stop the test.
                const QStringList v = value.split(u',');
                ASSERT_EQ(v.size(), 4) << "supplier " << code.toStdString() << ": name,kind,tel2,remarks";
                // Removes a supplier of the same code first, so that the values of the case
                // replace it instead of meeting an existing row.
                f.fx.db().exec(u"DELETE FROM Shiire WHERE 仕入先コード = :C"_s,
                               {{u":C"_s, code.toLongLong()}});
                f.fx.insert(u"Shiire"_s, {{u"仕入先コード"_s, code.toLongLong()},
                                          {u"仕入先名１"_s, v[0]},
                                          {u"取引区分"_s, v[1]},
                                          {u"ＴＥＬ２"_s, v[2]},
                                          {u"備考"_s, v[3]},
                                          {u"郵便番号"_s, u"460-0001"_s},
                                          {u"住所１"_s, u"名古屋市中区１－１"_s},
                                          {u"ＴＥＬ"_s, u"052-000-0001"_s},
                                          {u"ＦＡＸ"_s, u"052-000-0002"_s},
                                          {u"仕入先担当"_s, u"鈴木"_s}});
            }
        }
        for (const auto& [row, value] : input.at(u"Staged"_s)) {
            const QStringList v = value.split(u',');
            ASSERT_EQ(v.size(), 4) << "row " << row.toStdString() << ": supplier,code,quantity,price";
            f.stage(v[0].toLongLong(), v[1], v[2].toLongLong(), v[3].toLongLong());
        }
        scanload::ReflectRequest request;
        for (const auto& [key, value] : input.at(u"Screen"_s)) {
            // Keys other than these three are passed over, and a key left out keeps the default of
            // the request.
            if (key == u"Staff")
                request.staffCode = value;
            else if (key == u"Nouki")
                request.deliveryDate = value;
            else if (key == u"Shop")
                request.shopCode = value;
        }

        const scanload::ReflectOutcome r = f.run(request);
        ASSERT_EQ(r.status, scanload::ReflectOutcome::Status::Done) << r.message.toStdString();
        storetest::compareOrWriteGolden(folder + u"/expected.EOS"_s, storetest::fileBytes(f.eosPath()),
                                        update);
        // A case without FAX suppliers has no expected.FAX: no list is written.
        const QString fax = folder + u"/expected.FAX"_s;
        // When comparing, the presence of expected.FAX decides whether a list is due. When
        // updating, a list that the reflect wrote is enough to create the file.
        if (QFile::exists(fax) || (update && !r.faxPath.isEmpty()))
            storetest::compareOrWriteGolden(fax, storetest::fileBytes(r.faxPath), update);
        else
            EXPECT_TRUE(r.faxPath.isEmpty());
    }
}

} // namespace
