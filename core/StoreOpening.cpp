/*
 * Opens settings and database in dependency order; success is told by the empty text, since a
 * later step can fail with both members already set.
 */
#include "StoreOpening.h"

#include "DbError.h"
#include "Schema.h"

namespace core {

QString StoreOpening::open(Program program, const plat::Registry& registry) {
    try {
        settings.emplace(Settings::load(program, registry));
        db.emplace(settings->database);
        db->open();
        schema::upgrade(*db);
        schema::requireComplete(*db);
        return {};
    } catch (const SetupError& e) {
        return e.text();
    } catch (const DbError& e) {
        return e.text();
    }
}

} // namespace core
