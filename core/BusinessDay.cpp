#include "BusinessDay.h"

#include <platform/Paths.h>

using namespace Qt::StringLiterals;

namespace core {

QString BusinessDay::missingReportText() {
    return u"日報ファイルが作成されていません！\nレジ画面を一度起動し、終了させてから\n再度起動させてください"_s;
}
QString BusinessDay::closePassedText() {
    return u"中間締め時刻を過ぎました。レジ画面を再起動後にこのプログラムも再起動してください"_s;
}
QString BusinessDay::dayChangedText() {
    return u"日付変更時刻を過ぎました。レジ画面を再起動後にこのプログラムも再起動してください"_s;
}
QString BusinessDay::importBoxTitle() {
    return u"エラー"_s;
}

BusinessDay::BusinessDay(const Settings& settings, const plat::Clock& clock, FileExists exists)
    : m_s(settings), m_clock(clock), m_exists(std::move(exists)) {
    if (!m_exists)
        m_exists = [](const QString& path) { return plat::paths::exists(path); };
}

QString BusinessDay::businessDayDigits(const QString& text) {
    return text.mid(0, 4) + text.mid(5, 2) + text.mid(8, 2);
}

QDate BusinessDay::parseBusinessDay(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() < 10)
        return {};
    const QString digits = businessDayDigits(t);
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return {};
    return QDate(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
}

QDate BusinessDay::dayByChangeHour(const QDateTime& now, int dayLimitTime) {
    const QDate today = now.date();
    return (dayLimitTime != 0 && now.time().hour() < dayLimitTime) ? today.addDays(-1) : today;
}

bool BusinessDay::koshin() const {
    return m_s.on(m_s.koshinTimeUse);
}

// The import program has no setting that waives the file test; the order entry program skips it
// with NipCheck "YES", at start and in every re-check.
bool BusinessDay::testsReportFile() const {
    return m_s.program != Program::Procura || !m_s.on(m_s.nipCheck);
}

QString BusinessDay::day() const {
    return m_date.isValid() ? m_date.toString(u"yyyyMMdd"_s) : QString();
}

QString BusinessDay::dailyReportPath() const {
    return m_s.inst.dailyReport(day(), m_s.shopCode);
}

bool BusinessDay::reportExists() const {
    return m_exists(dailyReportPath());
}

void BusinessDay::stop(const QString& text) {
    m_stopped = true;
    m_stopText = text;
}

bool BusinessDay::start() {
    m_start = m_clock.now();
    m_settingsDay = m_s.businessDay;
    const QDate today = m_start.date();
    const int hour = m_start.time().hour();
    if (koshin()) {
        if (hour < m_s.koshinTime) {
            m_date = today;
        } else {
            // After the intermediate close the register moves BusinessDay on to a later day; until
            // it has, there is no day to post into.
            const QDate registerDay = parseBusinessDay(m_settingsDay);
            if (!registerDay.isValid() || registerDay <= today) {
                stop(missingReportText());
                return false;
            }
            m_date = registerDay;
        }
    } else {
        m_date = dayByChangeHour(m_start, m_s.dayLimitTime);
    }
    if (testsReportFile() && !reportExists()) {
        stop(missingReportText());
        return false;
    }
    return true;
}

// The close hour (KoshinTimeUse "YES") or the day-change hour of today when it has come, else of
// yesterday: a program that slept through a whole day still sees the limit it missed.
BusinessDay::Limit BusinessDay::latestLimit(const QDateTime& now) const {
    const int hour = koshin() ? m_s.koshinTime : m_s.dayLimitTime;
    QDateTime at = now;
    at.setTime(QTime(0, 0));
    at = at.addSecs(qint64(hour) * 3600);
    if (at <= now)
        return {at, true};
    return {at.addDays(-1), false};
}

// The day a start at this moment would settle by the hours: after today's intermediate close the
// next day, after today's day-change hour today.
QDate BusinessDay::dayAfterStop(const QDateTime& now) const {
    const bool todaysPassed = latestLimit(now).today;
    if (koshin())
        return todaysPassed ? now.date().addDays(1) : now.date();
    return todaysPassed ? now.date() : now.date().addDays(-1);
}

bool BusinessDay::recheckOrderEntry(const MessageLine& messageLine) {
    const auto show = [&](const QString& text) {
        if (messageLine)
            messageLine(text);
    };
    if (m_stopped) {
        show(m_stopText);
        return false;
    }
    m_settingsDay = m_s.readBusinessDay();
    const QDateTime now = m_clock.now();
    if (m_start < latestLimit(now).at) {
        m_date = dayAfterStop(now);
        stop(koshin() ? closePassedText() : dayChangedText());
        show(m_stopText);
        return false;
    }
    if (testsReportFile() && !reportExists()) {
        stop(missingReportText());
        show(m_stopText);
        return false;
    }
    return true;
}

bool BusinessDay::recheckImport(plat::Prompt& prompt) {
    m_settingsDay = m_s.readBusinessDay();
    const QDateTime now = m_clock.now();
    const Limit limit = latestLimit(now);
    if (m_start < limit.at) {
        prompt.error(koshin() ? closePassedText() : dayChangedText(), importBoxTitle());
        return false;
    }
    // Started after today's limit: the day's file was there at start; no file is tested.
    if (limit.today)
        return true;
    if (testsReportFile() && !reportExists()) {
        prompt.error(missingReportText(), importBoxTitle());
        return false;
    }
    return true;
}

} // namespace core
