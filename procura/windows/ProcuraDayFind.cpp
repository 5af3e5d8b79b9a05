/*
 * Shows the slips a search found, one per grid row, and gives back the number of the one picked.
 * Grid row r stands for m_rows[r], which chosenSlipNumber() relies on, so the grid must not be
 * sorted or lose rows on its own. Keys, buttons and the double click end in accept() or reject(),
 * and the number is read afterwards.
 */
#include "ProcuraDayFind.h"

#include <platform/widgets/Fonts.h>

#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

QTableWidgetItem* cell(const QString& text, Qt::Alignment align) {
    auto* item = new QTableWidgetItem(text);
    // Without ItemIsEditable a double click picks the slip instead of opening an editor.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

} // namespace

TfrmProcuraDayFind::TfrmProcuraDayFind(const QList<procura::SlipSearchRow>& rows, QWidget* parent)
    : KeyDialog(u"frmProcuraDayFind"_s, u"発注番号"_s, QSize(772, 410), parent), m_rows(rows) {
    setFont(plat::fonts::gothic(19));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(u"grdFind"_s);
    m_grid->setGeometry(0, 0, 772, 363);
    m_grid->setFont(plat::fonts::gothic(16));
    m_grid->horizontalHeader()->setFont(plat::fonts::gothic(19));
    m_grid->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnCount(4);
    setUpPickList(m_grid, 22);
    m_grid->setHorizontalHeaderLabels(procura::SlipSearch::columnNames());
    m_grid->setColumnWidth(0, 150);
    m_grid->setColumnWidth(1, 350);
    m_grid->setColumnWidth(2, 90);
    m_grid->setRowCount(int(rows.size()));
    QLocale c = QLocale::c();
    // The C locale leaves group separators out by default; with its options cleared 1234567
    // becomes 1,234,567.
    c.setNumberOptions({}); // amounts with thousands separators
    for (int r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        m_grid->setItem(r, 0, cell(row.slipNo, Qt::AlignLeft));
        m_grid->setItem(r, 1, cell(row.supplierName, Qt::AlignLeft));
        m_grid->setItem(r, 2, cell(QString::number(row.goodsCount), Qt::AlignRight));
        m_grid->setItem(r, 3, cell(c.toString(row.amount), Qt::AlignRight));
    }
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

    addKeyButton(1, u"F1 中止"_s, QRect(4, 370, 120, 34), [this] { reject(); });

    // 772 - 124 = 648 and 648 + 120 = 768, so the button ends 4 pixels from the right edge, as F1
    // starts 4 from the left.
    addKeyButton(10, u"F10 決定"_s, QRect(772 - 124, 370, 120, 34), [this] { accept(); });

    openOnFirstRow(m_grid);
}

QString TfrmProcuraDayFind::chosenSlipNumber() const {
    const int r = pickedRow(m_grid, m_rows.size());
    return r < 0 ? QString() : m_rows[r].slipNo;
}

bool TfrmProcuraDayFind::handleKey(QObject*, int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F10:
        // Accepts even when no row is current; chosenSlipNumber() is then empty, which the caller
        // has to allow for.
        accept();
        return true;
    case Qt::Key_F1:
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

} // namespace procura
