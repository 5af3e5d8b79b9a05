#pragma once

#include <core/Database.h>

#include <QString>

namespace storetest {

// A fresh, empty database of the engine under test, removed again by the destructor.
// STORE_TEST_ENGINE=postgres picks PostgreSQL at STORE_TEST_PG (host:port) as STORE_TEST_PG_USER
// (default: the login name) and creates a database of its own, so parallel test executables never
// share tables; anything else picks SQLite at sqlitePath.
class TestDatabase {
public:
    explicit TestDatabase(const QString& sqlitePath);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    static bool postgresWanted();
    bool isPostgres() const { return m_cfg.engine == core::DatabaseConfig::Engine::Postgres; }
    const core::DatabaseConfig& config() const { return m_cfg; }

private:
    // Runs one statement on the server's maintenance database "postgres".
    void admin(const QString& sql) const;

    core::DatabaseConfig m_cfg;
};

} // namespace storetest
