// ListView, the list window: TfrmRedKing, TfrmZetton and TfrmBarutan, one per grouping.
#pragma once

#include <ledgerlist/ListConditions.h>
#include <ledgerlist/ListGrid.h>

#include <platform/widgets/KeyDialog.h>

#include <QFont>
#include <QSize>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QTableView;
class QStatusBar;

namespace plat {
class FunctionKeyBar;
}

namespace ledgerlist {

class ListGridModel;

// The list view, one window for the three views of a list, each built from its row of one table:
// TfrmRedKing (per supplier its slips and lines, with slip and supplier totals), TfrmZetton (per
// slip its lines, with slip, order-slip and grand totals) and TfrmBarutan (one line per goods code
// with its summed quantities and amounts). Each has the top panel with lblDisp1 … lblDisp4, the six-column
// grid (its fixed heading rows above the scrolling body), "F1 戻る" and "F9 印刷", a status bar.
// Keys first: F1 closes, F9 prints, F10 is swallowed.
class ListView : public plat::KeyDialog {
    Q_OBJECT
public:
    // compact: VMStocking "YES", the narrow layout.
    ListView(ViewKind view, bool compact, QWidget* parent = nullptr);

    // The look of one view: the normal and the compact (VMStocking "YES") layout.
    struct Layout {
        QSize client;
        QFont font;
        QFont gridFont;
        std::array<int, 6> widths;
        QString kindLabel; // lblDisp4
    };

    // The grid's fixed rows, then the body.
    void setGrid(ListGrid grid);
    const ListGrid& grid() const { return m_grid; }
    // lblDisp1 … lblDisp3 from the condition fields as they stand.
    void setConditionLabels(const ConditionTexts& t);

    // F9: what printing does (the print dialog, the page printer).
    void setPrinter(std::function<void(ListView&)> print) { m_print = std::move(print); }

    ~ListView() override;

protected:
    bool handleKey(QObject* watched, int key) override;

private:
    QTableView* grdListMain = nullptr;
    QTableView* grdListHead = nullptr; // the fixed rows
    QLabel* lblDisp1 = nullptr;
    QLabel* lblDisp2 = nullptr;
    QLabel* lblDisp3 = nullptr;
    QLabel* lblDisp4 = nullptr;

    void btnF9Click();

    ListGrid m_grid;
    std::unique_ptr<ListGridModel> m_headModel, m_bodyModel;
    plat::FunctionKeyBar* m_keys = nullptr;
    QStatusBar* m_status = nullptr;
    std::function<void(ListView&)> m_print;
    int m_rowHeight = 20;
};

} // namespace ledgerlist
