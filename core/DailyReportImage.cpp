/*
 * Keeps the department, recycle, hour and day figures of a daily report inside one 65536-byte
 * array, reading and writing them at fixed offsets. No figure is cached outside the array, so each
 * addition reads the stored number, adds to it and puts it back. The department tables run in
 * parallel: one slot number addresses a code, two records and a value, and an insertion has to
 * shift all four together.
 */
#include "DailyReportImage.h"

#include "LittleEndian.h"

#include <cstring>
#include <stdexcept>

namespace core {

namespace {
// Slot 1 starts at 400 + 78 = 478; slot 199 ends at 16000, where the second table begins.
int rec(int slot) {
    return DailyReportImage::Records + slot * DailyReportImage::RecordSize;
}
int second(int slot) {
    return DailyReportImage::SecondTable + slot * DailyReportImage::RecordSize;
}
// Department 150 lies at 32400 + 50 × 78 = 36300.
int recycle(int department) {
    return DailyReportImage::Recycle +
           (department - DailyReportImage::FirstRecycle) * DailyReportImage::RecordSize;
}
} // namespace

DailyReportImage::DailyReportImage() : m_b(Size, '\0') {}

DailyReportImage::DailyReportImage(QByteArray bytes) : m_b(std::move(bytes)) {
    // Later copies and clears use raw offsets without a bounds check, so the size has to be
    // settled here.
    if (m_b.size() != Size)
        throw std::invalid_argument("a daily report image is 65536 bytes");
}

int DailyReportImage::code(int slot) const {
    return le::getU16(m_b, CodeTable + 2 * slot);
}
qint16 DailyReportImage::quantity(int slot) const {
    return le::get16(m_b, rec(slot));
}
qint32 DailyReportImage::amount(int slot) const {
    return le::get32(m_b, rec(slot) + 2);
}
QByteArray DailyReportImage::record(int slot) const {
    return m_b.mid(rec(slot), RecordSize);
}
QByteArray DailyReportImage::secondRecord(int slot) const {
    return m_b.mid(second(slot), RecordSize);
}
qint16 DailyReportImage::secondQuantity(int slot) const {
    return le::get16(m_b, second(slot));
}
qint32 DailyReportImage::value(int slot) const {
    return le::get32(m_b, Values + 4 * slot);
}

// The amount is not looked at: a slot with code and both quantities 0 counts as free even if an
// amount is left in it.
bool DailyReportImage::isFree(int slot) const {
    return code(slot) == 0 && quantity(slot) == 0 && secondQuantity(slot) == 0;
}

qint16 DailyReportImage::recycleQuantity(int department) const {
    return le::get16(m_b, recycle(department));
}
qint32 DailyReportImage::recycleAmount(int department) const {
    return le::get32(m_b, recycle(department) + 2);
}
qint16 DailyReportImage::hourCount(int hour) const {
    return le::get16(m_b, HourCounts + 2 * hour);
}
qint32 DailyReportImage::hourAmount(int hour) const {
    return le::get32(m_b, HourAmounts + 4 * hour);
}
qint16 DailyReportImage::dayQuantity() const {
    return le::get16(m_b, DayQuantity);
}
qint32 DailyReportImage::dayAmount() const {
    return le::get32(m_b, DayAmount);
}

// Overwrites the target and leaves the source as it was, so the caller must clear or refill the
// source.
void DailyReportImage::moveSlot(int from, int to) {
    char* d = m_b.data();
    std::memcpy(d + CodeTable + 2 * to, d + CodeTable + 2 * from, 2);
    std::memcpy(d + rec(to), d + rec(from), RecordSize);
    std::memcpy(d + second(to), d + second(from), RecordSize);
    std::memcpy(d + Values + 4 * to, d + Values + 4 * from, 4);
}

void DailyReportImage::clearSlot(int slot) {
    char* d = m_b.data();
    std::memset(d + CodeTable + 2 * slot, 0, 2);
    std::memset(d + rec(slot), 0, RecordSize);
    std::memset(d + second(slot), 0, RecordSize);
    std::memset(d + Values + 4 * slot, 0, 4);
}

bool DailyReportImage::addToDepartment(int department, qint64 q, qint64 a) {
    int firstFree = -1;
    for (int slot = 0; slot < Departments; ++slot) {
        // The search ends at the first free slot, so the used slots must be contiguous from slot
        // 0.
        if (isFree(slot)) {
            firstFree = slot;
            break;
        }
        if (code(slot) == department) {
            le::put16(m_b, rec(slot), quantity(slot) + q);
            le::put32(m_b, rec(slot) + 2, amount(slot) + a);
            return true;
        }
    }
    if (firstFree < 0)
        return false;
    int at = firstFree;
    // With codes 101, 103 and then a free slot, adding 102 gives at = 1: 103 moves to slot 2 and
    // 102 takes slot 1. Without a larger code, the free slot itself is used.
    for (int slot = 0; slot < firstFree; ++slot) {
        if (code(slot) > department) {
            at = slot;
            break;
        }
    }
    // Runs downwards so that each slot is copied before its neighbour overwrites it.
    for (int slot = firstFree; slot > at; --slot)
        moveSlot(slot - 1, slot);
    // A new department starts from nothing: the whole slot is cleared, so no byte of the
    // neighbour that moved up stays behind in it.
    clearSlot(at);
    le::put16(m_b, CodeTable + 2 * at, department);
    le::put16(m_b, rec(at), q);
    le::put32(m_b, rec(at) + 2, a);
    return true;
}

void DailyReportImage::addToRecycle(int department, qint64 q, qint64 a) {
    // Department 99 would give offset 32322, inside the value table, so codes outside the range
    // are ignored.
    if (department < FirstRecycle || department >= FirstRecycle + RecycleCount)
        return;
    le::put16(m_b, recycle(department), recycleQuantity(department) + q);
    le::put32(m_b, recycle(department) + 2, recycleAmount(department) + a);
}

void DailyReportImage::addTotals(qint64 q, qint64 a, int hour) {
    le::put16(m_b, DayQuantity, dayQuantity() + q);
    le::put32(m_b, DayAmount, dayAmount() + a);
    // An hour outside 0 … 23 still counts in the day totals. The hour count rises by one per call,
    // whatever the quantity.
    if (hour >= 0 && hour < 24) {
        le::put16(m_b, HourCounts + 2 * hour, hourCount(hour) + 1);
        le::put32(m_b, HourAmounts + 4 * hour, hourAmount(hour) + a);
    }
}

// Neither shifts nor sorts: the caller keeps the codes ascending, and the slot's other bytes stay.
void DailyReportImage::setDepartment(int slot, int department, qint64 q, qint64 a) {
    le::put16(m_b, CodeTable + 2 * slot, department);
    le::put16(m_b, rec(slot), q);
    le::put32(m_b, rec(slot) + 2, a);
}

} // namespace core
