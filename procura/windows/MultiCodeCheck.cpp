#include "MultiCodeCheck.h"

#include <platform/widgets/Fonts.h>

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using procura::Candidate;
using procura::CodeField;

TfrmMultiCodeCheck::TfrmMultiCodeCheck(const QList<Candidate>& candidates, QWidget* parent)
    : QDialog(parent), m_candidates(candidates) {
    setObjectName(u"frmMultiCodeCheck"_s);
    setWindowTitle(u"重複コード選択"_s);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(772, 265);
    {
        QFont f = plat::fonts::gothic(12);
        f.setFamily(QString::fromUtf16(plat::fonts::PGothic));
        setFont(f);
    }

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(u"grdMultiCode"_s);
    m_grid->setGeometry(0, 0, 772, 220);
    m_grid->setFont(plat::fonts::gothic(15));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setTabKeyNavigation(false);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_grid->verticalHeader()->setDefaultSectionSize(20);
    m_grid->setColumnCount(6);
    m_grid->setHorizontalHeaderLabels(
        {u"商品コード"_s, u"ＪＡＮ"_s, u"インストアコード"_s, u"バーコード"_s, u"型番１"_s, u"商品名"_s});
    const int widths[] = {110, 120, 130, 120, 100};
    for (int c = 0; c < 5; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setRowCount(int(candidates.size()));
    for (int r = 0; r < candidates.size(); ++r) {
        const Candidate& c = candidates[r];
        const QString texts[] = {c.code, c.jan, c.instore, c.barcode, c.model1, c.name};
        for (int col = 0; col < 6; ++col) {
            auto* item = new QTableWidgetItem(texts[col]);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // The code that matched the typed one, so the user sees why this goods is listed.
            if (col < 5 && c.matches(CodeField(col)))
                item->setForeground(Qt::red);
            m_grid->setItem(r, col, item);
        }
    }
    if (!candidates.isEmpty())
        m_grid->setCurrentCell(0, 0);
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!chosenCode().isEmpty())
            accept();
    });

    m_btnF1 = new QPushButton(u"F1 中止"_s, this);
    m_btnF1->setObjectName(u"btnF1"_s);
    m_btnF1->setGeometry(4, 226, 120, 34);
    m_btnF1->setFocusPolicy(Qt::NoFocus);
    m_btnF1->setAutoDefault(false);
    connect(m_btnF1, &QPushButton::clicked, this, &QDialog::reject);

    m_grid->setFocus();
}

QString TfrmMultiCodeCheck::chosenCode() const {
    const int r = m_grid->currentRow();
    if (r < 0 || r >= m_candidates.size())
        return {};
    return m_candidates[r].code;
}

bool TfrmMultiCodeCheck::handleKey(int key) {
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

// The window sees every key before the grid does.
bool TfrmMultiCodeCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        if (handleKey(static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmMultiCodeCheck::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event->key()))
        QDialog::keyPressEvent(event);
}
