/*
 * Turns a setting's number into a SecondCode and names the column that holds the chosen code in
 * the goods master or order table.
 */
#include "SecondCode.h"

using namespace Qt::StringLiterals;

namespace core {

std::optional<SecondCode> secondCodeFor(int setting) {
    if (setting < 0 || setting > 3)
        return std::nullopt;
    return SecondCode(setting);
}

QString masterField(SecondCode code) {
    return pick(code, u"ＪＡＮ"_s, u"インストアコード"_s, u"バーコード"_s, u"型番１"_s);
}

QString orderField(SecondCode code) {
    return pick(code, u"ＪＡＮ"_s, u"インストアコード"_s, u"バーコード"_s, u"型番1"_s);
}

} // namespace core
