/*
 * Fills a table with the summed staging rows once, in the constructor, and then only waits to be
 * closed. The column order stands in two places that have to agree: headings() and the setItem
 * calls. F1 and its button both end in accept().
 */
#include "ScanloadDbView.h"

#include <scanload/StagingTable.h>

#include <QHeaderView>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace scanload {

namespace {

QTableWidgetItem* cell(const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(int(number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return item;
}

} // namespace

QStringList TfrmScanloadDbView::headings() {
    return {u"仕入先"_s, u"商品コード"_s, u"商品名"_s, u"単価"_s, u"数量"_s, u"合計金額"_s, u"取込日"_s};
}

TfrmScanloadDbView::TfrmScanloadDbView(core::Database& db, QWidget* parent)
    : KeyDialog(u"frmScanloadDbView"_s, u"取込用データ確認"_s, QSize(800, 520), parent) {
    grdData = new QTableWidget(this);
    grdData->setObjectName(u"grdData"_s);
    grdData->setGeometry(8, 8, 784, 456);
    grdData->setColumnCount(int(headings().size()));
    grdData->setHorizontalHeaderLabels(headings());
    setUpPickList(grdData, 22);
    // Read once: rows staged later appear only when a new dialog is built.
    const std::vector<StagedSummary> rows = StagingTable(db).summary();
    grdData->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const StagedSummary& s = rows[size_t(r)];
        grdData->setItem(r, 0, cell(QString::number(s.supplier), true));
        grdData->setItem(r, 1, cell(s.goodsCode, false));
        grdData->setItem(r, 2, cell(s.name, false));
        grdData->setItem(r, 3, cell(QString::number(s.price), true));
        grdData->setItem(r, 4, cell(QString::number(s.quantity), true));
        grdData->setItem(r, 5, cell(QString::number(s.amount), true));
        grdData->setItem(r, 6, cell(s.importedOn.toString(u"yyyy/MM/dd"_s), false));
    }
    // Comes after the cells are filled, since the widths are taken from their contents.
    grdData->resizeColumnsToContents();
    addKeyButton(1, u"F1 戻る"_s, QRect(8, 476, 110, 36), [this] { accept(); });
    openOnFirstRow(grdData);
}

// True means the key was used up here; for every other key false leaves it to the caller.
bool TfrmScanloadDbView::handleKey(QObject*, int key) {
    if (key == Qt::Key_F1) {
        accept();
        return true;
    }
    return false;
}

} // namespace scanload
