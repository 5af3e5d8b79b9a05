/*
 * Drives the header fields of the order window and keeps the shared slip header in step with what
 * they show. Enter in a field goes through enter, which syncs the header and runs the step of that
 * field: a code is looked up in the masters, or its drop-down opens when the field is empty. A
 * confirmed record goes into the header through the take functions, and editing the field drops it
 * again. A finished step moves the focus on, and entering the grid runs the header check, which
 * can send the focus back to a field.
 */
#include "HeaderEntry.h"

#include "LinesEntry.h"
#include "ProcuraDayFind.h"

#include <core/DbError.h>
#include <core/SlipCounter.h>
#include <core/SlipNumber.h>
#include <procura/SlipLoader.h>
#include <platform/widgets/ShowingErrors.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

// Runs f once and restores the flag afterwards, so a check started from inside itself is skipped.
class Once {
public:
    // m_first reads the flag before the body sets it. A nested guard finds the flag set, so its
    // m_first is false and it leaves the reset to the outer guard.
    explicit Once(bool& flag) : m_flag(flag), m_first(!flag) { m_flag = true; }
    ~Once() {
        if (m_first)
            m_flag = false;
    }
    bool first() const { return m_first; }

private:
    bool& m_flag;
    bool m_first;
};

} // namespace

HeaderEntry::HeaderEntry(OrderScreen& entry, const HeaderWidgets& widgets, LinesEntry& lines,
                         QTableView* grid, QWidget& window)
    : m_entry(entry), m_ctx(entry.context()), m_header(entry.header()), m_lines(lines), m_window(window),
      m_masters(entry.context().db), m_f(widgets), grdMain(grid) {
    // Only a code confirmed by its lookup counts: editing a field drops its record.
    connect(m_f.txtShiire, &QLineEdit::textEdited, this, [this] {
        // textEdited fires for typing but not for setText, so a code written by this class keeps
        // its record.
        m_header.clearSupplier();
        m_f.lblShiireName->clear();
    });
    connect(m_f.txtShop, &QLineEdit::textEdited, this, [this] {
        m_header.clearShop();
        m_f.lblShopName->clear();
    });
    connect(m_f.txtTanCD, &QLineEdit::textEdited, this, [this] {
        m_header.clearStaff();
        m_f.lblTanName->clear();
    });
    // A generated purchase number that is edited by hand is a typed number.
    connect(m_f.txtDenNo, &QLineEdit::textEdited, this, [this] { m_header.newPurchaseNumber = false; });
    // The header holds what the fields show.
    for (QLineEdit* f : fields())
        connect(f, &QLineEdit::textChanged, this, &HeaderEntry::sync);

    // activated reports a choice by the user and not a setCurrentIndex, so filling a box does not
    // count as choosing from it.
    connect(m_f.cmbShiire, &QComboBox::activated, this,
            [this](int i) { dropDownChosen(Master::Supplier, i); });
    connect(m_f.cmbShop, &QComboBox::activated, this, [this](int i) { dropDownChosen(Master::Shop, i); });
    connect(m_f.cmbTantou, &QComboBox::activated, this, [this](int i) { dropDownChosen(Master::Staff, i); });

    for (QLineEdit* f : fields())
        f->installEventFilter(this);
    // This signal covers the whole application; the slot sorts out the focus changes of other
    // windows.
    connect(qApp, &QApplication::focusChanged, this, &HeaderEntry::focusChanged);
}

HeaderEntry::~HeaderEntry() = default;

void HeaderEntry::start() {
    // Without a completed start-up the drop-downs and the slip number stay unfilled.
    if (!m_entry.state().setupComplete)
        return;
    plat::showingErrors(m_ctx.prompt, [this] {
        for (Master m : {Master::Supplier, Master::Shop, Master::Staff})
            fillDropDown(m);
        if (m_entry.mode() == orders::Mode::Order)
            m_f.txtDenNo->setText(m_entry.nextSerialText());
    });
    // textChanged stays silent when a text is not changed, so the header is brought up to date
    // explicitly.
    sync();
}

void HeaderEntry::sync() {
    // Only texts are copied, without checking them. The supplier, shop and staff records are left
    // alone, because they come from lookups and not from the text.
    m_header.slipNumberText = m_f.txtDenNo->text();
    m_header.orderDateText = maskedText(m_f.txtHatsuDay);
    m_header.deliveryDateText = maskedText(m_f.txtNounyuDay);
    m_header.supplierSlipNumber = m_f.txtSDenNo->text();
}

QString HeaderEntry::maskedText(const QLineEdit* field) {
    // displayText keeps the blanks of an input mask, which text would drop. "2008/05/__" is
    // returned as "2008/05/" and two spaces, so the typed digits keep their positions.
    QString text = field->displayText();
    if (!field->inputMask().isEmpty())
        text.replace(u'_', u' ');
    return text;
}

void HeaderEntry::message(const QString& text) {
    m_ctx.prompt.message(text);
}

// ---------------------------------------------------------------------------------------------
// Keys and focus

QWidget* HeaderEntry::widgetFor(HeaderField f) const {
    // This is the one mapping from header fields to widgets. fieldOf searches it backwards through
    // its own list, so a new text field has to be added in both places.
    switch (f) {
    case HeaderField::SlipNumber:
        return m_f.txtDenNo;
    case HeaderField::OrderDate:
        return m_f.txtHatsuDay;
    case HeaderField::DeliveryDate:
        return m_f.txtNounyuDay;
    case HeaderField::Supplier:
        return m_f.txtShiire;
    case HeaderField::Shop:
        return m_f.txtShop;
    case HeaderField::Staff:
        return m_f.txtTanCD;
    case HeaderField::SupplierSlipNumber:
        return m_f.txtSDenNo;
    case HeaderField::Grid:
        return grdMain;
    case HeaderField::None:
        break;
    }
    return nullptr;
}

HeaderField HeaderEntry::fieldOf(const QLineEdit* field) const {
    for (HeaderField f :
         {HeaderField::SlipNumber, HeaderField::OrderDate, HeaderField::DeliveryDate, HeaderField::Supplier,
          HeaderField::Shop, HeaderField::Staff, HeaderField::SupplierSlipNumber})
        if (widgetFor(f) == field)
            return f;
    return HeaderField::None;
}

void HeaderEntry::moveTo(HeaderField f) {
    // The grid also needs a starting cell, which enterGrid chooses.
    if (f == HeaderField::Grid) {
        enterGrid(false);
        return;
    }
    QWidget* w = widgetFor(f);
    if (!w)
        return;
    // The event filter ignores this focus reason, so the call of fieldEntered below is the only
    // one for this move.
    w->setFocus(Qt::OtherFocusReason);
    if (auto* field = qobject_cast<QLineEdit*>(w))
        fieldEntered(field);
}

QList<QLineEdit*> HeaderEntry::fields() const {
    return {m_f.txtDenNo, m_f.txtHatsuDay, m_f.txtNounyuDay, m_f.txtShiire,
            m_f.txtShop,  m_f.txtTanCD,    m_f.txtSDenNo};
}

// The user entering a header field (mouse, Tab) sets the buttons; the focus that a mode switch or
// the reset puts there leaves their own buttons standing, and the focus coming back from a message
// box or a drop-down changes nothing. The header entry's own moves set them in moveTo().
bool HeaderEntry::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            // The cast relies on this filter being installed on the QLineEdits of fields() alone.
            fieldEntered(static_cast<QLineEdit*>(watched));
            break;
        default:
            break;
        }
    }
    // The focus event is only observed here; the field still handles it itself.
    return QObject::eventFilter(watched, event);
}

bool HeaderEntry::inGrid(const QWidget* w) const {
    // An open cell editor is a descendant of the grid, so moving between the grid and its editor
    // does not count as an entry.
    return w && (w == grdMain || grdMain->isAncestorOf(w));
}

void HeaderEntry::focusChanged(QWidget* old, QWidget* now) {
    // now is null when the focus leaves the application.
    if (!now || now->window() != &m_window)
        return;
    // Entering the grid from another control of this window; the focus coming back from a message
    // box or a dialog is not an entry (the goods search runs the check itself).
    if (inGrid(now) && !inGrid(old) && old && old->window() == &m_window)
        plat::showingErrors(m_ctx.prompt, [this] { checkGridEntry(); });
}

void HeaderEntry::fieldEntered(QLineEdit* field) {
    m_entry.fieldEntered(fieldOf(field));
    if (field == m_f.txtShiire && m_entry.mode() == orders::Mode::Return)
        grdMain->viewport()->update();
}

void HeaderEntry::headerCorrection() {
    m_entry.headerCorrection();
    // Comes after the switch, so the buttons set on entering the order date are the ones that
    // remain.
    moveTo(HeaderField::OrderDate);
}

bool HeaderEntry::recheckGridEntry() {
    // Starts as false and is set only when the check returns, so a check that ends in an error
    // counts as not passed.
    bool ok = false;
    plat::showingErrors(m_ctx.prompt, [this, &ok] { ok = checkGridEntry(); });
    return ok;
}

bool HeaderEntry::checkGridEntry() {
    // The move and the message box below change the focus, which can call this check again through
    // focusChanged while it is still running. The inner call returns true without checking, and
    // the outer call gives the real answer.
    const Once once(m_checking);
    if (!once.first())
        return true;
    // The check reads the header, so the header must hold the current field texts first.
    sync();
    const HeaderCheck c = m_entry.checkGridEntry();
    if (!c.ok) {
        // The focus moves before the message is shown, so closing the box brings the user back to
        // the field that needs correcting.
        moveTo(c.focus);
        message(c.message);
    }
    return c.ok;
}

// The grid at row 1: the quantity of a loaded slip (or in order correction), the code otherwise.
void HeaderEntry::enterGrid(bool startEditing) {
    const bool quantity = m_header.slipLoaded || m_entry.mode() == orders::Mode::Correction;
    // The cell is chosen before the focus moves, so the grid already stands on row 1 when it is
    // entered.
    m_lines.goTo(1, quantity ? SlipGrid::Quantity : SlipGrid::Code);
    grdMain->setFocus(Qt::OtherFocusReason);
    // setFocus runs the header check through focusChanged before it returns. If the check has sent
    // the focus back to a field, no cell editor may open.
    if (startEditing && grdMain->hasFocus())
        grdMain->edit(grdMain->currentIndex());
}

// ---------------------------------------------------------------------------------------------
// Enter in the fields

void HeaderEntry::enter(QLineEdit* field) {
    plat::showingErrors(m_ctx.prompt, [this, field] {
        // The steps below and the order screen work on the header, so it takes over the field
        // texts first.
        sync();
        if (field == m_f.txtDenNo)
            slipNumberEnter();
        else if (field == m_f.txtHatsuDay || field == m_f.txtNounyuDay)
            dateEnter(field);
        else if (field == m_f.txtShiire)
            supplierEnter();
        else if (field == m_f.txtShop)
            shopEnter();
        else if (field == m_f.txtTanCD)
            staffEnter();
        else if (field == m_f.txtSDenNo)
            supplierSlipEnter();
    });
}

void HeaderEntry::slipNumberEnter() {
    m_entry.showMessage({});
    m_header.beginSlipNumberEnter();
    const QString text = m_f.txtDenNo->text();
    // The decision is made from the mode, the text and the stocking setting alone; the switch
    // below only carries it out.
    const SlipNumberEnter e = SlipHeader::slipNumberEnter(m_entry.mode(), text, m_ctx.settings.stocking());
    switch (e.action) {
    case SlipNumberAction::None:
        return;
    case SlipNumberAction::FocusOrderDate:
        moveTo(HeaderField::OrderDate);
        return;
    case SlipNumberAction::NotFound:
        if (e.emptyField)
            m_f.txtDenNo->clear();
        message(e.message);
        return;
    case SlipNumberAction::Load:
        loadSlip(text);
        return;
    case SlipNumberAction::NewPurchaseNumber:
        m_entry.newPurchaseNumber();
        // The new number is taken from the header into the field. setText does not fire
        // textEdited, so the handler for typed numbers does not clear newPurchaseNumber.
        m_f.txtDenNo->setText(m_header.slipNumberText);
        moveTo(HeaderField::Supplier);
        return;
    case SlipNumberAction::SupplierSearch:
        searchSlips(procura::SlipSearch(m_ctx.db).openOrders(text), procura::SlipSearch::noOrdersMessage());
        return;
    case SlipNumberAction::DaySearch:
        searchSlips(procura::SlipSearch(m_ctx.db).daySlips(text), SlipHeader::notFoundMessage());
        return;
    }
}

void HeaderEntry::loadSlip(const QString& number) {
    const procura::SlipLoad load = m_entry.loadSlip(number);
    if (load.status == procura::SlipLoad::Status::NotFound) {
        if (load.emptyField)
            m_f.txtDenNo->clear();
        message(load.message);
        return;
    }
    // Stands before the integrity test so that the supplier is shown even for a slip whose loading
    // stopped at a row.
    if (load.supplier) {
        m_f.txtShiire->setText(load.supplier->codeText());
        m_f.lblShiireName->setText(load.supplier->name);
    }
    if (load.status == procura::SlipLoad::Status::Integrity) {
        message(load.message);
        // The cursor goes to the row where loading stopped. enterGrid is not used here, because it
        // would go to row 1.
        m_lines.goTo(load.stoppedRow, SlipGrid::Code);
        grdMain->setFocus(Qt::OtherFocusReason);
        return;
    }
    showGoodsCodeLine(false);
    moveTo(SlipHeader::nextField(HeaderField::SlipNumber, m_entry.mode(), m_ctx.settings, true));
}

void HeaderEntry::searchSlips(const QList<procura::SlipSearchRow>& rows, const QString& noneMessage) {
    if (rows.isEmpty()) {
        message(noneMessage);
        return;
    }
    const std::optional<QString> chosen = chooseSlip(rows);
    // The answer goes through the field's own keys: Enter loads the chosen slip, Esc resets.
    m_f.txtDenNo->setFocus(Qt::OtherFocusReason);
    // An accepted dialog without a slip number is treated like a cancelled one.
    if (chosen && !chosen->isEmpty()) {
        m_f.txtDenNo->setText(*chosen);
        // The key is posted and not sent, so it is handled after the present Enter has finished
        // and the loading does not run nested inside it. The event queue takes ownership of the
        // event and deletes it.
        QCoreApplication::postEvent(m_f.txtDenNo,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    } else {
        QCoreApplication::postEvent(m_f.txtDenNo,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
}

std::optional<QString> HeaderEntry::chooseSlip(const QList<procura::SlipSearchRow>& rows) {
    TfrmProcuraDayFind dialog(rows, &m_window);
    const int answer = dialog.exec();
    // The keys go back to this window whatever the window system does on closing the dialog.
    m_window.activateWindow();
    // No value means cancelled, which searchSlips answers with Esc.
    if (answer != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenSlipNumber();
}

void HeaderEntry::dateEnter(QLineEdit* field) {
    m_entry.showMessage({});
    // The masked text keeps its gaps, so a half-typed date is judged as it stands on the screen.
    if (!SlipHeader::parseDate(maskedText(field)).isValid()) {
        message(SlipHeader::dateErrorMessage());
        return;
    }
    if (field == m_f.txtHatsuDay) {
        for (int n : {7, 8, 9})
            m_entry.showKey(n, false);
        // isHidden tells whether the label itself was hidden. isVisible would also be false while
        // the whole window is not shown. Without a delivery date the focus goes straight to the
        // supplier.
        moveTo(m_f.lblNounyuDay->isHidden() ? HeaderField::Supplier : HeaderField::DeliveryDate);
        return;
    }
    moveTo(HeaderField::Supplier);
}

void HeaderEntry::supplierEnter() {
    m_entry.showMessage({});
    const QString text = m_f.txtShiire->text();
    // Blanks alone count as empty and open the list instead of a lookup; the shop and staff steps
    // work the same way.
    if (text.trimmed().isEmpty()) {
        openDropDown(Master::Supplier);
        return;
    }
    const orders::Lookup<orders::SupplierRecord> r = m_masters.supplier(text);
    if (!r.found()) {
        // A failed lookup also drops the record and the name confirmed earlier, so that the header
        // cannot keep a supplier other than the one in the field.
        m_header.clearSupplier();
        m_f.lblShiireName->clear();
        message(r.message);
        return;
    }
    // The record is stored before the focus moves on, so the header is complete for whatever the
    // next field triggers.
    takeSupplier(r.record);
    moveTo(m_f.txtShop->isHidden() ? HeaderField::Staff : HeaderField::Shop);
}

void HeaderEntry::shopEnter() {
    m_entry.showMessage({});
    const QString text = m_f.txtShop->text();
    if (text.trimmed().isEmpty()) {
        openDropDown(Master::Shop);
        return;
    }
    const orders::Lookup<orders::ShopRecord> r = m_masters.shop(text);
    if (!r.found()) {
        m_header.clearShop();
        m_f.lblShopName->clear();
        message(r.message);
        return;
    }
    takeShop(r.record);
    moveTo(HeaderField::Staff);
}

void HeaderEntry::staffEnter() {
    m_entry.showMessage({});
    const QString text = m_f.txtTanCD->text();
    if (text.trimmed().isEmpty()) {
        openDropDown(Master::Staff);
        return;
    }
    const orders::Lookup<orders::StaffRecord> r = m_masters.staff(text);
    if (!r.found()) {
        m_header.clearStaff();
        m_f.lblTanName->clear();
        message(r.message);
        return;
    }
    // Must come before staffAccepted, which may enter the grid, where the header check runs.
    takeStaff(r.record);
    staffAccepted();
}

void HeaderEntry::staffAccepted() {
    // The supplier slip number is the last header field when it is shown; otherwise the staff code
    // leads straight to the grid.
    if (!m_f.txtSDenNo->isHidden()) {
        moveTo(HeaderField::SupplierSlipNumber);
        return;
    }
    enterGrid(false);
}

void HeaderEntry::supplierSlipEnter() {
    // An empty number keeps the focus here unless the secondCodeThrough setting is on.
    if (m_f.txtSDenNo->text().isEmpty() && !m_ctx.settings.on(m_ctx.settings.secondCodeThrough))
        return;
    m_entry.showMessage({});
    // This way into the grid also opens the cell editor, unlike the way from the staff field.
    enterGrid(true);
}

void HeaderEntry::takeSupplier(const orders::SupplierRecord& r) {
    // The code field is left as it is, so a caller that has the code from elsewhere, such as the
    // drop-down, writes it itself.
    m_header.supplier = r;
    m_f.lblShiireName->setText(r.name);
}

void HeaderEntry::takeShop(const orders::ShopRecord& r) {
    m_header.shop = r;
    // The code of the record replaces the typed text, so field and record agree. As setText does
    // not fire textEdited, the record stored above is not dropped.
    m_f.txtShop->setText(r.code);
    m_f.lblShopName->setText(r.name);
}

void HeaderEntry::takeStaff(const orders::StaffRecord& r) {
    m_header.staff = r;
    m_f.lblTanName->setText(r.name);
}

// ---------------------------------------------------------------------------------------------
// Drop-downs

void HeaderEntry::fillDropDown(Master m) {
    QList<orders::MasterEntry> list;
    QComboBox* box = nullptr;
    QString current;
    switch (m) {
    case Master::Supplier:
        list = m_masters.suppliers();
        box = m_f.cmbShiire;
        if (m_header.supplier)
            current = m_header.supplier->codeText();
        break;
    case Master::Shop:
        list = m_masters.shops();
        box = m_f.cmbShop;
        if (m_header.shop)
            current = m_header.shop->code;
        break;
    case Master::Staff:
        list = m_masters.staffList();
        box = m_f.cmbTantou;
        if (m_header.staff)
            current = m_header.staff->codeText();
        break;
    }
    // dropDownChosen turns an index of the box back into an entry through this list, so list and
    // box must be filled together and in the same order.
    m_lists[size_t(m)] = list;
    // The first entry is preselected unless the code in the header is found below; an empty list
    // selects nothing.
    int at = list.isEmpty() ? -1 : 0;
    box->clear();
    for (int i = 0; i < list.size(); ++i) {
        // The negative width pads the code on the right to five characters: "12" becomes "12" and
        // three spaces, so the names line up in a fixed-width font.
        box->addItem(u"%1  %2"_s.arg(list[i].code, -5).arg(list[i].name));
        if (list[i].code == current)
            at = i;
    }
    box->setCurrentIndex(at);
}

void HeaderEntry::openDropDown(Master m) {
    // Filled again at each opening, so that the confirmed code of the header is the preselected
    // entry.
    fillDropDown(m);
    QComboBox* box = m == Master::Supplier ? m_f.cmbShiire : m == Master::Shop ? m_f.cmbShop : m_f.cmbTantou;
    box->setFocus(Qt::OtherFocusReason);
    box->showPopup();
}

void HeaderEntry::dropDownChosen(Master m, int index) {
    plat::showingErrors(m_ctx.prompt, [this, m, index] {
        const QList<orders::MasterEntry>& list = m_lists[size_t(m)];
        // The entry is looked up by position, so an index outside the kept list is ignored.
        if (index < 0 || index >= list.size())
            return;
        const orders::MasterEntry& e = list[index];
        sync();
        m_entry.showMessage({});
        switch (m) {
        case Master::Supplier:
            m_f.txtShiire->setText(e.code);
            // The master entry holds its code as text while the supplier record holds a number,
            // hence the conversion. No lookup is needed, because the entry came from the master
            // list.
            takeSupplier({e.code.toLongLong(), e.name});
            moveTo(m_f.txtShop->isHidden() ? HeaderField::Staff : HeaderField::Shop);
            break;
        case Master::Shop:
            // takeShop writes the code field itself, so no setText is needed as in the other two
            // cases.
            takeShop({e.code, e.name});
            moveTo(HeaderField::Staff);
            break;
        case Master::Staff:
            m_f.txtTanCD->setText(e.code);
            takeStaff({e.code.toLongLong(), e.name});
            staffAccepted();
            break;
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Reset and the screen of a loaded slip

void HeaderEntry::slipReset() {
    showGoodsCodeLine(m_ctx.settings.stocking());
    // Only order mode is given the next serial, and only after a completed start-up, as in start.
    if (m_entry.mode() == orders::Mode::Order && m_entry.state().setupComplete)
        plat::showingErrors(m_ctx.prompt, [this] { m_f.txtDenNo->setText(m_entry.nextSerialText()); });
    // Needed even after setText, which signals nothing when the serial equals the text already
    // shown.
    sync();
}

// The goods code line of the detail panel, shown only on the compact screen.
void HeaderEntry::showGoodsCodeLine(bool shown) {
    // Cleared on hiding, so that an old code does not reappear when the line is shown again.
    if (!shown)
        m_f.lblGcode->clear();
    m_f.lblGcodeTitle->setVisible(shown);
    m_f.lblGcode->setVisible(shown);
}

} // namespace procura
