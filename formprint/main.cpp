// Formprint, the slip printing program: order forms and purchase return slips on A4.
#include <formprint/windows/FormprintMain.h>

#include <core/ProgramStore.h>
#include <platform/widgets/ProgramStart.h>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    // Several copies may run at once: there is no single-instance check.
    const plat::ProgramStart start{
        .name = u"Formprint"_s, .title = u"発注・仕入返品伝票"_s, .fontPixels = 14};
    return plat::runProgram(
        argc, argv,
        core::ProgramStore::startOver<formprint::TfrmFormprintMain>(core::Program::Formprint, start));
}
