// Scanload, the handheld data import program.
#include <scanload/windows/ScanloadMain.h>

#include <core/ProgramStore.h>
#include <platform/widgets/ProgramStart.h>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    // One copy per machine: a second start says so and ends.
    const plat::ProgramStart start{.name = u"Scanload"_s,
                                   .title = u"発注用テキスト取込"_s,
                                   .fontPixels = 14,
                                   .instanceName = QString::fromUtf16(scanload::InstanceName),
                                   .claimInstance = scanload::claimInstance};
    return plat::runProgram(
        argc, argv,
        core::ProgramStore::startOver<scanload::TfrmScanloadMain>(
            core::Program::Scanload, start,
            // The settings only this program reads: one out of its range refuses the start.
            [](const core::Settings& s) { scanload::ScanloadSettings::from(s); }));
}
