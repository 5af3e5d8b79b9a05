/*
 * Runs the slip selection window: a day is searched for, one of its slips is picked in the grid,
 * and F10 previews or prints it. Control comes in through the event filter and key preview, while
 * the rows, the selected index and the remarks live in m_sel. A handler changes m_sel first and
 * then calls showRows, which rebuilds the grid from it; the grid reports back only the row the
 * user moves to. Printing goes from m_sel.prepare through the logo to printSlip, which hands the
 * slip to m_report.
 */
#include "FormprintMain.h"

#include "BikouInput.h"

#include <formprint/Remarks.h>

#include <platform/widgets/Fonts.h>
#include <platform/widgets/FunctionKeyBar.h>
#include <platform/widgets/RadioGroup.h>
#include <platform/widgets/ShowingErrors.h>

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace formprint {

namespace {

// The zero-padded form fills each place of the date field's mask: 1 May 2008 becomes 2008/05/01.
// An invalid date gives an empty string.
QString dateText(const QDate& day) {
    return day.toString(u"yyyy/MM/dd"_s);
}

} // namespace

// m_report is built from the settings inside m_sel, so m_sel must stay declared before m_report in
// the class: members are initialised in declaration order, not in the order of this list.
TfrmFormprintMain::TfrmFormprintMain(core::StoreServices& ctx, QWidget* parent)
    : KeyWindow(parent), m_ctx(ctx),
      m_sel(ctx.db, FormprintSettings::read(ctx.settings), Remarks::read(ctx.settings.inst.procuraIni())),
      m_report(m_sel.settings()) {
    build();
}

// The child widgets are destroyed later, by the base classes. Removing the filter first keeps the
// events of that teardown from passing through this window.
TfrmFormprintMain::~TfrmFormprintMain() {
    qApp->removeEventFilter(this);
}

void TfrmFormprintMain::build() {
    const FormprintSettings& s = m_sel.settings();
    const bool perMaker = s.makerDsp;
    constexpr int NarrowWidth = 330;
    const int width = perMaker ? 420 : NarrowWidth;
    setObjectName(u"frmFormprintMain"_s);
    setWindowTitle(u"発注・仕入返品伝票印刷"_s);
    setFont(plat::fonts::gothic(14));
    setFixedSize(width, 420);

    grpPrintSelect = new plat::RadioGroup(u"grpPrintSelect"_s, u"印刷種別"_s, this);
    grpPrintSelect->setGeometry(8, 4, 200, 72);
    grpPrintSelect->setItems({kindItemText(core::SlipKind::Order), kindItemText(core::SlipKind::Return)}, 1);
    rdoOrder = grpPrintSelect->button(0);
    rdoOrder->setObjectName(u"rdoOrder"_s);
    rdoReturn = grpPrintSelect->button(1);
    rdoReturn->setObjectName(u"rdoReturn"_s);
    // One button's signal is enough: in an exclusive pair rdoOrder toggles on a change in either
    // direction. Connecting rdoReturn as well would run kindChanged twice for each change.
    connect(rdoOrder, &QRadioButton::toggled, this, [this] { kindChanged(); });

    auto* dateLabel = new QLabel(u"日付"_s, this);
    dateLabel->setGeometry(8, 88, 36, 26);
    txtPrintDate = new QLineEdit(this);
    txtPrintDate->setObjectName(u"txtPrintDate"_s);
    txtPrintDate->setGeometry(46, 86, 110, 28);
    // The mask admits digits only but knows no calendar: 2008/13/45 can be typed, so the text
    // still has to go through parseDate.
    txtPrintDate->setInputMask(u"9999/99/99"_s);
    // textEdited comes from the user's edits and not from setText, so a date filled in by
    // calendarPicked does not empty the list here.
    connect(txtPrintDate, &QLineEdit::textEdited, this, [this] {
        // The list belongs to the day it was searched for.
        m_sel.clear();
        showRows();
    });

    DateTimePicker1 = new QDateEdit(this);
    DateTimePicker1->setObjectName(u"DateTimePicker1"_s);
    DateTimePicker1->setGeometry(160, 86, 130, 28);
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->setDisplayFormat(u"yyyy/MM/dd"_s);
    DateTimePicker1->setFocusPolicy(Qt::ClickFocus);
    // A mouse click gives clicked, Enter in the calendar gives activated. Listening to these
    // instead of the picker's date change lets the code call setDate without starting a search.
    connect(DateTimePicker1->calendarWidget(), &QCalendarWidget::clicked, this,
            &TfrmFormprintMain::calendarPicked);
    connect(DateTimePicker1->calendarWidget(), &QCalendarWidget::activated, this,
            &TfrmFormprintMain::calendarPicked);

    grdSMain = new QTableWidget(this);
    grdSMain->setObjectName(u"grdSMain"_s);
    grdSMain->setGeometry(5, 122, perMaker ? 410 : 320, 196);
    grdSMain->setColumnCount(perMaker ? 3 : 2);
    QStringList headings{u"伝票番号"_s, u"仕入先名"_s};
    if (perMaker)
        headings << u"メーカー名"_s;
    grdSMain->setHorizontalHeaderLabels(headings);
    for (int c = 0; c < headings.size(); ++c)
        grdSMain->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdSMain->verticalHeader()->hide();
    grdSMain->verticalHeader()->setDefaultSectionSize(22);
    grdSMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSMain->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the grid for the next control instead of walking through its cells.
    grdSMain->setTabKeyNavigation(false);
    grdSMain->setColumnWidth(0, 130);
    grdSMain->horizontalHeader()->setStretchLastSection(!perMaker);
    if (perMaker) {
        // 410 - 130 - 92 - 4 leaves 184 for the supplier name. The three columns then take 406 of
        // the grid's 410 pixels; with two columns the last one stretches instead.
        grdSMain->setColumnWidth(1, 410 - 130 - 92 - 4);
        grdSMain->setColumnWidth(2, 92);
    }
    connect(grdSMain, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_showingRows)
            m_sel.select(row);
    });

    chkPreView = new QCheckBox(u"プレビューを見る"_s, this);
    chkPreView->setObjectName(u"chkPreView"_s);
    chkPreView->setGeometry(8, 324, 160, 24);
    chkPreView->setChecked(s.previewChk);
    chkTax = new QCheckBox(u"消費税印字"_s, this);
    chkTax->setObjectName(u"chkTax"_s);
    chkTax->setGeometry(176, 324, 130, 24);
    // The tax box starts unticked whatever the settings say. Where taxPrn hides it, the user
    // cannot tick it, so F10 passes false to prepare.
    chkTax->setChecked(false);
    chkTax->setVisible(s.taxPrn);

    Panel1 = new plat::FunctionKeyBar(this, this);
    Panel1->setObjectName(u"Panel1"_s);
    Panel1->setGeometry(0, 350, width, 44);
    Panel1->setButtonLook(QSize(100, 36), plat::fonts::gothic(14));
    // The wider window of the maker column moves F5 and F10 right by as much as it grows: F1 stays
    // on the left, F10 keeps its distance from the right edge.
    if (perMaker) {
        // The added space is 420 - 330 = 90 pixels, put in just before the F5 button.
        if (auto* row = qobject_cast<QBoxLayout*>(Panel1->layout()))
            row->insertSpacing(row->indexOf(Panel1->button(5)), width - NarrowWidth);
    }
    plat::KeyStates keys;
    for (int n = 1; n <= plat::FunctionKeyBar::KeyCount; ++n)
        keys[size_t(n)].shown = false;
    keys[1] = {u"F1 終了"_s, true, true};
    keys[5] = {u"F5 備考"_s, true, true};
    keys[10] = {u"F10 印刷"_s, true, true};
    Panel1->paint(keys);
    connect(Panel1->action(1), &QAction::triggered, this, &TfrmFormprintMain::btnF1Click);
    connect(Panel1->action(5), &QAction::triggered, this, &TfrmFormprintMain::btnF5Click);
    connect(Panel1->action(10), &QAction::triggered, this, &TfrmFormprintMain::btnF10Click);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setGeometry(0, 396, width, 24);
    StatusBar1->setSizeGripEnabled(false);
    auto* panel1 = new QLabel(this);
    auto* panel2 = new QLabel(u"Ver 1.07"_s, this);
    panel2->setObjectName(u"lblVersion"_s);
    StatusBar1->addWidget(panel1, 1);
    StatusBar1->addWidget(panel2);

    const QDate today = m_ctx.clock.today();
    txtPrintDate->setText(dateText(today));
    DateTimePicker1->setDate(today);
    setFormOrder({grpPrintSelect, txtPrintDate, grdSMain, chkPreView, chkTax});
    txtPrintDate->setFocus();
}

// ---------------------------------------------------------------------------------------------
// Keys: the window sees them before its controls.

bool TfrmFormprintMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPrintDate && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        // Only a move to another control leaves the field; a message box or a menu does not.
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            txtPrintDateExit();
    }
    // The focus event is passed on even after the date check, since the field must still handle
    // losing the focus itself.
    return KeyWindow::eventFilter(watched, event);
}

bool TfrmFormprintMain::previewKey(QWidget*, QKeyEvent* event) {
    return handleKey(event->key());
}

// Returns true when the key is used up here. Enter searches from the date field and moves on from
// any other control; a key that is no function key returns false, so the focused control still
// gets it.
bool TfrmFormprintMain::handleKey(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (QApplication::focusWidget() == txtPrintDate)
            txtPrintDateKeyDown();
        else
            moveOn(QApplication::focusWidget());
        return true;
    }
    switch (plat::FunctionKeyBar::keyNumber(key)) {
    case 0:
        return false;
    // On Windows an F10 left unconsumed would go on to activate the window's menu.
    case 10:
        // Consumed whatever it does.
        Panel1->press(key);
        return true;
    default:
        return Panel1->press(key);
    }
}

void TfrmFormprintMain::txtPrintDateKeyDown() {
    plat::showingErrors(m_ctx.prompt, [&] {
        const SlipPrintScreen::SearchResult r = m_sel.search(txtPrintDate->text());
        // Shown before the result is checked, so that the grid matches m_sel after a search that
        // found nothing too. The focus then stays in the date field.
        showRows();
        if (!r.found) {
            m_ctx.prompt.message(r.message);
            return;
        }
        DateTimePicker1->setDate(SlipPrintScreen::parseDate(txtPrintDate->text()));
        // Moving the focus makes the date field lose it, so txtPrintDateExit runs from here as
        // well; the date has already been parsed for the search.
        grdSMain->setFocus();
    });
}

// Checks the date without searching. A bad date is only reported: the typed text stays, the picker
// keeps its former day and the focus is not called back.
void TfrmFormprintMain::txtPrintDateExit() {
    const QDate day = SlipPrintScreen::parseDate(txtPrintDate->text());
    if (!day.isValid()) {
        m_ctx.prompt.message(SlipPrintScreen::badDateMessage(txtPrintDate->text()));
        return;
    }
    const QSignalBlocker quiet(DateTimePicker1);
    DateTimePicker1->setDate(day);
}

void TfrmFormprintMain::calendarPicked(const QDate& day) {
    txtPrintDate->setText(dateText(day));
    // The focus must be in the field before the posted Enter arrives: handleKey looks at the
    // focused widget, and with the focus elsewhere Enter would move on instead of searching.
    txtPrintDate->setFocus();
    // The search runs as if Enter were pressed in the field, once the calendar has closed.
    QCoreApplication::postEvent(txtPrintDate,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
}

void TfrmFormprintMain::kindChanged() {
    m_sel.setKind(rdoReturn->isChecked() ? core::SlipKind::Return : core::SlipKind::Order);
    showRows();
}

void TfrmFormprintMain::showRows() {
    // Resizing the grid and setting its current cell emit currentCellChanged. The flag keeps those
    // signals from overwriting the selection in m_sel, which is read again below; it must be reset
    // on each way out.
    m_showingRows = true;
    const QList<SlipListRow>& rows = m_sel.rows();
    grdSMain->clearContents();
    grdSMain->setRowCount(int(rows.size()));
    const bool perMaker = grdSMain->columnCount() == 3;
    for (int r = 0; r < rows.size(); ++r) {
        QStringList cells{rows[r].slipNo, rows[r].supplierName};
        if (perMaker)
            cells << rows[r].makerName;
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // The grid takes ownership of the item; clearContents deletes it at the next refill.
            grdSMain->setItem(r, c, item);
        }
    }
    if (m_sel.selected() >= 0)
        grdSMain->setCurrentCell(m_sel.selected(), 0);
    m_showingRows = false;
}

// ---------------------------------------------------------------------------------------------
// Function keys

void TfrmFormprintMain::btnF1Click() {
    close();
}

void TfrmFormprintMain::btnF5Click() {
    // The dialog works on this copy by reference, so it must outlive the dialog. Opening already
    // rereads the file into it, so the lines are handed back to m_sel even when the user closes
    // with F1.
    QStringList held = m_sel.remarks();
    plat::showingErrors(m_ctx.prompt, [&] {
        TfrmBikouInput dialog(m_ctx.settings.inst.procuraIni(), held, m_ctx.prompt, this);
        dialog.exec();
    });
    m_sel.setRemarks(held);
}

void TfrmFormprintMain::btnF10Click() {
    plat::showingErrors(m_ctx.prompt, [&] {
        const SlipPrintScreen::PrintJob job = m_sel.prepare(chkTax->isChecked());
        if (!job.ready) {
            // A job can be not ready without a message; F10 then does nothing visible.
            if (!job.message.isEmpty())
                m_ctx.prompt.message(job.message);
            return;
        }
        // A logo error is shown but does not stop the slip: printing goes on with whatever image
        // the load returned.
        const Logo logo = Logo::load(m_sel.settings().orderLogo, m_ctx.registry);
        if (!logo.error.isEmpty())
            m_ctx.prompt.error(logo.error);
        printSlip(job.slip, logo.image);
    });
}

void TfrmFormprintMain::printSlip(const PrintedSlip& slip, const QImage& logo) {
    QPrinter printer(QPrinter::HighResolution);
    TfrmHattyusyo::setUpPrinter(printer);
    printer.setDocName(slip.heading.title + u' ' + slip.heading.slipNo);
    if (chkPreView->isChecked()) {
        // The callback holds slip and logo by reference, so it may be called only until this
        // method returns.
        m_ctx.prompt.printPreview(printer, [&](QPrinter* p) {
            p->setFullPage(true);
            m_report.print(*p, slip, logo);
        });
        return;
    }
    // Cancelling the dialog ends the print without a message.
    if (!m_ctx.prompt.printDialog(printer))
        return;
    // Full page puts the origin at the corner of the paper instead of the printable area. It is
    // set after the dialog so that it applies to the printer chosen there.
    printer.setFullPage(true);
    if (!m_report.print(printer, slip, logo)) {
        // The output file name is filled when printing to a file; the message then names the file,
        // otherwise the printer.
        const QString where =
            printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        m_ctx.prompt.error(u"印刷できませんでした：%1"_s.arg(where));
    }
}

} // namespace formprint
