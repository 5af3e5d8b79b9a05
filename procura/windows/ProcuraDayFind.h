// TfrmProcuraDayFind, the slip search dialog: an order slip by supplier or by day.
#pragma once

#include <platform/widgets/KeyDialog.h>

#include <procura/SlipSearch.h>

#include <QList>

class QTableWidget;

namespace procura {

// The slip search window: the slips a search found (発注番号, 仕入先名, 商品数, 発注金額); the user
// picks one. Enter, F10, "F10 決定" or a double click on the grid: OK. F1, "F1 中止" or Esc: Cancel.
// Built each time it is needed; the caller reads chosenSlipNumber() after OK.
class TfrmProcuraDayFind : public plat::KeyDialog {
    Q_OBJECT
public:
    explicit TfrmProcuraDayFind(const QList<procura::SlipSearchRow>& rows, QWidget* parent = nullptr);

    // 発注番号 of the grid's current row; empty when there is none.
    QString chosenSlipNumber() const;

    QTableWidget* grid() const { return m_grid; }

protected:
    bool handleKey(QObject* watched, int key) override;

private:
    QList<procura::SlipSearchRow> m_rows;
    QTableWidget* m_grid = nullptr;
};

} // namespace procura
