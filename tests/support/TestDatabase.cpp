/*
 * Picks the engine from the environment and, for PostgreSQL, creates a database on construction
 * and drops it on destruction, both through admin(). For SQLite it only records the path, and the
 * file is left to the owner of its folder.
 */
#include "TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace storetest {

namespace {
QAtomicInt counter;
}

bool TestDatabase::postgresWanted() {
    return QProcessEnvironment::systemEnvironment().value(u"STORE_TEST_ENGINE"_s) == u"postgres";
}

TestDatabase::TestDatabase(const QString& sqlitePath) {
    if (!postgresWanted()) {
        m_cfg.engine = core::DatabaseConfig::Engine::Sqlite;
        m_cfg.path = sqlitePath;
        return;
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString server = env.value(u"STORE_TEST_PG"_s);
    m_cfg.engine = core::DatabaseConfig::Engine::Postgres;
    m_cfg.host = server.section(u':', 0, 0);
    m_cfg.port = server.section(u':', 1, 1).toInt();
    // "localhost:5433" gives port 5433; "localhost" alone has an empty second section, which
    // toInt() turns into 0.
    if (m_cfg.port == 0)
        m_cfg.port = 5432;
    m_cfg.user = env.value(u"STORE_TEST_PG_USER"_s, env.value(u"USER"_s));
    // A name of our own making (never outside input), unique per process and fixture.
    m_cfg.name = u"store_test_%1_%2_%3"_s.arg(QCoreApplication::applicationPid())
                     .arg(counter.fetchAndAddRelaxed(1))
                     .arg(QRandomGenerator::global()->bounded(1000000));
    admin(u"CREATE DATABASE %1 ENCODING 'UTF8' TEMPLATE template0"_s.arg(m_cfg.name));
}

TestDatabase::~TestDatabase() {
    if (!isPostgres())
        return;
    // An exception leaving a destructor would end the test process.
    try {
        admin(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(m_cfg.name));
    } catch (...) {
        // The throw-away cluster is removed as a whole at the end of the run.
    }
}

void TestDatabase::admin(const QString& sql) const {
    core::DatabaseConfig cfg = m_cfg;
    // PostgreSQL cannot drop the database a session is connected to, and before CREATE it does not
    // exist yet.
    cfg.name = u"postgres"_s;
    core::Database db(cfg, u"storetest_admin_%1"_s.arg(m_cfg.name));
    db.open();
    db.exec(sql);
}

} // namespace storetest
