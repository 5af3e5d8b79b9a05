// The CP932 decoder on any bytes: text it takes encodes back to text that decodes the same, and a
// cut never ends inside a double-byte character or grows past its width.
#include "FuzzInput.h"

#include <platform/Cp932.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in = fuzz::bytes(data, size);
    bool ok = false;
    const QString text = plat::cp932::decode(in, &ok);
    if (ok) {
        bool back = false;
        const QByteArray again = plat::cp932::encode(text, &back);
        fuzz::require(back, "decoded text encodes");
        fuzz::require(plat::cp932::decode(again) == text, "encoded text decodes to the same text");
        fuzz::require(plat::cp932::width(text) == again.size(), "the width is the encoded size");
        for (int w = 0; w <= int(again.size()) + 1; ++w) {
            const QByteArray cut = plat::cp932::cut(again, w);
            fuzz::require(cut.size() <= w && again.startsWith(cut), "a cut is a prefix within the width");
            bool cutOk = false;
            plat::cp932::decode(cut, &cutOk);
            fuzz::require(cutOk, "a cut ends on a character boundary");
        }
    }
    return 0;
}
