#pragma once

#include <core/StoreServices.h>

#include <core/BusinessDay.h>
#include <core/DayFileSet.h>
#include <platform/SingleInstance.h>

#include <QString>

#include <memory>

namespace scanload {

// The single-instance name of the import program.
inline constexpr const char16_t* InstanceName = u"ScanloadChk";

// Takes the program's single-instance name; when another copy holds it, says so through the
// prompt and returns false (the program then ends with exit code 1).
bool claimInstance(plat::SingleInstance& instance, plat::Prompt& prompt);
QString alreadyRunningText();

// The start-up of the import program that needs no window: the business day with its refusal,
// the daily report, the folder of the result files. Messages go out through the context's prompt.
class StartUp {
public:
    enum class Outcome {
        Ready,   // the business day is settled and the daily report exists
        Refused, // the refusal was shown: the window closes
    };

    // Shown once the start-up is ready: the register must stay closed while this program runs.
    static QString registerNotice();

    explicit StartUp(core::StoreServices& ctx);

    Outcome settle();

    // The business day guard (its re-check runs before a reflect); null before settle().
    core::BusinessDay* businessDay() { return m_settled ? &m_files.businessDay() : nullptr; }
    QString day() { return m_settled ? m_files.businessDay().day() : QString(); }
    // The business day's files, opened by the first call (the first reflect); requires settle().
    core::DayFiles dayFiles();
    // The folder of the result files: "\EXH" under the installation directory.
    QString resultFolder() const;

private:
    core::StoreServices& m_ctx;
    core::DayFileSet m_files;
    bool m_settled = false;
};

} // namespace scanload
