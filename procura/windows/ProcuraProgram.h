#pragma once

#include <functional>

namespace procura {

// The Procura program through the start routine: one copy per machine, the store opened from the
// registry file, the main window shown and run until it closes. Returns the exit code. `shown`,
// when given, is called once the main window has painted for the first time (the start-up
// benchmark measures up to there).
int runProcura(int argc, char** argv, const std::function<void()>& shown = {});

} // namespace procura
