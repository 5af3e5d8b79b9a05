#pragma once

#include <ledgerlist/ListConditions.h>
#include <ledgerlist/ListGrid.h>

#include <QDialog>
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

// The proportional Gothic face at a pixel size.
QFont pGothicFont(int pixelSize);

// The frame the three list views share: the top panel with lblDisp1 … lblDisp4, the six-column
// grid (its fixed heading rows above the scrolling body), "F1 戻る" and "F9 印刷", a status bar.
// Keys first: F1 closes, F9 prints, F10 is swallowed.
class ListView : public QDialog {
    Q_OBJECT
public:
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

    QTableView* grdListMain = nullptr;
    QTableView* grdListHead = nullptr; // the fixed rows
    QLabel* lblDisp1 = nullptr;
    QLabel* lblDisp2 = nullptr;
    QLabel* lblDisp3 = nullptr;
    QLabel* lblDisp4 = nullptr;

    ~ListView() override;

protected:
    // The view's look in its normal layout; compact (VMStocking "YES") narrows it.
    ListView(ViewKind view, bool compact, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool handleKey(int key);
    void btnF9Click();

    ListGrid m_grid;
    std::unique_ptr<ListGridModel> m_headModel, m_bodyModel;
    plat::FunctionKeyBar* m_keys = nullptr;
    QStatusBar* m_status = nullptr;
    std::function<void(ListView&)> m_print;
    int m_rowHeight = 20;
};

} // namespace ledgerlist
