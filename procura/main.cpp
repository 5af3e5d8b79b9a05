// Procura, the order entry and receiving program.
#include <procura/windows/Procura_main.h>

#include <core/StoreOpening.h>
#include <platform/Clock.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>
#include <platform/SingleInstance.h>
#include <platform/widgets/StoreApplication.h>
#include <platform/widgets/WidgetPrompt.h>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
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
    procura::Tfrm_OrderInputMain window(ctx);
    if (window.refused())
        return 0;
    prompt.setParent(&window);
    window.show();
    return app.exec();
}
