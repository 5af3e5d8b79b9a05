/*
 * Drives one slip from typed header and lines to posting, with no widgets involved. Cell and key
 * handlers change the grid through short-lived rule objects, then tell the view, recompute the
 * totals and move the cursor, in that order. F10 stands for "this slip may be posted", so a
 * successful totals run shows it and a failed one hides it. The start-up has to run before
 * posting, because it supplies the business day, the log and the report. A view is optional, and
 * each notification checks for one first.
 */
#include "OrderScreen.h"

#include "Journal.h"

#include <core/DbError.h>
#include <core/SlipNumber.h>
#include <platform/Paths.h>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

using C = SlipGrid::Column;

// Indexed by the function key number itself, so slot 0 is an unused placeholder and slot 9 is F9.
const char16_t* const KeyCaptions[12] = {
    u"",        u"F1 終了",     u"F2 ラベル", u"F3 行削除", u"F4 項目訂正", u"F5 入荷", u"F6 商品検索",
    u"F7 仕入", u"F8 発注訂正", u"F9 印刷",   u"F10 実行",  u"F11 稼動",
};

// Copies the switches once, at construction. The slip program flag is not among them: start()
// fills it in after looking for the file on disk.
ModeOptions modeOptions(const core::Settings& s) {
    ModeOptions o;
    o.nipCheck = s.on(s.nipCheck);
    o.deliveryDayOff = s.on(s.deliveryDayOff);
    o.deliveredplaceOff = s.on(s.deliveredplaceOff);
    o.secondCodeUse = s.on(s.secondCodeUse);
    return o;
}

} // namespace

// Members are initialised in the order the header declares them, not in the order written here.
// m_fill is built from m_options, so m_options has to stay declared before it. The context and the
// dialogs are held by reference and must outlive the screen.
OrderScreen::OrderScreen(core::StoreServices& ctx, LineDialogs& dialogs)
    : m_ctx(ctx), m_dialogs(dialogs), m_modeOptions(modeOptions(ctx.settings)),
      m_options(LineOptions::from(ctx.settings)), m_lookup(ctx.db), m_fill(m_options),
      m_counter(ctx.settings.inst.numwriteIni()), m_grid(ctx.settings.stocking()),
      m_labelOptions(LabelOptions::from(ctx.settings)) {
    for (int n = 1; n <= 11; ++n)
        m_keys[size_t(n)].caption = QString::fromUtf16(KeyCaptions[n]);
    // F11 and its history panel belong to the screen of VMStocking "YES" only.
    if (!ctx.settings.stocking()) {
        m_keys[11].shown = false;
        m_keys[11].enabled = false;
    }
    // StartUp receives m_state by reference and a callback into this object, so what it settles
    // appears directly in state() and its messages reach the message line.
    m_startUp = std::make_unique<StartUp>(m_ctx, m_state, [this](const QString& text) { showMessage(text); });
}

OrderScreen::~OrderScreen() = default;

// Gives back a path even when it is not usable, so the caller must look at the flag and not at the
// text. A blank setting returns an empty string, a setting that cannot be mapped returns as it was
// written, and a mapped path returns resolved. The flag becomes true only in the last case, and
// only if the file exists.
QString OrderScreen::programFor(const QString& setting, const QString& what, bool* usable) const {
    *usable = false;
    if (setting.trimmed().isEmpty())
        return {};
    QString path;
    try {
        path = m_ctx.registry.mapPath(setting.trimmed(), what);
    } catch (const std::exception&) {
        return setting;
    }
    path = plat::paths::resolve(path);
    *usable = plat::paths::exists(path);
    return path;
}

// Key flags are set directly here and the view is told once at the end, also when the start-up did
// not come out Ready. In that case the header, the slip program and the old rows are left alone.
StartUp::Outcome OrderScreen::start() {
    const StartUp::Outcome outcome = m_startUp->settle();
    if (outcome == StartUp::Outcome::Ready) {
        m_header.reset(orders::Mode::Order, m_ctx.clock.today(), 0);
        bool usable = false;
        m_state.slipProgramPath = programFor(m_ctx.settings.slipProgramName, u"SlipProgramName"_s, &usable);
        m_state.slipProgramUsable = usable;
        // The mode table reads this flag from its options on each F7, F8 and reset, so it has to
        // be set before the first mode change.
        m_modeOptions.slipProgramUsable = usable;
        m_keys[2].shown = false;
        if (!usable) {
            // Hiding F9 is not enough, since later screen changes ask for it again. The cleared
            // enabled flag is what showKey() and applyKeys() test to refuse them.
            m_keys[9].shown = false;
            m_keys[9].enabled = false;
        }
        for (int n : {3, 4, 5, 6, 10})
            m_keys[size_t(n)].shown = false;
        if (m_modeOptions.nipCheck)
            m_keys[7].shown = false;
        try {
            m_startUp->deleteOldRows();
        } catch (const std::exception& e) {
            // The rows stay; the program runs on.
            m_ctx.prompt.error(QString::fromUtf8(e.what()));
        }
    }
    keysChanged();
    return outcome;
}

bool OrderScreen::requireSetup() {
    if (m_state.setupComplete)
        return true;
    showMessage(
        u"週データ更新日付（WeekSet）が正しくないため処理できません。設定を直して再起動してください"_s);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Keys and the message line

void OrderScreen::keysChanged() {
    if (m_view)
        m_view->keysChanged();
}

// Tells the view only on a real change, so handlers can set the same key repeatedly without
// causing repaints. A key number beyond the array throws from at().
void OrderScreen::showKey(int n, bool shown) {
    if (shown && n == 9 && !m_keys[9].enabled)
        return;
    if (m_keys.at(size_t(n)).shown == shown)
        return;
    m_keys[size_t(n)].shown = shown;
    keysChanged();
}

// Slot 0 is skipped. An empty caption or an unset visibility keeps the present value, so a change
// needs to name only the keys it touches. The view is told once after the loop, not once for each
// key.
void OrderScreen::applyKeys(const std::array<KeyChange, 12>& keys) {
    for (int n = 1; n <= 11; ++n) {
        const KeyChange& k = keys[size_t(n)];
        if (!k.caption.isEmpty())
            m_keys[size_t(n)].caption = k.caption;
        // Only showing F9 is refused while it is disabled; a request to hide it still goes
        // through.
        if (k.visible && !(*k.visible && n == 9 && !m_keys[9].enabled))
            m_keys[size_t(n)].shown = *k.visible;
    }
    keysChanged();
}

void OrderScreen::showMessage(const QString& text) {
    m_message = text;
    if (m_view)
        m_view->messageChanged();
}

QString OrderScreen::notInThisVersionText(const QString& feature) {
    return feature + u"はこの版ではまだ使えません"_s;
}

void OrderScreen::featureNotBuilt(const QString& feature) {
    showMessage(notInThisVersionText(feature));
}

// ---------------------------------------------------------------------------------------------
// Mode switch and reset

void OrderScreen::applyChange(const ScreenChange& c) {
    // The mode is set first because the view callbacks below can ask for mode(), rules() or the
    // detail of a row, and these must already answer for the new mode.
    m_header.mode = c.mode;
    if (c.clearSlip) {
        m_header.reset(c.mode, m_ctx.clock.today(), 0);
        m_grid.clear();
        linesChanged();
    }
    // The keys of the change win over what the screen change itself set off (the cursor of the
    // emptied grid offers F6 by the line rules, for one).
    if (m_view)
        m_view->screenChanged(c);
    applyKeys(c.keys);
}

void OrderScreen::switchF7() {
    applyChange(ModeTable::f7(mode(), m_modeOptions));
}

// The table returns no change for a mode in which F8 has no action, and then the slip and the keys
// stay as they are.
void OrderScreen::switchF8() {
    if (const auto c = ModeTable::f8(mode(), m_modeOptions))
        applyChange(*c);
}

void OrderScreen::reset() {
    applyChange(ModeTable::reset(mode(), m_modeOptions));
}

// The serial in the open log takes precedence over the one kept in the state, which serves only
// while no log is open. Which source finally counts is decided by nextSlipSerial() from the
// settings.
int OrderScreen::nextSerial() const {
    if (m_state.businessDay.isEmpty())
        return 0;
    int logSerial = m_state.logSlipNumber;
    if (const core::OperationLog* log = m_startUp->operationLog())
        logSerial = log->serial();
    return SlipHeader::nextSlipSerial(m_ctx.settings, logSerial, m_counter, m_ctx.db, m_state.businessDay);
}

QString OrderScreen::nextSerialText() const {
    // Pads to four digits: serial 7 gives "0007", and 0, the answer without a business day, gives
    // "0000".
    return u"%1"_s.arg(nextSerial(), 4, 10, QLatin1Char('0'));
}

// ---------------------------------------------------------------------------------------------
// Header

void OrderScreen::fieldEntered(HeaderField field) {
    const orders::Mode m = mode();
    switch (field) {
    case HeaderField::SlipNumber:
        showKey(7, ModeTable::f7Visible(m, m_modeOptions));
        if (m == orders::Mode::Correction || m == orders::Mode::Return)
            showKey(8, false);
        // F8 is offered only while row 1 has no goods code. With lines present its visibility is
        // not touched here, so it stays as the earlier steps left it.
        if ((m == orders::Mode::Order || m == orders::Mode::Purchase) && !m_grid.hasCode(1))
            showKey(8, true);
        if (m == orders::Mode::Order)
            showKey(9, true);
        for (int n : {3, 4, 6, 10})
            showKey(n, false);
        break;
    case HeaderField::OrderDate:
        for (int n : {3, 4, 6, 10})
            showKey(n, false);
        break;
    default:
        showKey(10, false);
        break;
    }
}

void OrderScreen::headerCorrection() {
    for (int n : {3, 4, 6, 10})
        showKey(n, false);
}

HeaderCheck OrderScreen::checkGridEntry() {
    // The keys are applied whether or not the header passed the check; the caller still has to act
    // on the returned message and field.
    const HeaderCheck c = m_header.checkForGrid(m_ctx.settings, m_grid.hasCode(1));
    applyKeys(c.keys);
    return c;
}

void OrderScreen::newPurchaseNumber() {
    // The day of the number is the business day this program posts into, whatever the clock or
    // COMMON.INI say by now.
    m_header.applyNewPurchaseNumber(m_state.businessDay, nextSerial());
}

procura::SlipLoad OrderScreen::loadSlip(const QString& number) {
    const procura::SlipLoad load = procura::SlipLoader(m_ctx.db, m_ctx.settings).load(number, mode(), m_grid);
    // A number that was not found leaves the header as it was and sends no notification. Any other
    // status is taken into the header, but only a fully loaded slip hides F7, F8 and F10.
    if (load.status == procura::SlipLoad::Status::NotFound)
        return load;
    m_header.applyLoad(load);
    linesChanged();
    if (load.status == procura::SlipLoad::Status::Loaded) {
        for (int n : {7, 8, 10})
            showKey(n, false);
    }
    return load;
}

// ---------------------------------------------------------------------------------------------
// Lines

LineRules OrderScreen::rules() const {
    // Built anew for each use, because the mode and the loaded flag change during a slip. A stored
    // copy would go on judging by the old values.
    return LineRules(mode(), m_header.slipLoaded, m_options);
}

void OrderScreen::linesChanged() {
    if (m_view)
        m_view->linesChanged();
}

void OrderScreen::goToCell(int row, int column, bool edit) {
    // Callers may pass a row just outside the grid: row + 1 after the last row is held at the last
    // row, and 0 becomes 1.
    if (m_view)
        m_view->goToCell({std::clamp(row, 1, int(SlipGrid::RowCount)), column, edit});
}

orders::GoodsDetail OrderScreen::detail(int row) const {
    return m_grid.detail(row, m_options.priceLevel(mode()));
}

bool OrderScreen::hasTypedLines() const {
    for (int row = 1; row <= SlipGrid::RowCount; ++row)
        for (int c = 0; c < SlipGrid::ColumnCount; ++c)
            if (!m_grid.cell(row, c).isEmpty())
                return true;
    return false;
}

// Row 1 stands for the whole slip here: without a goods code in it there is nothing to delete or
// post. F10 is only hidden in this method; showing it is left to recomputeTotals(). F3 also stays
// away in purchase mode on a loaded slip.
void OrderScreen::currentRowChanged(int row) {
    showKey(6, rules().goodsSearchShown(m_grid, row));
    if (m_grid.hasCode(1)) {
        showKey(3, !(mode() == orders::Mode::Purchase && m_header.slipLoaded));
    } else {
        showKey(3, false);
        showKey(10, false);
    }
}

// A verdict for the message line leaves the cursor where it is. One for a box waits for the user
// and then moves to the row it names, or to the caller's row when it names none (0).
void OrderScreen::showVerdict(const Verdict& v, int row, int column) {
    if (!v.inBox) {
        showMessage(v.message);
        return;
    }
    m_ctx.prompt.message(v.message);
    goToCell(v.row ? v.row : row, column, false);
}

// The return value decides whether a caller may move on. On failure F10 goes away and the lines
// are not announced as changed, so callers that have already altered cells call linesChanged()
// themselves beforehand. On success F10 is shown without a look at whether any line exists.
bool OrderScreen::recomputeTotals() {
    const Verdict v = rules().recomputeTotals(m_grid);
    if (!v.ok) {
        showKey(10, false);
        if (v.inBox)
            m_ctx.prompt.message(v.message);
        else
            showMessage(v.message);
        return false;
    }
    linesChanged();
    showKey(10, true);
    return true;
}

bool OrderScreen::checkLines() {
    const Verdict v = rules().checkLines(m_grid);
    if (v.ok)
        return true;
    m_ctx.prompt.message(v.message);
    return false;
}

// leaveCell() compares the cell with this text to detect an unfinished entry, so it has to match
// what filling a line puts there. With stocking on, that is the second code if the goods has one
// under the order2ndCode option, otherwise the plain goods code.
QString OrderScreen::confirmedCode(int row) const {
    const std::optional<orders::GoodsInfo>& g = m_grid.goods(row);
    if (!g)
        return {};
    if (!m_grid.stocking())
        return g->code;
    return g->secondCode(m_options.order2ndCode).value_or(g->code);
}

// The code cell shows its row's goods again; the keys that an empty code cell took away come back
// with the totals.
void OrderScreen::restoreCode(int row) {
    m_grid.setCell(row, C::Code, confirmedCode(row));
    linesChanged();
    if (recomputeTotals() && m_grid.hasCode(1))
        showKey(3, !(mode() == orders::Mode::Purchase && m_header.slipLoaded));
}

// The code column is passed on without asking editable(), because enterCode() handles a loaded
// slip itself by moving to the quantity.
void OrderScreen::confirmCell(int row, int column) {
    if (column == C::Code)
        enterCode(row);
    else if (column == C::Quantity && editable(row, column))
        enterQuantity(row, true);
    else if (column == C::Price && editable(row, column))
        enterPrice(row, true);
}

void OrderScreen::leaveCell(int row, int column) {
    if (column == C::Code) {
        // Only Enter looks a code up: a code cell left any other way shows its row's goods again.
        if (m_grid.cell(row, C::Code) != confirmedCode(row) && !m_header.slipLoaded)
            restoreCode(row);
        return;
    }
    if ((column == C::Quantity || column == C::Price) && editable(row, column)) {
        if (column == C::Quantity)
            enterQuantity(row, false);
        else
            enterPrice(row, false);
    }
}

void OrderScreen::enterCode(int row) {
    const QString text = m_grid.cell(row, C::Code);
    if (text.isEmpty()) {
        // A filled line keeps its goods: F3 is how a line is removed.
        if (m_grid.goods(row))
            restoreCode(row);
        return;
    }
    if (m_header.slipLoaded) {
        goToCell(row, C::Quantity, false);
        return;
    }
    // Found goes straight to filling the line. Duplicate asks the user first, and a cancelled
    // choice clears the entry without a box, since an empty message shows none. The remaining
    // statuses clear the entry after showing the lookup's own message.
    orders::LookupResult r = m_lookup.find(text, mode());
    switch (r.status) {
    case orders::LookupResult::Status::Empty:
        return;
    case orders::LookupResult::Status::Found:
        takeGoods(row, *r.goods);
        return;
    case orders::LookupResult::Status::Duplicate: {
        const std::optional<QString> chosen = m_dialogs.chooseGoods(r.candidates);
        if (!chosen || chosen->isEmpty()) {
            failEntry(row, {});
            return;
        }
        // The goods chosen is taken by its 商品コード, whatever the shape of that code.
        const std::optional<orders::FoundGoods> goods = m_lookup.byGoodsCode(*chosen, mode());
        if (!goods) {
            failEntry(row, orders::GoodsLookup::notFoundMessage());
            return;
        }
        takeGoods(row, *goods);
        return;
    }
    default:
        failEntry(row, r.message);
        return;
    }
}

// The fill may end on another row than the one typed in, so the cursor follows f.row and not row.
// The totals are recomputed before the cursor moves, and their result does not hold the cursor
// back. NoStock returns to the code cell after its box; the other two outcomes continue at the
// quantity.
void OrderScreen::takeGoods(int row, const orders::FoundGoods& goods) {
    const QString supplierText = m_header.supplier ? m_header.supplier->codeText() : QString();
    const FillResult f = m_fill.fill(m_grid, row, goods, mode(), supplierText);
    linesChanged();
    recomputeTotals();
    switch (f.status) {
    case FillResult::Status::Filled: {
        const core::Settings& s = m_ctx.settings;
        if (mode() == orders::Mode::Purchase && s.labelSelectShiire == 2 && s.on(s.kaiTagPrint))
            showKey(2, true);
        goToCell(f.row, C::Quantity);
        break;
    }
    case FillResult::Status::Jumped:
        goToCell(f.row, C::Quantity);
        break;
    case FillResult::Status::NoStock:
        m_ctx.prompt.message(f.message);
        goToCell(f.row, C::Code);
        break;
    }
}

void OrderScreen::failEntry(int row, const QString& message) {
    if (!message.isEmpty())
        m_ctx.prompt.message(message);
    // The clearing decides where entry resumes, so the cursor goes to the row it returns, which
    // need not be the row that failed.
    const int at = LineFill::clearFailedEntry(m_grid, row);
    linesChanged();
    recomputeTotals();
    goToCell(at, C::Code);
}

bool OrderScreen::enterQuantity(int row, bool moveOn) {
    const LineRules r = rules();
    const Verdict v = r.enterQuantity(m_grid, row);
    if (!v.ok) {
        showVerdict(v, row, C::Quantity);
        return false;
    }
    // The old message is cleared before the totals run, because that run may write its own refusal
    // to the same line and a later clear would wipe it out.
    showMessage({});
    linesChanged();
    if (!recomputeTotals())
        return false;
    if (moveOn) {
        const CellPos next = r.afterQuantity(row);
        goToCell(next.row, next.column, next.edit);
    }
    return true;
}

// Runs in a fixed order: check the price, settle a difference from the master, recompute the
// totals, then mark the line. If the totals refuse, the line is not marked and the cursor stays,
// but a master price already written and its log entry remain.
bool OrderScreen::enterPrice(int row, bool moveOn) {
    const LineRules r = rules();
    const LineRules::PriceEntry e = r.enterPrice(m_grid, row);
    if (!e.verdict.ok) {
        showVerdict(e.verdict, row, C::Price);
        return false;
    }
    showMessage({});
    linesChanged();
    if (e.differsFromMaster) {
        const qint64 price = LineRules::number(m_grid.cell(row, C::Price)).value_or(0);
        const QString code = m_grid.goodsCode(row);
        bool written = false;
        // The option is tested first, so the user is not asked about a change that the settings
        // forbid.
        if (m_options.mayWriteMasterPrice() && m_dialogs.confirmMasterPrice()) {
            LineFill::writeMasterPrice(m_lookup, m_grid, row, price, m_ctx.clock.now());
            written = true;
        }
        // Logged whether or not the master was changed, with the flag telling the two apart. For a
        // master price of 100 and a typed 120, the entry receives 100, 120 and written as true or
        // false.
        if (core::OperationLog* log = m_startUp->operationLog())
            LineRules::writePriceChange(*log, mode(), written, e.masterPrice, code, price);
    }
    if (!recomputeTotals())
        return false;
    r.markPriceChange(m_grid, row);
    linesChanged();
    if (moveOn) {
        const CellPos next = r.afterPrice(m_grid, row);
        goToCell(next.row, next.column, next.edit);
    }
    return true;
}

// An empty code means nothing was chosen, and a code cell is then opened for typing. Otherwise,
// with rows 1 to 4 filled and the cursor on row 2, the goods is offered to row 5; with the cursor
// on the empty row 7 it is offered to row 7.
void OrderScreen::takeSearchedGoods(const QString& goodsCode, int currentRow) {
    const int free = m_grid.firstRowWithoutCode();
    if (goodsCode.isEmpty()) {
        goToCell(free ? free : currentRow, C::Code, true);
        return;
    }
    // The goods goes into the row that takes a new line: the current one, or when that already
    // holds goods the first row without a code, so no line is overwritten.
    const int row = m_grid.hasCode(currentRow) && free ? free : currentRow;
    // The goods chosen is taken by its 商品コード, whatever the shape of that code.
    const std::optional<orders::FoundGoods> goods = m_lookup.byGoodsCode(goodsCode, mode());
    goToCell(row, C::Code, false);
    if (!goods)
        failEntry(row, orders::GoodsLookup::notFoundMessage());
    else
        takeGoods(row, *goods);
}

// In order correction the row stays and only its cancel mark is toggled, without a question. In
// the other modes the row is removed after a yes, and the cursor goes to the first row without a
// code, or stays on this row number when there is none.
void OrderScreen::lineDelete(int row, int column) {
    if (mode() == orders::Mode::Correction) {
        if (m_grid.hasCode(row))
            toggled(rules().toggleCancel(m_grid, row), row, column);
    } else if (m_ctx.prompt.question(u"削除しますか?"_s)) {
        m_grid.removeRow(row);
        linesChanged();
        recomputeTotals();
        const int free = m_grid.firstRowWithoutCode();
        goToCell(free ? free : row, C::Code, false);
    }
    // Has to come after recomputeTotals(), which shows F10 again when the totals are accepted,
    // even if the last line has just been removed.
    if (!m_grid.hasCode(1)) {
        showKey(10, false);
        showKey(4, false);
    }
}

// True means the key had an action in this mode, not that the lines were accepted. A refusal is
// shown here, and the totals are recomputed in either case.
bool OrderScreen::bulkLines(int currentRow) {
    const bool cancelAll = mode() == orders::Mode::Correction;
    if (!cancelAll && mode() != orders::Mode::Purchase)
        return false;
    const LineRules r = rules();
    const Verdict v = cancelAll ? r.cancelAll(m_grid) : r.receiveAll(m_grid);
    linesChanged();
    if (!v.ok)
        showVerdict(v, v.row ? v.row : currentRow, C::Quantity);
    recomputeTotals();
    return true;
}

void OrderScreen::toggleReceived(int row, int column) {
    if (mode() != orders::Mode::Purchase || !m_grid.hasCode(row))
        return;
    toggled(rules().toggleReceived(m_grid, row), row, column);
}

// After F3 or F5 toggled a line: the refusal, or the totals and the next row.
void OrderScreen::toggled(const Verdict& v, int row, int column) {
    linesChanged();
    if (!v.ok)
        showVerdict(v, row, C::Quantity);
    else if (recomputeTotals())
        goToCell(row + 1, column);
}

// ---------------------------------------------------------------------------------------------
// Posting

procura::PostSlipResult OrderScreen::post() {
    procura::PostSlipResult r;
    core::BusinessDay* day = m_startUp->businessDay();
    core::OperationLog* log = m_startUp->operationLog();
    core::DailyReport* report = m_startUp->dailyReport();
    // Without the day's files the start-up stopped early, and the message line says why.
    if (!requireSetup() || !day || !log || !report)
        return r;
    const core::Settings& s = m_ctx.settings;
    procura::SlipPosting posting(m_ctx, {*day, *log, *report, m_startUp->lanLock()},
                                 [this](const QString& text) {
                                     // F10 disappears as soon as the processing text arrives,
                                     // while the posting is still running. The Failed case below
                                     // brings it back.
                                     if (text == procura::SlipPosting::processingText())
                                         showKey(10, false);
                                     showMessage(text);
                                 });
    // The header check is handed over as a callable, so the posting decides when it runs. It
    // captures locals by reference and is meant for use during this call only.
    r = posting.run(m_header.posting(), m_grid, [&] { return m_header.postingCheck(s, m_grid); });
    m_lastPosting = r;

    switch (r.outcome) {
    case procura::PostSlipResult::Outcome::Refused:
        // A focus row outside the grid, such as 0, means there is no line to point at, and the
        // cursor stays.
        if (r.focusRow >= 1 && r.focusRow <= SlipGrid::RowCount)
            goToCell(r.focusRow, C::Quantity, false);
        return r;
    case procura::PostSlipResult::Outcome::Failed:
        // Nothing was kept: the slip stays for another try.
        showKey(10, true);
        return r;
    case procura::PostSlipResult::Outcome::Posted:
        break;
    }
    // The journal prints the committed slip; a printer failure is told and logged, the posting stands.
    Journal(m_ctx, *log).printPosted(m_header.posting(), m_grid, r);

    // Stored before the reset, so the view already finds the new serial in state() when it is told
    // of the screen change. Stocking selects the same field that shownSerial() reads.
    if (r.nextSerial > 0) {
        if (s.stocking())
            m_state.logSlipNumber = r.nextSerial;
        else
            m_state.nextSlipNumber = r.nextSerial;
    }
    // The labels of a received slip are taken from the lines before the screen is reset. The
    // posting stands whatever happens to them.
    QList<LabelLine> labels;
    if (m_header.mode == orders::Mode::Purchase && s.on(s.shirePricecardPrint)) {
        try {
            labels = labelLines();
        } catch (const std::exception& e) {
            m_ctx.prompt.error(QString::fromUtf8(e.what()));
        }
    }
    reset();
    // Set after the reset, so that nothing the view does on the screen change can replace the
    // closing message.
    showMessage(r.closingMessage);
    if (!labels.isEmpty() && m_view)
        m_view->printLabels(labels);
    return r;
}

// ---------------------------------------------------------------------------------------------
// Labels and the sales history panel

bool OrderScreen::labelsWanted() const {
    return mode() == orders::Mode::Purchase || m_labelOptions.labelSelectShiire == 2 ||
           m_labelOptions.kaiTagPrint;
}

QList<LabelLine> OrderScreen::labelLines() const {
    return slipLabels(m_ctx.db, m_grid, m_labelOptions);
}

void OrderScreen::printLabels() {
    if (!labelsWanted())
        return;
    const QList<LabelLine> lines = labelLines();
    // The view is called even with an empty list; only the cursor move depends on there being
    // labels. With 4 lines the cursor goes to the code cell of row 5.
    if (m_view)
        m_view->printLabels(lines);
    // The cursor ends below the last line, ready for the next goods.
    if (!lines.isEmpty())
        goToCell(m_grid.lineCount() + 1, C::Code);
}

// Notifies the view even when the flag keeps its value, so calling it with true again refreshes a
// panel that is already open.
void OrderScreen::showHistory(bool shown) {
    m_historyShown = shown;
    if (m_view)
        m_view->historyChanged();
}

void OrderScreen::toggleHistory() {
    // An empty number cell in row 1 forces the panel closed instead of toggling it, so F11 on an
    // empty slip cannot open it.
    showHistory(m_grid.cell(1, C::No).isEmpty() ? false : !m_historyShown);
}

HistoryFigures OrderScreen::history(int row) const {
    return SalesHistory(m_ctx.db).read(m_grid.goodsCode(row), m_state.weekNumber);
}

} // namespace procura
