/*
 * Builds the fixed-width records of an EOS order file and converts them to EBCDIK. Each Make
 * function starts from a blank record and overwrites fields at fixed byte offsets, so a field must
 * keep its width or what follows it is damaged. misfitField() has to pass a row before
 * MakeEosDetail() is used on it, because the number fields cut an oversized value without a word.
 * Conversion comes last, once the record is complete as single-byte text.
 */
#include "EosRecords.h"

#include <platform/Cp932.h>
#include <platform/HalfWidthKana.h>

#include <array>

using namespace Qt::StringLiterals;

namespace scanload::eos {

namespace {

// JIS X 0201 → EBCDIK, row by row (high digit), column by column (low digit).
constexpr std::array<unsigned char, 256> ebcdik = {
    0x00, 0x01, 0x02, 0x03, 0x37, 0x2d, 0x2e, 0x2f, 0x16, 0x05, 0x25, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, //
    0x10, 0x11, 0x12, 0x13, 0x3c, 0x3d, 0x32, 0x26, 0x18, 0x19, 0x3f, 0x27, 0x1c, 0x1d, 0x1e, 0x1f, //
    0x40, 0x4f, 0x7f, 0x7b, 0x5b, 0x6c, 0x50, 0x7d, 0x4d, 0x5d, 0x5c, 0x4e, 0x6b, 0x60, 0x4b, 0x61, //
    0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0x7a, 0x5e, 0x4c, 0x7e, 0x6e, 0x6f, //
    0x7c, 0xc1, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xd1, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, //
    0xd7, 0xd8, 0xd9, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0x4a, 0xe0, 0x5a, 0x5f, 0x6d, //
    0x79, 0x59, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, //
    0x76, 0x77, 0x78, 0x80, 0x8b, 0x9b, 0x9c, 0xa0, 0xab, 0xb0, 0xb1, 0xc0, 0x6a, 0xd0, 0xa1, 0x07, //
    0x20, 0x21, 0x22, 0x23, 0x24, 0x15, 0x06, 0x17, 0x28, 0x29, 0x2a, 0x2b, 0x2c, 0x09, 0x0a, 0x1b, //
    0x30, 0x31, 0x1a, 0x33, 0x34, 0x35, 0x36, 0x08, 0x38, 0x39, 0x3a, 0x3b, 0x04, 0x14, 0x3e, 0xe1, //
    0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, //
    0x58, 0x81, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x8c, 0x8d, 0x8e, 0x8f, 0x90, //
    0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0x9d, 0x9e, 0x9f, 0xa2, 0xa3, 0xa4, //
    0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xac, 0xad, 0xae, 0xaf, 0xba, 0xbb, 0xbc, 0xbd, 0xbe, 0xbf, //
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, //
    0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, //
};

// What a record's text field can hold of a character after the half-width conversion: ASCII and
// the half-width katakana.
bool singleByte(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x7F) || (u >= 0xFF61 && u <= 0xFF9F);
}

void put(QByteArray& r, int offset, const QByteArray& bytes) {
    // Replaces as many bytes as it is given, so the record keeps its length as long as the field
    // ends within it.
    r.replace(offset, bytes.size(), bytes);
}
// Left-aligned text, padded with spaces.
void putText(QByteArray& r, int offset, const QString& text, int width) {
    put(r, offset, singleByteText(text, width));
}
// A number right-aligned with zeros; a value longer than its field keeps its first digits.
void putNumber(QByteArray& r, int offset, qint64 value, int width) {
    // With a width of 5, 42 becomes "00042" and 123456 becomes "12345". For the fields of a
    // detail, misfitField() is what keeps such a cut from happening.
    put(r, offset, QByteArray::number(value).rightJustified(width, '0').left(width));
}
void putDate(QByteArray& r, int offset, const QDate& d) {
    // An invalid date still fills its six bytes, with zeros.
    put(r, offset, d.isValid() ? d.toString(u"yyMMdd"_s).toLatin1() : QByteArray(6, '0'));
}

QByteArray blank(char kind) {
    // Positions that no field covers stay spaces. The first three bytes are the record kind and
    // "01", so fields start at offset 3.
    QByteArray r(RecordSize, ' ');
    r[0] = kind;
    r[1] = '0';
    r[2] = '1';
    return r;
}

bool fits(qint64 v, int width) {
    // A width of 4 gives a limit of 10000, so 0 to 9999 fit. The widest field used here has 10
    // digits, far below the range of qint64.
    qint64 limit = 1;
    for (int i = 0; i < width; ++i)
        limit *= 10;
    return v >= 0 && v < limit;
}

} // namespace

unsigned char ToEbcdik(unsigned char byte) {
    return ebcdik[byte];
}

QByteArray toEbcdik(const QByteArray& record) {
    // One byte out for each byte in, so a record keeps its size and its offsets.
    QByteArray out(record.size(), '\0');
    for (qsizetype i = 0; i < record.size(); ++i)
        out[i] = char(ToEbcdik(static_cast<unsigned char>(record[i])));
    return out;
}

QByteArray singleByteText(const QString& text, int width) {
    // Hiragana are read as katakana, the full-width yen sign as the yen of JIS X 0201.
    QString read = text;
    for (QChar& c : read) {
        const char16_t u = c.unicode();
        // Katakana stand 0x60 above the matching hiragana: あ, U+3042, becomes ア, U+30A2.
        if (u >= 0x3041 && u <= 0x3096)
            c = QChar(char16_t(u + 0x60));
        else if (u == 0xFFE5)
            c = u'\\';
    }
    QString half = plat::halfWidthKana(read);
    // After this step each character is one byte in CP932, so the cut below cannot split a
    // character and the width in bytes holds. A voiced kana takes two bytes in half-width form,
    // the letter and its mark, and the cut may fall between them.
    for (QChar& c : half)
        if (!singleByte(c))
            c = u' ';
    QByteArray bytes = plat::cp932::encode(half);
    bytes.truncate(width);
    return bytes.leftJustified(width, ' ');
}

qint64 capacityOf(const QString& capacity) {
    bool ok = false;
    // Surrounding spaces are ignored, but text such as "12個" is no number and gives 0. A negative
    // number is returned as it is and is then refused by misfitField().
    const qint64 v = capacity.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

qint64 casesOf(qint64 capacity, qint64 quantity) {
    // Rounds up to whole cases: 25 units at 10 a case give (10 + 25 - 1) / 10 = 3. The test for 0
    // also prevents a division by zero.
    return capacity == 0 ? 0 : (capacity + quantity - 1) / capacity;
}

std::optional<QString> misfitField(const EosRow& row, const RecordContext& ctx) {
    const qint64 capacity = capacityOf(row.capacity);
    // The widths here must match those in MakeEosDetail(). Without withCost the price and amount
    // are written as zeros, so zeros are checked and a large cost does not exclude the supplier.
    // The order of the entries decides which name is reported when several values do not fit.
    const std::pair<QString, std::pair<qint64, int>> fields[] = {
        {u"容量"_s, {capacity, 4}},
        {u"ケース数"_s, {casesOf(capacity, row.quantity), 4}},
        {u"発注数"_s, {row.quantity, 5}},
        {u"発注単価"_s, {ctx.withCost ? row.price : 0, 7}},
        {u"金額１０"_s, {row.price10, 7}},
        {u"発注金額"_s, {ctx.withCost ? row.amount : 0, 10}},
        {u"金額１０×発注数"_s, {row.price10 * row.quantity, 10}},
    };
    for (const auto& [name, value] : fields)
        if (!fits(value.first, value.second))
            return name;
    return std::nullopt;
}

QByteArray MakeEosFileHeader(const RecordContext& ctx, const QString& tel2, int records, int slipHeaders) {
    QByteArray r = blank('A');
    putDate(r, 3, ctx.now.date());
    put(r, 9, ctx.now.time().toString(u"HHmmss"_s).toLatin1());
    putDate(r, 15, ctx.now.date());
    putText(r, 21, ctx.orderCompanyCode, 8);
    // The same number fills both eight-byte fields, at 29 and at 37.
    putText(r, 29, tel2, 8);
    putText(r, 37, tel2, 8);
    put(r, 45, "128");
    putNumber(r, 48, records, 6);
    putNumber(r, 54, slipHeaders, 5);
    return r;
}

QByteArray MakeEosSlipHeader(const RecordContext& ctx, const EosRow& first) {
    QByteArray r = blank('B');
    const QString number = QString::number(first.processingNumber);
    // Numbers of up to four digits are written whole, longer ones by their last four: 56789
    // becomes "6789", padded with spaces to nine bytes.
    putText(r, 3, number.size() < 5 ? number : number.right(4), 9);
    // The code is cut to eight bytes first and a space added, so the ninth byte is blank even when
    // the code is longer.
    putText(r, 12, QString::fromLatin1(singleByteText(ctx.orderCompanyCode, 8)) + u" "_s, 9);
    // Bytes 21 to 24 are left as spaces, as are 102 to 111 further on.
    put(r, 25, "00");
    putDate(r, 27, ctx.now.date());
    putDate(r, 33, ctx.deliveryDate);
    putText(r, 39, first.tel2, 8);
    putText(r, 47, ctx.companyName, 20);
    putText(r, 67, ctx.shopName, 15);
    putText(r, 82, first.remarks, 20);
    put(r, 112, "00000");
    return r;
}

QByteArray MakeEosDetail(const RecordContext& ctx, const EosRow& row, int lineNumber) {
    QByteArray r = blank('D');
    const qint64 capacity = capacityOf(row.capacity);
    // The caller counts from 1 again on each slip, up to LinesPerSlip, so two digits are enough.
    putNumber(r, 3, lineNumber, 2);
    putText(r, 5, row.jan, 13);
    putNumber(r, 18, capacity, 4);
    putNumber(r, 22, casesOf(capacity, row.quantity), 4);
    putNumber(r, 28, row.quantity, 5);
    put(r, 33, "0");
    // Without withCost the price, and the amount below, are zeros at full width, not spaces.
    putNumber(r, 34, ctx.withCost ? row.price : 0, 7);
    put(r, 41, "00");
    putNumber(r, 43, row.price10, 7);
    putNumber(r, 50, ctx.withCost ? row.amount : 0, 10);
    putNumber(r, 60, row.price10 * row.quantity, 10);
    putText(r, 70, row.jan, 13);
    putText(r, 83, row.kana, 25);
    put(r, 108, "00000");
    return r;
}

} // namespace scanload::eos
