// CommaTextEx on any line: it ends, and the fields together are never longer than the line.
#include "FuzzInput.h"

#include <scanload/Stringlistex.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString line = QString::fromUtf8(fuzz::bytes(data, size));
    scanload::TStringListEx list;
    list.CommaTextEx(line);
    qsizetype total = 0;
    for (const QString& field : list.strings())
        total += field.size();
    fuzz::require(total <= line.size(), "the fields are made of the line's characters");
    fuzz::require(list.count() <= line.size() + 1, "no more fields than characters");
    return 0;
}
