// Procura, the order entry and receiving program.
#include <procura/windows/Procura_main.h>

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
    // One copy per machine: a second start ends at once, silently, before it opens anything.
    plat::SingleInstance instance(u"Procura"_s);
    if (!instance.acquire())
        return 1;

    plat::StoreApplication app(argc, argv);
    QApplication::setApplicationName(u"Procura"_s);
    QApplication::setApplicationDisplayName(u"発注仕入"_s);
    plat::fonts::installSubstitutions();
    QApplication::setFont(plat::fonts::gothic(15));

    plat::WidgetPrompt prompt;
    app.setPrompt(&prompt);

    const plat::Registry registry = plat::Registry::load();
    std::optional<core::Settings> settings;
    std::optional<core::Database> db;
    try {
        settings.emplace(core::Settings::load(core::Program::Procura, registry));
        db.emplace(settings->database);
        db->open();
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
    core::StoreServices ctx{*settings, registry, *db, clock, prompt, shell};
    procura::Tfrm_OrderInputMain window(ctx);
    if (window.refused())
        return 0;
    prompt.setParent(&window);
    window.show();
    return app.exec();
}
