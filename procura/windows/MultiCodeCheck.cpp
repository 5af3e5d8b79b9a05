/*
 * Lists the goods that share a typed code and lets the user settle on one. The constructor fills a
 * read-only grid from the candidates, row for row, and chosenCode() goes from the grid's current
 * row straight back to the kept list. The grid must therefore not be sorted or lose rows on its
 * own.
 */
#include "MultiCodeCheck.h"

#include <platform/widgets/Fonts.h>

#include <QHeaderView>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using orders::Candidate;
using orders::CodeField;

TfrmMultiCodeCheck::TfrmMultiCodeCheck(const QList<orders::Candidate>& candidates, QWidget* parent)
    : KeyDialog(u"frmMultiCodeCheck"_s, u"重複コード選択"_s, QSize(772, 265), parent),
      m_candidates(candidates) {
    setFont(pGothic(12));

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(u"grdMultiCode"_s);
    m_grid->setGeometry(0, 0, 772, 220);
    m_grid->setFont(plat::fonts::gothic(15));
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->setColumnCount(6);
    setUpPickList(m_grid, 20);
    m_grid->setHorizontalHeaderLabels(
        {u"商品コード"_s, u"ＪＡＮ"_s, u"インストアコード"_s, u"バーコード"_s, u"型番１"_s, u"商品名"_s});
    // Five widths for six columns: the last one, 商品名, is given none here.
    const int widths[] = {110, 120, 130, 120, 100};
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->setRowCount(int(candidates.size()));
    for (int r = 0; r < candidates.size(); ++r) {
        const orders::Candidate& c = candidates[r];
        // The first five texts must stand in the order of orders::CodeField, because the column
        // number is cast to it below to ask which code matched. Column 5, the name, is not asked.
        const QString texts[] = {c.code, c.jan, c.instore, c.barcode, c.model1, c.name};
        for (int col = 0; col < 6; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // The code that matched the typed one, so the user sees why this goods is listed.
            if (col < 5 && c.matches(orders::CodeField(col)))
                item->setForeground(Qt::red);
            m_grid->setItem(r, col, item);
        }
    }
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] {
        // A row without a code is no answer, so the dialog stays open.
        if (!chosenCode().isEmpty())
            accept();
    });

    addKeyButton(1, u"F1 中止"_s, QRect(4, 226, 120, 34), [this] { reject(); });

    openOnFirstRow(m_grid);
}

QString TfrmMultiCodeCheck::chosenCode() const {
    const int r = m_grid->currentRow();
    if (r < 0 || r >= m_candidates.size())
        return {};
    return m_candidates[r].code;
}

bool TfrmMultiCodeCheck::handleKey(QObject*, int key) {
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!chosenCode().isEmpty())
            accept();
        return true;
    case Qt::Key_F1:
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_F10:
        return true;
    default:
        return false;
    }
}
