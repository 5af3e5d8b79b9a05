// The conditions screen of the lists program: list kind, grouping, dates and ranges; F10 lists.
#include "Gomoramain.h"

#include "ListPrintDialog.h"
#include "ListView.h"

#include <core/DbError.h>
#include <platform/widgets/Fonts.h>
#include <platform/widgets/FunctionKeyBar.h>
#include <platform/widgets/Numedit.h>
#include <platform/widgets/RadioGroup.h>
#include <platform/widgets/ShowingErrors.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include <memory>

using namespace Qt::StringLiterals;

namespace ledgerlist {

namespace {

const QColor aqua(Qt::cyan);

plat::RadioGroup* radioGroup(QWidget* parent, const QString& name, const QString& caption,
                             const QStringList& items, int columns, const QRect& at) {
    auto* g = new plat::RadioGroup(name, caption, parent);
    g->setGeometry(at);
    g->setItems(items, columns);
    return g;
}

// The label must fill its own background: without that the Window colour set by colourLabel would
// not be painted.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QRect& at) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    l->setAutoFillBackground(true);
    return l;
}

QLabel* tilde(QWidget* parent, const QRect& at) {
    auto* l = new QLabel(u"～"_s, parent);
    l->setGeometry(at);
    return l;
}

// The mask keeps the slashes in place and takes digits only. Blanks are dropped from text(), so a
// cleared field reads "//" and not an empty string. The input method is off because only digits
// are typed here.
QLineEdit* dateField(QWidget* parent, const QString& name, const QRect& at, const QString& today) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(at);
    e->setInputMask(u"9999/99/99;_"_s);
    e->setText(today);
    e->setAttribute(Qt::WA_InputMethodEnabled, false);
    return e;
}

plat::TNumEdit* numField(QWidget* parent, const QString& name, const QRect& at, int digits, qint64 value) {
    auto* e = new plat::TNumEdit(parent);
    e->setObjectName(name);
    e->setGeometry(at);
    e->SetMaxDegits(digits);
    e->ZeroDisplay = true;
    e->ChangeColor = true;
    e->SetValue(value);
    return e;
}

} // namespace

// Builds the widgets with their default values first and connects them to m_screen last, so the
// start texts have to be copied over by hand.
TfrmHattyuListMain::TfrmHattyuListMain(core::StoreServices& ctx, QWidget* parent)
    : KeyWindow(parent), m_ctx(ctx), m_screen(ListSettings::from(ctx.settings)) {
    setObjectName(u"TfrmHattyuListMain"_s);
    setWindowTitle(u"発注仕入リスト"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFont(plat::fonts::gothic(13));
    // Today comes from the store's clock, in the same shape as the date mask.
    const QString today = ctx.clock.now().date().toString(u"yyyy/MM/dd"_s);

    lblSelect = label(this, u"lblSelect"_s, u"帳票種別"_s, {16, 12, 80, 20});
    // The item order is tied to ListKind: the chosen id is cast straight to it, so items and enum
    // must change together.
    grpSelect =
        radioGroup(this, u"grpSelect"_s, {},
                   {u"発注"_s, u"発注取消"_s, u"仕入"_s, u"仕入返品"_s, u"発注残"_s}, 3, {100, 4, 380, 56});

    lblOutPut = label(this, u"lblOutPut"_s, u"集計方法"_s, {16, 72, 80, 20});
    // Same tie to Grouping, whose values grpSelectClick also uses as item indexes, and below it to
    // DateBasis.
    grpOutPutType = radioGroup(this, u"grpOutPutType"_s, {}, {u"仕入先"_s, u"伝票番号"_s, u"商品コード"_s}, 3,
                               {100, 64, 380, 32});
    grpDayType = radioGroup(this, u"grpDayType"_s, u"対象日付"_s,
                            {u"処理日"_s, u"発注日"_s, u"仕入日"_s, u"予定日"_s}, 4, {100, 100, 380, 44});

    lblDate = label(this, u"lblDate"_s, u"日付範囲"_s, {16, 156, 80, 20});
    txtDateS = dateField(this, u"txtDateS"_s, {100, 154, 100, 24}, today);
    tilde(this, {206, 156, 20, 20});
    txtDateE = dateField(this, u"txtDateE"_s, {228, 154, 100, 24}, today);

    lblShire = label(this, u"lblShire"_s, u"仕入先"_s, {16, 188, 80, 20});
    txtShireS = numField(this, u"txtShireS"_s, {100, 186, 60, 24}, 4, 0);
    tilde(this, {166, 188, 20, 20});
    txtShireE = numField(this, u"txtShireE"_s, {188, 186, 60, 24}, 4, 9999);

    lblHatsu = label(this, u"lblHatsu"_s, u"伝票№"_s, {16, 220, 80, 20});
    txtHatsuS = numField(this, u"txtHatsuS"_s, {100, 218, 60, 24}, 4, 1);
    tilde(this, {166, 220, 20, 20});
    txtHatsuE = numField(this, u"txtHatsuE"_s, {188, 218, 60, 24}, 4, 9999);

    lblKyoku = label(this, u"lblKyoku"_s, u"局№"_s, {16, 252, 80, 20});
    txtKyokuS = numField(this, u"txtKyokuS"_s, {100, 250, 40, 24}, 2, 1);
    lblKyokuTo = tilde(this, {146, 252, 20, 20});
    txtKyokuE = numField(this, u"txtKyokuE"_s, {168, 250, 40, 24}, 2, 9);

    // The bar itself stays hidden; it supplies the actions and the two buttons, which are moved
    // onto the window below.
    m_keys = new plat::FunctionKeyBar(this, this);
    m_keys->hide();
    plat::KeyStates states;
    for (int n = 1; n <= plat::FunctionKeyBar::KeyCount; ++n)
        states[size_t(n)].shown = n == 1 || n == 10;
    states[1].caption = u"F1 終了"_s;
    states[10].caption = u"F10 実行"_s;
    m_keys->paint(states);
    int buttonsTop = 290;
    int height = 350;
    // The hidden fields still hand their texts to the screen; lanMode goes to the conversion with
    // them.
    if (!m_screen.settings().lanMode) {
        // One register only: the range is hidden and filters nothing.
        lblKyoku->hide();
        txtKyokuS->hide();
        txtKyokuE->hide();
        lblKyokuTo->hide();
        buttonsTop = 252;
        // 350 becomes 320, so the status bar starts at 298, under buttons that now end at 282.
        height -= 30;
    }
    for (int n : {1, 10}) {
        QPushButton* b = m_keys->button(n);
        // setParent hides a widget and moves it, so the geometry is set afterwards and show() is
        // needed.
        b->setParent(this);
        b->setObjectName(n == 1 ? u"btnF1"_s : u"btnF10"_s);
        b->setGeometry(n == 1 ? 16 : 370, buttonsTop, 110, 30);
        b->show();
    }
    connect(m_keys->action(1), &QAction::triggered, this, &QWidget::close);
    // The run can throw DbError, and an exception must not leave a Qt slot, so the click goes
    // through showingErrors.
    connect(m_keys->action(10), &QAction::triggered, this,
            [this] { plat::showingErrors(m_ctx.prompt, [this] { btnF10Click(); }); });

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_status->addWidget(new QLabel(this), 1);
    m_status->addPermanentWidget(new QLabel(u"Ver 1.05"_s, this));
    m_status->setGeometry(0, height - 22, 500, 22);
    setFixedSize(500, height);

    setFormOrder({grpSelect, grpOutPutType, grpDayType, txtDateS, txtDateE, txtShireS, txtShireE, txtHatsuS,
                  txtHatsuE, txtKyokuS, txtKyokuE});

    // The conditions live in the screen: each choice and each field's text goes to it as it
    // changes (the groups start on their first choice, as the screen does).
    connect(grpSelect, &plat::RadioGroup::changed, this, [this](int id) { m_screen.setKind(ListKind(id)); });
    connect(grpOutPutType, &plat::RadioGroup::changed, this,
            [this](int id) { m_screen.setGrouping(Grouping(id)); });
    connect(grpDayType, &plat::RadioGroup::changed, this,
            [this](int id) { m_screen.setDateBasis(DateBasis(id)); });
    const std::pair<QLineEdit*, QString ConditionTexts::*> fields[] = {
        {txtDateS, &ConditionTexts::dateS},   {txtDateE, &ConditionTexts::dateE},
        {txtShireS, &ConditionTexts::shireS}, {txtShireE, &ConditionTexts::shireE},
        {txtHatsuS, &ConditionTexts::hatsuS}, {txtHatsuE, &ConditionTexts::hatsuE},
        {txtKyokuS, &ConditionTexts::kyokuS}, {txtKyokuE, &ConditionTexts::kyokuE}};
    // The fields got their texts before this connection existed, so textChanged will not report
    // them; each is copied once here. The member pointer is captured by value because the array
    // ends with the constructor.
    for (const auto& [field, text] : fields) {
        m_screen.setText(text, field->text());
        connect(field, &QLineEdit::textChanged, this,
                [this, text](const QString& now) { m_screen.setText(text, now); });
    }
    // grpSelectClick reads the kind from m_screen, so it relies on setKind having run for the same
    // click.
    connect(grpSelect, &plat::RadioGroup::clicked, this, [this] { grpSelectClick(); });
    // This signal covers the whole application, so focusChanged also hears of widgets in other
    // windows.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
    ResetLabelColors();

    // Needs the fixed size set above, as rect() gives the offset from centre to corner.
    if (QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

TfrmHattyuListMain::~TfrmHattyuListMain() = default;

// Moves a slip grouping back to supplier when the new kind does not offer it. Only the radio group
// is set here; m_screen follows through the group's changed signal.
void TfrmHattyuListMain::grpSelectClick() {
    const bool allowed = m_screen.slipGroupingAllowed();
    grpOutPutType->setItemEnabled(int(Grouping::Slip), allowed);
    if (!allowed && grpOutPutType->itemIndex() == int(Grouping::Slip))
        grpOutPutType->setItemIndex(int(Grouping::Supplier));
}

void TfrmHattyuListMain::colourLabel(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::Window, c);
    l->setPalette(p);
}

// Base is the role a line edit paints its background with, where a label uses Window.
void TfrmHattyuListMain::setBackground(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

void TfrmHattyuListMain::ResetLabelColors() {
    const QColor form = palette().color(QPalette::Window);
    for (QLabel* l : {lblSelect, lblDate, lblShire, lblHatsu, lblKyoku, lblOutPut})
        colourLabel(l, form);
}

// Marks the focused input: a date field turns aqua, and the label of the input's row turns yellow.
void TfrmHattyuListMain::focusChanged(QWidget* now) {
    const QColor window = palette().color(QPalette::Base);
    // Done before the early return, so a date field loses its aqua even when the focus goes to
    // another window or leaves the application.
    for (QLineEdit* d : {txtDateS, txtDateE})
        setBackground(d, d == now ? aqua : window);
    // A null widget means the application lost the focus. The last lit label then stays yellow, as
    // it does while another window is in front.
    if (!now || now->window() != this)
        return;
    // Focus lands on a button inside a radio group, hence the ancestor tests. The date basis group
    // has no label of its own and lights the one of the grouping.
    QLabel* lit = nullptr;
    if (grpSelect->isAncestorOf(now))
        lit = lblSelect;
    else if (grpOutPutType->isAncestorOf(now) || grpDayType->isAncestorOf(now))
        lit = lblOutPut;
    else if (now == txtDateS || now == txtDateE)
        lit = lblDate;
    else if (now == txtShireS || now == txtShireE)
        lit = lblShire;
    else if (now == txtHatsuS || now == txtHatsuE)
        lit = lblHatsu;
    else if (now == txtKyokuS || now == txtKyokuE)
        lit = lblKyoku;
    // The F1 and F10 buttons belong to no row, so focus on them leaves the last label lit.
    if (!lit)
        return;
    // Clearing first keeps at most one label yellow.
    ResetLabelColors();
    colourLabel(lit, Qt::yellow);
}

// Returns true for the keys it has dealt with. Return and the keypad's Enter are separate keys in
// Qt, so both are tested.
bool TfrmHattyuListMain::handleKey(int key) {
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        moveOn(QApplication::focusWidget());
        return true;
    }
    if (key == Qt::Key_F1 || key == Qt::Key_F10) {
        m_keys->press(key);
        return true;
    }
    return false;
}

bool TfrmHattyuListMain::previewKey(QWidget*, QKeyEvent* event) {
    return handleKey(event->key());
}

// Runs the conditions and blocks until the view is closed. The texts are copied first, so the
// view's labels and its printout show the same conditions.
void TfrmHattyuListMain::btnF10Click() {
    const ConditionTexts texts = m_screen.texts();
    const RunOutcome r = m_screen.run(m_ctx.db);
    if (r.kind != RunOutcome::Kind::View) {
        m_ctx.prompt.message(r.message);
        return;
    }
    // The view has a parent, but unique_ptr deletes it at the end of this call; otherwise each F10
    // would leave a view behind until the main window closes. It is declared after r and so goes
    // before the grid in r does.
    auto view = std::make_unique<ListView>(r.grid.view, m_screen.settings().stocking, this);
    view->setWindowTitle(listCaption(r.conditions.kind));
    view->setConditionLabels(texts);
    view->setGrid(r.grid);
    const ListKind k = r.conditions.kind;
    // Kind and texts are captured by value, so the stored callback does not depend on this
    // function's locals. Printing can throw, so it is wrapped as well.
    view->setPrinter([this, k, texts](ListView& v) {
        plat::showingErrors(m_ctx.prompt, [&] { printList(v, k, texts, m_ctx); });
    });
    showView(*view);
}

// exec() returns only once the view is closed; btnF10Click depends on that, as it destroys the
// view right afterwards.
void TfrmHattyuListMain::showView(ListView& view) {
    view.setModal(true);
    view.exec();
}

} // namespace ledgerlist
