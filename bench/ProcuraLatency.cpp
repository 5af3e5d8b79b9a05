/*
 * Times the order window from key press to painted result and sets each figure beside the same
 * database work done through floorc. Screen opens the window on the run's store and feeds it keys;
 * both measuring functions arm a PaintWatch on one of its widgets, press keys and wait until the
 * awaited text is painted. Each then lets the Screen go out of scope before it starts the floor on
 * the second copy of the store. A slip has to be started with newSlip before codes are typed, and
 * each code is followed by finishLine, which leads to the next line.
 */
#include "ProcuraLatency.h"

#include "FloorDb.h"
#include "FloorPosting.h"
#include "LookupStatements.h"
#include "PaintWatch.h"
#include "PgStores.h"

#include <core/SlipNumber.h>
#include <core/StoreServices.h>
#include <core/orders/PurchaseWeek.h>
#include <platform/Clock.h>
#include <platform/Prompt.h>
#include <platform/Registry.h>
#include <platform/ShellOpen.h>
#include <procura/SlipGrid.h>
#include <procura/windows/Procura_main.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using procura::SlipGrid;

namespace latency {

namespace {

std::unique_ptr<floorc::Db> openFloor(const core::DatabaseConfig& cfg) {
    if (cfg.engine == core::DatabaseConfig::Engine::Postgres)
        return floorc::openPostgres(benchpg::conninfo(cfg));
    return floorc::openSqlite(cfg.path.toStdString());
}

// The window on the run's store, with the header codes an order needs.
class Screen {
public:
    // The order matters: the database is open before the header codes are read from it, and the
    // clock and the prompt are set before the window is built on them. Any failure throws, so a
    // Screen that exists has a shown window and its three widgets.
    explicit Screen(const ProcuraRun& run)
        : m_settings(run.settings),
          m_registry(plat::Registry::fromFile(run.settings.inst.installDir + u"/registry.ini"_s)),
          m_db(m_settings.database, u"latency"_s) {
        m_db.open();
        m_supplier = m_db.scalar(u"SELECT MIN(仕入先コード) FROM Shiire"_s).toString();
        m_shop = m_db.scalar(u"SELECT MIN(ＳＨＯＰコード) FROM Shop"_s).toString();
        m_staff = m_db.scalar(u"SELECT MIN(担当者コード) FROM Staff"_s).toString();
        // The business day comes from the store's settings, not from the machine's date. It sets
        // the clock here and later, as m_day, goes into the slip number.
        const QDate day = QDate::fromString(m_settings.readBusinessDay(), u"yyyy/MM/dd"_s);
        m_clock.set(QDateTime(day, QTime(10, 0)));
        m_prompt.defaultAnswer = true; // Esc's question whether to drop the typed slip
        m_ctx = std::make_unique<core::StoreServices>(
            core::StoreServices{m_settings, m_registry, m_db, m_clock, m_prompt, m_shell});
        m_window = std::make_unique<procura::Tfrm_OrderInputMain>(*m_ctx);
        if (m_window->refused())
            throw std::runtime_error("Procura refused to start: " + prompts());
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            throw std::runtime_error("Procura's window was never shown");
        QCoreApplication::processEvents();
        // These widgets belong to the window and are found by object name; the pointers are valid
        // only as long as m_window lives.
        m_grid = m_window->findChild<QTableView*>(u"grdMain"_s);
        m_message = m_window->findChild<QLabel*>(u"pnlMessage"_s);
        m_serial = m_window->findChild<QLineEdit*>(u"txtDenNo"_s);
        if (!m_grid || !m_message || !m_serial)
            throw std::runtime_error("Procura's window lacks its grid, message line or slip number");
        m_day = day.toString(u"yyyyMMdd"_s);
    }

    QTableView* grid() const { return m_grid; }
    QLabel* message() const { return m_message; }
    // The slip number F10 is about to issue.
    QString nextSlipNumber() const {
        // Worked out from the serial on the screen, so it has to be read before F10 is pressed.
        return core::slipNumber(m_day, core::SlipKind::Order, m_serial->text().toInt());
    }

    // A key to the control that has the focus, as the keyboard or the scanner sends it.
    void key(int k, const QString& text = {}) {
        // The focus is looked up anew for each key, since the key before may have moved it. A
        // non-empty text wins over k, and only its first character is sent, by its Latin-1 code:
        // key(0, "4") types a 4.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
        if (text.isEmpty())
            QTest::keyClick(target, Qt::Key(k));
        else
            QTest::keyClick(target, text.at(0).toLatin1());
        // Lets focus changes and paints caused by this key happen before the next one is sent.
        QCoreApplication::processEvents();
    }
    // An empty text sends Enter alone, which leaves the field's value as shown.
    void typeEnter(const QString& text) {
        for (const QChar c : text)
            key(0, QString(c));
        key(Qt::Key_Return);
    }
    // A fresh order slip with its header entered: the focus in the grid's first line.
    void newSlip() {
        // Esc is needed only when the focus is not already on the order date, where a fresh slip
        // begins.
        if (focus() != u"txtHatsuDay"_s) {
            key(Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
        typeEnter({}); // order date as shown
        typeEnter({}); // delivery date as shown
        typeEnter(m_supplier);
        typeEnter(m_shop);
        typeEnter(m_staff);
        if (focus() != u"grdMain"_s)
            throw std::runtime_error("the order header did not lead into the grid (focus " +
                                     focus().toStdString() + ")" + prompts());
        // Drops the question Esc may have raised; the callers take any prompt recorded after this
        // as a failure.
        m_prompt.clear();
    }
    // After the code's Enter: quantity 1 and the price as shown, to the next line's code.
    void finishLine() {
        typeEnter(u"1"_s);
        typeEnter({});
    }
    // Counted from 1; with no current cell the index's row is -1, so this gives 0.
    int currentRow() const { return m_grid->currentIndex().row() + 1; }
    QString cell(int row, int column) const {
        return m_grid->model()->index(row - 1, column).data().toString();
    }
    std::string prompts() const {
        std::string out;
        for (const auto& e : m_prompt.entries)
            out += " | " + (e.kind + u": "_s + e.text).toStdString();
        return out;
    }
    plat::RecordingPrompt& prompt() { return m_prompt; }

private:
    static QString focus() {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }

    // Members are destroyed from the bottom up, so the window goes first, then the context, then
    // the services it was made from. Keep this order when adding members.
    core::Settings m_settings;
    plat::Registry m_registry;
    core::Database m_db;
    plat::FixedClock m_clock;
    plat::RecordingPrompt m_prompt;
    plat::RecordingShellOpener m_shell;
    std::unique_ptr<core::StoreServices> m_ctx;
    std::unique_ptr<procura::Tfrm_OrderInputMain> m_window;
    QTableView* m_grid = nullptr;
    QLabel* m_message = nullptr;
    QLineEdit* m_serial = nullptr;
    QString m_supplier, m_shop, m_staff, m_day;
};

} // namespace

Figures scanToPaint(const ProcuraRun& run) {
    Figures f;
    {
        Screen s(run);
        PaintWatch watch(s.grid()->viewport());
        QElapsedTimer clock;
        clock.start();
        s.newSlip();
        for (const QString& jan : run.jans) {
            // A new slip is due when the lines are used up, when no line is current or when the
            // current line already holds a code. The range is tested first, so cell() is asked
            // only for a row from 1 to RowCount.
            if (s.currentRow() > SlipGrid::RowCount || s.currentRow() < 1 ||
                !s.cell(s.currentRow(), SlipGrid::Code).isEmpty())
                s.newSlip();
            const int row = s.currentRow();
            // The name's and the price's cells may be painted apart: the time is the later one.
            bool name = false, price = false;
            // Armed before the keys, because key() processes events and the paint may come before
            // wait() is reached. A cell counts once it has text and the painted region touches it,
            // so repainting an empty cell does not end the wait. The flags keep their value
            // between paints: name in one and price in the next is enough.
            watch.arm(clock, [&](const QRegion& painted) {
                const auto shown = [&](int column) {
                    const QModelIndex i = s.grid()->model()->index(row - 1, column);
                    return !i.data().toString().isEmpty() && painted.intersects(s.grid()->visualRect(i));
                };
                name = name || shown(SlipGrid::Name);
                price = price || shown(SlipGrid::Price);
                return name && price;
            });
            // The time includes all the JAN's key events and the Enter, not just the lookup.
            const qint64 start = clock.nsecsElapsed();
            s.typeEnter(jan);
            qint64 end = 0;
            try {
                end = watch.wait(5000);
            } catch (const std::exception&) {
                QWidget* fw = QApplication::focusWidget();
                throw std::runtime_error("the scan of " + jan.toStdString() + " on line " +
                                         std::to_string(row) + " never painted its name and price (name \"" +
                                         s.cell(row, SlipGrid::Name).toStdString() + "\", price \"" +
                                         s.cell(row, SlipGrid::Price).toStdString() + "\", code \"" +
                                         s.cell(row, SlipGrid::Code).toStdString() + "\", focus " +
                                         (fw ? fw->metaObject()->className() : "none") + ")" + s.prompts());
            }
            // Nanoseconds to milliseconds: 3,500,000 becomes 3.5.
            f.ours.push_back(double(end - start) / 1e6);
            // A prompt is answered by itself, so without this check a scan that raised a question
            // would be counted as a normal one.
            if (!s.prompt().entries.isEmpty())
                throw std::runtime_error("the scan of " + jan.toStdString() + " asked:" + s.prompts());
            s.finishLine();
        }
    }
    // The floor: the same lookup on the engine's C interface, one prepared statement stepped per
    // scan, its values read in place.
    std::unique_ptr<floorc::Db> db = openFloor(run.floor);
    // Prepared once, outside the timed part, so the figures hold only the reads.
    const int statement = db->prepare(lookupsql::anyCode().toStdString());
    floorc::Digest digest;
    for (int pass = 0; pass < 2; ++pass) // the first warms the caches as the window's scans did
        for (const QString& jan : run.jans) {
            // The key is converted before the timer starts.
            const std::vector<floorc::Value> key = {jan.toStdString()};
            QElapsedTimer t;
            t.start();
            digest.sum += db->read(statement, key).sum;
            // Only the second pass is recorded, which gives one floor figure per JAN, as many as
            // the window's.
            if (pass == 1)
                f.floor.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    return f;
}

Figures post200ToPaint(const ProcuraRun& run) {
    Figures f;
    // Carries the window's slip numbers over to the floor, which posts under the same ones.
    std::vector<QString> numbers;
    {
        Screen s(run);
        PaintWatch watch(s.message());
        QElapsedTimer clock;
        clock.start();
        // Only full slips are posted: with 200 lines to a slip, 450 codes give slips at 0 and 200,
        // and the last 50 codes are left out.
        for (size_t at = 0; at + SlipGrid::RowCount <= run.postCodes.size(); at += SlipGrid::RowCount) {
            s.newSlip();
            for (size_t i = at; i < at + SlipGrid::RowCount; ++i) {
                s.typeEnter(run.postCodes[i]);
                s.finishLine();
            }
            // Stops before F10 if typing raised a prompt, as the slip might then not hold the
            // lines meant.
            if (!s.prompt().entries.isEmpty())
                throw std::runtime_error("typing the slip asked:" + s.prompts());
            const QString number = s.nextSlipNumber();
            numbers.push_back(number);
            // Waits for this slip's own number, so a repaint of an earlier message does not end
            // the wait.
            watch.arm(clock, [&](const QRegion&) { return s.message()->text().contains(number); });
            const qint64 start = clock.nsecsElapsed();
            s.key(Qt::Key_F10);
            f.ours.push_back(double(watch.wait() - start) / 1e6);
        }
    }
    // The floor: the same 200-line order with its file work, on its own copy of the store.
    const core::Settings& st = run.settings;
    const QDate day = QDate::fromString(st.readBusinessDay(), u"yyyy/MM/dd"_s);
    const QDate weekSet = orders::parseSettingsDate(st.weekSet);
    // The floor writes under its own folder below the data directory. Without a valid week setting
    // it counts as week 1.
    floorc::FloorPosting floor(openFloor(run.floor), st.inst.dataDir + u"/floor"_s, day,
                               weekSet.isValid() ? orders::weekNumber(weekSet, day) : 1);
    // k and at advance together, so slip 1 takes the codes from 200 on, just as it was typed.
    // postPrices is read by the same index and must be as long as the codes used.
    for (size_t k = 0, at = 0; k < numbers.size(); ++k, at += SlipGrid::RowCount) {
        std::vector<floorc::FloorLine> lines;
        // Quantity 1, as finishLine types it.
        for (size_t i = at; i < at + SlipGrid::RowCount; ++i)
            lines.push_back({run.postCodes[i].toStdString(), 1, run.postPrices[i]});
        std::int64_t first = 0;
        // post returns the figure itself, so building the lines above stays outside any timing
        // done there.
        f.floor.push_back(floor.post(orders::Mode::Order, lines, numbers[k].toStdString(), 0, true, &first));
    }
    return f;
}

} // namespace latency
