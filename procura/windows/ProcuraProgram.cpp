#include "ProcuraProgram.h"

#include "Procura_main.h"

#include <core/ProgramStore.h>
#include <platform/widgets/ProgramStart.h>

using namespace Qt::StringLiterals;

namespace procura {

int runProcura(int argc, char** argv, const std::function<void()>& shown) {
    // One copy per machine: a second start ends at once, silently, before it opens anything.
    const plat::ProgramStart start{.name = u"Procura"_s,
                                   .title = u"発注仕入"_s,
                                   .fontPixels = 15,
                                   .instanceName = u"Procura"_s,
                                   .shown = shown};
    return plat::runProgram(
        argc, argv, core::ProgramStore::startOver<Tfrm_OrderInputMain>(core::Program::Procura, start));
}

} // namespace procura
