#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QTextStream>

namespace storedb {

// The progress of a long step on a terminal, as Debian's own tools show it: one line rewritten in
// place with the step, the percentage, what is done of how much and the rate, redrawn a few times
// a second, ended with a new line when the step is done. Silent without a stream (the output is
// not a terminal: a log file, a pipe, a test).
class ProgressLine {
public:
    // out: the terminal's stream, or nullptr for none.
    explicit ProgressLine(QTextStream* out) : m_out(out) {}
    ~ProgressLine() { end(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool shown() const { return m_out != nullptr; }

    // Starts a step of `total` units (rows, bytes, tables); ends the one before.
    void begin(const QString& step, qint64 total, const QString& unit);
    // So much of the step is done.
    void update(qint64 done);
    // The step is done: its line drawn once more at its last count, then a new line.
    void end();

    // "goods: 42% (1,260 of 3,000 rows, 2,520 rows/s)"; bytes in KiB, MiB as they grow. A total of
    // 0 shows no percentage; no rate before a tenth of a second has passed.
    static QString text(const QString& step, qint64 done, qint64 total, const QString& unit, qint64 ms);

private:
    void draw();

    QTextStream* m_out;
    QString m_step, m_unit;
    qint64 m_total = 0, m_done = 0;
    qint64 m_drawnAt = -1;
    int m_width = 0; // of the line drawn last, to blank what a shorter one leaves
    bool m_active = false;
    QElapsedTimer m_timer;
};

} // namespace storedb
