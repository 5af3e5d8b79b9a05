// The result list of an import and its file.
#include <scanload/ResultList.h>

#include <platform/Cp932.h>
#include <support/StoreFixture.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using scanload::ResultList;

namespace {

// Covers the path of a result list from single line to saved file. reject() and finish() return
// just the lines they add, while lines() holds all of them, and save() writes those under the name
// from fileName() or a numbered one beside it. The fixed time has a one-digit month, day, hour,
// minute and second, so missing zero padding would show in the heading and in the file name.
const QDateTime at(QDate(2008, 7, 1), QTime(9, 5, 7));

TEST(ResultList, FieldsQuotedWithQuotesDoubled) {
    EXPECT_EQ(ResultList::line({u"読み込み件数"_s, u"3件"_s}), u"\"読み込み件数\",\"3件\""_s);
    // The comma needs no escape inside the quotes, but each inner quote is doubled: a,"b" becomes
    // "a,""b""".
    EXPECT_EQ(ResultList::line({u"未登録コード"_s, u"a,\"b\""_s, u"4"_s}),
              u"\"未登録コード\",\"a,\"\"b\"\"\",\"4\""_s);
    EXPECT_EQ(ResultList::line({u"仕入先未登録"_s, u"12"_s}), u"\"仕入先未登録\",\"12\""_s);
}

TEST(ResultList, TimeAndTitleBeforeTheFirstRejectionOnly) {
    ResultList list(ResultList::Kind::List);
    EXPECT_EQ(list.reject({u"未登録コード"_s, u"1"_s, u"-2"_s}, at),
              (QStringList{u"\"2008年07月01日09時05分\""_s, u"\"未取込みデータ(発注点)\""_s,
                           u"\"未登録コード\",\"1\",\"-2\""_s}));
    // Two minutes later, so a repeated heading would show 09時07分. Just the rejection itself comes
    // back.
    EXPECT_EQ(list.reject({u"未登録コード"_s, u"2"_s, u"-3"_s}, at.addSecs(120)),
              QStringList{u"\"未登録コード\",\"2\",\"-3\""_s});
    // The 5 is passed in by the caller, the 2 is counted by the list from its reject() calls.
    EXPECT_EQ(list.finish(5),
              (QStringList{u"\"未変換(該当商品無)\",\"2件\""_s, u"\"読み込み件数\",\"5件\""_s}));
    // Three lines from the first rejection, one from the second and two from finish() make 6.
    EXPECT_EQ(list.lines().size(), 6);
    EXPECT_EQ(ResultList::title(ResultList::Kind::Handheld), u"未取込みデータ"_s);
}

TEST(ResultList, WithoutRejectionsOnlyTheReadCount) {
    ResultList list(ResultList::Kind::Handheld);
    // Without a rejection there is neither a heading nor a line for the unconverted count.
    EXPECT_EQ(list.finish(0), QStringList{u"\"読み込み件数\",\"0件\""_s});
}

TEST(ResultList, FileNamedByKindAndStartTime) {
    EXPECT_EQ(ResultList::fileName(u"/srv/pos"_s, ResultList::Kind::Handheld, at),
              u"/srv/pos/EXH/IA20080701090507.TXT"_s);
    EXPECT_EQ(ResultList::fileName(u"/srv/pos"_s, ResultList::Kind::List, at),
              u"/srv/pos/EXH/IB20080701090507.TXT"_s);
}

TEST(ResultList, SavedInCp932WithCrLfAndNeverOverwritten) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ResultList list(ResultList::Kind::Handheld);
    list.reject({u"未登録コード"_s, u"～1"_s, u"4"_s}, at);
    list.finish(1);
    const QString name = ResultList::fileName(dir.path(), ResultList::Kind::Handheld, at);
    const QString first = list.save(name);
    EXPECT_EQ(first, name);
    QByteArray expected;
    for (const QString& l : list.lines())
        expected += plat::cp932::encode(l) + "\r\n";
    // Both sides use the same encoder here, which is why the bytes of one character are also
    // compared with a literal below.
    EXPECT_EQ(storetest::fileBytes(first), expected);
    EXPECT_TRUE(expected.contains("\x81\x60")); // "～" as CP932 writes it

    ResultList other(ResultList::Kind::Handheld);
    other.finish(7);
    const QString second = other.save(name);
    // The number goes before the extension, and counting starts at 2.
    EXPECT_EQ(second, dir.path() + u"/EXH/IA20080701090507_2.TXT"_s);
    EXPECT_EQ(storetest::fileBytes(first), expected);
    // Saving the same list again also takes a new name, as _2 is now in use.
    EXPECT_EQ(other.save(name), dir.path() + u"/EXH/IA20080701090507_3.TXT"_s);
}

TEST(ResultList, ExistingFileOfOtherCaseCountsAsTaken) {
    QTemporaryDir dir;
    // Folder and file exist in lower case, while fileName() gives EXH/IA….TXT. Where the file
    // system tells case apart, a plain look for the exact name would miss them.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(u"exh"_s)));
    QFile f(dir.filePath(u"exh/ia20080701090507.txt"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("keep");
    f.close();
    ResultList list(ResultList::Kind::Handheld);
    list.finish(0);
    const QString saved = list.save(ResultList::fileName(dir.path(), ResultList::Kind::Handheld, at));
    // Just the end is compared, so the test does not depend on which spelling of the folder is
    // used.
    EXPECT_TRUE(saved.endsWith(u"_2.TXT"_s)) << saved.toStdString();
    EXPECT_EQ(storetest::fileBytes(f.fileName()), "keep");
}

} // namespace
