// Tfrm_OrderInputMain, Procura's main window: the order, purchase and return slip entry.
#pragma once

#include <procura/OrderScreen.h>

#include <platform/widgets/KeyWindow.h>

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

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

namespace plat {
class FunctionKeyBar;
}

namespace procura {

class HistoryPanel;
class LinesEntry;
class TfrmLabelPrint;
class SlipGridModel;
class HeaderEntry;

// The main window of the order entry and receiving program: one slip at a time, in one of four
// modes (order, order correction, purchase, purchase return) switched with F7 and F8.
//
// A view of OrderScreen, which owns the slip (mode, header, lines), the state of the function keys
// and the message line, and runs the sequences; the window owns the widgets, forwards the keys
// and paints what OrderScreen says. HeaderEntry and LinesEntry are its two parts for the header
// fields and the lines grid. It sees every key first (key preview): Esc resets the slip, F1 ends,
// F2-F9 and F11 act only while their key is shown, F10 is always swallowed and posts only while
// shown. Each key calls one method btnFnClick(), as a click on its button does.
class Tfrm_OrderInputMain : public plat::KeyWindow, private OrderScreenView, private LineDialogs {
    Q_OBJECT

public:
    explicit Tfrm_OrderInputMain(core::StoreServices& ctx, QWidget* parent = nullptr);
    ~Tfrm_OrderInputMain() override;

    OrderScreen& entry() { return *m_entry; }
    orders::Mode mode() const { return m_entry->mode(); }
    const OrderScreenState& state() const { return m_entry->state(); }
    StartUp& startUp() { return m_entry->startUp(); }
    // True when the start-up refused and the window is closing.
    bool refused() const { return state().startupError && m_startOutcome == StartUp::Outcome::Refused; }

    SlipGrid& grid() { return m_entry->grid(); }
    SlipGridModel* gridModel() { return m_gridModel; }

    // The message line (red bold text).
    void showMessage(const QString& text);
    QString message() const;

    // The reset of the slip in the current mode (Esc, the end of F7, the end of every posting).
    void resetSlip();

    // The goods detail panel.
    void showGoodsDetail(const orders::GoodsDetail& d);
    void clearGoodsDetail();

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
    // The slip header, in step with the fields.
    SlipHeader& header();
    // The header check of entering the grid, run again; the goods search (F6) calls it after its
    // dialog. True when the header is complete; otherwise the message was shown and the focus is
    // on the missing field.
    bool recheckGridEntry();
    // A field's text as the masked date fields show it, blanks as spaces.
    static QString maskedText(const QLineEdit* field);
    // The sales history panel's figures for the grid's current row, read unless the panel shows
    // that goods already.
    void refreshHistory();

    // The label report form, kept for the whole run.
    TfrmLabelPrint& labelPrint() { return *m_labelPrint; }

    // Switches the screen to plain colours (a double click on the status bar) for the rest of the run.
    void usePlainColours();
    bool plainColours() const { return m_plainColours; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool previewKey(QWidget* target, QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // OrderScreenView
    void keysChanged() override;
    void messageChanged() override;
    void linesChanged() override;
    void goToCell(const CellPos& pos) override;
    void screenChanged(const ScreenChange& change) override;
    bool printLabels(const QList<LabelLine>& lines) override;
    void historyChanged() override;
    // LineDialogs
    std::optional<QString> chooseGoods(const QList<orders::Candidate>& candidates) override;
    bool confirmMasterPrice() override;

    void buildWidgets();
    void layoutNormal();
    void layoutCompact();
    void placeHeaderFields(bool compact);
    void layoutKeys(bool compact);
    void runStartUp();
    void setStartValues();
    bool handleKey(int key);
    void keyAction(int n, void (Tfrm_OrderInputMain::*handler)());
    void backToGrid();
    void applyColours();
    void setTitle(orders::Mode mode);
    void setDate(QLineEdit* field, DateValue v);
    QString slipNumberText() const;
    bool confirmDiscard();
    void tick();

    core::StoreServices& m_ctx;
    std::unique_ptr<OrderScreen> m_entry;
    std::unique_ptr<HeaderEntry> m_headerEntry;
    std::unique_ptr<LinesEntry> m_lines;
    std::unique_ptr<TfrmLabelPrint> m_labelPrint;
    StartUp::Outcome m_startOutcome = StartUp::Outcome::Ready;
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
    // What the grid's cells were last painted with besides their text (see linesChanged()).
    orders::Mode m_paintedMode = orders::Mode::Order;
    QString m_paintedShop;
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

    HistoryPanel* Panel1 = nullptr; // sales history
    // The goods code whose figures Panel1 shows; none after F11 or a reset of the slip.
    std::optional<QString> m_historyGoods;
    QLabel* pnlMessage = nullptr;
    plat::FunctionKeyBar* Panel7 = nullptr; // function keys
    QStatusBar* StatusBar1 = nullptr;
    QLabel* m_status1 = nullptr;
    QLabel* m_status2 = nullptr;
};

} // namespace procura
