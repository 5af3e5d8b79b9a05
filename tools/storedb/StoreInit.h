#pragma once

#include <core/Database.h>

namespace storedb {

class ProgressLine;

// Creates the store schema in a database. A database that holds rows in any table of the
// store is left untouched unless forced; then its tables are dropped and created anew.
class StoreInit {
public:
    enum class Outcome { Created, Recreated };

    // Throws ToolError when the database holds data and force is off, DbError from the engine.
    // progress, when given, shows the tables dropped and the schema created.
    static Outcome run(core::Database& db, bool force, ProgressLine* progress = nullptr);
};

} // namespace storedb
