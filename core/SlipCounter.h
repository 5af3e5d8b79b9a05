#pragma once

#include <QString>

namespace core {

// The slip counter file Numwrite.ini, [Bill] BillNumber: the serial of the next slip. Read before
// each posting and written after the posting's commit; the rest of the file is kept as it was.
class SlipCounter {
public:
    static constexpr int MaxSerial = 9999;

    explicit SlipCounter(QString path) : m_path(std::move(path)) {}
    QString path() const { return m_path; }

    // BillNumber as the file holds it; 1 when the file or the key is missing or not a number.
    qint64 read() const;
    // The serial after this one: 1 after 9999.
    static int next(int serial) { return serial >= MaxSerial ? 1 : serial + 1; }
    // Whether a posting of the order entry window's mode 0..3 moves the counter on: an order, a
    // purchase not made against a loaded order, a purchase return. An order correction and a
    // purchase against an order reuse the order's serial.
    static bool advancesAfter(int mode, bool loadedSlip);

    // Writes BillNumber = next(postedSerial). False with errorText() when the file cannot be written.
    bool advance(int postedSerial);
    bool write(int value);
    QString errorText() const { return m_error; }

private:
    QString m_path;
    QString m_error;
};

} // namespace core
