// Formprint, the slip printing program: order forms and purchase return slips on A4.
#include <formprint/windows/FormprintMain.h>

#include <core/StoreOpening.h>
#include <platform/Clock.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>
#include <platform/widgets/StoreApplication.h>
#include <platform/widgets/WidgetPrompt.h>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    // Several copies may run at once: there is no single-instance check.
    plat::StoreApplication app(argc, argv);
    app.present(u"Formprint"_s, u"発注・仕入返品伝票"_s, 14);

    plat::WidgetPrompt prompt;
    app.setPrompt(&prompt);

    const plat::Registry registry = plat::Registry::load();
    core::StoreOpening store;
    if (const QString error = store.open(core::Program::Formprint, registry); !error.isEmpty()) {
        prompt.error(error);
        return 2;
    }

    plat::Clock clock;
    plat::ShellOpener shell;
    core::StoreServices ctx{*store.settings, registry, *store.db, clock, prompt, shell};
    formprint::TfrmFormprintMain window(ctx);
    prompt.setParent(&window);
    window.show();
    return app.exec();
}
