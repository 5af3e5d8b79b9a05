#pragma once

#include "../Prompt.h"

#include <QApplication>

namespace plat {

// The application of every program: an exception that leaves an event handler (an engine error,
// a conversion error) is shown in an error box with its text, and the window stays usable.
class StoreApplication : public QApplication {
public:
    StoreApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The program's name, the title its boxes carry, and the Gothic face at the given pixel size
    // (with the font substitutions installed) as the application font.
    void present(const QString& name, const QString& displayName, int fontPixels);

    // Where the error is shown; the default shows it in a QMessageBox.
    void setPrompt(Prompt* prompt) { m_prompt = prompt; }

    // Shows the text of the current exception; call from a catch block.
    static void showException(Prompt* prompt, const std::exception& e);

private:
    Prompt* m_prompt = nullptr;
};

} // namespace plat
