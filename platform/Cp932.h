#pragma once

#include <QByteArray>
#include <QString>

// Text in the store's files is CP932 (Windows-31J), converted through glibc iconv. CP932, not
// strict Shift_JIS: "～" is U+FF5E and round-trips.
namespace plat::cp932 {

// Encodes text as CP932. Characters CP932 cannot hold become "?" and set *ok to false.
QByteArray encode(const QString& text, bool* ok = nullptr);

// Decodes CP932 bytes. Invalid sequences become U+FFFD and set *ok to false.
QString decode(const QByteArray& bytes, bool* ok = nullptr);

// The first bytes of cp932 up to width, never cutting through a double-byte character.
QByteArray cut(const QByteArray& cp932, int width);

// encode() then cut().
QByteArray encodeCut(const QString& text, int width);

// Width of the text in CP932 bytes.
int width(const QString& text);

// Length of the CP932 character that starts with this lead byte: 2 for a double-byte lead, else 1.
int charLength(unsigned char lead);

} // namespace plat::cp932
