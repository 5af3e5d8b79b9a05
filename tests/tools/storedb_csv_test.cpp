/*
 * Checks the pieces that turn a CSV file into typed values, without a database. CsvReader splits
 * text into records, and CsvStream does the same over a device's bytes in the encoding that
 * CsvStream::detect found. ValueParser then makes a QVariant of a field's text by the type of its
 * column, and the jan functions work out and verify check digits. Bad CSV comes out as an
 * ImportError with a line number, while a bad value gives false and a message.
 */
#include <tools/storedb/CsvReader.h>
#include <tools/storedb/CsvStream.h>
#include <tools/storedb/Jan.h>
#include <tools/storedb/ToolError.h>
#include <tools/storedb/ValueParser.h>

#include <platform/Cp932.h>

#include <QBuffer>
#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace storedb;
using core::schema::Field;

namespace {

// Drains the reader until next returns false. The one r is filled again for each record, and the
// list keeps a copy.
QList<CsvRecord> readAll(const QString& text) {
    CsvReader reader(text);
    QList<CsvRecord> out;
    CsvRecord r;
    while (reader.next(r))
        out << r;
    return out;
}

// Gives the line of the ImportError that reading the text raises, or 0 when it is read to the end.
// Lines count from 1, so 0 can't be mistaken for an error's line.
int failingLine(const QString& text) {
    try {
        readAll(text);
    } catch (const ImportError& e) {
        return e.line();
    }
    return 0;
}

TEST(CsvReader, QuotedFieldsCommasLineBreaksAndLineNumbers) {
    const QList<CsvRecord> r =
        readAll(u"a,b,c\r\n\"x,1\",\"say \"\"hi\"\"\",\r\n\r\n\"two\r\nlines\",,z\nlast,\"\",q"_s);
    // The last record has no line end after it and must still be delivered, which makes it the
    // fourth.
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[0].line, 1);
    EXPECT_EQ(r[0].fields, (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(r[1].line, 2);
    EXPECT_EQ(r[1].fields, (QStringList{u"x,1"_s, u"say \"hi\""_s, QString()}));
    // The empty line 3 carries no record; a quoted line break moves the count on.
    EXPECT_EQ(r[2].line, 4);
    EXPECT_EQ(r[2].fields, (QStringList{u"two\r\nlines"_s, QString(), u"z"_s}));
    EXPECT_EQ(r[3].line, 6);
    EXPECT_EQ(r[3].fields, (QStringList{u"last"_s, QString(), u"q"_s}));
}

TEST(CsvReader, QuotesOutOfPlaceAreRefusedWithTheirLine) {
    EXPECT_EQ(failingLine(u"a,b\r\n1,2\r\n3,4\"5\r\n"_s), 3);
    EXPECT_EQ(failingLine(u"a,b\r\n\"1\"x,2\r\n"_s), 2);
    EXPECT_EQ(failingLine(u"a,b\r\n1,2\r\n\"never\r\nclosed,3\r\n"_s), 3);
}

// The records of a file's bytes as CsvStream reads them, and the encoding it found.
QList<CsvRecord> streamAll(const QByteArray& bytes, CsvReader::Encoding* enc) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    *enc = CsvStream::detect(buffer);
    // The stream reads the same buffer that detect has just examined, with no seek in between, so
    // the two have to agree that reading begins at the start of the file. enc is already set here,
    // so a caller sees it even if a record below throws.
    CsvStream stream(buffer, *enc);
    QList<CsvRecord> out;
    CsvRecord r;
    while (stream.next(r))
        out << r;
    return out;
}

TEST(CsvStream, DecodesUtf8WithOrWithoutBomAndCp932) {
    CsvReader::Encoding enc;
    const QString text = u"商品名\r\n波線～です\r\n"_s;
    const QList<QStringList> fields{{u"商品名"_s}, {u"波線～です"_s}};
    // Drops the line numbers, so that the same text in different encodings can be compared by its
    // fields alone.
    const auto fieldsOf = [](const QList<CsvRecord>& records) {
        QList<QStringList> out;
        for (const CsvRecord& r : records)
            out << r.fields;
        return out;
    };
    EXPECT_EQ(fieldsOf(streamAll(text.toUtf8(), &enc)), fields);
    EXPECT_EQ(enc, CsvReader::Encoding::Utf8);
    // The three bytes of the byte order mark must not end up in the first field, or the header's
    // first name would match no column.
    EXPECT_EQ(fieldsOf(streamAll("\xEF\xBB\xBF" + text.toUtf8(), &enc)), fields);
    EXPECT_EQ(enc, CsvReader::Encoding::Utf8);

    bool ok = false;
    const QByteArray sjis = plat::cp932::encode(text, &ok);
    ASSERT_TRUE(ok);
    const QList<CsvRecord> decoded = streamAll(sjis, &enc);
    EXPECT_EQ(enc, CsvReader::Encoding::Cp932);
    EXPECT_EQ(fieldsOf(decoded), fields);
    EXPECT_TRUE(decoded[1].fields[0].contains(QChar(0xFF5E))); // "～" stays the full-width tilde

    // A UTF-8 character cut off by the end of the file makes it CP932 (here a valid one).
    EXPECT_EQ(fieldsOf(streamAll("a\r\n\xE6\xB3", &enc)),
              (QList<QStringList>{{u"a"_s}, {plat::cp932::decode("\xE6\xB3")}}));
    // 0xE6 0xB3 opens a three-byte UTF-8 character whose third byte is not there, while in CP932
    // the two bytes make one character. An incomplete ending therefore decides against UTF-8.
    EXPECT_EQ(enc, CsvReader::Encoding::Cp932);
    // Double-byte characters across the pieces the file is checked in stay UTF-8.
    const QString long8 = u"あ"_s.repeated(70000);
    // あ takes three bytes in UTF-8, so the text is 210000 bytes long. As no power of two is a
    // multiple of three, a piece of such a size ends in the middle of a character.
    EXPECT_EQ(fieldsOf(streamAll(long8.toUtf8(), &enc)), QList<QStringList>{{long8}});
    EXPECT_EQ(enc, CsvReader::Encoding::Utf8);

    // 0x85 0x40 is neither UTF-8 nor a CP932 character.
    try {
        streamAll("a,b\r\nok,1\r\nbad\x85\x40,2\r\n", &enc);
        FAIL() << "accepted";
    } catch (const ImportError& e) {
        EXPECT_EQ(e.line(), 3);
    }
}

// Takes the text of the CsvReader test above as bytes. Fields and line numbers must come out the
// same by either way of reading.
TEST(CsvStream, RecordsSpanLinesInQuotesAndKeepTheirLineNumbers) {
    CsvReader::Encoding enc;
    const QList<CsvRecord> r =
        streamAll("a,b,c\r\n\"x,1\",\"say \"\"hi\"\"\",\r\n\r\n\"two\r\nlines\",,z\nlast,\"\",q", &enc);
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r[1].line, 2);
    EXPECT_EQ(r[2].line, 4);
    EXPECT_EQ(r[2].fields, (QStringList{u"two\r\nlines"_s, QString(), u"z"_s}));
    EXPECT_EQ(r[3].line, 6);
    EXPECT_EQ(r[3].fields, (QStringList{u"last"_s, QString(), u"q"_s}));
    try {
        streamAll("a,b\r\n1,2\r\n\"never\r\nclosed,3\r\n", &enc);
        FAIL() << "accepted";
    } catch (const ImportError& e) {
        // As with CsvReader, an unclosed quote is reported at the line where it opens.
        EXPECT_EQ(e.line(), 3);
    }
}

TEST(ValueParser, ChecksEachValueAgainstItsFieldType) {
    // The last value of a Field is the width of a text, 4 for text4 and 0 for the types that have
    // none.
    const Field integer{u"発注数"_s, Field::Type::Integer, 0};
    const Field date{u"登録日"_s, Field::Type::Date, 0};
    const Field stamp{u"価格設定日"_s, Field::Type::Timestamp, 0};
    const Field boolean{u"仕入フラグ"_s, Field::Type::Boolean, 0};
    const Field text4{u"ＳＨＯＰコード"_s, Field::Type::Text, 4};
    struct Case {
        const Field* field;
        QString text;
        QVariant expected; // invalid: refused
    };
    // The largest qint64 is accepted and the next number refused, not wrapped. Blanks round a
    // number are dropped, but a grouping comma or full-width digits are refused. A date may leave
    // out leading zeros, though both its separators must be the same. A timestamp without a time
    // means midnight. The NUL in A\0B reaches the parser because a _s literal takes its length
    // from the compiler, not from the first NUL.
    const QList<Case> cases = {
        {&integer, u"42"_s, qint64(42)},
        {&integer, u"-7"_s, qint64(-7)},
        {&integer, u" 12 "_s, qint64(12)},
        {&integer, u"9223372036854775807"_s, qint64(9223372036854775807LL)},
        {&integer, u"9223372036854775808"_s, {}},
        {&integer, u"1,000"_s, {}},
        {&integer, u"1.5"_s, {}},
        {&integer, u"１２"_s, {}},
        {&date, u"2008/05/01"_s, QDate(2008, 5, 1)},
        {&date, u"2008-5-1"_s, QDate(2008, 5, 1)},
        {&date, u"2008/02/30"_s, {}},
        {&date, u"2008/05-01"_s, {}},
        {&date, u"20080501"_s, {}},
        {&stamp, u"2008/05/01 09:30:15"_s, QDateTime(QDate(2008, 5, 1), QTime(9, 30, 15))},
        {&stamp, u"2008-05-01T09:30"_s, QDateTime(QDate(2008, 5, 1), QTime(9, 30))},
        {&stamp, u"2008/05/01"_s, QDateTime(QDate(2008, 5, 1), QTime(0, 0))},
        {&stamp, u"2008/05/01 25:00"_s, {}},
        {&boolean, u"TRUE"_s, true},
        {&boolean, u"0"_s, false},
        {&boolean, u"yes"_s, {}},
        {&text4, u"0001"_s, u"0001"_s},
        {&text4, u"本店"_s, u"本店"_s}, // four bytes in CP932
        {&text4, u"本店ＡＢ"_s, {}},    // four characters, eight bytes
        {&text4, u"ｱｲｳｴ"_s, u"ｱｲｳｴ"_s}, // half-width kana take one byte each
        {&text4, u"00001"_s, {}},
        {&text4, u"A\0B"_s, {}}, // a NUL never goes into a text field
        {&text4, u"😀"_s, {}},    // CP932 has no such character
    };
    for (const Case& c : cases) {
        QVariant v;
        QString error;
        const bool ok = ValueParser::parse(*c.field, c.text, &v, &error);
        // An invalid expected stands for a refusal, so this one comparison catches both a good
        // value refused and a bad one accepted.
        EXPECT_EQ(ok, c.expected.isValid()) << c.text.toStdString() << " " << error.toStdString();
        if (ok && c.expected.isValid()) {
            EXPECT_EQ(v, c.expected) << c.text.toStdString();
        }
        if (!ok) {
            // The message must name the column, as the person importing sees a file with many of
            // them.
            EXPECT_TRUE(error.contains(c.field->name)) << error.toStdString();
        }
    }
    // Empty is the NULL of the field's type.
    for (const Field* f : {&integer, &date, &stamp, &boolean, &text4}) {
        // v starts with a value, so the null found afterwards must have been put there by parse.
        QVariant v = 1;
        QString error;
        ASSERT_TRUE(ValueParser::parse(*f, QString(), &v, &error));
        EXPECT_TRUE(v.isNull()) << f->name.toStdString();
    }
}

TEST(Jan, CheckDigits) {
    // From the left the weights are 1 and 3 in turn: 4+0+2+4+6+8 is 24, and 9+1+3+5+7+9 is 34,
    // times 3 is 102. The sum 126 needs 4 to reach 130.
    EXPECT_EQ(jan::checkDigit(u"490123456789"_s), 4);
    EXPECT_TRUE(jan::isValid(u"4901234567894"_s));
    EXPECT_FALSE(jan::isValid(u"4901234567895"_s));
    // The digit before the check digit has weight 3 whatever the length, so here the weights start
    // with 3: 12+9+3+2+9+4+15 is 54, and 6 makes it 60.
    EXPECT_TRUE(jan::isValid(u"49123456"_s)); // JAN-8: 4 9 1 2 3 4 5 → 6
    EXPECT_FALSE(jan::isValid(u"49123457"_s));
    EXPECT_TRUE(jan::isValid(jan::withCheckDigit(u"1490123456789"_s))); // 14-digit case code
    EXPECT_FALSE(jan::isValid(u"49012345678"_s));
    EXPECT_FALSE(jan::isValid(u"490123456789A"_s));
}

} // namespace
