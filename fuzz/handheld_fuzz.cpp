// The handheld record parser on any file: lines split and cut into both layouts, and every field
// read as the import reads it.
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
            for (const QByteArray& field : {r.supplier, r.digit38, r.digit53}) {
                const QString text = scanload::trimmedBlanks(plat::cp932::decode(field));
                if (const auto v = scanload::parseDecimal(text))
                    fuzz::require(*v >= 0, "a decimal field is never negative");
            }
        }
    }
    return 0;
}
