// The progress of storedb's long steps: one line per step rewritten in place on a terminal, with
// the percentage, the count and the rate; nothing at all when the output is not a terminal.
#include <tools/storedb/Cli.h>
#include <tools/storedb/ProgressLine.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// text() is given the elapsed milliseconds, so the expected strings do not depend on how fast the
// test runs. 1,260 of 3,000 rows is 42%, and 1,260 rows in 500 ms make 2,520 rows/s. Byte counts
// get a unit by their own size: 5 MiB still shows as 5120.0 KiB, while 20 MiB shows as 20.0 MiB.
TEST(ProgressLine, TheLineShowsPercentageCountAndRate) {
    const struct {
        const char16_t* step;
        qint64 done, total;
        const char16_t* unit;
        qint64 ms;
        const char16_t* shown;
    } cases[] = {
        {u"goods", 1260, 3000, u"rows", 500, u"goods: 42% (1,260 of 3,000 rows, 2,520 rows/s)"},
        {u"goods", 0, 3000, u"rows", 0, u"goods: 0% (0 of 3,000 rows)"}, // no rate yet
        {u"history", 2000000, 2000000, u"rows", 40000,
         u"history: 100% (2,000,000 of 2,000,000 rows, 50,000 rows/s)"},
        {u"import GoodsMst", 5 * 1024 * 1024, 20 * 1024 * 1024, u"bytes", 2000,
         u"import GoodsMst: 25% (5120.0 KiB of 20.0 MiB, 2560.0 KiB/s)"},
        {u"import Shop", 900, 1800, u"bytes", 100, u"import Shop: 50% (900 B of 1,800 B, 9,000 B/s)"},
        {u"store tables", 3, 0, u"steps", 200, u"store tables: (3 steps, 15 steps/s)"}, // no total known
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedb::ProgressLine::text(QString::fromUtf16(c.step), c.done, c.total,
                                              QString::fromUtf16(c.unit), c.ms),
                  QString::fromUtf16(c.shown));
}

TEST(ProgressLine, ALineIsRedrawnInPlaceAndEndedOnce) {
    QString shown;
    QTextStream terminal(&shown);
    {
        storedb::ProgressLine p(&terminal);
        p.begin(u"goods"_s, 10, u"rows"_s);
        p.update(10);
        p.begin(u"indexes"_s, 2, u"indexes"_s); // ends the step before
        p.update(2);
    } // the last step ends with the line
    // Two ended steps leave two lines and the empty piece behind the last newline, hence three. A
    // step ended twice would add a newline and make four.
    const QStringList lines = shown.split(u'\n');
    ASSERT_EQ(lines.size(), 3) << shown.toStdString();
    EXPECT_TRUE(lines[0].startsWith(u"\rgoods: 0% (0 of 10 rows)"_s)) << lines[0].toStdString();
    // The redraws of a step share one line, separated by carriage returns, and section() with -1
    // takes the last of them. The expected text stops before the closing bracket because a rate
    // may follow the count, depending on the time that passed.
    EXPECT_TRUE(lines[0].section(u'\r', -1).startsWith(u"goods: 100% (10 of 10 rows"_s))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].section(u'\r', -1).startsWith(u"indexes: 100% (2 of 2 indexes"_s))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[2].isEmpty());

    // A null stream switches the progress off: the same calls stay valid and draw nothing, so a
    // command can report its steps without asking whether there is a terminal.
    storedb::ProgressLine silent(nullptr);
    silent.begin(u"goods"_s, 10, u"rows"_s);
    silent.update(5);
    silent.end();
    EXPECT_FALSE(silent.shown());
}

class StoredbProgress : public ::testing::Test {
protected:
    QTemporaryDir tmp;
    plat::FixedClock clock{QDateTime(QDate(2008, 5, 1), QTime(10, 0))};
    QString out, err, terminalText;

    // Runs one command in a fresh Cli and returns its exit code. The three texts are cleared
    // first, so a test reads the last run only. The registry variable points into the folder demo,
    // so import and init find an installation only after a demo run has made it there.
    int storedb(const QStringList& args, bool terminal) {
        out.clear();
        err.clear();
        terminalText.clear();
        QTextStream o(&out), e(&err), t(&terminalText);
        QProcessEnvironment env;
        env.insert(u"VMPOS_REGISTRY"_s, tmp.filePath(u"demo/registry.ini"_s));
        storedb::Cli cli(clock, env, tmp.filePath(u"bin"_s), o, e);
        if (terminal)
            cli.showProgressOn(&t);
        return cli.run(args);
    }
    // The last state of each step's line, as the terminal shows it.
    QStringList steps() const {
        QStringList shown;
        // The text ends with a newline, so the empty piece behind it has to be skipped, or it
        // would count as one more step.
        for (const QString& line : terminalText.split(u'\n', Qt::SkipEmptyParts))
            shown << line.section(u'\r', -1).trimmed();
        return shown;
    }
};

TEST_F(StoredbProgress, DemoImportAndInitShowTheirStepsOnATerminal) {
    const QString dir = tmp.filePath(u"demo"_s);
    ASSERT_EQ(storedb({u"demo"_s, dir, u"--goods"_s, u"300"_s, u"--transactions"_s, u"900"_s}, true), 0)
        << err.toStdString();
    const QStringList demo = steps();
    ASSERT_EQ(demo.size(), 4) << terminalText.toStdString();
    EXPECT_TRUE(demo[0].startsWith(u"goods: 100% (300 of 300 rows"_s)) << demo[0].toStdString();
    EXPECT_TRUE(demo[1].startsWith(u"history: 100% (900 of 900 rows"_s)) << demo[1].toStdString();
    EXPECT_TRUE(demo[2].startsWith(u"sales and stock: 100% ("_s)) << demo[2].toStdString();
    EXPECT_TRUE(demo[3].startsWith(u"indexes: 100% ("_s)) << demo[3].toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_FALSE(out.contains(u'\r'));

    const QString csv = tmp.filePath(u"makers.csv"_s);
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("メーカーコード,メーカー名\n");
    // A row such as 10000,メーカー10000 takes 24 bytes in UTF-8, so 1,000 rows make about 23 KiB.
    for (int i = 0; i < 1000; ++i) // more than 10 KiB
        f.write(QStringLiteral("%1,メーカー%1\n").arg(10000 + i).toUtf8());
    f.close();
    ASSERT_EQ(storedb({u"import"_s, u"Maker"_s, csv}, true), 0) << err.toStdString();
    ASSERT_EQ(steps().size(), 1) << terminalText.toStdString();
    EXPECT_TRUE(steps()[0].startsWith(u"import Maker: 100% ("_s)) << steps()[0].toStdString();
    EXPECT_TRUE(steps()[0].contains(u"KiB"_s)) << steps()[0].toStdString();

    // The demo run above filled this database, and init replaces tables that hold data only with
    // --force.
    ASSERT_EQ(storedb({u"init"_s, u"--force"_s}, true), 0) << err.toStdString();
    ASSERT_EQ(steps().size(), 1) << terminalText.toStdString();
    EXPECT_TRUE(steps()[0].startsWith(u"store tables: 100% ("_s)) << steps()[0].toStdString();
}

TEST_F(StoredbProgress, NothingWhenTheOutputIsNotATerminal) {
    ASSERT_EQ(storedb({u"demo"_s, tmp.filePath(u"demo"_s), u"--goods"_s, u"300"_s}, false), 0)
        << err.toStdString();
    // Without a terminal the Cli is never given this stream, so the checks on err and out below
    // carry the weight: progress must not turn up there instead.
    EXPECT_TRUE(terminalText.isEmpty());
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_FALSE(out.contains(u'\r'));
    EXPECT_TRUE(out.startsWith(u"Made a demo installation"_s)) << out.toStdString();
}

} // namespace
