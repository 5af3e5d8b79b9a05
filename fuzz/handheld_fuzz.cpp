// The handheld record parser on any file: lines split and cut into both layouts, every field no
// longer than its place in the layout, and a number read from a field the value the text shows.
#include "FuzzInput.h"

#include <platform/Cp932.h>
#include <scanload/HandheldRecord.h>
#include <scanload/TextImport.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in = fuzz::bytes(data, size);
    for (const QByteArray& line : scanload::TextImport::splitLines(in)) {
        fuzz::require(!line.contains('\n'), "a split line holds no line feed");
        for (auto layout :
             {scanload::HandheldRecord::Layout::Short, scanload::HandheldRecord::Layout::Long}) {
            const scanload::HandheldRecord r = scanload::HandheldRecord::cut(line, layout);
            qsizetype total = 0;
            for (const QByteArray& field :
                 {r.supplier, r.code, r.quantity, r.price, r.attribute, r.digit38, r.digit53}) {
                total += field.size();
                const QString text = plat::cp932::decode(field);
                if (const auto v = scanload::parseDecimal(text)) {
                    bool ok = false;
                    const qint64 shown = scanload::trimmedBlanks(text).toLongLong(&ok);
                    fuzz::require(ok && shown == *v, "a number is the value its text shows");
                }
            }
            fuzz::require(total <= scanload::HandheldRecord::length(layout), "the fields fit the layout");
        }
    }
    return 0;
}
