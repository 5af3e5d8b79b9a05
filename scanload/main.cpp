// Scanload, the handheld data import program.
#include <scanload/windows/ScanloadMain.h>

#include <core/Database.h>
#include <core/DbError.h>
#include <core/Schema.h>
#include <core/Settings.h>
#include <platform/Clock.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>
#include <platform/SingleInstance.h>
#include <platform/widgets/Fonts.h>
#include <platform/widgets/StoreApplication.h>
#include <platform/widgets/WidgetPrompt.h>

#include <optional>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    plat::StoreApplication app(argc, argv);
    QApplication::setApplicationName(u"Scanload"_s);
    QApplication::setApplicationDisplayName(u"発注用テキスト取込"_s);
    plat::fonts::installSubstitutions();
    QApplication::setFont(plat::fonts::gothic(14));

    plat::WidgetPrompt prompt;
    app.setPrompt(&prompt);

    // One copy per machine: a second start says so and ends.
    plat::SingleInstance instance(QString::fromUtf16(scanload::InstanceName));
    if (!scanload::claimInstance(instance, prompt))
        return 1;

    const plat::Registry registry = plat::Registry::load();
    std::optional<core::Settings> settings;
    std::optional<core::Database> db;
    try {
        settings.emplace(core::Settings::load(core::Program::Scanload, registry));
        db.emplace(settings->database);
        db->open();
        core::schema::upgrade(*db);
        core::schema::requireComplete(*db);
    } catch (const core::SetupError& e) {
        prompt.error(e.text());
        return 2;
    } catch (const core::DbError& e) {
        prompt.error(e.text());
        return 2;
    }

    plat::Clock clock;
    plat::ShellOpener shell;
    scanload::ScanloadContext ctx{*settings, registry, *db, clock, prompt, shell};
    scanload::TfrmScanloadMain window(ctx);
    if (window.refused())
        return 0;
    prompt.setParent(&window);
    window.show();
    return app.exec();
}
