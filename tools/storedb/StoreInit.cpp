#include "StoreInit.h"

#include "ToolError.h"

#include <core/Schema.h>

namespace storedb {

StoreInit::Outcome StoreInit::run(core::Database& db, bool force) {
    namespace schema = core::schema;
    const QStringList missing = schema::missingTables(db);
    QStringList present;
    for (const schema::Table& t : schema::tables())
        if (!missing.contains(t.name))
            present << t.name;
    if (!missing.contains(QStringLiteral("SchemaVersion")))
        present << QStringLiteral("SchemaVersion");

    if (!force && !schema::isEmpty(db)) {
        QStringList filled;
        for (const schema::Table& t : schema::tables()) {
            if (missing.contains(t.name))
                continue;
            const qint64 rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.name)).toLongLong();
            if (rows > 0)
                filled << QStringLiteral("%1: %2 rows").arg(t.name).arg(rows);
        }
        throw ToolError(
            QStringLiteral("The store database %1 already holds data (%2). Nothing was changed. To drop its "
                           "tables and create them anew, add --force.")
                .arg(db.config().describe(), filled.join(QStringLiteral(", "))));
    }

    if (!present.isEmpty()) {
        core::WriteTransaction tx(db);
        for (const QString& name : present)
            db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name));
        tx.commit();
    }
    schema::create(db);
    return present.isEmpty() ? Outcome::Created : Outcome::Recreated;
}

} // namespace storedb
