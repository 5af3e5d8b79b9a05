// Scanload, the handheld data import program.
#include <scanload/windows/ScanloadMain.h>

#include <core/DbError.h>
#include <core/StoreOpening.h>
#include <platform/Clock.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>
#include <platform/SingleInstance.h>
#include <platform/widgets/StoreApplication.h>
#include <platform/widgets/WidgetPrompt.h>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    plat::StoreApplication app(argc, argv);
    app.present(u"Scanload"_s, u"発注用テキスト取込"_s, 14);

    plat::WidgetPrompt prompt;
    app.setPrompt(&prompt);

    // One copy per machine: a second start says so and ends.
    plat::SingleInstance instance(QString::fromUtf16(scanload::InstanceName));
    if (!scanload::claimInstance(instance, prompt))
        return 1;

    const plat::Registry registry = plat::Registry::load();
    core::StoreOpening store;
    if (const QString error = store.open(core::Program::Scanload, registry); !error.isEmpty()) {
        prompt.error(error);
        return 2;
    }

    // The settings only this program reads: one out of its range refuses the start.
    try {
        scanload::ScanloadSettings::from(*store.settings);
    } catch (const core::SetupError& e) {
        prompt.error(e.text());
        return 2;
    }

    plat::Clock clock;
    plat::ShellOpener shell;
    scanload::ScanloadContext ctx{*store.settings, registry, *store.db, clock, prompt, shell};
    scanload::TfrmScanloadMain window(ctx);
    if (window.refused())
        return 0;
    prompt.setParent(&window);
    window.show();
    return app.exec();
}
