#pragma once

#include "../Prompt.h"

#include <QString>

#include <exception>
#include <utility>

namespace plat {

// Runs a key handler; an error it throws (an engine error, a file error) is shown in the prompt's
// error box with its text and the window goes on. Returns false when an error was shown.
template <class F> bool showingErrors(Prompt& prompt, F&& handler) {
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const std::exception& e) {
        prompt.error(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace plat
