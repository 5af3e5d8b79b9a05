// Scanload, the handheld data import program.
#include <scanload/windows/ScanloadMain.h>

#include <core/ProgramStore.h>
#include <platform/widgets/ProgramStart.h>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    core::ProgramStore store(core::Program::Scanload);
    // One copy per machine: a second start says so and ends.
    return plat::runProgram(argc, argv,
                            {.name = u"Scanload"_s,
                             .title = u"発注用テキスト取込"_s,
                             .fontPixels = 14,
                             .instanceName = QString::fromUtf16(scanload::InstanceName),
                             .claimInstance = scanload::claimInstance,
                             .openStore = store.opening(),
                             .makeWindow = store.windowOf<scanload::TfrmScanloadMain>()});
}
