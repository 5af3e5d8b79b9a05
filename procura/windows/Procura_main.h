#pragma once

#include <core/StoreServices.h>
#include <procura/ModeTable.h>
#include <procura/OrderEntryState.h>
#include <procura/OrderTypes.h>
#include <procura/StartUp.h>

#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;
class QTableWidget;
class QTimer;

namespace procura {

class PostingKey;
class LinesEntry;
class SlipGridModel;
class HeaderEntry;
class SlipHeader;

// The main window of the order entry and receiving program: one slip at a time, in one of four
// modes (order, order correction, purchase, purchase return) switched with F7 and F8.
//
// The window owns its widgets, the slip's lines (SlipGrid, shown by grdMain through
// SlipGridModel) and the state of OrderEntryState; the start-up runs in the constructor
// (StartUp). It sees every key first (key preview): Esc resets the slip, F1 ends, F2-F9 and F11
// act only while their button is shown, F10 is always swallowed and posts only while btnF10 is
// shown. Each key calls one method btnFnClick(), as a click on its button does.
//
// Where later features plug in:
// - header entry: headerFieldEnter() is called on Enter in every header field;
// - line entry: the cells of grdMain are SlipGrid cells (grid(), gridModel()); after changing the
//   grid outside the model call gridModel()->gridReset() or rowsChanged(); showGoodsDetail() fills
//   the goods detail panel;
// - posting: btnF10Click() runs after requireSetup(); the business day guard is startUp().
//   businessDay(), the operation log startUp().operationLog(), the LAN lock startUp().lanLock();
//   after a posting call resetSlip();
// - labels: btnF2Click(); goods search: btnF6Click(); line keys: btnF3Click()..btnF5Click();
// - sales history: Panel1 (historyPanel()), shown at start with GINFODISP, toggled by F11
//   through refreshHistory().
class Tfrm_OrderInputMain : public QWidget {
    Q_OBJECT
    friend class PostingKey; // F10: works on the slip, the keys and the message line

public:
    explicit Tfrm_OrderInputMain(core::StoreServices& ctx, QWidget* parent = nullptr);
    ~Tfrm_OrderInputMain() override;

    Mode mode() const { return m_state.mode; }
    const OrderEntryState& state() const { return m_state; }
    OrderEntryState& state() { return m_state; }
    StartUp& startUp() { return *m_startUp; }
    // True when the start-up refused and the window is closing.
    bool refused() const { return m_state.startupError && m_startOutcome == StartUp::Outcome::Refused; }

    SlipGrid& grid() { return m_grid; }
    // The line entry on grdMain: editable cells, Enter in the cells, totals, line check, F3-F6.
    LinesEntry* lines() const { return m_lines.get(); }
    SlipGridModel* gridModel() { return m_gridModel; }
    QWidget* historyPanel() const;

    // The message line (red bold text).
    void showMessage(const QString& text);
    QString message() const;

    // The reset of the slip in the current mode (Esc, the end of F7, the end of every posting).
    void resetSlip();

    // The goods detail panel.
    void showGoodsDetail(const GoodsDetail& d);
    void clearGoodsDetail();

    // True when the start-up was complete; otherwise says in the message line why nothing can be
    // posted (the WeekSet error skipped the business day, the paths and the tables).
    bool requireSetup();

    // The function keys, one method each; a key or a click on a shown button calls it.
    void btnF1Click();  // 終了
    void btnF2Click();  // ラベル
    void btnF3Click();  // 行削除
    void btnF4Click();  // 項目訂正 / 一括入荷 / 一括取消
    void btnF5Click();  // 入荷
    void btnF6Click();  // 商品検索
    void btnF7Click();  // 仕入 / 発注
    void btnF8Click();  // 発注訂正 / 返品
    void btnF9Click();  // 印刷
    void btnF10Click(); // 実行
    void btnF11Click(); // 稼動

    // Enter in a header field (txtDenNo, txtHatsuDay, txtNounyuDay, txtShiire, txtShop, txtTanCD,
    // txtSDenNo), whatever the field holds.
    void headerFieldEnter(QLineEdit* field);
    // The slip header in step with the fields: mode, texts, the supplier, shop and staff records
    // the lookups found, the loaded slip (HeaderEntry keeps it).
    SlipHeader& header();
    // The header check of entering the grid, run again; the goods search (F6) calls it after its
    // dialog. True when the header is complete; otherwise the message was shown and the focus is
    // on the missing field.
    bool recheckGridEntry();
    // A field's text as the masked date fields show it, blanks as spaces: "    /  /  " when empty,
    // "2008/13/  " half typed; other fields as they are.
    static QString maskedText(const QLineEdit* field);
    // The sales history panel's figures for the grid's current row; userAsked is true for F11 and
    // false for the refresh that follows the current cell.
    void refreshHistory(bool userAsked);

    // Switches the screen to plain colours (a double click on the status bar) for the rest of the run.
    void usePlainColours();
    bool plainColours() const { return m_plainColours; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWidgets();
    void layoutNormal();
    void layoutCompact();
    void placeHeaderFields(bool compact);
    void layoutKeys(bool compact);
    void runStartUp();
    void setStartValues();
    bool handleKey(int key);
    QPushButton* key(int n) const { return m_keys.at(n); }
    bool keyShown(int n) const;
    void applyChange(const ScreenChange& c);
    void applyColours();
    void setTitle(Mode mode);
    void setDate(QLineEdit* field, DateValue v);
    QString slipNumberText() const;
    bool confirmDiscard();
    void featureNotBuilt(const QString& feature);
    QString programFor(const QString& setting, const QString& what, bool* usable);
    void tick();

    core::StoreServices& m_ctx;
    OrderEntryState m_state;
    SlipGrid m_grid;
    std::unique_ptr<StartUp> m_startUp;
    std::unique_ptr<HeaderEntry> m_headerEntry;
    std::unique_ptr<PostingKey> m_postingKey;
    std::unique_ptr<LinesEntry> m_lines;
    StartUp::Outcome m_startOutcome = StartUp::Outcome::Ready;
    ModeOptions m_opt;
    bool m_compact = false;
    bool m_plainColours = false;
    bool m_activated = false;
    bool m_centred = false;
    bool m_discardConfirmed = false;

    // Header
    QFrame* pnlHeader = nullptr;
    QLabel* pnlTitle = nullptr;
    QLabel* lblDenNo = nullptr;
    QLineEdit* txtDenNo = nullptr;
    QLabel* lblHattyubi = nullptr;
    QLineEdit* txtHatsuDay = nullptr;
    QLabel* lblNounyuDay = nullptr;
    QLineEdit* txtNounyuDay = nullptr;
    QLabel* lblShiire = nullptr;
    QLineEdit* txtShiire = nullptr;
    QComboBox* cmbShiire = nullptr;
    QLabel* lblShiireName = nullptr;
    QLabel* lblShop = nullptr;
    QLineEdit* txtShop = nullptr;
    QComboBox* cmbShop = nullptr;
    QLabel* lblShopName = nullptr;
    QLabel* lblTantou = nullptr;
    QLineEdit* txtTanCD = nullptr;
    QComboBox* cmbTantou = nullptr;
    QLabel* lblTanName = nullptr;
    QLabel* lblSDenNo = nullptr;
    QLineEdit* txtSDenNo = nullptr;
    QLabel* lblToday = nullptr;
    QLabel* lblTimer = nullptr;
    QTimer* m_timer = nullptr;
    QList<QLineEdit*> m_headerFields;

    // Lines and totals
    QTableView* grdMain = nullptr;
    SlipGridModel* m_gridModel = nullptr;
    QFrame* pnlTotalLine = nullptr;
    QTableWidget* grdTotal = nullptr;

    // Goods detail: title and value label of each item
    QFrame* Panel4 = nullptr;
    struct DetailItem {
        QLabel* title = nullptr;
        QLabel* value = nullptr;
    };
    enum Detail {
        Jan,
        Instore,
        Barcode,
        GoodsCode,
        Model,
        NameSub,
        MasterPrice,
        Registered,
        Released,
        PriceSet,
        Capacity,
        DetailCount
    };
    std::array<DetailItem, DetailCount> m_detail{};

    QFrame* Panel1 = nullptr; // sales history
    QLabel* pnlMessage = nullptr;
    QFrame* Panel7 = nullptr;              // function keys
    std::array<QPushButton*, 12> m_keys{}; // btnF1..btnF11 at 1..11
    std::array<QAction*, 12> m_actions{};
    QStatusBar* StatusBar1 = nullptr;
    QLabel* m_status1 = nullptr;
    QLabel* m_status2 = nullptr;
};

} // namespace procura
