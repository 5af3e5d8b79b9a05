#pragma once

#include <QByteArray>

namespace core {

// The daily report file's image: exactly 65536 bytes, little-endian integers, packed structures.
// This system reads and writes the department tables, the recycle records and the totals; every
// other byte belongs to the register program and is kept as it is.
class DailyReportImage {
public:
    static constexpr int Size = 65536;
    static constexpr int Departments = 200;
    static constexpr int RecordSize = 78;
    static constexpr int CodeTable = 0;       // 200 × 16-bit department codes, ascending; 0 is free
    static constexpr int Records = 400;       // 200 × 78: +0 16-bit quantity, +2 32-bit amount
    static constexpr int SecondTable = 16000; // 200 × 78, the register program's, parallel
    static constexpr int Values = 31600;      // 200 × 32-bit, the register program's, parallel
    static constexpr int Recycle = 32400;     // 100 × 78 for departments 100 … 199
    static constexpr int FirstRecycle = 100;
    static constexpr int RecycleCount = 100;
    static constexpr int HourCounts = 56248;  // 24 × 16-bit postings per hour
    static constexpr int HourAmounts = 56440; // 24 × 32-bit amount per hour
    static constexpr int DayQuantity = 56632; // 16-bit
    static constexpr int DayAmount = 56634;   // 32-bit

    // 65536 zero bytes: a new file.
    DailyReportImage();
    // Takes an image read from a file; bytes.size() must be Size.
    explicit DailyReportImage(QByteArray bytes);

    const QByteArray& bytes() const { return m_b; }

    int code(int slot) const;
    qint16 quantity(int slot) const;
    qint32 amount(int slot) const;
    QByteArray record(int slot) const; // the 78 bytes of the department record
    QByteArray secondRecord(int slot) const;
    qint16 secondQuantity(int slot) const;
    qint32 value(int slot) const;
    // A slot is free when its code, its quantity and its second-table quantity are all 0.
    bool isFree(int slot) const;

    qint16 recycleQuantity(int department) const; // 100 … 199
    qint32 recycleAmount(int department) const;
    qint16 hourCount(int hour) const;
    qint32 hourAmount(int hour) const;
    qint16 dayQuantity() const;
    qint32 dayAmount() const;

    // Adds to the department's slot; a department not yet in the table is inserted where the codes
    // stay ascending (the slots from there up to the first free one move up one place in all the
    // parallel tables). False when the code is absent and no slot is free: nothing changes.
    bool addToDepartment(int code, qint64 quantity, qint64 amount);
    // Adds to the recycle record of a department 100 … 199.
    void addToRecycle(int department, qint64 quantity, qint64 amount);
    // Day totals, and the count and amount of the hour 0 … 23.
    void addTotals(qint64 quantity, qint64 amount, int hour);

    // For building test images and files: the department slot as the register program would have it.
    void setDepartment(int slot, int code, qint64 quantity, qint64 amount);
    char* data() { return m_b.data(); }

private:
    void moveSlot(int from, int to);
    void clearSlot(int slot);

    QByteArray m_b;
};

} // namespace core
