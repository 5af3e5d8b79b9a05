#include <support/PostingRun.h>
#include <support/StoreFixture.h>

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
const char* const Cases[] = {"order", "purchase", "return"};

QString caseFolder(const char* name) {
    return QStringLiteral(STORE_TEST_DATA "/") + QString::fromLatin1(name);
}

// A small INI reader for the case files: "[section]" lines and "key=value" lines, ";" comments.
std::map<QString, std::vector<std::pair<QString, QString>>> readIni(const QString& path) {
    std::map<QString, std::vector<std::pair<QString, QString>>> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QString section;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            out[section].emplace_back(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return out;
}

// settings.ini: "[FILE:SECTION]" names one of the installation's settings files and its section.
void applySettings(storetest::StoreFixture& f, const QString& path) {
    const core::Installation& inst = f.installation();
    const std::map<QString, QString> files = {{u"VMPOS.INI"_s, inst.vmposIni()},
                                              {u"Procura.INI"_s, inst.procuraIni()},
                                              {u"COMMON.INI"_s, inst.commonIni()},
                                              {u"Numwrite.ini"_s, inst.numwriteIni()}};
    for (const auto& [where, keys] : readIni(path)) {
        const QString file = where.section(u':', 0, 0), section = where.section(u':', 1);
        const auto it = files.find(file);
        ASSERT_NE(it, files.end()) << "unknown settings file " << file.toStdString();
        for (const auto& [key, value] : keys)
            f.setIni(it->second, section, key, value);
    }
}

Mode modeOf(const QString& text) {
    if (text == u"Purchase")
        return Mode::Purchase;
    if (text == u"Return")
        return Mode::Return;
    return Mode::Order;
}

void compareOrWrite(const QString& expectedPath, const QByteArray& actual, bool update) {
    if (update) {
        QFile out(expectedPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual);
        return;
    }
    const QByteArray expected = storetest::fileBytes(expectedPath);
    ASSERT_FALSE(expected.isEmpty()) << "missing " << expectedPath.toStdString();
    ASSERT_EQ(actual.size(), expected.size()) << expectedPath.toStdString();
    for (qsizetype i = 0; i < actual.size(); ++i)
        ASSERT_EQ(int(uchar(actual[i])), int(uchar(expected[i])))
            << expectedPath.toStdString() << " differs first at offset " << i;
}

TEST(GoldenFiles, EveryFolderIsACase) {
    const QStringList folders =
        QDir(QStringLiteral(STORE_TEST_DATA)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QStringList cases;
    for (const char* c : Cases)
        cases << QString::fromLatin1(c);
    for (const QString& folder : folders)
        EXPECT_TRUE(cases.contains(folder)) << "tests/data/" << folder.toStdString() << " is in no table";
}

TEST(GoldenFiles, PostedSlipWritesTheExpectedLogAndDailyReport) {
    const bool update = QProcessEnvironment::systemEnvironment().value(u"STORE_GOLDEN_UPDATE"_s) == u"1";
    for (const char* name : Cases) {
        SCOPED_TRACE(name);
        const QString folder = caseFolder(name);
        storetest::StoreFixture f;
        applySettings(f, folder + u"/settings.ini"_s);
        storetest::PostingRun run(f);
        ASSERT_TRUE(run.start());

        const auto slip = readIni(folder + u"/slip.ini"_s);
        ASSERT_TRUE(slip.count(u"Slip"_s) && slip.count(u"Lines"_s)) << "slip.ini needs [Slip] and [Lines]";
        Mode mode = Mode::Order;
        for (const auto& [key, value] : slip.at(u"Slip"_s))
            if (key == u"Mode")
                mode = modeOf(value);
        std::vector<postingtest::Line> lines;
        for (const auto& [row, value] : slip.at(u"Lines"_s)) {
            const QStringList v = value.split(u',');
            ASSERT_EQ(v.size(), 3) << "line " << row.toStdString() << ": code,quantity,price";
            lines.push_back({v[0].trimmed(), v[1].trimmed().toLongLong(), v[2].trimmed().toLongLong()});
        }

        const orders::PostSlipResult r =
            run.post(run.header(mode), storetest::PostingRun::grid(mode, lines, run.settings.stocking()));
        ASSERT_TRUE(r.posted()) << r.message.toStdString();
        compareOrWrite(folder + u"/expected.LOG"_s, storetest::fileBytes(run.log->path()), update);
        compareOrWrite(folder + u"/expected.DAY"_s, storetest::fileBytes(f.dailyReportPath()), update);
    }
}

} // namespace
