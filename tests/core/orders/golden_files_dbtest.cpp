/*
 * Posts the slip described in each golden folder on a store of its own and checks the resulting
 * log and daily report against the stored bytes. The main test turns slip.ini into a mode, a
 * supplier and a list of lines, then either posts them directly through PostingRun or sends them
 * through the import program's reflect. Both roads write to the log of the same PostingRun, so one
 * pair of comparisons at the end serves both. A second test walks the data directory and fails for
 * a folder that no table names.
 */
#include <support/GoldenCase.h>
#include <support/PostingRun.h>
#include <support/StoreFixture.h>

#include <scanload/Reflect.h>
#include <scanload/StagingTable.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using orders::Mode;

namespace {

// The golden folders of tests/data (see the README there): each is posted on a fresh fixture and
// the store files it writes are compared byte for byte. STORE_GOLDEN_UPDATE=1 writes them instead.
const char* const Cases[] = {"order", "purchase", "return", "reflected"};

QString caseFolder(const char* name) {
    return QStringLiteral(STORE_TEST_DATA "/") + QString::fromLatin1(name);
}

// A slip made by the import program: the staged lines go through its reflect, posted by the same
// routine as the order entry program's slips.
void reflect(storetest::StoreFixture& f, storetest::PostingRun& run, qint64 supplier,
             const std::vector<postingtest::Line>& lines) {
    scanload::StagingTable staging(f.db());
    staging.ensure();
    // The fifth value staged is the product of q and p, so 3 and 120 give 360. The rows are
    // flushed before Reflect runs.
    for (const postingtest::Line& l : lines)
        staging.append({supplier, l.code, l.q, l.p, l.q * l.p, 0, f.clock().today()});
    staging.flush();
    core::Settings settings = f.settings(core::Program::Scanload);
    const plat::Registry registry = f.registry();
    plat::RecordingShellOpener shell;
    const core::StoreServices services{settings, registry, f.db(), f.clock(), run.prompt, shell};
    scanload::Reflect r(services, scanload::ScanloadSettings::from(settings), *run.day, *run.log, nullptr);
    const scanload::ReflectOutcome out = r.run({u"1"_s, u"2008/05/02"_s, u"2"_s});
    ASSERT_EQ(out.status, scanload::ReflectOutcome::Status::Done) << out.message.toStdString();
}

// Text other than the two names gives Order, "Reflect" included. That does no harm to a reflected
// slip, whose branch never uses the mode.
Mode modeOf(const QString& text) {
    if (text == u"Purchase")
        return Mode::Purchase;
    if (text == u"Return")
        return Mode::Return;
    return Mode::Order;
}

TEST(GoldenFiles, EveryFolderIsACase) {
    const QStringList folders =
        QDir(QStringLiteral(STORE_TEST_DATA)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList cases;
    for (const char* c : Cases)
        cases << QString::fromLatin1(c);
    for (const QString& folder : folders) {
        // The reflect cases of the import program have their own table; the road through the
        // programs' windows reads its own folder.
        if (QFile::exists(QStringLiteral(STORE_TEST_DATA "/") + folder + u"/staged.ini"_s) ||
            folder == u"second_road"_s)
            continue;
        // EXPECT instead of ASSERT lets one run report every stray folder.
        EXPECT_TRUE(cases.contains(folder)) << "tests/data/" << folder.toStdString() << " is in no table";
    }
}

TEST(GoldenFiles, PostedSlipWritesTheExpectedLogAndDailyReport) {
    const bool update = QProcessEnvironment::systemEnvironment().value(u"STORE_GOLDEN_UPDATE"_s) == u"1";
    for (const char* name : Cases) {
        SCOPED_TRACE(name);
        const QString folder = caseFolder(name);
        // Fixture and run are built inside the loop, so nothing posted by one case reaches the
        // next. The case settings go in before PostingRun is built on the fixture.
        storetest::StoreFixture f;
        storetest::applyCaseSettings(f, folder + u"/settings.ini"_s);
        storetest::PostingRun run(f);
        ASSERT_TRUE(run.start());

        const auto slip = storetest::readCaseIni(folder + u"/slip.ini"_s);
        // at() throws on a missing section, so both are checked before they are read.
        ASSERT_TRUE(slip.count(u"Slip"_s) && slip.count(u"Lines"_s)) << "slip.ini needs [Slip] and [Lines]";
        Mode mode = Mode::Order;
        bool reflected = false;
        qint64 supplier = 1;
        // Keys may come in either order, and unknown ones are ignored. Without them the slip is an
        // order for supplier 1; the supplier matters only to the reflect branch.
        for (const auto& [key, value] : slip.at(u"Slip"_s)) {
            if (key == u"Mode")
                mode = modeOf(value);
            reflected = reflected || (key == u"Mode" && value == u"Reflect");
            if (key == u"Supplier")
                supplier = value.toLongLong();
        }
        std::vector<postingtest::Line> lines;
        for (const auto& [row, value] : slip.at(u"Lines"_s)) {
            // A value such as "X, 2, 150" splits into three parts, and the spaces are trimmed off
            // below.
            const QStringList v = value.split(u',');
            ASSERT_EQ(v.size(), 3) << "line " << row.toStdString() << ": code,quantity,price";
            lines.push_back({v[0].trimmed(), v[1].trimmed().toLongLong(), v[2].trimmed().toLongLong()});
        }

        if (reflected) {
            reflect(f, run, supplier, lines);
        } else {
            const procura::PostSlipResult r =
                run.post(run.header(mode), storetest::PostingRun::grid(mode, lines, run.settings.stocking()));
            ASSERT_TRUE(r.posted()) << r.message.toStdString();
        }
        storetest::compareOrWriteGolden(folder + u"/expected.LOG"_s, storetest::fileBytes(run.log->path()),
                                        update);
        storetest::compareOrWriteGolden(folder + u"/expected.DAY"_s,
                                        storetest::fileBytes(f.dailyReportPath()), update);
    }
}

} // namespace
