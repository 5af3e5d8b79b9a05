#include "WindowLatency.h"

#include "FloorImport.h"
#include "ListFloor.h"
#include "PaintWatch.h"
#include "PgStores.h"

#include <core/StoreServices.h>
#include <ledgerlist/ListConditions.h>
#include <ledgerlist/ListQuery.h>
#include <ledgerlist/windows/Gomoramain.h>
#include <platform/Clock.h>
#include <platform/Prompt.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>
#include <scanload/ScanloadSettings.h>
#include <scanload/windows/ScanloadMain.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace latency {

namespace {

bool postgres(const core::DatabaseConfig& cfg) {
    return cfg.engine == core::DatabaseConfig::Engine::Postgres;
}

// What a window is handed, on the run's store at its business day.
struct Services {
    explicit Services(const WindowRun& run)
        : settings(run.settings),
          registry(plat::Registry::fromFile(run.settings.inst.installDir + u"/registry.ini"_s)),
          db(settings.database, u"latency"_s) {
        db.open();
        clock.set(QDateTime(QDate::fromString(settings.readBusinessDay(), u"yyyy/MM/dd"_s), QTime(10, 0)));
        prompt.defaultAnswer = true; // the questions before a list or an import
        ctx = std::make_unique<core::StoreServices>(
            core::StoreServices{settings, registry, db, clock, prompt, shell});
    }
    core::Settings settings;
    plat::Registry registry;
    core::Database db;
    plat::FixedClock clock;
    plat::RecordingPrompt prompt;
    plat::RecordingShellOpener shell;
    std::unique_ptr<core::StoreServices> ctx;
};

void show(QWidget& w) {
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        throw std::runtime_error("the window was never shown");
    QCoreApplication::processEvents();
}

// A key to the control that has the focus (the active window when none has).
QWidget* target() {
    QWidget* f = QApplication::focusWidget();
    return f ? f : QApplication::activeWindow();
}

void key(int k, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(target(), Qt::Key(k), mods);
    QCoreApplication::processEvents();
}

void type(const QString& text) {
    for (const QChar c : text) {
        QTest::keyClick(target(), c.toLatin1());
        QCoreApplication::processEvents();
    }
}

// The list's view opens modally inside F10's handling: its grid is watched from the application,
// and once its first screen of rows has painted the view is closed with F1, as the user closes it.
class ViewPaint : public QObject {
public:
    explicit ViewPaint(const QElapsedTimer& clock) : m_clock(clock) { qApp->installEventFilter(this); }
    ~ViewPaint() override { qApp->removeEventFilter(this); }
    qint64 paintedAt = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || paintedAt >= 0 || !watched->isWidgetType())
            return false;
        auto* grid = qobject_cast<QTableView*>(static_cast<QWidget*>(watched)->parentWidget());
        if (!grid || grid->viewport() != watched || grid->objectName() != u"grdListMain"_s ||
            !grid->model() || grid->model()->rowCount() == 0)
            return false;
        watched->event(event); // the paint itself, run to its end
        paintedAt = m_clock.nsecsElapsed();
        QTimer::singleShot(0, grid, [grid] { QTest::keyClick(grid, Qt::Key_F1); });
        return true;
    }

private:
    const QElapsedTimer& m_clock;
};

} // namespace

Figures listToPaint(const WindowRun& run, const QString& from, const QString& to) {
    Figures f;
    Services s(run);
    ledgerlist::TfrmHattyuListMain w(*s.ctx);
    show(w);
    // The month typed over the dates shown, digit by digit (the field's mask adds the slashes).
    auto* dateS = w.findChild<QLineEdit*>(u"txtDateS"_s);
    auto* dateE = w.findChild<QLineEdit*>(u"txtDateE"_s);
    if (!dateS || !dateE)
        throw std::runtime_error("the list window has no date fields");
    for (QLineEdit* field : {dateS, dateE}) {
        field->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        key(Qt::Key_Home);
        type(QString(field == dateS ? from : to).remove(u'/'));
    }
    if (w.screen().texts().dateS != from || w.screen().texts().dateE != to)
        throw std::runtime_error("the list's dates were not typed as given");
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round <= run.rounds; ++round) { // round 0 warms up and is not counted
        w.activateWindow();                             // back from the view
        if (!QTest::qWaitForWindowActive(&w))
            throw std::runtime_error("the conditions window was never active again");
        ViewPaint watch(clock);
        const qint64 start = clock.nsecsElapsed();
        key(Qt::Key_F10);
        if (watch.paintedAt < 0)
            throw std::runtime_error("the list's view never painted a row" +
                                     (s.prompt.entries.isEmpty()
                                          ? std::string()
                                          : ": " + s.prompt.entries.back().text.toStdString()));
        if (round > 0)
            f.ours.push_back(double(watch.paintedAt - start) / 1e6);
    }

    // The floor: the list's statement with the same values, every row read into memory.
    const auto conditions = ledgerlist::convertConditions(w.screen().kind(), w.screen().grouping(),
                                                          w.screen().dateBasis(), w.screen().texts(), false);
    const ledgerlist::ListStatement st = ledgerlist::listStatement(
        std::get<ledgerlist::ListConditions>(conditions), w.screen().settings(), s.db.dialect());
    std::vector<listfloor::FloorRow> rows;
    const auto timeRounds = [&](const std::function<void()>& list) {
        for (int round = 0; round <= run.rounds; ++round) {
            QElapsedTimer t;
            t.start();
            list();
            if (round > 0)
                f.floor.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    };
    if (postgres(run.floor)) {
        PGconn* conn = PQconnectdb(benchpg::conninfo(run.floor).c_str());
        if (PQstatus(conn) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(conn));
        timeRounds([&] { listfloor::pgFloor(conn, st, rows); });
        PQfinish(conn);
    } else {
        sqlite3* conn = nullptr;
        if (sqlite3_open_v2(run.floor.path.toUtf8().constData(), &conn, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK)
            throw std::runtime_error("cannot open the floor's SQLite store");
        timeRounds([&] { listfloor::sqliteFloor(conn, st, rows); });
        sqlite3_close(conn);
    }
    return f;
}

Figures importToPaint(const WindowRun& run, const QString& file) {
    Figures f;
    Services s(run);
    scanload::TfrmScanloadMain w(*s.ctx);
    if (w.refused())
        throw std::runtime_error("Scanload refused to start");
    show(w);
    auto* read = w.findChild<QLabel*>(u"lblReadCount"_s);
    auto* bar = w.findChild<QWidget*>(u"ProgressBar1"_s);
    if (!read || !bar)
        throw std::runtime_error("Scanload's window lacks its counters or its bar");
    // Enter from the step choice to the file name, and the name typed over what it holds.
    for (int i = 0; i < 20 && QApplication::focusWidget()->objectName() != u"txtFileName"_s; ++i)
        key(Qt::Key_Return);
    if (QApplication::focusWidget()->objectName() != u"txtFileName"_s)
        throw std::runtime_error("Enter never reached the file name");
    key(Qt::Key_A, Qt::ControlModifier);
    key(Qt::Key_Backspace);
    type(file);
    const QString lines = QString::number(floorc::HandheldLines);
    PaintWatch watch(read);
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < run.rounds; ++round) {
        s.prompt.clear();
        // The counters of the whole file, painted: the last one the import shows while it runs may
        // come before its rows are written, so the wait ends no sooner than F10's handling.
        watch.arm(clock, [&](const QRegion&) {
            return QString(read->text()).remove(QRegularExpression(u"\\D"_s)) == lines;
        });
        const qint64 start = clock.nsecsElapsed();
        QTest::keyClick(target(), Qt::Key_F10);
        const qint64 handled = clock.nsecsElapsed();
        const qint64 painted = watch.wait();
        f.ours.push_back(double(std::max(handled, painted) - start) / 1e6);
        for (const auto& e : s.prompt.entries)
            if (e.kind != u"question"_s)
                throw std::runtime_error("the import said: " + e.text.toStdString());
        // Back to the file name for the next round.
        for (int i = 0; i < 20 && QApplication::focusWidget()->objectName() != u"txtFileName"_s; ++i)
            key(Qt::Key_Return);
    }

    // The floor: the same import on its own copy, the same rows staged.
    scanload::ScanloadSettings options = scanload::ScanloadSettings::from(run.settings);
    floorc::FloorImport floor(postgres(run.floor) ? floorc::openPostgres(benchpg::conninfo(run.floor))
                                                  : floorc::openSqlite(run.floor.path.toStdString()),
                              options, s.clock.today().toString(u"yyyy-MM-dd"_s).toStdString());
    for (int round = 0; round < run.rounds; ++round) {
        f.floor.push_back(floor.run(file.toStdString()));
        if (round == 0 && floorc::stagedRows(run.settings.database) != floorc::stagedRows(run.floor))
            throw std::runtime_error("the floor staged other rows than the window's import");
    }
    return f;
}

} // namespace latency
