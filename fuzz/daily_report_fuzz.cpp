// The daily report update on any image: the input's first 65536 bytes (zero-padded) are the file,
// the rest a list of additions (department code, quantity, amount, hour). The image keeps its size;
// on an image of the shape the register writes (the departments in use from the first slot on, in
// ascending order, the free slots after them) a department taken in is at one slot and the shape
// stays.
#include "FuzzInput.h"

#include <core/DailyReportImage.h>
#include <core/LittleEndian.h>

namespace {

bool wellFormed(const core::DailyReportImage& img) {
    int last = 0;
    bool freeSeen = false;
    for (int slot = 0; slot < core::DailyReportImage::Departments; ++slot) {
        if (img.isFree(slot)) {
            freeSeen = true;
            continue;
        }
        const int code = img.code(slot);
        if (freeSeen || code <= last)
            return false;
        last = code;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray in = fuzz::bytes(data, size);
    QByteArray image = in.left(core::DailyReportImage::Size);
    image.append(QByteArray(core::DailyReportImage::Size - image.size(), '\0'));
    core::DailyReportImage img(image);
    const bool wasWellFormed = wellFormed(img);
    for (qsizetype at = core::DailyReportImage::Size; at + 9 <= in.size(); at += 9) {
        // Departments 1 … 999, as the report update passes them (a goods code of genre "000" is refused
        // before).
        const int code = 1 + int(core::le::getU16(in, at)) % 999;
        const qint64 quantity = qint16(core::le::get16(in, at + 2));
        const qint64 amount = qint32(core::le::get32(in, at + 4));
        const int hour = static_cast<unsigned char>(in[at + 8]) % 24;
        if (img.addToDepartment(code, quantity, amount) && wasWellFormed) {
            int found = 0;
            for (int slot = 0; slot < core::DailyReportImage::Departments; ++slot)
                found += !img.isFree(slot) && img.code(slot) == code ? 1 : 0;
            fuzz::require(found == 1, "a department is at one slot");
            fuzz::require(wellFormed(img), "the table keeps its shape");
        }
        if (code >= core::DailyReportImage::FirstRecycle &&
            code < core::DailyReportImage::FirstRecycle + core::DailyReportImage::RecycleCount)
            img.addToRecycle(code, quantity, amount);
        img.addTotals(quantity, amount, hour);
        fuzz::require(img.bytes().size() == core::DailyReportImage::Size, "the image keeps its size");
    }
    return 0;
}
