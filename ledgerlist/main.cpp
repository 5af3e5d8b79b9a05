// Ledgerlist, the order and purchase lists program.
#include <ledgerlist/windows/Gomoramain.h>

#include <core/ProgramStore.h>
#include <platform/widgets/ProgramStart.h>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    core::ProgramStore store(core::Program::Ledgerlist);
    return plat::runProgram(argc, argv,
                            {.name = u"Ledgerlist"_s,
                             .title = u"受発注リスト"_s,
                             .fontPixels = 13,
                             .openStore = store.opening(),
                             .makeWindow = store.windowOf<ledgerlist::TfrmHattyuListMain>()});
}
