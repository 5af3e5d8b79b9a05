#pragma once

#include "../Prompt.h"
#include "../SingleInstance.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace plat {

// How one of the programs starts: its name, the title its boxes carry, the application font, how
// many copies may run, the store opening and the main window. The store is opened by a function
// the program passes in, as this library sits below the store library.
struct ProgramStart {
    QString name;
    QString title;
    int fontPixels = 14;

    // One copy per machine under this name; empty when any number of copies may run.
    QString instanceName;
    // With a single copy: when set, the claim is made once the prompt is up and may tell the user
    // (false ends the start, exit code 1); when not set, the claim is made before anything else is
    // opened and a second copy ends at once, silently, with exit code 1.
    std::function<bool(SingleInstance&, Prompt&)> claimInstance;

    // Opens the store; empty on success, otherwise the error text, shown in an error box before
    // the program ends with exit code 2. This function and makeWindow are dropped once the window
    // has gone, before the application ends: what they hold (the store) goes with them.
    std::function<QString(Prompt&)> openStore;
    // Builds the main window over the opened store; nullptr when the window refused to open, and
    // the program ends with exit code 0.
    std::function<std::unique_ptr<QWidget>()> makeWindow;
    // When set, called once the main window has painted for the first time.
    std::function<void()> shown;
};

// Runs the program until its main window closes and returns the exit code.
int runProgram(int argc, char** argv, ProgramStart start);

} // namespace plat
