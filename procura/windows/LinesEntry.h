#pragma once

#include <core/StoreServices.h>
#include <core/orders/GoodsLookup.h>
#include <procura/LineRules.h>

#include <QObject>

#include <array>
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QWidget;

namespace procura {

class SlipGridDelegate;
class Tfrm_OrderInputMain;

// The line entry of the order entry window: the lines grid grdMain as a view of the slip's
// SlipGrid. It decides which cells of the current row may be edited (and F3, F6, F10 with them),
// keeps the goods detail panel on the current row, and handles Enter in the code, quantity and
// price cells: the goods lookup with the duplicate-code window, the limits with their red
// messages, the order correction marks, the totals, the master price confirmation and its log
// events. It runs the line check when the focus leaves the grid, and the line keys F3, F4, F5 and
// the goods search F6.
//
// The window owns one and calls btnF3Click() … btnF6Click() from its keys. The rules themselves
// are LineRules' and orders::GoodsLookup's; this class applies them to the widgets.
class LinesEntry : public QObject {
    Q_OBJECT
public:
    LinesEntry(Tfrm_OrderInputMain& window, core::StoreServices& ctx);
    ~LinesEntry() override;

    // The line rules of the slip as it stands (mode, loaded slip, settings).
    LineRules rules() const;
    // Whether a cell may be edited while its row is the current one.
    bool editable(int row, int column) const;
    // Whether a typed character goes into a cell of the column that holds text before it.
    bool accepts(int column, const QString& text, QChar c) const;

    // The current cell (grid rows 1..200), row 1 when there is none.
    int currentRow() const;
    int currentColumn() const;
    // Makes a cell the current one; with edit its editor opens when the cell may be edited.
    void goTo(int row, int column, bool edit = false);
    // The rules of the current cell: F3, F6 and F10, the goods detail panel, the sales history.
    void applyCellRules();

    // Enter on the current cell, its editor's text already in the cell.
    void confirmCell();
    // Recomputes and shows the totals: false over the slip limit (F10 hidden, message shown).
    bool recomputeTotals();
    // The line check of the slip: false with "入力に誤りがあります" shown and the focus in the grid.
    bool checkLines();
    // Runs change, a screen change that discards the slip (the mode switch of F7), without the line
    // check of leaving the grid: the lines it would check are about to be cleared.
    void discardingSlip(const std::function<void()>& change);

    // The line keys.
    void btnF3Click(); // 行削除, or the cancel toggle in order correction
    // 一括取消 / 一括入荷; false for "F4 項目訂正", which belongs to the header.
    bool btnF4Click();
    void btnF5Click(); // 入荷
    // 商品検索: the goods chosen in the search window goes into the line; the window then runs
    // the header check of entering the grid again.
    void btnF6Click();

    // The delivery shop field's text, for the painting rules.
    QString shopText() const;
    Mode mode() const;
    const SlipGrid& grid() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* key(int n) const { return m_keys[size_t(n)]; }
    bool inGrid(const QWidget* w) const;
    // Runs f; an engine error is shown in an error box and the window goes on.
    template <class F> void guarded(F&& f);
    void backToGrid();
    void refreshGrid();
    void showTotals();
    // Shows a refusal: a message box (the focus stays on the cell) or the red message line.
    void showVerdict(const Verdict& v, int row, int column);

    void enterCode(int row);
    void takeGoods(int row, const orders::FoundGoods& goods);
    void failEntry(int row, const QString& message);
    void enterQuantity(int row);
    void enterPrice(int row);
    void focusChanged(QWidget* old, QWidget* now);

    Tfrm_OrderInputMain& m_w;
    core::StoreServices& m_ctx;
    LineOptions m_options;
    orders::GoodsLookup m_lookup;
    SlipGridDelegate* m_delegate = nullptr;
    // The line check is showing its message or moving the focus, or the slip is being discarded.
    bool m_checking = false;

    QTableView* grdMain = nullptr;
    QTableWidget* grdTotal = nullptr;
    QLineEdit* txtShiire = nullptr;
    QLineEdit* txtShop = nullptr;
    std::array<QPushButton*, 12> m_keys{};
};

} // namespace procura
