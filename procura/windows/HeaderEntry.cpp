#include "HeaderEntry.h"

#include "ProcuraDayFind.h"
#include "Procura_main.h"
#include "SlipGridModel.h"
#include "WindowChild.h"

#include <core/DbError.h>
#include <core/SlipCounter.h>
#include <core/SlipNumber.h>
#include <core/orders/SlipLoader.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

// Runs f once and restores the flag afterwards, so a check started from inside itself is skipped.
class Once {
public:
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

HeaderEntry::HeaderEntry(Tfrm_OrderInputMain& window, core::StoreServices& ctx)
    : m_w(window), m_ctx(ctx), m_masters(ctx.db) {
    txtDenNo = windowChild<QLineEdit>(m_w, u"txtDenNo"_s);
    txtHatsuDay = windowChild<QLineEdit>(m_w, u"txtHatsuDay"_s);
    txtNounyuDay = windowChild<QLineEdit>(m_w, u"txtNounyuDay"_s);
    txtShiire = windowChild<QLineEdit>(m_w, u"txtShiire"_s);
    txtShop = windowChild<QLineEdit>(m_w, u"txtShop"_s);
    txtTanCD = windowChild<QLineEdit>(m_w, u"txtTanCD"_s);
    txtSDenNo = windowChild<QLineEdit>(m_w, u"txtSDenNo"_s);
    lblNounyuDay = windowChild<QLabel>(m_w, u"lblNounyuDay"_s);
    lblShiireName = windowChild<QLabel>(m_w, u"lblShiireName"_s);
    lblShopName = windowChild<QLabel>(m_w, u"lblShopName"_s);
    lblTanName = windowChild<QLabel>(m_w, u"lblTanName"_s);
    cmbShiire = windowChild<QComboBox>(m_w, u"cmbShiire"_s);
    cmbShop = windowChild<QComboBox>(m_w, u"cmbShop"_s);
    cmbTantou = windowChild<QComboBox>(m_w, u"cmbTantou"_s);
    grdMain = windowChild<QTableView>(m_w, u"grdMain"_s);
    grdTotal = windowChild<QTableWidget>(m_w, u"grdTotal"_s);
    m_keys = functionKeys(m_w);

    // Only a code confirmed by its lookup counts: editing a field drops its record.
    connect(txtShiire, &QLineEdit::textEdited, this, [this] {
        m_header.clearSupplier();
        lblShiireName->clear();
        m_w.state().supplierName.clear();
    });
    connect(txtShop, &QLineEdit::textEdited, this, [this] {
        m_header.clearShop();
        lblShopName->clear();
    });
    connect(txtTanCD, &QLineEdit::textEdited, this, [this] {
        m_header.clearStaff();
        lblTanName->clear();
    });
    // A generated purchase number that is edited by hand is a typed number.
    connect(txtDenNo, &QLineEdit::textEdited, this, [this] {
        m_header.newPurchaseNumber = false;
        m_w.state().newPurchaseNumber = false;
    });

    connect(cmbShiire, &QComboBox::activated, this, [this](int i) { dropDownChosen(Master::Supplier, i); });
    connect(cmbShop, &QComboBox::activated, this, [this](int i) { dropDownChosen(Master::Shop, i); });
    connect(cmbTantou, &QComboBox::activated, this, [this](int i) { dropDownChosen(Master::Staff, i); });

    for (QLineEdit* f : fields())
        f->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &HeaderEntry::focusChanged);
}

HeaderEntry::~HeaderEntry() = default;

template <class F> void HeaderEntry::guarded(F&& f) {
    try {
        f();
    } catch (const core::DbError& e) {
        m_ctx.prompt.error(e.text());
    }
}

void HeaderEntry::start() {
    if (!m_w.state().setupComplete)
        return;
    guarded([this] {
        for (Master m : {Master::Supplier, Master::Shop, Master::Staff})
            fillDropDown(m);
        if (m_w.mode() == Mode::Order)
            txtDenNo->setText(core::formatSerial(nextSerial()));
    });
    sync();
}

int HeaderEntry::nextSerial() const {
    const OrderEntryState& st = m_w.state();
    if (st.businessDay.isEmpty())
        return 0;
    int logSerial = st.logSlipNumber;
    if (const core::OperationLog* log = m_w.startUp().operationLog())
        logSerial = log->serial();
    const core::SlipCounter counter(m_ctx.settings.inst.numwriteIni());
    return SlipHeader::nextSlipSerial(m_ctx.settings, logSerial, counter, m_ctx.db, st.businessDay);
}

SlipHeader& HeaderEntry::header() {
    sync();
    return m_header;
}

void HeaderEntry::sync() {
    m_header.mode = m_w.mode();
    m_header.slipNumberText = txtDenNo->text();
    m_header.orderDateText = Tfrm_OrderInputMain::maskedText(txtHatsuDay);
    m_header.deliveryDateText = Tfrm_OrderInputMain::maskedText(txtNounyuDay);
    m_header.supplierSlipNumber = txtSDenNo->text();
}

void HeaderEntry::message(const QString& text) {
    m_ctx.prompt.message(text);
}

// ---------------------------------------------------------------------------------------------
// Keys and focus

void HeaderEntry::setKey(int n, bool visible) {
    // F9 stays away when there is no slip program to start.
    if (visible && n == 9 && !key(9)->isEnabled())
        return;
    key(n)->setVisible(visible);
}

void HeaderEntry::applyKeys(const std::array<KeyChange, 12>& keys) {
    for (int n = 1; n <= 11; ++n) {
        const KeyChange& k = keys[size_t(n)];
        if (!k.caption.isEmpty())
            key(n)->setText(k.caption);
        if (k.visible)
            setKey(n, *k.visible);
    }
}

QWidget* HeaderEntry::widgetFor(HeaderField f) const {
    switch (f) {
    case HeaderField::SlipNumber:
        return txtDenNo;
    case HeaderField::OrderDate:
        return txtHatsuDay;
    case HeaderField::DeliveryDate:
        return txtNounyuDay;
    case HeaderField::Supplier:
        return txtShiire;
    case HeaderField::Shop:
        return txtShop;
    case HeaderField::Staff:
        return txtTanCD;
    case HeaderField::SupplierSlipNumber:
        return txtSDenNo;
    case HeaderField::Grid:
        return grdMain;
    case HeaderField::None:
        break;
    }
    return nullptr;
}

void HeaderEntry::moveTo(HeaderField f) {
    if (f == HeaderField::Grid) {
        enterGrid(false);
        return;
    }
    QWidget* w = widgetFor(f);
    if (!w)
        return;
    w->setFocus(Qt::OtherFocusReason);
    if (auto* field = qobject_cast<QLineEdit*>(w))
        fieldEntered(field);
}

QList<QLineEdit*> HeaderEntry::fields() const {
    return {txtDenNo, txtHatsuDay, txtNounyuDay, txtShiire, txtShop, txtTanCD, txtSDenNo};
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
            fieldEntered(static_cast<QLineEdit*>(watched));
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool HeaderEntry::inGrid(const QWidget* w) const {
    return w && (w == grdMain || grdMain->isAncestorOf(w));
}

void HeaderEntry::focusChanged(QWidget* old, QWidget* now) {
    if (!now || now->window() != &m_w)
        return;
    // Entering the grid from another control of this window; the focus coming back from a message
    // box or a dialog is not an entry (the goods search runs the check itself).
    if (inGrid(now) && !inGrid(old) && old && old->window() == &m_w)
        guarded([this] { checkGridEntry(); });
}

void HeaderEntry::fieldEntered(QLineEdit* field) {
    const Mode mode = m_w.mode();
    if (field == txtDenNo) {
        ModeOptions opt;
        opt.nipCheck = m_ctx.settings.on(m_ctx.settings.nipCheck);
        setKey(7, ModeTable::f7Visible(mode, opt));
        if (mode == Mode::Correction || mode == Mode::Return)
            setKey(8, false);
        if ((mode == Mode::Order || mode == Mode::Purchase) && !m_w.grid().hasCode(1))
            setKey(8, true);
        if (mode == Mode::Order)
            setKey(9, true);
        for (int n : {3, 4, 6, 10})
            setKey(n, false);
    } else if (field == txtHatsuDay) {
        for (int n : {3, 4, 6, 10})
            setKey(n, false);
    } else {
        setKey(10, false);
        if (field == txtShiire && mode == Mode::Return)
            grdMain->viewport()->update();
    }
}

void HeaderEntry::headerCorrection() {
    for (int n : {3, 4, 6, 10})
        setKey(n, false);
    moveTo(HeaderField::OrderDate);
}

bool HeaderEntry::recheckGridEntry() {
    bool ok = false;
    guarded([this, &ok] { ok = checkGridEntry(); });
    return ok;
}

bool HeaderEntry::checkGridEntry() {
    const Once once(m_checking);
    if (!once.first())
        return true;
    sync();
    const bool row1HasCode = !m_w.grid().cell(1, SlipGrid::Code).isEmpty();
    const HeaderCheck c = m_header.checkForGrid(m_ctx.settings, row1HasCode);
    applyKeys(c.keys);
    if (!c.ok) {
        moveTo(c.focus);
        message(c.message);
    }
    return c.ok;
}

// The grid at row 1: the quantity of a loaded slip (or in order correction), the code otherwise.
void HeaderEntry::enterGrid(bool startEditing) {
    const bool quantity = m_header.slipLoaded || m_w.mode() == Mode::Correction;
    grdMain->setCurrentIndex(m_w.gridModel()->index(0, quantity ? SlipGrid::Quantity : SlipGrid::Code));
    grdMain->setFocus(Qt::OtherFocusReason);
    if (startEditing && grdMain->hasFocus())
        grdMain->edit(grdMain->currentIndex());
}

// ---------------------------------------------------------------------------------------------
// Enter in the fields

void HeaderEntry::enter(QLineEdit* field) {
    guarded([this, field] {
        sync();
        if (field == txtDenNo)
            slipNumberEnter();
        else if (field == txtHatsuDay || field == txtNounyuDay)
            dateEnter(field);
        else if (field == txtShiire)
            supplierEnter();
        else if (field == txtShop)
            shopEnter();
        else if (field == txtTanCD)
            staffEnter();
        else if (field == txtSDenNo)
            supplierSlipEnter();
    });
}

void HeaderEntry::slipNumberEnter() {
    m_w.showMessage({});
    m_header.beginSlipNumberEnter();
    m_w.state().newPurchaseNumber = false;
    const QString text = txtDenNo->text();
    const SlipNumberEnter e = SlipHeader::slipNumberEnter(m_w.mode(), text, m_ctx.settings.stocking());
    switch (e.action) {
    case SlipNumberAction::None:
        return;
    case SlipNumberAction::FocusOrderDate:
        moveTo(HeaderField::OrderDate);
        return;
    case SlipNumberAction::NotFound:
        if (e.emptyField)
            txtDenNo->clear();
        message(e.message);
        return;
    case SlipNumberAction::Load:
        loadSlip(text);
        return;
    case SlipNumberAction::NewPurchaseNumber:
        m_header.applyNewPurchaseNumber(m_ctx.settings, m_ctx.clock, nextSerial());
        txtDenNo->setText(m_header.slipNumberText);
        m_w.state().newPurchaseNumber = true;
        moveTo(HeaderField::Supplier);
        return;
    case SlipNumberAction::SupplierSearch:
        searchSlips(orders::SlipSearch(m_ctx.db).openOrders(text), orders::SlipSearch::noOrdersMessage());
        return;
    case SlipNumberAction::DaySearch:
        searchSlips(orders::SlipSearch(m_ctx.db).daySlips(text), SlipHeader::notFoundMessage());
        return;
    }
}

void HeaderEntry::loadSlip(const QString& number) {
    const Mode mode = m_w.mode();
    SlipGrid& grid = m_w.grid();
    const orders::SlipLoad load = orders::SlipLoader(m_ctx.db, m_ctx.settings).load(number, mode, grid);
    if (load.status == orders::SlipLoad::Status::NotFound) {
        if (load.emptyField)
            txtDenNo->clear();
        message(load.message);
        return;
    }
    m_header.applyLoad(load);
    m_w.gridModel()->gridReset();
    showTotals();
    if (load.supplier) {
        txtShiire->setText(load.supplier->codeText());
        lblShiireName->setText(load.supplier->name);
        m_w.state().supplierName = load.supplier->name;
    }
    if (load.status == orders::SlipLoad::Status::Integrity) {
        message(load.message);
        grdMain->setCurrentIndex(m_w.gridModel()->index(load.stoppedRow - 1, SlipGrid::Code));
        grdMain->setFocus(Qt::OtherFocusReason);
        return;
    }
    OrderEntryState& st = m_w.state();
    st.firstProcessingNumber = load.firstProcessingNumber;
    st.slipLoaded = true;
    showGoodsCodeLine(false);
    for (int n : {7, 8, 10})
        setKey(n, false);
    moveTo(SlipHeader::nextField(HeaderField::SlipNumber, mode, m_ctx.settings, true));
}

void HeaderEntry::searchSlips(const QList<orders::SlipSearchRow>& rows, const QString& noneMessage) {
    if (rows.isEmpty()) {
        message(noneMessage);
        return;
    }
    const std::optional<QString> chosen = chooseSlip(rows);
    // The answer goes through the field's own keys: Enter loads the chosen slip, Esc resets.
    txtDenNo->setFocus(Qt::OtherFocusReason);
    if (chosen && !chosen->isEmpty()) {
        txtDenNo->setText(*chosen);
        QCoreApplication::postEvent(txtDenNo,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    } else {
        QCoreApplication::postEvent(txtDenNo,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
}

std::optional<QString> HeaderEntry::chooseSlip(const QList<orders::SlipSearchRow>& rows) {
    TfrmProcuraDayFind dialog(rows, &m_w);
    const int answer = dialog.exec();
    // The keys go back to this window whatever the window system does on closing the dialog.
    m_w.activateWindow();
    if (answer != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenSlipNumber();
}

void HeaderEntry::dateEnter(QLineEdit* field) {
    m_w.showMessage({});
    if (!SlipHeader::parseDate(Tfrm_OrderInputMain::maskedText(field)).isValid()) {
        message(SlipHeader::dateErrorMessage());
        return;
    }
    if (field == txtHatsuDay) {
        for (int n : {7, 8, 9})
            setKey(n, false);
        moveTo(lblNounyuDay->isHidden() ? HeaderField::Supplier : HeaderField::DeliveryDate);
        return;
    }
    moveTo(HeaderField::Supplier);
}

void HeaderEntry::supplierEnter() {
    m_w.showMessage({});
    const QString text = txtShiire->text();
    if (text.trimmed().isEmpty()) {
        openDropDown(Master::Supplier);
        return;
    }
    const Lookup<SupplierRecord> r = m_masters.supplier(text);
    if (!r.found()) {
        m_header.clearSupplier();
        lblShiireName->clear();
        m_w.state().supplierName.clear();
        message(r.message);
        return;
    }
    takeSupplier(r.record);
    moveTo(txtShop->isHidden() ? HeaderField::Staff : HeaderField::Shop);
}

void HeaderEntry::shopEnter() {
    m_w.showMessage({});
    const QString text = txtShop->text();
    if (text.trimmed().isEmpty()) {
        openDropDown(Master::Shop);
        return;
    }
    const Lookup<ShopRecord> r = m_masters.shop(text);
    if (!r.found()) {
        m_header.clearShop();
        lblShopName->clear();
        message(r.message);
        return;
    }
    takeShop(r.record);
    moveTo(HeaderField::Staff);
}

void HeaderEntry::staffEnter() {
    m_w.showMessage({});
    const QString text = txtTanCD->text();
    if (text.trimmed().isEmpty()) {
        openDropDown(Master::Staff);
        return;
    }
    const Lookup<StaffRecord> r = m_masters.staff(text);
    if (!r.found()) {
        m_header.clearStaff();
        lblTanName->clear();
        message(r.message);
        return;
    }
    takeStaff(r.record);
    staffAccepted();
}

void HeaderEntry::staffAccepted() {
    if (!txtSDenNo->isHidden()) {
        moveTo(HeaderField::SupplierSlipNumber);
        return;
    }
    enterGrid(false);
}

void HeaderEntry::supplierSlipEnter() {
    if (txtSDenNo->text().isEmpty() && !m_ctx.settings.on(m_ctx.settings.secondCodeThrough))
        return;
    m_w.showMessage({});
    enterGrid(true);
}

void HeaderEntry::takeSupplier(const SupplierRecord& r) {
    m_header.supplier = r;
    lblShiireName->setText(r.name);
    m_w.state().supplierName = r.name;
}

void HeaderEntry::takeShop(const ShopRecord& r) {
    m_header.shop = r;
    txtShop->setText(r.code);
    lblShopName->setText(r.name);
}

void HeaderEntry::takeStaff(const StaffRecord& r) {
    m_header.staff = r;
    lblTanName->setText(r.name);
}

// ---------------------------------------------------------------------------------------------
// Drop-downs

void HeaderEntry::fillDropDown(Master m) {
    QList<MasterEntry> list;
    QComboBox* box = nullptr;
    QString current;
    switch (m) {
    case Master::Supplier:
        list = m_masters.suppliers();
        box = cmbShiire;
        if (m_header.supplier)
            current = m_header.supplier->codeText();
        break;
    case Master::Shop:
        list = m_masters.shops();
        box = cmbShop;
        if (m_header.shop)
            current = m_header.shop->code;
        break;
    case Master::Staff:
        list = m_masters.staffList();
        box = cmbTantou;
        if (m_header.staff)
            current = m_header.staff->codeText();
        break;
    }
    m_lists[size_t(m)] = list;
    int at = list.isEmpty() ? -1 : 0;
    box->clear();
    for (int i = 0; i < list.size(); ++i) {
        box->addItem(u"%1  %2"_s.arg(list[i].code, -5).arg(list[i].name));
        if (list[i].code == current)
            at = i;
    }
    box->setCurrentIndex(at);
}

void HeaderEntry::openDropDown(Master m) {
    fillDropDown(m);
    QComboBox* box = m == Master::Supplier ? cmbShiire : m == Master::Shop ? cmbShop : cmbTantou;
    box->setFocus(Qt::OtherFocusReason);
    box->showPopup();
}

void HeaderEntry::dropDownChosen(Master m, int index) {
    guarded([this, m, index] {
        const QList<MasterEntry>& list = m_lists[size_t(m)];
        if (index < 0 || index >= list.size())
            return;
        const MasterEntry& e = list[index];
        sync();
        m_w.showMessage({});
        switch (m) {
        case Master::Supplier:
            txtShiire->setText(e.code);
            takeSupplier({e.code.toLongLong(), e.name});
            moveTo(txtShop->isHidden() ? HeaderField::Staff : HeaderField::Shop);
            break;
        case Master::Shop:
            takeShop({e.code, e.name});
            moveTo(HeaderField::Staff);
            break;
        case Master::Staff:
            txtTanCD->setText(e.code);
            takeStaff({e.code.toLongLong(), e.name});
            staffAccepted();
            break;
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Reset and the screen of a loaded slip

void HeaderEntry::slipReset() {
    const Mode mode = m_w.mode();
    m_header.reset(mode, m_ctx.clock.today(), 0);
    showGoodsCodeLine(m_ctx.settings.stocking());
    if (mode == Mode::Order && m_w.state().setupComplete)
        guarded([this] { txtDenNo->setText(core::formatSerial(nextSerial())); });
    sync();
}

void HeaderEntry::showTotals() {
    const SlipGrid& grid = m_w.grid();
    grdTotal->item(0, 1)->setText(QString::number(grid.totalQuantity()));
    grdTotal->item(0, 2)->setText(QString::number(grid.totalAmount()));
}

// The goods code line of the detail panel, shown only on the compact screen.
void HeaderEntry::showGoodsCodeLine(bool shown) {
    auto* title = windowChild<QLabel>(m_w, u"lblGcodeTitle"_s);
    auto* value = windowChild<QLabel>(m_w, u"lblGcode"_s);
    if (!shown)
        value->clear();
    title->setVisible(shown);
    value->setVisible(shown);
}

} // namespace procura
