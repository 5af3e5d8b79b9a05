/*
 * Runs the import window: the user picks a step, F10 either reads a text file into the staging
 * table or reflects the staged lines, and F6 and F8 open the proposal and the staging view. The
 * choices and rules live in m_screen; handlers change it first and then call applyControls, which
 * copies its state back to the widgets. F10 brackets its work with started() and finished(), and
 * while m_screen is running, F1, F6, Enter and closing are refused. The master lists are held both
 * as entries and as drop-downs with matching positions.
 */
#include "ScanloadMain.h"

#include "ProposalWindow.h"
#include "ScanloadDbView.h"

#include <scanload/HandheldRecord.h>
#include <scanload/Reflect.h>
#include <scanload/StagingTable.h>
#include <scanload/TextImport.h>

#include <core/LanLock.h>
#include <core/OperationLog.h>
#include <platform/Paths.h>
#include <platform/widgets/CodeField.h>
#include <platform/widgets/Fonts.h>
#include <platform/widgets/FunctionKeyBar.h>
#include <platform/widgets/RadioGroup.h>
#include <platform/widgets/ShowingErrors.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace scanload {

using plat::RadioGroup;

namespace {

// The notes txtMsg holds at start.
const QStringList startNotes = {
    u"～～～～～～～～～～～～～～～～～～～注意事項～～～～～～～～～～～～～～～～～～～"_s,
    u"　　●処理内容の取込とはハンディ用のデータに取り込みを行うだけです。"_s,
    u"　　　取り込みを行ったあと反映を行わなければ発注されません。"_s,
    u"　　●発注点切れリストから利用できるテキストはCSV形式となります。（固定長は不可）"_s,
    u"　　●仕入先をマスタにした場合、商品マスタの主仕入先に登録がなければ取り込まれません。"_s,
    u"　　●ハンディで金額を入れる際、合計金額にせず必ず単価金額を入力してください。"_s,
};

// Supplier, staff and shop codes have at most four digits.
constexpr int CodeDigits = 4;

template <class W> W* make(QWidget* parent, const QString& name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

QLabel* caption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    return l;
}

// A captioned box of the window with a grid inside.
QGridLayout* captionedGrid(QWidget* parent, QGroupBox*& box, const QString& name, const QString& title) {
    // The box is handed back through the reference, so the caller's member is set before the
    // caller uses it as parent of the captions and fields.
    box = make<QGroupBox>(parent, name);
    box->setTitle(title);
    return new QGridLayout(box);
}

// A code field beside its drop-down, wide enough for a code of four digits in the window's font.
QLineEdit* codeField(QWidget* parent, const QString& name) {
    auto* f = make<QLineEdit>(parent, name);
    f->setMaximumWidth(80);
    plat::fitToCode(*f, CodeDigits);
    return f;
}

// A drop-down of codes with their names, wide enough to read a name of the staff or shop lists.
QComboBox* nameList(QWidget* parent, const QString& name) {
    auto* c = make<QComboBox>(parent, name);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(18);
    return c;
}

// Disabled fields take the window's background, enabled ones white.
void enableField(QWidget* w, bool on) {
    // The state is set before the palette is read: a widget's palette answers for its current
    // enabled or disabled group, so the background taken below is the one of the new state.
    w->setEnabled(on);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, on ? QColor(Qt::white) : w->palette().color(QPalette::Window));
    w->setPalette(p);
}

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter; both count.
bool isEnter(const QKeyEvent* e) {
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

} // namespace

TfrmScanloadMain::TfrmScanloadMain(core::StoreServices& ctx, QWidget* parent)
    : KeyWindow(parent), m_ctx(ctx), m_options(ScanloadSettings::from(ctx.settings)), m_screen(m_options),
      m_startUp(ctx) {
    setObjectName(u"frmScanloadMain"_s);
    setWindowTitle(u"発注用テキスト取込"_s);
    setFont(plat::fonts::gothic(14));
    // The widgets have to exist before runStartUp, which writes the date, the counters, the notes
    // and the supplier list into them.
    buildWidgets();
    runStartUp();
}

TfrmScanloadMain::~TfrmScanloadMain() = default;

void TfrmScanloadMain::buildWidgets() {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(6, 6, 6, 0);

    auto* top = new QHBoxLayout;
    auto* title = caption(this, u"発注用テキスト取込"_s);
    title->setFont(plat::fonts::gothic(20, true));
    top->addWidget(title);
    top->addStretch(1);
    lblRialDate = make<QLabel>(this, u"lblRialDate"_s);
    top->addWidget(lblRialDate);
    page->addLayout(top);

    // The choices, in the order Enter walks them.
    auto* choices = new QHBoxLayout;
    grpSelect = new RadioGroup(u"grpSelect"_s, u"処理内容"_s, this);
    grpSelect->setItems(ImportScreen::stepItems(), 2);
    grpSyubetsu = new RadioGroup(u"grpSyubetsu"_s, u"種別"_s, this);
    grpSyubetsu->setItems(ImportScreen::kindItems(), 2);
    grpInputDat = new RadioGroup(u"grpInputDat"_s, u"データ取込"_s, this);
    grpInputDat->setItems(ImportScreen::inputDatItems(), 2);
    grpShiire = new RadioGroup(u"grpShiire"_s, u"仕入先"_s, this);
    grpShiire->setItems(m_screen.supplierItems(), m_screen.supplierColumns());
    grpMoney = new RadioGroup(u"grpMoney"_s, u"金額"_s, this);
    grpMoney->setItems(ImportScreen::moneyItems(), 2);
    for (RadioGroup* g : {grpSelect, grpSyubetsu, grpInputDat, grpShiire, grpMoney}) {
        // The step group keeps its natural width; the others get the fixed width only when the
        // screen gives one above zero.
        if (g != grpSelect && m_screen.choiceGroupWidth() > 0)
            g->setFixedWidth(m_screen.choiceGroupWidth());
        choices->addWidget(g);
    }
    choices->addStretch(1);
    page->addLayout(choices);

    auto* settingsRow = new QHBoxLayout;
    QGridLayout* ig = captionedGrid(this, gbImport, u"gbImport"_s, u"取込設定"_s);
    ig->addWidget(caption(gbImport, u"ファイル名"_s), 0, 0);
    txtFileName = make<QLineEdit>(gbImport, u"txtFileName"_s);
    txtFileName->setMinimumWidth(320);
    ig->addWidget(txtFileName, 0, 1, 1, 2);
    btnFileName = make<QPushButton>(gbImport, u"btnFileName"_s);
    btnFileName->setText(u"..."_s);
    // Without focus of its own, a click on the button leaves the focus where it was, so it does
    // not count as leaving the supplier code field in eventFilter.
    btnFileName->setFocusPolicy(Qt::NoFocus);
    btnFileName->setAutoDefault(false);
    ig->addWidget(btnFileName, 0, 3);
    ig->addWidget(caption(gbImport, u"仕入先指定"_s), 1, 0);
    txtShiireCode = codeField(gbImport, u"txtShiireCode"_s);
    ig->addWidget(txtShiireCode, 1, 1);
    cmbShiire = make<QComboBox>(gbImport, u"cmbShiire"_s);
    ig->addWidget(cmbShiire, 1, 2, 1, 2);
    settingsRow->addWidget(gbImport, 3);

    QGridLayout* rg = captionedGrid(this, gbReflect, u"gbReflect"_s, u"反映設定"_s);
    rg->addWidget(caption(gbReflect, u"担当者"_s), 0, 0);
    txtStaffCode = codeField(gbReflect, u"txtStaffCode"_s);
    rg->addWidget(txtStaffCode, 0, 1);
    cmbStaff = nameList(gbReflect, u"cmbStaff"_s);
    rg->addWidget(cmbStaff, 0, 2);
    rg->addWidget(caption(gbReflect, u"納入期日"_s), 1, 0);
    txtNouki = make<QLineEdit>(gbReflect, u"txtNouki"_s);
    // Only digits can be typed and the slashes are fixed, so text() hands the date to Reflect with
    // its slashes.
    txtNouki->setInputMask(u"9999/99/99"_s);
    txtNouki->setMaximumWidth(110);
    rg->addWidget(txtNouki, 1, 1, 1, 2);
    rg->addWidget(caption(gbReflect, u"納入先店舗"_s), 2, 0);
    txtShopCode = codeField(gbReflect, u"txtShopCode"_s);
    rg->addWidget(txtShopCode, 2, 1);
    cmbShop = nameList(gbReflect, u"cmbShop"_s);
    rg->addWidget(cmbShop, 2, 2);
    settingsRow->addWidget(gbReflect, 2);

    QGridLayout* cg = captionedGrid(this, gbCounts, u"gbCounts"_s, u"取込件数"_s);
    // Each entry holds the address of a label member, so the loop below can both create the label
    // and store it in the class.
    const std::pair<QString, QLabel**> counters[] = {
        {u"読込件数"_s, &lblReadCount}, {u"有効件数"_s, &lblYuukou}, {u"未変換件数"_s, &lblMihenkan}};
    const QString names[] = {u"lblReadCount"_s, u"lblYuukou"_s, u"lblMihenkan"_s};
    for (int i = 0; i < 3; ++i) {
        cg->addWidget(caption(gbCounts, counters[i].first), i, 0);
        QLabel* l = make<QLabel>(gbCounts, names[i]);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
        cg->addWidget(l, i, 1);
        *counters[i].second = l;
    }
    // Has to follow the loop, which is where lblMihenkan is created.
    QPalette red = lblMihenkan->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblMihenkan->setPalette(red);
    settingsRow->addWidget(gbCounts, 1);
    page->addLayout(settingsRow);

    txtMsg = make<QPlainTextEdit>(this, u"txtMsg"_s);
    txtMsg->setReadOnly(true);
    // Tab passes over the message box, but a click still gives it the focus, so its text can be
    // selected and copied.
    txtMsg->setFocusPolicy(Qt::ClickFocus);
    txtMsg->setMinimumHeight(220);
    page->addWidget(txtMsg, 1);

    pnlKeys = new plat::FunctionKeyBar(this, this);
    pnlKeys->setObjectName(u"pnlKeys"_s);
    pnlKeys->setButtonLook(QSize(110, 36), plat::fonts::gothic(14));
    // Slots are used by key number, so keys[6] is F6. The loop hides every key first, and the ones
    // without an entry below stay hidden.
    plat::KeyStates keys{};
    for (int n = 1; n <= plat::FunctionKeyBar::KeyCount; ++n)
        keys[size_t(n)].shown = false;
    keys[1] = {u"F1 終了"_s, true, true};
    keys[6] = {u"F6 提案"_s, true, true};
    keys[8] = {u"F8 確認"_s, false, true};
    keys[10] = {u"F10 実行"_s, true, true};
    pnlKeys->paint(keys);
    connect(pnlKeys->action(1), &QAction::triggered, this, [this] { btnF1Click(); });
    connect(pnlKeys->action(6), &QAction::triggered, this, [this] { btnF6Click(); });
    connect(pnlKeys->action(8), &QAction::triggered, this, [this] { btnF8Click(); });
    connect(pnlKeys->action(10), &QAction::triggered, this, [this] { btnF10Click(); });
    page->addWidget(pnlKeys);

    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    ProgressBar1 = make<QProgressBar>(StatusBar1, u"ProgressBar1"_s);
    ProgressBar1->hide();
    StatusBar1->addWidget(ProgressBar1, 1);
    auto* version = make<QLabel>(StatusBar1, u"lblVersion"_s);
    version->setText(u"Ver 1.10"_s);
    StatusBar1->addPermanentWidget(version);
    page->addWidget(StatusBar1);

    // The choices as the user makes them (mouse or arrow keys).
    connect(grpSelect, &RadioGroup::clicked, this, [this](int i) {
        // The step is stored first because grpSelectClick reads it back to decide which lists to
        // load.
        m_screen.chooseStep(i == 0 ? Step::Import : Step::Reflect);
        grpSelectClick();
    });
    connect(grpSyubetsu, &RadioGroup::clicked, this, [this](int i) {
        m_screen.chooseKind(i == 0 ? InputKind::Handheld : InputKind::List);
        applyControls();
    });
    connect(grpInputDat, &RadioGroup::clicked, this, [this](int i) { m_screen.chooseAppend(i == 1); });
    connect(grpShiire, &RadioGroup::clicked, this, [this](int i) {
        // The item position is cast straight to the enum, and applyControls casts it back, so the
        // order of supplierItems() must stay that of SupplierChoice.
        m_screen.chooseSupplier(SupplierChoice(i));
        applyControls();
    });
    connect(grpMoney, &RadioGroup::clicked, this, [this](int i) {
        m_screen.choosePrice(i == 0 ? PriceChoice::Master : PriceChoice::Text);
        applyControls();
    });
    connect(btnFileName, &QPushButton::clicked, this, [this] { chooseFile(); });
    // Closing a list or moving in it copies the chosen record's code into the code field.
    const std::pair<QComboBox*, QLineEdit*> lists[] = {
        {cmbShiire, txtShiireCode}, {cmbStaff, txtStaffCode}, {cmbShop, txtShopCode}};
    for (const auto& [list, field] : lists) {
        // Plain copies for the lambda to hold by value: the handler runs long after the array and
        // the loop variables are gone.
        QLineEdit* f = field;
        QComboBox* l = list;
        // This signal also comes when the program moves the list, so callers that must not touch
        // the code field block it. Index -1, a list without a current item, leaves the field as it
        // is.
        connect(l, &QComboBox::currentIndexChanged, this, [l, f](int i) {
            if (i >= 0)
                f->setText(l->itemData(i).toString());
        });
    }
    setFormOrder({grpSelect, grpSyubetsu, grpInputDat, grpShiire, grpMoney, txtFileName, txtShiireCode,
                  cmbShiire, txtStaffCode, cmbStaff, txtNouki, txtShopCode, cmbShop});
}

// Item i of the list is entry i of the given entries, so an index found in the entries can be
// passed to the list directly, as CheckSupplierCode and enter() do. Each item carries its bare
// code as data for the code field.
void TfrmScanloadMain::fillList(QComboBox* list, const QList<orders::MasterEntry>& entries) {
    // Clearing and filling move the current index; unblocked, each move would write into the code
    // field.
    const QSignalBlocker quiet(list);
    list->clear();
    for (const orders::MasterEntry& e : entries)
        list->addItem(e.code + u"  "_s + e.name, e.code);
}

void TfrmScanloadMain::openList(QComboBox* list, QLineEdit* field, QList<orders::MasterEntry>& entries,
                                QList<orders::MasterEntry> read, const QString& emptyMessage) {
    // The member is replaced before anything else, because setTablesEmpty at the end looks at the
    // members and not at the list just read.
    entries = std::move(read);
    fillList(list, entries);
    if (entries.isEmpty()) {
        field->clear();
        m_ctx.prompt.message(emptyMessage);
    } else {
        // The first item added to an empty drop-down already becomes current, and that happened
        // with signals blocked. This call then changes nothing and sends no signal, so the code
        // field has to be set by hand.
        list->setCurrentIndex(0);
        field->setText(entries.front().code);
    }
    // All three flags are passed each time, though one list was read. The staff and shop lists
    // count as empty until openStaffAndShops has run for the first time.
    m_screen.setTablesEmpty(m_suppliers.isEmpty(), m_staff.isEmpty(), m_shops.isEmpty());
}

void TfrmScanloadMain::openSuppliers() {
    openList(cmbShiire, txtShiireCode, m_suppliers, orders::MasterLookup(m_ctx.db).suppliers(),
             u"仕入先データが登録されていません"_s);
}

// Each list reports its own emptiness, so two messages can follow one another.
void TfrmScanloadMain::openStaffAndShops() {
    const orders::MasterLookup masters(m_ctx.db);
    openList(cmbStaff, txtStaffCode, m_staff, masters.staffList(), u"担当者データが登録されていません"_s);
    openList(cmbShop, txtShopCode, m_shops, masters.shops(), u"店舗データが登録されていません"_s);
}

// Puts the window into its first state and then lets m_startUp decide whether it may stay open.
// The suppliers are read before that decision, so a message about an empty supplier table can come
// even when the start is then refused.
void TfrmScanloadMain::runStartUp() {
    openSuppliers();
    const QDate today = m_ctx.clock.today();
    lblRialDate->setText(ImportScreen::dateLabel(today));
    txtNouki->setText(ImportScreen::dateField(today.addDays(1)));
    showCounters(0, 0, 0);
    txtMsg->setPlainText(startNotes.join(u'\n'));
    if (m_startUp.settle() == StartUp::Outcome::Refused) {
        // The flag keeps changeEvent from applying the controls. The close is queued because this
        // still runs inside the constructor; it takes effect once the event loop gets to it.
        m_refused = true;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    showF8();
    applyControls();
    grpSelect->focusChosen();
}

void TfrmScanloadMain::showF8() {
    // The staging view has something to show only while lines are staged.
    const StagingTable staging(m_ctx.db);
    // The table's existence is asked first; the rows are counted only when it is there.
    pnlKeys->setShown(8, staging.exists() && staging.counts().rows > 0);
}

void TfrmScanloadMain::showCounters(qint64 read, qint64 valid, qint64 rejected) {
    lblReadCount->setText(ImportScreen::counter(read));
    lblYuukou->setText(ImportScreen::counter(valid));
    lblMihenkan->setText(ImportScreen::counter(rejected));
}

// The one place where the state of m_screen reaches the choice groups and fields. It can be called
// at any time and as often as wanted, since it only copies; whoever changes m_screen has to call
// it afterwards.
void TfrmScanloadMain::applyControls() {
    const ControlStates c = m_screen.controls();
    gbImport->setEnabled(c.importGroup);
    gbReflect->setEnabled(c.reflectGroup);
    enableField(txtFileName, c.fileName);
    btnFileName->setEnabled(c.fileName);
    enableField(txtShiireCode, c.supplierCode);
    enableField(cmbShiire, c.supplierCode);
    grpSyubetsu->setEnabled(c.kind);
    grpInputDat->setEnabled(c.inputDat);
    grpShiire->setEnabled(c.supplier);
    grpMoney->setEnabled(c.money);
    enableField(txtStaffCode, c.staffCode);
    enableField(cmbStaff, c.staffCode);
    enableField(txtNouki, c.nouki);
    enableField(txtShopCode, c.shopCode);
    enableField(cmbShop, c.shopCode);
    grpSelect->setEnabled(c.select);
    pnlKeys->setEnabled(8, c.f8);
    pnlKeys->setEnabled(10, c.f10);
    // The choices as the rules left them (EOS keeps ハンディ, a list keeps the price on マスタ).
    grpSelect->setItemIndex(m_screen.step() == Step::Import ? 0 : 1);
    grpSyubetsu->setItemIndex(m_screen.kind() == InputKind::Handheld ? 0 : 1);
    grpInputDat->setItemIndex(m_screen.append() ? 1 : 0);
    grpShiire->setItemIndex(int(m_screen.supplier()));
    grpMoney->setItemIndex(m_screen.price() == PriceChoice::Master ? 0 : 1);
}

void TfrmScanloadMain::EnableImportSettings(bool on) {
    m_screen.EnableImportSettings(on);
    applyControls();
}

void TfrmScanloadMain::EnableReflectSettings(bool on) {
    m_screen.EnableReflectSettings(on);
    applyControls();
}

// Loads the lists of the current step and resets the controls, after a click as well as at the end
// of F10. The lists come first so that the empty-table flags are fresh when the controls are
// worked out. Reading a list also selects its first entry, so a code typed before is replaced.
void TfrmScanloadMain::grpSelectClick() {
    if (m_screen.step() == Step::Reflect)
        openStaffAndShops();
    else
        openSuppliers();
    m_screen.switchStep();
    applyControls();
}

bool TfrmScanloadMain::CheckSupplierCode() {
    const ImportScreen::SupplierCheck c = ImportScreen::checkSupplierCode(txtShiireCode->text(), m_suppliers);
    if (!c.ok()) {
        // The message takes the focus from the window; while the flag is set, eventFilter does not
        // check the field a second time.
        m_checkingSupplier = true;
        m_ctx.prompt.message(c.message);
        m_checkingSupplier = false;
        txtShiireCode->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Blocked so that moving the list does not rewrite the code field: the text stays as the user
    // typed it.
    const QSignalBlocker quiet(cmbShiire);
    cmbShiire->setCurrentIndex(c.index);
    return true;
}

void TfrmScanloadMain::chooseFile() {
    const QString path = m_ctx.prompt.openFileName(u"ファイルを開く"_s, ImportScreen::fileFilters(),
                                                   m_screen.filePreset(), m_ctx.settings.inst.installDir);
    // An empty path means that no file was chosen, and the name already in the field is kept.
    if (!path.isEmpty())
        txtFileName->setText(path);
}

void TfrmScanloadMain::btnF1Click() {
    close();
}

void TfrmScanloadMain::btnF6Click() {
    if (m_screen.running())
        return;
    ProposalWindow proposals(m_ctx, m_options, m_screen.append(), this);
    proposals.exec();
    // The proposal window can stage lines of its own, so F8 may have to appear now.
    showF8();
    grpSelect->focusChosen();
}

void TfrmScanloadMain::btnF8Click() {
    TfrmScanloadDbView view(m_ctx.db, this);
    view.exec();
    // The focus goes back to the first field of the current step's settings group.
    if (m_screen.step() == Step::Reflect)
        txtStaffCode->setFocus(Qt::OtherFocusReason);
    else
        txtFileName->setFocus(Qt::OtherFocusReason);
}

// Checks the supplier code, asks for confirmation, then runs the import or the reflection inside
// showingErrors, which lets the code below it run after an error too. Answering no to the question
// skips the work but passes through the same ending.
void TfrmScanloadMain::btnF10Click() {
    // A supplier code typed and not yet confirmed is checked as Enter checks it.
    if (m_screen.step() == Step::Import && txtShiireCode->isEnabled() && !CheckSupplierCode())
        return;
    showCounters(0, 0, 0);
    txtMsg->clear();
    // From here each way out has to call finished(), or the window would stay locked: F1 and
    // closing are refused while m_screen is running.
    m_screen.started();
    applyControls();
    if (m_ctx.prompt.question(m_screen.confirmation())) {
        if (m_screen.step() == Step::Reflect) {
            plat::showingErrors(m_ctx.prompt, [this] { btnOrderClick(); });
        } else if (!plat::paths::exists(txtFileName->text().trimmed()) ||
                   txtFileName->text().trimmed().isEmpty()) {
            m_ctx.prompt.message(u"指定されたファイルは存在しません"_s);
            // This way out skips grpSelectClick, so the supplier list is not read again and the
            // typed code survives while the user corrects the file name.
            m_screen.finished();
            applyControls();
            txtFileName->setFocus(Qt::OtherFocusReason);
            return;
        } else {
            plat::showingErrors(m_ctx.prompt, [this] { btnTorikomiClick(); });
            // Also reached when the import failed, since F8 depends on what is in the table now
            // and not on the outcome.
            showF8();
        }
    }
    m_screen.finished();
    // After finished(), so the controls are worked out for an idle window.
    grpSelectClick();
    grpSelect->focusChosen();
}

// Runs the import in this thread and shows its progress through two callbacks. They refer to local
// variables of this method, which is sound because run() returns before those go out of scope.
void TfrmScanloadMain::btnTorikomiClick() {
    TextImport import(m_ctx.db, m_options, m_ctx.clock, m_ctx.settings.inst.installDir);
    // Text that does not parse as a number is passed on as supplier 0.
    const qint64 supplier = parseDecimal(txtShiireCode->text().trimmed()).value_or(0);
    QElapsedTimer painted;
    painted.start();
    TextImport::Observer obs;
    // The screen follows the import about twenty times a second: the new result lines, the
    // counters and the bar, then a paint. Keys and clicks wait until the import has ended.
    QStringList unshown;
    auto flushLines = [&] {
        // Appending an empty text would still add a blank line to the box, so nothing is appended
        // when no line is waiting.
        if (!unshown.isEmpty())
            txtMsg->appendPlainText(unshown.join(u'\n'));
        unshown.clear();
    };
    obs.linesAdded = [&](const QStringList& lines) { unshown << lines; };
    obs.lineProcessed = [&](const ImportProgress& p) {
        if (painted.elapsed() < 50 && p.line != p.lineCount)
            return;
        flushLines();
        showCounters(p.read, p.valid, p.rejected);
        // True only at the first paint, so the range is set once. The bar counts in int, hence the
        // cut at INT_MAX.
        if (ProgressBar1->isHidden()) {
            ProgressBar1->setRange(0, int(qMin<qsizetype>(p.lineCount, INT_MAX)));
            ProgressBar1->show();
        }
        ProgressBar1->setValue(int(qMin<qsizetype>(p.line, INT_MAX)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        painted.restart();
    };
    // Hides the bar when the method is left, also when run() throws and the error goes up to
    // showingErrors.
    struct HideBar {
        QProgressBar* bar;
        ~HideBar() { bar->hide(); }
    } hide{ProgressBar1};
    const ImportOutcome r = import.run(m_screen.request(txtFileName->text().trimmed(), supplier), obs);
    // Lines imported anew are not the lines last reflected.
    if (r.status == ImportOutcome::Status::Done && !m_screen.append())
        Reflect::forgetMark(m_ctx.settings);
    // Shows the lines added after the last paint, such as closing lines or those of an import that
    // stopped early.
    flushLines();
    showCounters(r.counts.read, r.counts.valid, r.counts.rejected);
    using S = ImportOutcome::Status;
    // There is no default, so a compiler that warns about unhandled enum values can point here
    // when a status is added. Done needs no message: the counters and result lines already show
    // it.
    switch (r.status) {
    case S::Done:
        break;
    case S::SupplierStopped:
        m_ctx.prompt.error(r.message, u"エラー"_s);
        break;
    case S::NotHandheld:
    case S::NotList:
    case S::EmptyFile:
    case S::TextSupplierForList:
        m_ctx.prompt.message(r.message);
        break;
    case S::ResultFileError:
    case S::FileUnreadable:
    case S::ConversionError:
        m_ctx.prompt.error(r.message);
        break;
    }
}

// Reflects the staged lines, then offers to delete them. The bar runs twice, first over the lines
// written and then over the lines listed.
void TfrmScanloadMain::btnOrderClick() {
    core::BusinessDay* day = m_startUp.businessDay();
    // Without a business day nothing is reflected and nothing is said; btnF10Click then resets the
    // controls as usual.
    if (!day)
        return;
    Reflect reflect(m_ctx, m_options, m_startUp.dayFiles());
    QElapsedTimer painted;
    painted.start();
    qint64 staged = 0;
    Reflect::Observer obs;
    obs.started = [&](qint64 rows) {
        // Kept for the progress callback, which needs the upper end of the bar.
        staged = rows;
        ProgressBar1->setRange(0, int(qMin<qint64>(rows, INT_MAX)));
        ProgressBar1->setValue(0);
        ProgressBar1->show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    obs.progress = [&](qint64 written) {
        // No exception for the last line is needed here, as the final counts are shown from the
        // outcome after run().
        if (painted.elapsed() < 50)
            return;
        showCounters(written, written, 0);
        // QProgressBar ignores a value beyond its range, so the count is cut: with 120 staged
        // rows, a written count of 150 sets the bar to 120.
        ProgressBar1->setValue(int(qMin<qint64>(qMin(written, staged), INT_MAX)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        painted.restart();
    };
    // The second pass starts the same bar again from zero with its own total; the counters keep
    // the figures of the first.
    obs.listing = [&](qint64 rows) {
        ProgressBar1->setRange(0, int(qMin<qint64>(rows, INT_MAX)));
        ProgressBar1->setValue(0);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    obs.listed = [&](qint64 rows) {
        if (painted.elapsed() < 50)
            return;
        ProgressBar1->setValue(int(qMin<qint64>(rows, INT_MAX)));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        painted.restart();
    };
    struct HideBar {
        QProgressBar* bar;
        ~HideBar() { bar->hide(); }
    } hide{ProgressBar1};
    const ReflectOutcome r = reflect.run({txtStaffCode->text(), txtNouki->text(), txtShopCode->text()}, obs);
    showCounters(r.lines, r.lines, 0);
    // The question about deleting comes only after Done; with any other status this method leaves
    // the staged rows alone.
    if (r.status != ReflectOutcome::Status::Done)
        return;
    // Hidden by hand because the two prompts below open before the end of the method, where
    // HideBar would do it.
    ProgressBar1->hide();
    m_ctx.prompt.message(u"データ反映終了"_s);
    // No is the default answer, so a hasty Enter keeps the staged rows. On yes the mark of the
    // last reflection goes together with the rows it belonged to, and showF8 then hides the key.
    if (m_ctx.prompt.questionDefaultNo(u"元データを削除しますか？"_s)) {
        StagingTable(m_ctx.db).clear();
        Reflect::forgetMark(m_ctx.settings);
        showF8();
    }
}

// Returns true when the key is used up. Key number 0 stands for a key the bar does not know, which
// is left to the normal handling.
bool TfrmScanloadMain::handleKey(int key) {
    switch (plat::FunctionKeyBar::keyNumber(key)) {
    case 0:
        return false;
    case 1:
        // F1 is swallowed during a run and not passed on, so it does nothing at all then.
        if (!m_screen.running())
            btnF1Click();
        return true;
    case 10:
        // Always taken; it acts only while F10 is enabled.
        pnlKeys->press(key);
        return true;
    default:
        return pnlKeys->press(key);
    }
}

// Enter confirms a field and moves on, but not always: a bad supplier code holds the focus, and an
// empty file name opens the file dialog and stays, so that a second Enter moves on once a name is
// there.
void TfrmScanloadMain::enter(QWidget* w) {
    if (w == txtShiireCode) {
        if (CheckSupplierCode())
            moveOn(w);
        return;
    }
    if (w == txtFileName && txtFileName->text().isEmpty()) {
        chooseFile();
        return;
    }
    if (w == txtStaffCode || w == txtShopCode) {
        const bool staff = w == txtStaffCode;
        QComboBox* list = staff ? cmbStaff : cmbShop;
        const int i =
            ImportScreen::entryByNumber(static_cast<QLineEdit*>(w)->text(), staff ? m_staff : m_shops);
        // A staff or shop code that is not found leaves the list where it was and still lets the
        // focus move on, unlike the supplier code. A found one moves the list, whose handler
        // writes the entry's own code into the field.
        if (i >= 0)
            list->setCurrentIndex(i);
    }
    moveOn(w);
}

bool TfrmScanloadMain::previewKey(QWidget* target, QKeyEvent* event) {
    // Function keys come first, so they work whichever widget has the focus. Enter is taken only
    // for a child widget and only while nothing runs.
    if (handleKey(event->key()))
        return true;
    if (isEnter(event) && target != this && !m_screen.running()) {
        enter(target);
        return true;
    }
    return false;
}

bool TfrmScanloadMain::eventFilter(QObject* watched, QEvent* event) {
    // Only leaving by Tab, Shift+Tab or mouse counts. Focus lost for other reasons, such as
    // another window or a popup coming up, is not checked.
    if (event->type() == QEvent::FocusOut && watched == txtShiireCode && !m_checkingSupplier &&
        txtShiireCode->isEnabled() && !m_screen.running()) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason) {
            // Leaving the field checks it; a bad code brings the focus back.
            const ImportScreen::SupplierCheck c =
                ImportScreen::checkSupplierCode(txtShiireCode->text(), m_suppliers);
            // The check is put off until the focus change is over, because setting the focus back
            // from inside it would interfere with it. A good code moves the list unblocked, so the
            // field then takes the entry's own code.
            if (!c.ok())
                QTimer::singleShot(0, this, [this] { CheckSupplierCode(); });
            else if (cmbShiire->currentIndex() != c.index)
                cmbShiire->setCurrentIndex(c.index);
        }
    }
    // The event is passed on in every case; the check only watches it.
    return KeyWindow::eventFilter(watched, event);
}

// The event also comes when the window loses activation, hence the isActiveWindow test. After a
// refused start the controls were never applied and the window is about to close, so it is left
// alone.
void TfrmScanloadMain::changeEvent(QEvent* event) {
    // On activation the controls follow the current step (the tables are not read again).
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_refused)
        applyControls();
    QWidget::changeEvent(event);
}

void TfrmScanloadMain::closeEvent(QCloseEvent* event) {
    // Covers the ways of closing that do not pass through handleKey, such as the title bar, while
    // the callbacks of a run still use the widgets.
    if (m_screen.running()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace scanload
