#pragma once

#include <QString>

#include <optional>

namespace core {

// The second code of a goods, shown or logged beside its goods code. Order2ndCode, LogJanInput and
// List2ndCode choose it by number: 0 ＪＡＮ, 1 インストアコード, 2 バーコード, 3 型番１.
enum class SecondCode { Jan = 0, Instore = 1, Barcode = 2, Model = 3 };

// The code a setting value chooses; nullopt outside 0..3. What such a value means is each setting's
// own rule: LogJanInput takes ＪＡＮ, Order2ndCode shows none (the lists hand it to List2ndCode).
std::optional<SecondCode> secondCodeFor(int setting);

// The one of four values that belongs to the code, given in the order ＪＡＮ, インストアコード,
// バーコード, 型番.
template <class T> T pick(SecondCode code, const T& jan, const T& instore, const T& barcode, const T& model) {
    switch (code) {
    case SecondCode::Instore:
        return instore;
    case SecondCode::Barcode:
        return barcode;
    case SecondCode::Model:
        return model;
    case SecondCode::Jan:
        break;
    }
    return jan;
}

// The code's column in GoodsMst ("型番１") and in Hattyu, which spells the model column "型番1".
QString masterField(SecondCode code);
QString orderField(SecondCode code);

} // namespace core
