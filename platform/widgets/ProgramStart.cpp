/*
 * Takes a program from its single-copy claim to its event loop: application, prompt, store and
 * window are set up in that order, with the caller's functions supplying the last two. The locals
 * of runProgram() are declared so that their reverse destruction is the required teardown: window
 * first, then the functions that may hold the store, then prompt, application and claim. An early
 * return unwinds the same way.
 */
#include "ProgramStart.h"

#include <platform/Clock.h>

#include "StoreApplication.h"
#include "WidgetPrompt.h"

#include <QEvent>
#include <QTimer>

#include <optional>

namespace plat {

namespace {

// Calls back once, after the window's first paint has been handled.
class FirstPaint : public QObject {
public:
    FirstPaint(QObject* window, std::function<void()> shown) : m_shown(std::move(shown)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && m_shown) {
            watched->removeEventFilter(this);
            // The zero timer runs the callback from the event loop, after this paint has been
            // delivered. With this object as its context, the call is dropped if the watcher is
            // destroyed first.
            QTimer::singleShot(0, this, [f = std::move(m_shown)] { f(); });
            m_shown = nullptr;
        }
        return false;
    }

private:
    std::function<void()> m_shown;
};

} // namespace

int runProgram(int argc, char** argv, ProgramStart start) {
    plat::nameLocalZone();
    std::optional<SingleInstance> instance;
    const bool oneCopy = !start.instanceName.isEmpty();
    if (oneCopy) {
        instance.emplace(start.instanceName);
        if (!start.claimInstance && !instance->acquire())
            return 1;
    }

    StoreApplication app(argc, argv);
    app.present(start.name, start.title, start.fontPixels);

    WidgetPrompt prompt;
    app.setPrompt(&prompt);

    if (oneCopy && start.claimInstance && !start.claimInstance(*instance, prompt))
        return 1;

    // The store goes after the window and before the prompt and the application.
    struct DropStore {
        ProgramStart& start;
        ~DropStore() {
            start.openStore = nullptr;
            start.makeWindow = nullptr;
        }
    } dropStore{start};

    if (const QString error = start.openStore(prompt); !error.isEmpty()) {
        prompt.error(error);
        return 2;
    }

    const std::unique_ptr<QWidget> window = start.makeWindow();
    if (!window)
        return 0;
    prompt.setParent(window.get());
    std::unique_ptr<FirstPaint> watch;
    if (start.shown)
        watch = std::make_unique<FirstPaint>(window.get(), start.shown);
    window->show();
    return app.exec();
}

} // namespace plat
