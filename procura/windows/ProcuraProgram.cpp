#include "ProcuraProgram.h"

#include "Procura_main.h"

#include <core/StoreOpening.h>
#include <platform/Clock.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>
#include <platform/SingleInstance.h>
#include <platform/widgets/StoreApplication.h>
#include <platform/widgets/WidgetPrompt.h>

#include <QEvent>
#include <QTimer>

#include <memory>

using namespace Qt::StringLiterals;

namespace procura {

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
            QTimer::singleShot(0, this, [f = std::move(m_shown)] { f(); });
            m_shown = nullptr;
        }
        return false;
    }

private:
    std::function<void()> m_shown;
};

} // namespace

int runProcura(int argc, char** argv, const std::function<void()>& shown) {
    // One copy per machine: a second start ends at once, silently, before it opens anything.
    plat::SingleInstance instance(u"Procura"_s);
    if (!instance.acquire())
        return 1;

    plat::StoreApplication app(argc, argv);
    app.present(u"Procura"_s, u"発注仕入"_s, 15);

    plat::WidgetPrompt prompt;
    app.setPrompt(&prompt);

    const plat::Registry registry = plat::Registry::load();
    core::StoreOpening store;
    if (const QString error = store.open(core::Program::Procura, registry); !error.isEmpty()) {
        prompt.error(error);
        return 2;
    }

    plat::Clock clock;
    plat::ShellOpener shell;
    core::StoreServices ctx{*store.settings, registry, *store.db, clock, prompt, shell};
    Tfrm_OrderInputMain window(ctx);
    if (window.refused())
        return 0;
    prompt.setParent(&window);
    std::unique_ptr<FirstPaint> watch;
    if (shown)
        watch = std::make_unique<FirstPaint>(&window, shown);
    window.show();
    return app.exec();
}

} // namespace procura
