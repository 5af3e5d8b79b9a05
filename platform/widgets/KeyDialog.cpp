/*
 * Routes key presses to handleKey() by two ways: the event filter for controls registered with
 * previewKeys(), and keyPressEvent() for the dialog itself. The helpers build the key buttons and
 * pick lists that derived dialogs use. A pick list needs its model before openOnFirstRow(), which
 * reads the row count, selects, registers the grid and focuses it.
 */
#include "KeyDialog.h"

#include "Fonts.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace plat {

KeyDialog::KeyDialog(const QString& objectName, const QString& title, QSize size, QWidget* parent)
    : QDialog(parent) {
    setObjectName(objectName);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(size);
}

void KeyDialog::previewKeys(QWidget* control) {
    // The pointers are only compared with the watched object, never dereferenced.
    m_previewed.append(control);
    control->installEventFilter(this);
}

QPushButton* KeyDialog::addKeyButton(int n, const QString& caption, const QRect& where,
                                     const std::function<void()>& clicked) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(u"btnF%1"_s.arg(n));
    b->setGeometry(where);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, clicked);
    return b;
}

void KeyDialog::setUpPickList(QTableView* grid, int rowHeight) {
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setTabKeyNavigation(false);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);
    grid->horizontalHeader()->setStretchLastSection(true);
}

void KeyDialog::openOnFirstRow(QTableView* grid) {
    // An empty list gets no current cell here but still takes the focus, so the dialog's keys
    // work.
    if (grid->model()->rowCount() > 0)
        grid->setCurrentIndex(grid->model()->index(0, 0));
    previewKeys(grid);
    grid->setFocus();
}

int KeyDialog::pickedRow(const QTableView* grid, qsizetype rows) {
    const int r = grid->currentIndex().row();
    // Without a current cell the row is -1. With 3 rows, row 2 gives 2 and row 3 gives -1.
    return r >= 0 && r < rows ? r : -1;
}

QFont KeyDialog::pGothic(int pixelSize) {
    QFont f = plat::fonts::gothic(pixelSize);
    f.setFamily(QString::fromUtf16(plat::fonts::PGothic));
    return f;
}

bool KeyDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && m_previewed.contains(watched)) {
        // A key refused here that the control then ignores climbs to the dialog, so handleKey()
        // can see it again with the dialog as watched.
        if (handleKey(watched, static_cast<QKeyEvent*>(event)->key()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// What handleKey() leaves goes to QDialog, where Escape rejects the dialog.
void KeyDialog::keyPressEvent(QKeyEvent* event) {
    if (handleKey(this, event->key()))
        event->accept();
    else
        QDialog::keyPressEvent(event);
}

} // namespace plat
