#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

// Little-endian integers at byte offsets of the store's binary files (operation log records, the
// daily report image). A value too wide for its field keeps its low bytes, as the file format does.
namespace core::le {

inline void put16(QByteArray& b, int offset, qint64 v) {
    qToLittleEndian<quint16>(static_cast<quint16>(static_cast<std::uint64_t>(v)), b.data() + offset);
}
inline void put32(QByteArray& b, int offset, qint64 v) {
    qToLittleEndian<quint32>(static_cast<quint32>(static_cast<std::uint64_t>(v)), b.data() + offset);
}
inline qint16 get16(const QByteArray& b, int offset) {
    return static_cast<qint16>(qFromLittleEndian<quint16>(b.constData() + offset));
}
inline quint16 getU16(const QByteArray& b, int offset) {
    return qFromLittleEndian<quint16>(b.constData() + offset);
}
inline qint32 get32(const QByteArray& b, int offset) {
    return static_cast<qint32>(qFromLittleEndian<quint32>(b.constData() + offset));
}
// Puts bytes at an offset, cut to width and padded with 0 (the caller cuts text at a character
// boundary first).
inline void putBytes(QByteArray& b, int offset, const QByteArray& bytes, int width) {
    const int n = qMin<int>(bytes.size(), width);
    for (int i = 0; i < width; ++i)
        b[offset + i] = i < n ? bytes[i] : '\0';
}

} // namespace core::le
