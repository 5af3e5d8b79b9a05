// The CSV reader of the master import on any text: it ends, every record starts on a later line
// than the one before, and a bad quote is an import error, never a crash.
#include "FuzzInput.h"

#include <tools/storedb/CsvReader.h>
#include <tools/storedb/ToolError.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    storedb::CsvReader reader(QString::fromUtf8(fuzz::bytes(data, size)));
    storedb::CsvRecord record;
    int lastLine = 0;
    try {
        for (size_t n = 0; reader.next(record); ++n) {
            fuzz::require(n <= size, "no more records than bytes");
            fuzz::require(record.line > lastLine, "records start on later lines");
            lastLine = record.line;
        }
    } catch (const storedb::ImportError&) {
    }
    return 0;
}
