// Procura, the order entry and receiving program.
#include <procura/windows/ProcuraProgram.h>

int main(int argc, char** argv) {
    return procura::runProcura(argc, argv);
}
