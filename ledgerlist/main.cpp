// Ledgerlist, the order and purchase lists program.
#include <ledgerlist/windows/Gomoramain.h>

#include <core/Database.h>
#include <core/DbError.h>
#include <core/Schema.h>
#include <core/Settings.h>
#include <platform/Clock.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>
#include <platform/widgets/Fonts.h>
#include <platform/widgets/StoreApplication.h>
#include <platform/widgets/WidgetPrompt.h>

#include <optional>

using namespace Qt::StringLiterals;

int main(int argc, char** argv) {
    plat::StoreApplication app(argc, argv);
    QApplication::setApplicationName(u"Ledgerlist"_s);
    QApplication::setApplicationDisplayName(u"受発注リスト"_s);
    plat::fonts::installSubstitutions();
    QApplication::setFont(plat::fonts::gothic(13));

    plat::WidgetPrompt prompt;
    app.setPrompt(&prompt);

    const plat::Registry registry = plat::Registry::load();
    std::optional<core::Settings> settings;
    std::optional<core::Database> db;
    try {
        settings.emplace(core::Settings::load(core::Program::Ledgerlist, registry));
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
    ledgerlist::TfrmHattyuListMain window(ctx);
    prompt.setParent(&window);
    window.show();
    return app.exec();
}
