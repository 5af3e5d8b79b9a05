/*
 * Brings the import program to the point where work may begin: it claims the single instance,
 * settles the business day and checks for that day's daily report. settle() must run before the
 * day files are asked for, as they belong to the day it starts.
 */
#include "StartUp.h"

#include <platform/Paths.h>

using namespace Qt::StringLiterals;

namespace scanload {

QString alreadyRunningText() {
    return u"すでにプログラムが起動しています。"_s;
}

bool claimInstance(plat::SingleInstance& instance, plat::Prompt& prompt) {
    if (instance.acquire())
        return true;
    // A reason given by the instance object is shown on a second line under the general text.
    prompt.message(instance.errorText().isEmpty() ? alreadyRunningText()
                                                  : alreadyRunningText() + u"\n"_s + instance.errorText());
    return false;
}

QString StartUp::registerNotice() {
    return u"\nこのプログラムを実行中の間は販売画面を閉じてください\n\nまた、他局でのレジ処理も行わないでください\n"_s;
}

StartUp::StartUp(core::StoreServices& ctx) : m_ctx(ctx), m_files(ctx.settings, ctx.clock, ctx.prompt) {}

core::DayFiles StartUp::dayFiles() {
    m_files.open();
    m_files.openLanLock();
    return m_files.files();
}

QString StartUp::resultFolder() const {
    return plat::paths::join(m_ctx.settings.inst.installDir, u"\\EXH"_s);
}

StartUp::Outcome StartUp::settle() {
    const core::Settings& s = m_ctx.settings;
    core::BusinessDay& day = m_files.businessDay();
    // Set before the checks, so businessDay() and day() also answer after a refusal.
    m_settled = true;
    // The business day, and the register's daily report of that day, which this program always
    // requires.
    if (!day.start() || !plat::paths::exists(s.inst.dailyReport(day.day(), s.shopCode))) {
        m_ctx.prompt.message(core::BusinessDay::missingReportText());
        return Outcome::Refused;
    }
    // Reached after both checks have passed, so a refused start creates no folder.
    plat::paths::makeDirs(resultFolder());
    m_ctx.prompt.message(registerNotice());
    return Outcome::Ready;
}

} // namespace scanload
