#include "ProcuraDayFind.h"

#include <platform/widgets/Fonts.h>

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

QTableWidgetItem* cell(const QString& text, Qt::Alignment align) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(align | Qt::AlignVCenter);
    return item;
}

} // namespace

TfrmProcuraDayFind::TfrmProcuraDayFind(const QList<procura::SlipSearchRow>& rows, QWidget* parent)
    : QDialog(parent), m_rows(rows) {
    setObjectName(u"frmProcuraDayFind"_s);
    setWindowTitle(u"発注番号"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(772, 410);
    setFont(plat::fonts::gothic(19));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(u"grdFind"_s);
    m_grid->setGeometry(0, 0, 772, 363);
    m_grid->setFont(plat::fonts::gothic(16));
    m_grid->horizontalHeader()->setFont(plat::fonts::gothic(19));
    m_grid->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setTabKeyNavigation(false);
    m_grid->verticalHeader()->hide();
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    m_grid->setColumnCount(4);
    m_grid->setHorizontalHeaderLabels(procura::SlipSearch::columnNames());
    m_grid->setColumnWidth(0, 150);
    m_grid->setColumnWidth(1, 350);
    m_grid->setColumnWidth(2, 90);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setRowCount(int(rows.size()));
    QLocale c = QLocale::c();
    c.setNumberOptions({}); // amounts with thousands separators
    for (int r = 0; r < rows.size(); ++r) {
        const auto& row = rows[r];
        m_grid->setItem(r, 0, cell(row.slipNo, Qt::AlignLeft));
        m_grid->setItem(r, 1, cell(row.supplierName, Qt::AlignLeft));
        m_grid->setItem(r, 2, cell(QString::number(row.goodsCount), Qt::AlignRight));
        m_grid->setItem(r, 3, cell(c.toString(row.amount), Qt::AlignRight));
    }
    if (!rows.isEmpty())
        m_grid->setCurrentCell(0, 0);
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { accept(); });

    m_btnF1 = new QPushButton(u"F1 中止"_s, this);
    m_btnF1->setObjectName(u"btnF1"_s);
    m_btnF1->setGeometry(4, 370, 120, 34);
    m_btnF1->setFocusPolicy(Qt::NoFocus);
    m_btnF1->setAutoDefault(false);
    connect(m_btnF1, &QPushButton::clicked, this, &QDialog::reject);

    m_btnF10 = new QPushButton(u"F10 決定"_s, this);
    m_btnF10->setObjectName(u"btnF10"_s);
    m_btnF10->setGeometry(772 - 124, 370, 120, 34);
    m_btnF10->setFocusPolicy(Qt::NoFocus);
    m_btnF10->setAutoDefault(false);
    connect(m_btnF10, &QPushButton::clicked, this, &QDialog::accept);

    m_grid->setFocus();
}

QString TfrmProcuraDayFind::chosenSlipNumber() const {
    const int r = m_grid->currentRow();
    if (r < 0 || r >= m_rows.size())
        return {};
    return m_rows[r].slipNo;
}

bool TfrmProcuraDayFind::handleKey(int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F10:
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

// The window sees every key before the grid does.
bool TfrmProcuraDayFind::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        if (handleKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmProcuraDayFind::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event->key()))
        QDialog::keyPressEvent(event);
}
