/*
 * Posts sales lines into a fixed-size daily report image on disk, under a region lock so that
 * programs taking the same lock update it one at a time. prepare and update both run through
 * cycle, which opens, locks, sizes and reads the file, then, when given lines, applies them in
 * memory and writes the whole image back. Opening, reading and writing go through retry, which
 * logs failures and asks the operator before another round. A journal, when passed, gets the byte
 * changes before the write and is closed after it, so an interrupted update can be judged later by
 * comparing those bytes with the file.
 */
#include "DailyReport.h"

#include "BusinessDay.h"

#include <platform/Paths.h>

#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace core {

namespace {
constexpr int PauseMs = 200; // between two tries of opening, reading or writing the file
} // namespace

// Lists the runs of bytes that differ, in ascending offset and without overlap, each with its old
// and new bytes. Only the length common to both arrays is compared.
QList<ImageChange> imageChanges(const QByteArray& before, const QByteArray& after) {
    QList<ImageChange> changes;
    const qsizetype n = std::min(before.size(), after.size());
    const char* b = before.constData();
    const char* a = after.constData();
    // An update changes a few dozen bytes of the 64 KB: the equal stretches between them are
    // passed a block at a time (memcmp), the bytes of a block that differs one by one.
    constexpr qsizetype Block = 64;
    for (qsizetype i = 0; i < n;) {
        // The block compare is tried only at multiples of 64 with a full block left, so memcmp
        // stays inside both arrays. After a run ends mid-block, bytes are stepped singly up to the
        // next multiple.
        if (i % Block == 0 && i + Block <= n && std::memcmp(b + i, a + i, Block) == 0) {
            i += Block;
            continue;
        }
        if (b[i] == a[i]) {
            ++i;
            continue;
        }
        // end is one past the last differing byte, and the window moves with it. With differences
        // at 10 and 15, end goes from 11 to 16 and the run holds 6 bytes; a further difference at
        // 23 would still join, one at 24 would start a new run.
        qsizetype end = i + 1;
        // Runs a few equal bytes apart are one run: fewer, larger records of the same bytes.
        for (qsizetype k = end; k < n && k < end + 8; ++k)
            if (b[k] != a[k])
                end = k + 1;
        changes.append({i, before.mid(i, end - i), after.mid(i, end - i)});
        i = end;
    }
    return changes;
}

// Each run becomes offset:before:after, the offset decimal and the bytes in hex, joined by
// semicolons. Bytes 05 00 turned into 07 00 at offset 16 give "16:0500:0700"; no changes give an
// empty text.
QString changesText(const QList<ImageChange>& changes) {
    QStringList runs;
    for (const ImageChange& c : changes)
        runs << u"%1:%2:%3"_s.arg(c.offset).arg(QString::fromLatin1(c.before.toHex()),
                                                QString::fromLatin1(c.after.toHex()));
    return runs.join(u';');
}

// Reads the form changesText writes. Empty text is a valid empty list, while one malformed run
// rejects the whole text with nullopt, so a caller must tell the two apart.
std::optional<QList<ImageChange>> changesFromText(const QString& text) {
    QList<ImageChange> changes;
    if (text.isEmpty())
        return changes;
    for (const QString& run : text.split(u';')) {
        const QStringList parts = run.split(u':');
        bool ok = false;
        const qint64 offset = parts.size() == 3 ? parts[0].toLongLong(&ok) : -1;
        if (!ok || offset < 0)
            return std::nullopt;
        ImageChange c{offset, QByteArray::fromHex(parts[1].toLatin1()),
                      QByteArray::fromHex(parts[2].toLatin1())};
        // fromHex skips characters that are not hex instead of failing, hence the check against
        // the text length: "zz" yields 0 bytes for 2 characters and is refused. A run may end
        // exactly at the image size but not beyond it.
        if (c.before.size() != c.after.size() || c.before.size() * 2 != parts[1].size() ||
            c.offset + c.before.size() > DailyReportImage::Size)
            return std::nullopt;
        changes.append(std::move(c));
    }
    return changes;
}

// Written or NotWritten needs all runs to agree. A mix of old and new bytes, bytes matching
// neither, or an empty list gives Undecided, as does a list whose old and new bytes are equal
// throughout.
ChangeSeen changeSeen(const QByteArray& image, const QList<ImageChange>& changes) {
    bool allAfter = true, allBefore = true;
    for (const ImageChange& c : changes) {
        const QByteArray now = image.mid(c.offset, c.before.size());
        allAfter = allAfter && now == c.after;
        allBefore = allBefore && now == c.before;
    }
    if (changes.isEmpty() || (allAfter && allBefore))
        return ChangeSeen::Undecided;
    return allAfter ? ChangeSeen::Written : allBefore ? ChangeSeen::NotWritten : ChangeSeen::Undecided;
}

DailyReport::DailyReport(const Settings& settings, const plat::Clock& clock, plat::Prompt& prompt,
                         OperationLog& log, plat::LockWait wait)
    : m_s(settings), m_clock(clock), m_prompt(prompt), m_log(log), m_wait(std::move(wait)) {}

QString DailyReport::shopPath(const QString& businessDay) const {
    return m_s.inst.dailyReport(businessDay, m_s.shopCode);
}

QString DailyReport::stationPath(const QString& businessDay) const {
    return m_s.inst.stationReport(businessDay, m_s.shopCode, m_s.station);
}

QString DailyReport::wrongSizeText(const QString& path, qint64 size) {
    return u"日報ファイルの大きさが正しくありません！\n%1\n%2バイト（正しくは65536バイト）のため更新しません"_s
        .arg(path)
        .arg(size);
}

// The first three characters as a number from 1 to 999: "012..." gives 12. Short codes, "000" and
// anything but ASCII digits give -1.
int DailyReport::department(const QString& goodsCode) {
    if (goodsCode.size() < 3)
        return -1;
    int d = 0;
    for (int i = 0; i < 3; ++i) {
        const QChar c = goodsCode[i];
        if (c < u'0' || c > u'9')
            return -1;
        d = d * 10 + (c.unicode() - u'0');
    }
    return d == 0 ? -1 : d;
}

// On a return only the quantity changes sign, so 2 pieces count as -2; the amount is added as the
// caller supplies it. Lines that find no department are handed back for the log and do not stop
// the others.
QList<DailyReport::Skipped> DailyReport::apply(DailyReportImage& image, const QList<ReportLine>& lines,
                                               bool isReturn, bool recycleUse, int hour) {
    QList<Skipped> skipped;
    qint64 totalQuantity = 0, totalAmount = 0;
    for (const ReportLine& l : lines) {
        const qint64 q = isReturn ? -l.quantity : l.quantity;
        totalQuantity += q;
        totalAmount += l.amount;
        const int dep = department(l.goodsCode);
        if (dep < 0) {
            skipped.append({l.goodsCode, u"部門不正"_s});
            continue;
        }
        if (recycleUse && l.goodsCode.startsWith(u'1') && l.goodsCode.mid(9, 3) != u"000")
            image.addToRecycle(dep, q, l.amount);
        else if (!image.addToDepartment(dep, q, l.amount))
            skipped.append({l.goodsCode, u"部門満杯"_s});
    }
    // Added once per call, with skipped lines included, so the totals can differ from the sum over
    // the departments.
    image.addTotals(totalQuantity, totalAmount, hour);
    return skipped;
}

// Without an m_sleep function the calling thread itself is blocked for the pause.
void DailyReport::pause() const {
    if (m_sleep)
        m_sleep(PauseMs);
    else
        QThread::msleep(PauseMs);
}

// Tries a step TriesPerRound times, logging every failure with its count; then asks whether to
// try another round.
bool DailyReport::retry(Step step, const std::function<bool()>& attempt) {
    // Both tables are indexed by the Step value, so their order must follow that enumeration.
    static const QString titles[] = {u"ｴﾗｰ:日報OPEN"_s, u"ｴﾗｰ:日報READ"_s, u"ｴﾗｰ:日報WRITE"_s};
    static const QString questions[] = {u"日報が使用できません！\nリトライしますか？"_s,
                                        u"日報を読み込みできません！\nリトライしますか？"_s,
                                        u"日報に書込みできません！\nリトライしますか？"_s};
    const int i = static_cast<int>(step);
    // Runs on across rounds: the first failure after the operator agrees to go on is logged as
    // TriesPerRound + 1.
    int count = 0;
    for (;;) {
        for (int t = 0; t < TriesPerRound; ++t) {
            ++count;
            if (attempt())
                return true;
            m_log.writeEvent(titles[i], u"%1回目"_s.arg(count), {}, u"伝票No:%1"_s.arg(m_log.serial()));
            if (t + 1 < TriesPerRound)
                pause();
        }
        if (!m_prompt.warningYesNo(questions[i]))
            return false;
    }
}

// With lines null the file is only created if allowed, checked and read. False leaves the reason
// in m_error; true means the file is ready or the lines are in it.
bool DailyReport::cycle(const QString& path, bool mayCreate, const QList<ReportLine>* lines, bool isReturn,
                        ReportJournal* journal) {
    m_error.clear();
    const bool existed = plat::paths::exists(path);
    if (!existed && !mayCreate) {
        // The shop's daily report is the register program's: a missing one is never made here.
        m_error = BusinessDay::missingReportText();
        m_prompt.error(m_error);
        return false;
    }
    if (!existed)
        plat::paths::makeDirs(QFileInfo(path).path());

    // Declared before the release guard below, so that on leaving, the guard runs first and still
    // has an open file to unlock.
    plat::PosixFile f;
    const auto mode = existed ? plat::PosixFile::ReadWrite : plat::PosixFile::ReadWriteCreate;
    if (!retry(Step::Open, [&] { return f.open(path, mode); })) {
        m_error = u"日報が使用できません！\n%1\n%2"_s.arg(path, f.errorText());
        return false;
    }

    QString err;
    if (!plat::lockWithWait(f.fd(), LockOffset, LockLength, m_wait, &err)) {
        // An empty err stands for a wait that was given up: the reason goes to m_error only,
        // without an error box.
        if (err.isEmpty()) {
            m_error = u"日報ファイルの順番待ちを取り消しました\n%1"_s.arg(path);
        } else {
            m_error = u"日報ファイルをロックできません！\n%1\n%2"_s.arg(path, err);
            m_prompt.error(m_error);
        }
        return false;
    }
    // The region is released once; when that fails, closing the file releases it. A journal's
    // error leaves through the guard, which releases it too.
    bool locked = true;
    const auto unlock = [&] {
        if (!locked)
            return;
        locked = false;
        QString e;
        const bool released = m_unlock ? m_unlock(f.fd(), LockOffset, LockLength, &e)
                                       : plat::RangeLock::unlock(f.fd(), LockOffset, LockLength, &e);
        if (!released)
            m_log.writeEvent(u"ｴﾗｰ:日報UNLOCK"_s, {}, {}, e);
        f.close();
    };
    // The lambda refers to the same locked flag as the explicit calls, so after one of those the
    // guard's call does nothing.
    struct Release {
        const std::function<void()> release;
        ~Release() { release(); }
    } release{unlock};

    DailyReportImage image;
    const qint64 size = f.size();
    // Decided by the size under the lock, not by the earlier existence test, since another program
    // may have filled the file in between. An empty file that may not be created here falls
    // through to the wrong size refusal.
    if (size == 0 && mayCreate) {
        if (!retry(Step::Write, [&] { return f.writeAt(0, image.bytes()) && f.sync(); })) {
            m_error = u"日報に書込みできません！\n%1\n%2"_s.arg(path, f.errorText());
            // A short image would be refused for good as the wrong size; empty, the next cycle
            // makes it again.
            f.truncate(0);
            unlock();
            return false;
        }
        m_log.writeEvent(u"日報作成"_s, {}, {}, u"伝票No:%1"_s.arg(m_log.serial()));
    } else if (size != DailyReportImage::Size) {
        m_error = wrongSizeText(path, size);
        m_prompt.error(m_error);
        unlock();
        return false;
    } else {
        QByteArray bytes;
        if (!retry(Step::Read, [&] { return f.readAt(0, DailyReportImage::Size, &bytes); })) {
            m_error = u"日報を読み込みできません！\n%1\n%2"_s.arg(path, f.errorText());
            unlock();
            return false;
        }
        image = DailyReportImage(std::move(bytes));
    }

    if (lines) {
        // Updates that a program began under this lock and never ended are settled first; this
        // one may be among them, already written.
        if (journal && !journal->settle(path, image.bytes())) {
            // Reported as success: applying the lines again would count them twice.
            unlock();
            return true;
        }
        // A copy, because apply changes the image in place and the journal needs the bytes from
        // before.
        const QByteArray before = image.bytes();
        const QList<Skipped> skipped =
            apply(image, *lines, isReturn, m_s.on(m_s.recycleUse), m_clock.now().time().hour());
        // Must come before the write: if the program ends midway, the recorded runs are what the
        // file can be compared with.
        if (journal)
            journal->begin(imageChanges(before, image.bytes()));
        if (!retry(Step::Write, [&] { return f.writeAt(0, image.bytes()) && f.sync(); })) {
            m_error = u"日報に書込みできません！\n%1\n%2"_s.arg(path, f.errorText());
            // What the file holds now is settled by whoever takes the lock next: written whole,
            // not at all, or neither, as the bytes show.
            unlock();
            return false;
        }
        // Reached only after the write and its sync succeeded; a failed write leaves the journal
        // entry open for the next settle.
        if (journal)
            journal->end();
        unlock();
        // Logged after the unlock, so other programs do not wait for it, and only for lines whose
        // update was written.
        for (const Skipped& s : skipped)
            m_log.writeEvent(u"ｴﾗｰ:日報部門"_s, s.reason, {}, s.goodsCode);
        return true;
    }
    unlock();
    return true;
}

bool DailyReport::prepare(const QString& path, bool mayCreate) {
    return cycle(path, mayCreate, nullptr, false, nullptr);
}

bool DailyReport::prepareAll(const QString& businessDay) {
    bool ok = prepare(shopPath(businessDay), false);
    // The station's report is prepared even when the shop's failed, because the call stands left
    // of the && ok.
    if (m_s.lanMode())
        ok = prepare(stationPath(businessDay), true) && ok;
    return ok;
}

bool DailyReport::update(const QString& path, bool mayCreate, const QList<ReportLine>& lines, bool isReturn,
                         ReportJournal* journal) {
    return cycle(path, mayCreate, &lines, isReturn, journal);
}

} // namespace core
