// The daily report update on any image: the input's first 65536 bytes (zero-padded) are the file,
// the rest a list of additions (department code, quantity, amount, hour). The image keeps its size,
// a department taken in is found at one slot, and the codes in use stay ascending when they were.
#include "FuzzInput.h"

#include <core/DailyReportImage.h>
#include <core/LittleEndian.h>

namespace {

bool ascending(const core::DailyReportImage& img) {
    int last = 0;
    for (int slot = 0; slot < core::DailyReportImage::Departments; ++slot) {
        const int code = img.code(slot);
        if (code == 0)
            continue;
        if (code <= last)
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
    const bool wasAscending = ascending(img);
    for (qsizetype at = core::DailyReportImage::Size; at + 9 <= in.size(); at += 9) {
        const int code = int(core::le::get16(in, at)) % 1000;
        const qint64 quantity = qint16(core::le::get16(in, at + 2));
        const qint64 amount = qint32(core::le::get32(in, at + 4));
        const int hour = static_cast<unsigned char>(in[at + 8]) % 24;
        if (img.addToDepartment(code, quantity, amount) && code != 0 && wasAscending) {
            int found = 0;
            for (int slot = 0; slot < core::DailyReportImage::Departments; ++slot)
                found += img.code(slot) == code ? 1 : 0;
            fuzz::require(found == 1, "a department is at one slot");
            fuzz::require(ascending(img), "the codes stay ascending");
        }
        if (code >= core::DailyReportImage::FirstRecycle &&
            code < core::DailyReportImage::FirstRecycle + core::DailyReportImage::RecycleCount)
            img.addToRecycle(code, quantity, amount);
        img.addTotals(quantity, amount, hour);
        fuzz::require(img.bytes().size() == core::DailyReportImage::Size, "the image keeps its size");
    }
    return 0;
}
