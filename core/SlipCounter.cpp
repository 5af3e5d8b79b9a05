/*
 * Keeps the next slip serial in one INI key, loading the file anew for each read and write.
 * advance() takes the serial just posted, not the next one: 41 writes 42, and 9999 writes 1.
 */
#include "SlipCounter.h"

#include <platform/IniFile.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace core {

qint64 SlipCounter::read() const {
    return plat::IniFile::load(m_path).readInt(u"Bill"_s, u"BillNumber"_s, 1);
}

bool SlipCounter::advancesAfter(int mode, bool loadedSlip) {
    switch (mode) {
    case 0:
    case 3:
        return true;
    case 2:
        return !loadedSlip;
    default:
        return false;
    }
}

bool SlipCounter::advance(int postedSerial) {
    return write(next(postedSerial));
}

bool SlipCounter::write(int value) {
    // Cleared first, so that errorText() after a success does not show an earlier failure.
    m_error.clear();
    try {
        plat::IniFile ini = plat::IniFile::load(m_path);
        ini.writeString(u"Bill"_s, u"BillNumber"_s, QString::number(value));
        ini.save();
        return true;
    } catch (const std::exception& e) {
        m_error = u"伝票番号ファイル書き込みエラー！\n"_s + QString::fromUtf8(e.what());
        return false;
    }
}

} // namespace core
