// The operation log's serial reader on any log image or tail of one: it reads a serial only from a
// line record and never past the bytes it was given.
#include "FuzzInput.h"

#include <core/LittleEndian.h>
#include <core/OperationLog.h>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray in = fuzz::bytes(data, size);
    for (qint64 firstSlot : {qint64(0), qint64(1), qint64(7)}) {
        if (const auto serial = core::oplog::lastLineSerial(in, firstSlot))
            fuzz::require(*serial >= 0 && *serial <= 0xFFFF, "a serial is 16 bits");
    }
    (void)core::oplog::containsSlip(in, u"2008050120001"_s);
    return 0;
}
