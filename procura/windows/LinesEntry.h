#pragma once

#include <procura/OrderScreen.h>

#include <QObject>

#include <functional>

class QLineEdit;
class QTableView;
class QWidget;

namespace procura {

class SlipGridDelegate;
class SlipGridModel;

// The lines grid grdMain of the order entry window as a view of the slip's SlipGrid: which cells
// open an editor, what a typed character does, the cursor, and the keys of the grid. Enter on a
// cell and a cell left any other way (mouse, Tab, arrows, a function key) go to OrderScreen, which
// decides; leaving the grid runs the line check. The window owns one and hands it the grid.
class LinesEntry : public QObject {
    Q_OBJECT
public:
    // shop is the delivery shop field, whose text the painting rules compare marks with.
    LinesEntry(OrderScreen& entry, plat::Prompt& prompt, QTableView* grid, SlipGridModel* model,
               const QLineEdit* shop);
    ~LinesEntry() override;

    OrderScreen& entry() const { return m_entry; }
    // The delivery shop field's text, for the painting rules.
    QString shopText() const;

    // The current cell (grid rows 1..200), row 1 when there is none.
    int currentRow() const;
    int currentColumn() const;
    // Makes a cell the current one; with edit its editor opens when the cell may be edited.
    void goTo(int row, int column, bool edit = false);

    // Enter on the current cell, its editor's text already in the cell.
    void confirmCell();
    // The open editor's text goes into its cell and the cell is left (confirmed or restored by
    // OrderScreen). True when the editor held text the cell did not hold yet.
    bool leaveOpenCell();
    // The open editor closes without its text (the slip is about to be discarded).
    void dropOpenCell();
    // Runs change, a screen change that discards the slip (the mode switch of F7), without the line
    // check of leaving the grid: the lines it would check are about to be cleared.
    void discardingSlip(const std::function<void()>& change);

    // The line keys on the current cell.
    void btnF3Click();
    // False when F4 has no line action in the mode.
    bool btnF4Click();
    void btnF5Click();
    // 商品検索: the goods chosen in the search window goes into the line.
    void btnF6Click(QWidget* dialogParent);

    // The editor of a cell was closed by the grid itself (focus, Tab, arrows, mouse).
    void cellLeft(int row, int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inGrid(const QWidget* w) const;
    void focusChanged(QWidget* old, QWidget* now);

    OrderScreen& m_entry;
    plat::Prompt& m_prompt;
    QTableView* grdMain;
    const QLineEdit* txtShop;
    SlipGridModel* m_model;
    SlipGridDelegate* m_delegate = nullptr;
    // The line check is showing its message or moving the focus, or the slip is being discarded.
    bool m_checking = false;
};

} // namespace procura
