// TfrmMultiCodeCheck, the dialog that picks one of the goods holding a typed code.
#pragma once

#include <platform/widgets/KeyDialog.h>

#include <core/orders/GoodsLookup.h>

#include <QList>

class QTableWidget;

namespace procura {

// The duplicate-code selection: the goods that hold a typed code in any of their five code fields
// (商品コード, ＪＡＮ, インストアコード, バーコード, 型番１, with 商品名), the code cells that
// match drawn in red. Enter or a double click on the grid: OK with that row's 商品コード; F1 or
// "F1 中止": Cancel; F10 is swallowed. Built each time it is needed; the caller reads chosenCode()
// after OK.
class TfrmMultiCodeCheck : public plat::KeyDialog {
    Q_OBJECT
public:
    explicit TfrmMultiCodeCheck(const QList<orders::Candidate>& candidates, QWidget* parent = nullptr);

    // 商品コード of the grid's current row; empty when there is none.
    QString chosenCode() const;
    QTableWidget* grid() const { return m_grid; }

protected:
    bool handleKey(QObject* watched, int key) override;

private:
    QList<orders::Candidate> m_candidates;
    QTableWidget* m_grid = nullptr;
};

} // namespace procura
