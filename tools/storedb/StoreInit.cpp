/*
 * Brings a database to a freshly created store schema. It first works out which store tables
 * exist, refuses with a count per filled table if there is data and no force, then drops the
 * existing tables and lets schema::create() build all anew.
 */
#include "StoreInit.h"

#include "ProgressLine.h"
#include "ToolError.h"

#include <core/Schema.h>

namespace storedb {

StoreInit::Outcome StoreInit::run(core::Database& db, bool force, ProgressLine* progress) {
    namespace schema = core::schema;
    const QStringList missing = schema::missingTables(db);
    QStringList present;
    for (const schema::Table& t : schema::tables())
        if (!missing.contains(t.name))
            present << t.name;
    // Added apart from the loop over schema::tables(), and therefore dropped last.
    if (!missing.contains(QStringLiteral("SchemaVersion")))
        present << QStringLiteral("SchemaVersion");

    if (!force && !schema::isEmpty(db)) {
        QStringList filled;
        for (const schema::Table& t : schema::tables()) {
            // Counting rows in a table that does not exist would fail.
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

    // One step for each table dropped and one for creating the schema: 12 tables present make 13
    // steps.
    if (progress)
        progress->begin(QStringLiteral("store tables"), present.size() + 1, QStringLiteral("steps"));
    if (!present.isEmpty()) {
        core::WriteTransaction tx(db);
        for (qsizetype i = 0; i < present.size(); ++i) {
            db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(present.at(i)));
            if (progress)
                progress->update(i + 1);
        }
        // The drops are committed together before schema::create() runs, which is outside this
        // transaction.
        tx.commit();
    }
    schema::create(db);
    if (progress) {
        progress->update(present.size() + 1);
        progress->end();
    }
    // Tables that were present but empty also count as Recreated.
    return present.isEmpty() ? Outcome::Created : Outcome::Recreated;
}

} // namespace storedb
