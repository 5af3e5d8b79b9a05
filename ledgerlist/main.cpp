// Ledgerlist, the order and purchase lists program.
#include <ledgerlist/windows/Gomoramain.h>

#include <core/ProgramStore.h>
#include <platform/widgets/ProgramStart.h>

using namespace Qt::StringLiterals;

// The main window is given only as a template argument; main builds none itself and returns
// runProgram's result as the exit code.
int main(int argc, char** argv) {
    const plat::ProgramStart start{.name = u"Ledgerlist"_s, .title = u"受発注リスト"_s, .fontPixels = 13};
    return plat::runProgram(
        argc, argv,
        core::ProgramStore::startOver<ledgerlist::TfrmHattyuListMain>(core::Program::Ledgerlist, start));
}
