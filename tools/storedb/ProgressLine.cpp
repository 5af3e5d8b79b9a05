/*
 * Formats a step's progress and redraws it on one terminal line. begin() closes the step before,
 * resets the counts and starts the timer; update() stores the count and redraws once enough time
 * has passed; end() draws the last count and moves to a new line. Without a stream the counts are
 * kept but nothing is written.
 */
#include "ProgressLine.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace storedb {

namespace {

constexpr qint64 RedrawMs = 200;

QString amount(qint64 n, const QString& unit) {
    const QLocale c(QLocale::English, QLocale::UnitedStates); // 1,234,567
    if (unit != u"bytes")
        return c.toString(n);
    if (n >= 10 * 1024 * 1024)
        return QString::number(double(n) / (1024.0 * 1024.0), 'f', 1) + u" MiB"_s;
    if (n >= 10 * 1024)
        return QString::number(double(n) / 1024.0, 'f', 1) + u" KiB"_s;
    return c.toString(n) + u" B"_s;
}

} // namespace

QString ProgressLine::text(const QString& step, qint64 done, qint64 total, const QString& unit, qint64 ms) {
    const bool bytes = unit == u"bytes";
    QString line = step + u": "_s;
    // Clamped because the count may run past the total; the division truncates, so 1,270 of 3,000
    // shows 42%.
    if (total > 0)
        line += QString::number(qBound(qint64(0), done * 100 / total, qint64(100))) + u"% ("_s +
                amount(done, unit) + u" of "_s + amount(total, unit) + (bytes ? QString() : u' ' + unit);
    else
        line += u"("_s + amount(done, unit) + (bytes ? QString() : u' ' + unit);
    if (ms >= 100) {
        // The average since begin(), not since the last redraw.
        const qint64 rate = done * 1000 / ms;
        line += u", "_s + amount(rate, unit) + (bytes ? u"/s"_s : u' ' + unit + u"/s"_s);
    }
    return line + u')';
}

void ProgressLine::begin(const QString& step, qint64 total, const QString& unit) {
    end();
    m_step = step;
    m_unit = unit;
    m_total = total;
    m_done = 0;
    m_drawnAt = -1;
    m_active = true;
    m_timer.start();
    if (m_out)
        draw();
}

void ProgressLine::update(qint64 done) {
    m_done = done;
    if (!m_out || !m_active)
        return;
    if (m_timer.elapsed() - m_drawnAt >= RedrawMs)
        draw();
}

void ProgressLine::end() {
    if (!m_active)
        return;
    // Cleared first, so a second end(), such as the destructor's, writes nothing.
    m_active = false;
    if (!m_out)
        return;
    draw();
    *m_out << u'\n';
    m_out->flush();
    m_width = 0;
}

void ProgressLine::draw() {
    m_drawnAt = m_timer.elapsed();
    const QString line = text(m_step, m_done, m_total, m_unit, m_drawnAt);
    *m_out << u'\r' << line;
    // After a line of 40 characters, one of 37 is followed by 3 blanks.
    if (line.size() < m_width)
        *m_out << QString(m_width - line.size(), u' ');
    m_width = int(line.size());
    m_out->flush();
}

} // namespace storedb
