// Ledgerlist, the order and purchase lists program.
#include <ledgerlist/windows/Gomoramain.h>

#include <core/StoreOpening.h>
#include <platform/Clock.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>
#include <platform/widgets/StoreApplication.h>
#include <platform/widgets/WidgetPrompt.h>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    plat::StoreApplication app(argc, argv);
    app.present(u"Ledgerlist"_s, u"受発注リスト"_s, 13);

    plat::WidgetPrompt prompt;
    app.setPrompt(&prompt);

    const plat::Registry registry = plat::Registry::load();
    core::StoreOpening store;
    if (const QString error = store.open(core::Program::Ledgerlist, registry); !error.isEmpty()) {
        prompt.error(error);
        return 2;
    }

    plat::Clock clock;
    plat::ShellOpener shell;
    core::StoreServices ctx{*store.settings, registry, *store.db, clock, prompt, shell};
    ledgerlist::TfrmHattyuListMain window(ctx);
    prompt.setParent(&window);
    window.show();
    return app.exec();
}
