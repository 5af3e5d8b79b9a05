#pragma once

#include "LineChecks.h"
#include "LineFill.h"
#include "LineOptions.h"
#include "LineRules.h"
#include "ModeTable.h"
#include "OrderScreenState.h"
#include "SalesHistory.h"
#include "SlipGrid.h"
#include "SlipHeader.h"
#include "SlipLabels.h"
#include "StartUp.h"

#include <core/StoreServices.h>
#include <core/orders/GoodsLookup.h>
#include <core/orders/GoodsRow.h>
#include <procura/SlipLoader.h>
#include <core/orders/SlipMode.h>
#include <procura/SlipPosting.h>

#include <platform/KeyState.h>

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace procura {

// The questions of line entry that need a dialog of their own; the window shows them, a test
// answers them from a script. The plain boxes go through the context's prompt.
class LineDialogs {
public:
    virtual ~LineDialogs() = default;
    // The duplicate-code window over the goods holding a typed code: the 商品コード chosen, or
    // std::nullopt when it was cancelled.
    virtual std::optional<QString> chooseGoods(const QList<orders::Candidate>& candidates) = 0;
    // "商品マスタの金額を変更しますか？": true for はい.
    virtual bool confirmMasterPrice() = 0;
};

// What the controller tells the window that shows it. Each call asks the window to paint what
// the controller holds now; a controller without a view (a test) simply runs on.
class OrderScreenView {
public:
    virtual ~OrderScreenView() = default;
    // keys() changed.
    virtual void keysChanged() {}
    // message() changed. Painted at once: a posting runs without returning to the event loop.
    virtual void messageChanged() {}
    // Cells, goods records or totals of the lines changed.
    virtual void linesChanged() {}
    // The lines grid takes the focus on a cell; with pos.edit its editor opens where allowed.
    virtual void goToCell(const CellPos& pos) {}
    // A mode switch or a reset: the header fields, the title and the focus of the change.
    virtual void screenChanged(const ScreenChange& change) {}
    // The labels of these lines go to the label printer (F2, or a purchase just posted with
    // ShirePricecardPrint "YES").
    virtual void printLabels(const QList<LabelLine>& lines) {}
    // historyShown() changed, or the current goods of a shown panel did.
    virtual void historyChanged() {}
};

// The slip being entered in the order entry program, without widgets: the mode, the header
// (SlipHeader), the lines (SlipGrid), which function keys are shown and enabled, the message line,
// and the sequences of Enter in the cells, the line keys F3 to F5, the mode switch F7 and F8 and
// the posting F10. The window forwards keys to it and paints what it says; a test drives a whole
// slip through it with a RecordingPrompt and scripted dialogs.
class OrderScreen {
public:
    OrderScreen(core::StoreServices& ctx, LineDialogs& dialogs);
    ~OrderScreen();

    void setView(OrderScreenView* view) { m_view = view; }
    core::StoreServices& context() const { return m_ctx; }

    // The start-up (StartUp::settle()) and the start values of the screen: order mode, the keys,
    // the slip number. The old rows of DbDelete are deleted here; an engine error is shown.
    StartUp::Outcome start();
    StartUp& startUp() { return *m_startUp; }
    // The file a program setting names, mapped from a Windows path; usable when it exists.
    QString programFor(const QString& setting, const QString& what, bool* usable) const;
    const OrderScreenState& state() const { return m_state; }
    // True when the start-up got as far as the business day, the paths and the tables; otherwise
    // the message line says why nothing can be posted.
    bool requireSetup();

    orders::Mode mode() const { return m_header.mode; }
    SlipHeader& header() { return m_header; }
    const SlipHeader& header() const { return m_header; }
    SlipGrid& grid() { return m_grid; }
    const SlipGrid& grid() const { return m_grid; }

    // --- function keys and the message line ---------------------------------------------------

    const plat::KeyStates& keys() const { return m_keys; }
    const plat::KeyState& key(int n) const { return m_keys.at(size_t(n)); }
    // Shows or hides a key; F9 is never shown while there is no slip program to start.
    void showKey(int n, bool shown);
    // The keys of a screen change or a header check: captions and visibility, unset ones kept.
    void applyKeys(const std::array<KeyChange, 12>& keys);

    QString message() const { return m_message; }
    void showMessage(const QString& text);
    // "… はこの版ではまだ使えません" in the message line, for a feature this version does not have.
    void featureNotBuilt(const QString& feature);
    static QString notInThisVersionText(const QString& feature);

    // --- mode switch and reset ----------------------------------------------------------------

    // F7: order or purchase return → purchase, order correction or purchase → order. The reset
    // in the new mode follows (the window queues it as an Esc).
    void switchF7();
    // F8: order → order correction, purchase → purchase return; nothing in the other modes.
    void switchF8();
    // Esc, the end of F7 and of every posting: the slip starts over in the current mode.
    void reset();
    // The serial of the next slip, and as the slip number field of order mode shows it ("%04d");
    // 0 when the start-up did not settle a business day. Throws core::DbError.
    int nextSerial() const;
    QString nextSerialText() const;

    // --- header -------------------------------------------------------------------------------

    // The user entered a header field: the keys it offers.
    void fieldEntered(HeaderField field);
    // F4 "F4 項目訂正" in order mode: the keys of the lines go; the header then moves to the
    // order date.
    void headerCorrection();
    // The check of entering the lines grid: keys, and when the header is incomplete the message
    // box and the field to go back to (HeaderField::None when it is complete).
    HeaderCheck checkGridEntry();
    // Enter on the empty slip number field in purchase mode: a new purchase number of the
    // business day the program posts into.
    void newPurchaseNumber();
    // Loads an order slip by its number into the lines (order correction, purchase against an
    // order). Throws core::DbError.
    procura::SlipLoad loadSlip(const QString& number);

    // --- lines --------------------------------------------------------------------------------

    LineRules rules() const;
    bool editable(int row, int column) const { return rules().editable(m_grid, row, column); }
    bool accepts(int column, const QString& text, QChar c) const { return rules().accepts(column, text, c); }
    // The current cell moved to a row: F3, F6 and F10 by the line rules.
    void currentRowChanged(int row);
    orders::GoodsDetail detail(int row) const;
    // True when any cell of the lines holds text.
    bool hasTypedLines() const;

    // Enter on a cell whose text the grid already holds. Throws core::DbError.
    void confirmCell(int row, int column);
    // A cell left by any way but Enter (mouse, Tab, arrows, a function key): a code cell gets
    // its row's code back, a quantity or price cell is confirmed as Enter confirms it, without
    // moving the cursor. Throws core::DbError.
    void leaveCell(int row, int column);
    // The goods chosen in the goods search (F6) goes into the row that takes a new line.
    // Throws core::DbError.
    void takeSearchedGoods(const QString& goodsCode, int currentRow);

    // Recomputes the totals: false over the slip limit (F10 hidden, the message shown).
    bool recomputeTotals();
    // The line check: false with "入力に誤りがあります" shown.
    bool checkLines();

    // The line keys, on the current cell. F3: 行削除, or the cancel toggle in order correction.
    void lineDelete(int row, int column);
    // F4 outside order mode: 一括取消 in order correction, 一括入荷 in purchase mode; false where
    // the key has no action.
    bool bulkLines(int currentRow);
    // F5 入荷 in purchase mode.
    void toggleReceived(int row, int column);

    // --- posting ------------------------------------------------------------------------------

    // F10 "F10 実行": posts the slip on the screen (procura::SlipPosting); a posted slip resets the
    // screen and leaves the closing message in the message line, a refused or failed one stays.
    procura::PostSlipResult post();
    // What the last posting returned (the per-line stock and unit cost of the log among it).
    const procura::PostSlipResult& lastPosting() const { return m_lastPosting; }

    // --- labels (F2) --------------------------------------------------------------------------

    const LabelOptions& labelOptions() const { return m_labelOptions; }
    // Whether F2 prints: always in purchase mode or with LabelSelectShiire 2, otherwise only with
    // KaiTagPrint "YES".
    bool labelsWanted() const;
    // The labels of the slip on the screen. Throws core::DbError.
    QList<LabelLine> labelLines() const;
    // F2: the slip's labels to the view's label printer, when labelsWanted(). Throws core::DbError.
    void printLabels();

    // --- sales history panel (F11) ------------------------------------------------------------

    bool historyShown() const { return m_historyShown; }
    void showHistory(bool shown);
    // F11: hidden when grid row 1 has no number, otherwise switched.
    void toggleHistory();
    // The panel's figures for the goods of a grid row. Throws core::DbError.
    HistoryFigures history(int row) const;

private:
    void applyChange(const ScreenChange& change);
    void keysChanged();
    void linesChanged();
    void goToCell(int row, int column, bool edit = false);
    void showVerdict(const Verdict& v, int row, int column);
    // The text the code cell of a filled row was filled with; empty for a row without goods.
    QString confirmedCode(int row) const;
    void restoreCode(int row);
    void enterCode(int row);
    void takeGoods(int row, const orders::FoundGoods& goods);
    void failEntry(int row, const QString& message);
    bool enterQuantity(int row, bool moveOn);
    bool enterPrice(int row, bool moveOn);
    void toggled(const Verdict& v, int row, int column);

    core::StoreServices& m_ctx;
    LineDialogs& m_dialogs;
    OrderScreenView* m_view = nullptr;
    OrderScreenState m_state;
    std::unique_ptr<StartUp> m_startUp;
    ModeOptions m_modeOptions;
    LineOptions m_options;
    orders::GoodsLookup m_lookup;
    LineFill m_fill;
    core::SlipCounter m_counter;
    SlipHeader m_header;
    SlipGrid m_grid;
    plat::KeyStates m_keys{};
    QString m_message;
    procura::PostSlipResult m_lastPosting;
    LabelOptions m_labelOptions;
    bool m_historyShown = false;
};

} // namespace procura
