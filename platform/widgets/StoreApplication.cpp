#include "StoreApplication.h"

#include "Fonts.h"

#include <QMessageBox>

namespace plat {

StoreApplication::StoreApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void StoreApplication::present(const QString& name, const QString& displayName, int fontPixels) {
    setApplicationName(name);
    setApplicationDisplayName(displayName);
    fonts::installSubstitutions();
    setFont(fonts::gothic(fontPixels));
}

bool StoreApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showException(m_prompt, e);
    } catch (...) {
        showException(m_prompt, std::runtime_error("Unknown error"));
    }
    return false;
}

void StoreApplication::showException(Prompt* prompt, const std::exception& e) {
    // The text of an engine error is the engine's own (what() holds it as UTF-8).
    const QString text = QString::fromUtf8(e.what());
    try {
        if (prompt)
            prompt->error(text);
        else
            QMessageBox::critical(QApplication::activeWindow(), QGuiApplication::applicationDisplayName(),
                                  text);
    } catch (...) {
        // An error while showing the error must not end the program.
    }
}

} // namespace plat
