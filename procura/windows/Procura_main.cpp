/*
 * Builds the order entry window and keeps its widgets in step with OrderScreen, which holds the
 * mode, the keys, the slip and the message. Input goes inwards: keys pass previewKey() and
 * handleKey() to the key bar's actions, then keyAction() and a handler that asks OrderScreen,
 * LinesEntry or HeaderEntry. Results come back through the view functions such as screenChanged(),
 * linesChanged() and messageChanged(), which only paint what OrderScreen holds. The constructor's
 * order matters: widgets, layout, the two entry helpers, the view, then start-up. The stocking
 * setting picks one of two fixed layouts once, at construction.
 */
#include "Procura_main.h"

#include "HeaderEntry.h"
#include "HistoryPanel.h"
#include "Labelprint.h"
#include "LinesEntry.h"
#include "MsgCheckInfo.h"
#include "MultiCodeCheck.h"
#include "SlipGridModel.h"

#include <platform/Paths.h>
#include <platform/widgets/CodeField.h>
#include <platform/widgets/EntryGridView.h>
#include <platform/widgets/Fonts.h>
#include <platform/widgets/FunctionKeyBar.h>
#include <platform/widgets/ShowingErrors.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

// Sizes of the two fixed layouts. The panels in layoutNormal() and layoutCompact() are stacked to
// fill exactly these heights, so a change here has to be matched there.
constexpr int NormalWidth = 1016;
constexpr int NormalHeight = 486;
constexpr int CompactWidth = 800;
constexpr int CompactHeight = 550;

// Colours of the design, as 0xRRGGBB.
constexpr quint32 HeaderColour = 0xD9FFD9;
constexpr quint32 FixedRowColour = 0xD2F1FF;
constexpr quint32 DetailColour = 0xFFFFCA;

// Point sizes of the design in pixels (96 dots per inch).
int pointPixels(int points) {
    // Rounds to the nearest pixel: 36 is half the divisor 72. 10 points give 996 / 72 = 13, 11
    // give 1092 / 72 = 15 and 14 give 1380 / 72 = 19.
    return (points * 96 + 36) / 72;
}

// One width per grid column, in column order. They add up to 977, the figure layoutNormal() uses
// to end the totals under the last column; change a width and that figure has to follow.
const int ColumnWidths[SlipGrid::ColumnCount] = {36, 39, 113, 158, 321, 48, 55, 46, 76, 85};

// Splits the number into its three bytes: 0xD9FFD9 becomes red 217, green 255, blue 217.
QColor rgb(quint32 c) {
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

// The parent owns the new widget and deletes it, so the plain pointers kept from here need no
// clean-up.
template <class W> W* make(QWidget* parent, const QString& name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* l = make<QLabel>(parent, name);
    l->setText(text);
    return l;
}

// A child widget does not paint its palette's window colour by itself; autoFillBackground makes it
// do so.
void fill(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// An empty value means "leave as it is", not "hide", so a screen change only touches the widgets
// it names.
void showIf(QWidget* w, const std::optional<bool>& v) {
    if (v)
        w->setVisible(*v);
}

} // namespace

// m_labelPrint takes its options from m_entry, so m_entry has to be initialised first; the order
// of declaration in the class decides that, not the order written here.
Tfrm_OrderInputMain::Tfrm_OrderInputMain(core::StoreServices& ctx, QWidget* parent)
    : KeyWindow(parent), m_ctx(ctx),
      m_entry(std::make_unique<OrderScreen>(ctx, static_cast<LineDialogs&>(*this))),
      m_labelPrint(std::make_unique<TfrmLabelPrint>(m_entry->labelOptions())) {
    setObjectName(u"frm_OrderInputMain"_s);
    setWindowTitle(u"発注仕入"_s);
    // There is no maximise button among these flags: both layouts place their widgets at fixed
    // positions and would not follow another size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(plat::fonts::gothic(15));

    const core::Settings& s = m_ctx.settings;
    // Read once and kept: the widgets are laid out a single time, so a later change of the setting
    // does not rearrange the window.
    m_compact = s.stocking();

    // Has to come before the layout and the colours, which use the widget pointers without testing
    // them.
    buildWidgets();
    if (m_compact)
        layoutCompact();
    else
        layoutNormal();
    applyColours();

    // LinesEntry needs the grid, its model and the shop field, and HeaderEntry below needs
    // LinesEntry, so the two can be made only now and in this order.
    m_lines = std::make_unique<LinesEntry>(*m_entry, m_ctx.prompt, grdMain, m_gridModel, txtShop);
    const HeaderWidgets h{.txtDenNo = txtDenNo,
                          .txtHatsuDay = txtHatsuDay,
                          .txtNounyuDay = txtNounyuDay,
                          .txtShiire = txtShiire,
                          .txtShop = txtShop,
                          .txtTanCD = txtTanCD,
                          .txtSDenNo = txtSDenNo,
                          .lblNounyuDay = lblNounyuDay,
                          .lblShiireName = lblShiireName,
                          .lblShopName = lblShopName,
                          .lblTanName = lblTanName,
                          .cmbShiire = cmbShiire,
                          .cmbShop = cmbShop,
                          .cmbTantou = cmbTantou,
                          .lblGcodeTitle = m_detail[GoodsCode].title,
                          .lblGcode = m_detail[GoodsCode].value};
    m_headerEntry = std::make_unique<HeaderEntry>(*m_entry, h, *m_lines, grdMain, *this);
    // From here on OrderScreen can call back into the window. Both helpers exist by now, and
    // start-up, which reports through this view, has not run yet.
    m_entry->setView(static_cast<OrderScreenView*>(this));
    // The selection model belongs to the model set in buildWidgets(); setting another model later
    // would bring a new selection model and leave this connection behind. The lambda uses m_lines,
    // so it must not be connected before that exists.
    connect(grdMain->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        showGoodsDetail(m_entry->detail(m_lines->currentRow()));
        if (m_ctx.settings.stocking() && Panel1->isVisible())
            refreshHistory();
    });
    runStartUp();
    m_headerEntry->start();
}

Tfrm_OrderInputMain::~Tfrm_OrderInputMain() {
    // An event that arrives during the destruction must not be filtered by a window that is
    // already half gone. qApp is null when the application object went first.
    if (qApp)
        qApp->removeEventFilter(this);
    // OrderScreen lives a little longer than this body, as a member; without a view it can no
    // longer call into the window while the members are destroyed.
    m_entry->setView(nullptr);
}

// ---------------------------------------------------------------------------------------------
// Widgets and layout

void Tfrm_OrderInputMain::buildWidgets() {
    pnlHeader = make<QFrame>(this, u"pnlHeader"_s);
    pnlTitle = makeLabel(pnlHeader, u"pnlTitle"_s, ModeTable::title(orders::Mode::Order));
    pnlTitle->setAlignment(Qt::AlignCenter);
    pnlTitle->setFont(plat::fonts::gothic(24, true));

    lblDenNo = makeLabel(pnlHeader, u"lblDenNo"_s, u"発注No."_s);
    txtDenNo = make<QLineEdit>(pnlHeader, u"txtDenNo"_s);
    txtDenNo->setMaxLength(13);
    lblHattyubi = makeLabel(pnlHeader, u"lblHattyubi"_s, u"発注日"_s);
    txtHatsuDay = make<QLineEdit>(pnlHeader, u"txtHatsuDay"_s);
    lblNounyuDay = makeLabel(pnlHeader, u"lblNounyuDay"_s, u"納入期日"_s);
    txtNounyuDay = make<QLineEdit>(pnlHeader, u"txtNounyuDay"_s);
    for (QLineEdit* date : {txtHatsuDay, txtNounyuDay})
        date->setInputMask(u"9999/99/99;_"_s);

    lblShiire = makeLabel(pnlHeader, u"lblShiire"_s, u"仕入先"_s);
    txtShiire = make<QLineEdit>(pnlHeader, u"txtShiire"_s);
    cmbShiire = make<QComboBox>(pnlHeader, u"cmbShiire"_s);
    lblShiireName = makeLabel(pnlHeader, u"lblShiireName"_s);
    lblShop = makeLabel(pnlHeader, u"lblShop"_s, u"納入場所"_s);
    txtShop = make<QLineEdit>(pnlHeader, u"txtShop"_s);
    cmbShop = make<QComboBox>(pnlHeader, u"cmbShop"_s);
    lblShopName = makeLabel(pnlHeader, u"lblShopName"_s);
    lblTantou = makeLabel(pnlHeader, u"lblTantou"_s, u"担当者"_s);
    txtTanCD = make<QLineEdit>(pnlHeader, u"txtTanCD"_s);
    cmbTantou = make<QComboBox>(pnlHeader, u"cmbTantou"_s);
    lblTanName = makeLabel(pnlHeader, u"lblTanName"_s);
    for (QLineEdit* code : {txtShiire, txtShop, txtTanCD}) {
        code->setMaxLength(4);
        plat::fitToCode(*code, 4);
    }
    // The combo boxes are only 20 or 22 pixels wide, little more than their arrow, so the lists
    // need a width of their own to be readable.
    cmbShiire->view()->setMinimumWidth(300);
    cmbShop->view()->setMinimumWidth(250);
    cmbTantou->view()->setMinimumWidth(250);
    lblSDenNo = makeLabel(pnlHeader, u"lblSDenNo"_s, u"伝票番号"_s);
    txtSDenNo = make<QLineEdit>(pnlHeader, u"txtSDenNo"_s);
    // Hidden until a screen change carries supplierSlipVisible as true.
    lblSDenNo->hide();
    txtSDenNo->hide();
    lblToday = makeLabel(pnlHeader, u"lblToday"_s);
    lblTimer = makeLabel(pnlHeader, u"lblTimer"_s);
    // Made for both layouts but started in runStartUp() for the compact one only. closeEvent() can
    // thus stop it without asking which layout is in use.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &Tfrm_OrderInputMain::tick);

    // Enter in a header field goes to headerFieldEnter() whatever the field holds (a masked date
    // field half typed included), so the key filter takes it.
    m_headerFields = {txtDenNo, txtHatsuDay, txtNounyuDay, txtShiire, txtShop, txtTanCD, txtSDenNo};

    grdMain = make<plat::EntryGridView>(this, u"grdMain"_s);
    // The model is made over OrderScreen's own grid. The window does not write cells through it
    // here; linesChanged() tells it which rows to paint again.
    m_gridModel = new SlipGridModel(m_entry->grid(), this);
    grdMain->setModel(m_gridModel);
    grdMain->verticalHeader()->hide();
    grdMain->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdMain->verticalHeader()->setMinimumSectionSize(18);
    grdMain->verticalHeader()->setDefaultSectionSize(18);
    grdMain->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdMain->horizontalHeader()->setHighlightSections(false);
    grdMain->horizontalHeader()->setFixedHeight(20);
    grdMain->setSelectionMode(QAbstractItemView::SingleSelection);
    grdMain->setSelectionBehavior(QAbstractItemView::SelectItems);
    // EditKeyPressed is F2 on Windows. handleKey() sees that key first, so it can reach the grid
    // only while F2 of the key bar does not act.
    grdMain->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed);
    for (int c = 0; c < SlipGrid::ColumnCount; ++c)
        grdMain->setColumnWidth(c, ColumnWidths[c]);

    pnlTotalLine = make<QFrame>(this, u"pnlTotalLine"_s);
    grdTotal = make<QTableWidget>(pnlTotalLine, u"grdTotal"_s);
    grdTotal->setRowCount(1);
    grdTotal->setColumnCount(3);
    grdTotal->horizontalHeader()->hide();
    grdTotal->verticalHeader()->hide();
    grdTotal->setFont(plat::fonts::gothic(19, true));
    grdTotal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTotal->setFocusPolicy(Qt::NoFocus);
    grdTotal->setSelectionMode(QAbstractItemView::NoSelection);
    grdTotal->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdTotal->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdTotal->setColumnWidth(0, 160);
    grdTotal->setColumnWidth(1, 90);
    grdTotal->setColumnWidth(2, 120);
    grdTotal->verticalHeader()->setDefaultSectionSize(24);
    // linesChanged() writes the quantity into item 1 and the amount into item 2 without testing
    // the pointers, so all three items have to exist from the start.
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(c == 0 ? u"　合　計　"_s : u"0"_s);
        item->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
        grdTotal->setItem(0, c, item);
    }

    Panel4 = make<QFrame>(this, u"Panel4"_s);
    // Each Detail item gets its title and value label from this table. The layouts and
    // showGoodsDetail() use m_detail without a null test, so a new item needs a row here before it
    // is used there.
    const struct {
        Detail item;
        const char16_t* titleName;
        const char16_t* valueName;
        const char16_t* title;
    } details[] = {
        {Jan, u"lblJanTitle", u"lblJan", u"ＪＡＮ"},
        {Instore, u"lblInstoreTitle", u"lblInstore", u"インストア"},
        {Barcode, u"lblBarcodeTitle", u"lblBarcode", u"バーコード"},
        {GoodsCode, u"lblGcodeTitle", u"lblGcode", u"商品コード"},
        {Model, u"lblKatabanTitle", u"lblKataban", u"型番"},
        {NameSub, u"lblGnameSubTitle", u"lblGnameSub", u"商品名サブ"},
        {MasterPrice, u"Label17", u"lblMstMoney", u"対象金額"},
        {Registered, u"lblTourokuTitle", u"lblTouroku", u"登録日"},
        {Released, u"lblHatsubaiTitle", u"lblHatsubai", u"発売日"},
        {PriceSet, u"lblKakakuTitle", u"lblKakaku", u"価格設定日"},
        {Capacity, u"lblYouryouTitle", u"lblYouryou", u"容量"},
    };
    for (const auto& d : details) {
        m_detail[d.item].title =
            makeLabel(Panel4, QString::fromUtf16(d.titleName), QString::fromUtf16(d.title));
        m_detail[d.item].value = makeLabel(Panel4, QString::fromUtf16(d.valueName));
    }

    Panel1 = new HistoryPanel(this);
    Panel1->hide();

    pnlMessage = makeLabel(this, u"pnlMessage"_s);
    pnlMessage->setFont(plat::fonts::gothic(15, true));
    {
        QPalette p = pnlMessage->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        pnlMessage->setPalette(p);
    }
    pnlMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pnlMessage->setIndent(8);

    Panel7 = new plat::FunctionKeyBar(this, this);
    Panel7->setObjectName(u"Panel7"_s);
    Panel7->paint(m_entry->keys());
    // Slot 0 is empty so that the number of a function key is also its index: handlers[10] is F10.
    void (Tfrm_OrderInputMain::*const handlers[12])() = {
        nullptr,
        &Tfrm_OrderInputMain::btnF1Click,
        &Tfrm_OrderInputMain::btnF2Click,
        &Tfrm_OrderInputMain::btnF3Click,
        &Tfrm_OrderInputMain::btnF4Click,
        &Tfrm_OrderInputMain::btnF5Click,
        &Tfrm_OrderInputMain::btnF6Click,
        &Tfrm_OrderInputMain::btnF7Click,
        &Tfrm_OrderInputMain::btnF8Click,
        &Tfrm_OrderInputMain::btnF9Click,
        &Tfrm_OrderInputMain::btnF10Click,
        &Tfrm_OrderInputMain::btnF11Click,
    };
    // The handler is copied into the lambda, because the table is a local that is gone when a key
    // is pressed. A click on the bar and a key from handleKey() both trigger the action, so both
    // pass through keyAction().
    for (int n = 1; n <= 11; ++n)
        connect(Panel7->action(n), &QAction::triggered, this,
                [this, n, h = handlers[n]] { keyAction(n, h); });

    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFont(plat::fonts::gothic(12));
    m_status1 = makeLabel(StatusBar1, u"StatusPanel1"_s);
    m_status2 = makeLabel(StatusBar1, u"StatusPanel2"_s, u"Ver 2.10"_s);
    m_status2->setAlignment(Qt::AlignCenter);
    m_status2->setFixedWidth(50);
    StatusBar1->addWidget(m_status1);
    StatusBar1->addWidget(m_status2);
    // A double click goes to the widget under the mouse, which may be one of the labels rather
    // than the bar, so all three are watched.
    StatusBar1->installEventFilter(this);
    m_status1->installEventFilter(this);
    m_status2->installEventFilter(this);
}

// The header fields, each at its place in the normal and in the compact layout.
void Tfrm_OrderInputMain::placeHeaderFields(bool compact) {
    const struct {
        QWidget* widget;
        QRect normal, compact;
    } place[] = {
        {lblDenNo, {10, 36, 68, 18}, {8, 36, 60, 16}},
        {txtDenNo, {80, 32, 130, 24}, {70, 32, 120, 22}},
        {lblHattyubi, {240, 36, 58, 18}, {205, 36, 48, 16}},
        {txtHatsuDay, {300, 32, 110, 24}, {255, 32, 90, 22}},
        {lblNounyuDay, {430, 36, 72, 18}, {360, 36, 66, 16}},
        {txtNounyuDay, {505, 32, 110, 24}, {430, 32, 90, 22}},
        {lblToday, {NormalWidth - 240, 36, 220, 18}, {CompactWidth - 160, 34, 155, 16}},
        {lblTimer, {NormalWidth - 240, 64, 120, 18}, {CompactWidth - 160, 64, 100, 16}},
        {lblShiire, {10, 64, 68, 18}, {8, 64, 60, 16}},
        {txtShiire, {80, 60, 50, 24}, {70, 60, 44, 22}},
        {cmbShiire, {132, 60, 22, 24}, {116, 60, 20, 22}},
        {lblShiireName, {160, 64, 300, 18}, {140, 64, 200, 16}},
        {lblShop, {480, 64, 78, 18}, {350, 64, 66, 16}},
        {txtShop, {560, 60, 50, 24}, {420, 60, 44, 22}},
        {cmbShop, {612, 60, 22, 24}, {466, 60, 20, 22}},
        {lblShopName, {640, 64, 300, 18}, {490, 64, 140, 16}},
        {lblTantou, {10, 92, 68, 18}, {8, 92, 60, 16}},
        {txtTanCD, {80, 88, 50, 24}, {70, 88, 44, 22}},
        {cmbTantou, {132, 88, 22, 24}, {116, 88, 20, 22}},
        {lblTanName, {160, 92, 300, 18}, {140, 92, 200, 16}},
        {lblSDenNo, {480, 92, 78, 18}, {350, 92, 66, 16}},
        {txtSDenNo, {560, 88, 120, 24}, {420, 88, 100, 22}},
    };
    // Moves and sizes only; which fields are visible is left to the start-up and to
    // screenChanged().
    for (const auto& p : place)
        p.widget->setGeometry(compact ? p.compact : p.normal);
}

// The layout with VMStocking "NO": the full-width screen of 1016 × 486.
void Tfrm_OrderInputMain::layoutNormal() {
    const int w = NormalWidth;
    setFixedSize(w, NormalHeight);
    // The panels follow one another without a gap: 137 + 177 = 314, + 28 = 342, + 66 = 408, + 24 =
    // 432, + 34 = 466, + 20 = 486, the window height. A panel that grows moves all those below it.
    pnlHeader->setGeometry(0, 0, w, 137);
    pnlTitle->setGeometry(0, 0, w, 24);
    placeHeaderFields(false);

    grdMain->setGeometry(0, 137, w, 177);
    pnlTotalLine->setGeometry(0, 314, w, 28);
    // 977 is the sum of the grid's column widths, so the totals start at 605 and end where the
    // amount column ends.
    grdTotal->setGeometry(977 - 372, 1, 372, 26);

    Panel4->setGeometry(0, 342, w, 66);
    const int rows[] = {4, 24, 44};
    const struct {
        Detail item;
        int titleX, valueX, valueW, row;
    } place[] = {
        {Jan, 8, 90, 150, 0},           {Instore, 8, 90, 150, 1},     {Barcode, 8, 90, 150, 2},
        {Model, 250, 340, 240, 0},      {NameSub, 250, 340, 240, 1},  {MasterPrice, 250, 340, 240, 2},
        {Registered, 590, 690, 110, 0}, {Released, 590, 690, 110, 1}, {PriceSet, 590, 690, 110, 2},
        {Capacity, 810, 870, 140, 0},
    };
    for (const auto& p : place) {
        // The title fills the space up to its value less 4 pixels: for Jan 90 - 8 - 4 = 78.
        m_detail[p.item].title->setGeometry(p.titleX, rows[p.row], p.valueX - p.titleX - 4, 18);
        m_detail[p.item].value->setGeometry(p.valueX, rows[p.row], p.valueW, 18);
    }
    // The goods code stands in the grid's code column in this layout.
    m_detail[GoodsCode].title->hide();
    // Hidden but still filled by showGoodsDetail(), and handed to HeaderEntry together with its
    // title.
    m_detail[GoodsCode].value->hide();

    Panel1->setGeometry(0, 304, 1015, 104);
    Panel1->layoutNormal();
    pnlMessage->setGeometry(0, 408, w, 24);
    Panel7->setGeometry(0, 432, w, 34);
    StatusBar1->setGeometry(0, 466, w, 20);
    m_status1->setFixedWidth(850);

    // No history, no clock and no F11 on this screen.
    m_detail[MasterPrice].title->hide();
    // Placed above like the others and then hidden; showGoodsDetail() goes on setting its text.
    m_detail[MasterPrice].value->hide();
    lblTimer->hide();
    layoutKeys(false);
}

// The compact layout with VMStocking "YES": 800 × 550, built around the sales history panel.
void Tfrm_OrderInputMain::layoutCompact() {
    const int w = CompactWidth;
    setFixedSize(w, CompactHeight);
    // Stacked as 118 + 222 = 340 and + 28 = 368; then the detail panel with 4 pixels free above
    // and below, 372 to 468; then 472 + 24 = 496, + 34 = 530, + 20 = 550.
    pnlHeader->setGeometry(0, 0, w, 118);
    pnlHeader->setFont(plat::fonts::gothic(pointPixels(10)));
    pnlTitle->setGeometry(0, 0, w, 24);
    pnlTitle->setFont(plat::fonts::gothic(pointPixels(14), true));
    placeHeaderFields(true);

    grdMain->setGeometry(0, 118, w, 222);
    grdMain->setColumnHidden(SlipGrid::Second, true);
    // With the second code hidden and the name cut from 321 to 261 the columns take 977 - 158 - 60
    // = 759 pixels, which leaves 41 of the 800 free, so the line fits without scrolling sideways.
    grdMain->setColumnWidth(SlipGrid::Name, ColumnWidths[SlipGrid::Name] - 60);
    pnlTotalLine->setGeometry(0, 340, w, 28);
    grdTotal->setGeometry(w - 4 - 372, 1, 372, 26);

    Panel4->setGeometry(0, 372, w, 96);
    Panel4->setFont(plat::fonts::gothic(pointPixels(10)));
    const int rows[] = {8, 31, 54, 77};
    const struct {
        Detail item;
        int titleX, valueX, valueW, row;
    } place[] = {
        {Jan, 8, 98, 108, 0},
        {Instore, 8, 98, 108, 1},
        {Barcode, 8, 98, 108, 2},
        {GoodsCode, 8, 98, 108, 3},
        {Model, 210, 290, 320, 0},
        {NameSub, 210, 290, 320, 1},
        {MasterPrice, 210, 290, 320, 2},
        {Registered, 620, 700, 96, 0},
        {Released, 620, 700, 96, 1},
        {PriceSet, 620, 700, 96, 2},
        {Capacity, 620, 700, 96, 3},
    };
    for (const auto& p : place) {
        m_detail[p.item].title->setGeometry(p.titleX, rows[p.row], p.valueX - p.titleX - 4, 18);
        m_detail[p.item].value->setGeometry(p.valueX, rows[p.row], p.valueW, 18);
    }
    m_detail[GoodsCode].title->setText(u"商品コード"_s);
    // The same pair of labels under another caption; its value still comes from the capacity of
    // the goods detail.
    m_detail[Capacity].title->setText(u"発注単位"_s);

    // At most as wide as the window.
    Panel1->layoutCompact();
    // Reaches from 368 to 472, over the whole of Panel4 and the gaps around it: while the history
    // shows, the goods detail is covered.
    Panel1->setGeometry(0, 368, w, 104);
    // Puts the history above its sibling Panel4, which takes up the same place.
    Panel1->raise();
    pnlMessage->setGeometry(0, 472, w, 24);
    Panel7->setGeometry(0, 496, w, 34);
    StatusBar1->setGeometry(0, 530, w, 20);
    m_status1->setFixedWidth(680);
    layoutKeys(true);
}

void Tfrm_OrderInputMain::layoutKeys(bool compact) {
    // 9 points come out as 12 pixels and 11 points as 15, so the captions shrink along with the
    // narrower buttons.
    Panel7->setButtonLook(QSize(compact ? 77 : 97, 30), plat::fonts::gothic(pointPixels(compact ? 9 : 11)));
}

void Tfrm_OrderInputMain::applyColours() {
    // The window's own palette is never filled here, so this stays the system colour however often
    // the function runs.
    const QColor plain = palette().color(QPalette::Window);
    fill(pnlHeader, m_plainColours ? plain : rgb(HeaderColour));
    fill(pnlTotalLine, plain);
    fill(Panel4, m_plainColours ? plain : rgb(DetailColour));
    fill(pnlMessage, plain);
    fill(Panel7, plain);
    const QColor fixed = m_plainColours ? plain : rgb(FixedRowColour);
    // The header sections are coloured by a style sheet rather than fill(). fixed.name() gives the
    // colour as text, for example #d2f1ff.
    grdMain->horizontalHeader()->setStyleSheet(
        u"QHeaderView::section { background-color: %1; border: 1px solid #808080; }"_s.arg(fixed.name()));
    // The title is painted last and in its mode colour even with plain colours on, so the mode can
    // still be told by it.
    setTitle(m_entry->mode());
}

void Tfrm_OrderInputMain::usePlainColours() {
    // The flag is kept, so that applyColours() gives the plain look again whenever it runs later.
    m_plainColours = true;
    applyColours();
}

void Tfrm_OrderInputMain::setTitle(orders::Mode mode) {
    pnlTitle->setText(ModeTable::title(mode));
    fill(pnlTitle, rgb(ModeTable::titleColour(mode)));
}

// ---------------------------------------------------------------------------------------------
// Start-up

void Tfrm_OrderInputMain::runStartUp() {
    const core::Settings& s = m_ctx.settings;
    // Refused closes the window, and Ready fills in the captions and the first values. Another
    // outcome does neither, but still gets the clock and the delivery place setting below.
    m_startOutcome = m_entry->start();
    if (m_startOutcome == StartUp::Outcome::Refused) {
        // The window closes as soon as its message loop runs.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    if (m_startOutcome == StartUp::Outcome::Ready) {
        m_gridModel->setHeaders({QString(), u"No"_s, s.stocking() ? u"コード"_s : u"商品コード"_s,
                                 u"第２コード"_s, u"商品名"_s, u"在庫"_s, u"発注残"_s, u"数量"_s, u"単価"_s,
                                 u"合計金額"_s});
        setStartValues();
        // At least one character: a digit count of 0 in the settings would otherwise leave a field
        // that takes no typing.
        if (s.on(s.secondCodeUse))
            txtSDenNo->setMaxLength(std::max(1, s.secondCodeDigit));
        if (s.ginfoDisp != 0 && s.stocking())
            m_entry->showHistory(true);
    }
    // The key bar and the layout follow VMStocking in every case; the clock runs on the compact
    // screen only.
    if (m_compact) {
        // Shows the time at once; the timer's first signal comes only after a second.
        tick();
        m_timer->start();
    }
    // screenChanged() would show these again if a change carried shopVisible as true, so with this
    // setting a change has to leave that empty or false.
    if (s.on(s.deliveredplaceOff)) {
        txtShop->hide();
        cmbShop->hide();
        lblShop->hide();
    }
}

void Tfrm_OrderInputMain::setStartValues() {
    const QDate today = m_ctx.clock.today();
    txtHatsuDay->setText(dateFieldText(today));
    // Calendar arithmetic, so the 31st of January is followed by the 1st of February.
    txtNounyuDay->setText(dateFieldText(today.addDays(1)));
    lblToday->setText(todayLabel(today));
    setTitle(orders::Mode::Order);
    txtDenNo->setText(slipNumberText());
    // In order mode the number is given by the program and only shown, not typed.
    txtDenNo->setEnabled(false);
    const bool deliveryDayOff = m_ctx.settings.on(m_ctx.settings.deliveryDayOff);
    lblNounyuDay->setVisible(!deliveryDayOff);
    txtNounyuDay->setVisible(!deliveryDayOff);
    txtHatsuDay->setFocus();
}

QString Tfrm_OrderInputMain::slipNumberText() const {
    // Four is the least width, not a limit: 37 is shown as 0037, while 12345 keeps its five
    // digits.
    return u"%1"_s.arg(m_entry->state().shownSerial(m_ctx.settings.stocking()), 4, 10, QLatin1Char('0'));
}

void Tfrm_OrderInputMain::tick() {
    lblTimer->setText(m_ctx.clock.now().time().toString(u"hh:mm:ss"_s));
}

// ---------------------------------------------------------------------------------------------
// Keys

bool Tfrm_OrderInputMain::previewKey(QWidget* target, QKeyEvent* event) {
    if (handleKey(event->key()))
        return true;
    // Enter on the number pad carries KeypadModifier, which is masked out so that both Enter keys
    // count alike. With Shift, Ctrl or Alt the key goes on to the control.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && plain) {
        // Only the fields of the header are taken here. Another line edit, such as a cell's editor
        // in the grid, gets its Enter itself.
        if (auto* field = qobject_cast<QLineEdit*>(target); field && m_headerFields.contains(field)) {
            headerFieldEnter(field);
            return true;
        }
    }
    return false;
}

bool Tfrm_OrderInputMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        (watched == StatusBar1 || watched == m_status1 || watched == m_status2)) {
        usePlainColours();
        return true;
    }
    return KeyWindow::eventFilter(watched, event);
}

bool Tfrm_OrderInputMain::handleKey(int k) {
    // Empties the slip at once, without the question F1 asks. The editor is closed first, so that
    // its text cannot end up in the emptied slip. The Esc that btnF7Click() posts takes this path
    // too.
    if (k == Qt::Key_Escape) {
        m_lines->dropOpenCell();
        resetSlip();
        return true;
    }
    const int n = plat::FunctionKeyBar::keyNumber(k);
    if (n == 0)
        return false;
    // F1 ends the program whatever the bar shows; F9 and F10 are swallowed even while they do not
    // act; the other keys go on to the focused control when they do not act.
    const bool acts = n == 1 || m_entry->key(n).acts();
    if (!acts)
        return n == 9 || n == 10;
    // Goes through the action instead of calling the handler, so a pressed key and a clicked
    // button do the same, keyAction() included.
    Panel7->action(n)->trigger();
    return true;
}

// A function key, pressed or clicked, leaves the cell being typed in first: the cell is confirmed
// or restored as leaving it any other way would. The slip that F1 and F7 discard does not need it.
void Tfrm_OrderInputMain::keyAction(int n, void (Tfrm_OrderInputMain::*handler)()) {
    // With a quantity typed but not yet in its cell, the first F10 only puts it there:
    // leaveOpenCell() returns true and nothing is posted. The second F10 finds nothing pending and
    // reaches the handler. If the cell already holds the editor's text, the first F10 goes
    // straight through.
    if (n == 1 || n == 7) {
        m_lines->dropOpenCell();
    } else if (m_lines->leaveOpenCell()) {
        // What F10 would post has just changed on the screen: the next F10 posts. A key that the
        // confirmed cell took away does not act.
        if (n == 10 || !m_entry->key(n).acts())
            return;
    }
    (this->*handler)();
}

void Tfrm_OrderInputMain::btnF1Click() {
    // Asked before the follow-up program is started, so a "no" leaves everything as it was. A
    // "yes" is remembered, and close() below does not ask again.
    if (!confirmDiscard())
        return;
    const QString follow = m_ctx.settings.endPgName.trimmed();
    if (!follow.isEmpty()) {
        // Starts as false, so unless programFor() says otherwise the program counts as not usable
        // and is not opened.
        bool usable = false;
        const QString path = m_entry->programFor(follow, u"ENDPGNAME"_s, &usable);
        if (!usable || !m_ctx.shell.open(path))
            m_ctx.prompt.error(u"終了後に起動するプログラムを起動できません\n"_s + follow);
    }
    // Reached after a failed start of the follow-up program as well: the error is shown and the
    // window still closes.
    close();
}

void Tfrm_OrderInputMain::btnF2Click() {
    plat::showingErrors(m_ctx.prompt, [this] { m_entry->printLabels(); });
}

bool Tfrm_OrderInputMain::printLabels(const QList<LabelLine>& lines) {
    const TfrmLabelPrint::Outcome out = m_labelPrint->print(lines);
    if (!out.error.isEmpty())
        m_ctx.prompt.error(out.error);
    // An error and a success can come together: if some labels were printed before the error, the
    // message is shown and the result is still true.
    return out.labels > 0;
}

void Tfrm_OrderInputMain::btnF3Click() {
    m_lines->btnF3Click();
}

void Tfrm_OrderInputMain::btnF4Click() {
    // In order mode F4 belongs to the header. In the other modes it is a line key, and LinesEntry
    // returns false where it has no action for it.
    if (m_entry->mode() == orders::Mode::Order) {
        m_headerEntry->headerCorrection();
        return;
    }
    if (!m_lines->btnF4Click())
        m_entry->featureNotBuilt(m_entry->key(4).caption.mid(3));
}

void Tfrm_OrderInputMain::btnF5Click() {
    m_lines->btnF5Click();
}

void Tfrm_OrderInputMain::btnF6Click() {
    m_lines->btnF6Click(this);
    recheckGridEntry();
}

void Tfrm_OrderInputMain::btnF7Click() {
    // The reset in the new mode runs once this key has been handled. The slip is discarded, so the
    // focus leaving the grid for the header does not check its lines.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    // postEvent() only queues the Esc and takes ownership of the event. handleKey() therefore
    // meets it after switchF7() has set the new mode; resetting right here, before the switch,
    // would still be in the old one.
    m_lines->discardingSlip([this] { m_entry->switchF7(); });
}

void Tfrm_OrderInputMain::btnF8Click() {
    m_entry->switchF8();
}

void Tfrm_OrderInputMain::btnF9Click() {
    const QString program = m_entry->state().slipProgramPath;
    if (!m_ctx.shell.open(program))
        m_ctx.prompt.error(u"伝票印刷プログラムを起動できません\n"_s + program);
}

void Tfrm_OrderInputMain::btnF10Click() {
    m_entry->post();
}

void Tfrm_OrderInputMain::btnF11Click() {
    m_entry->toggleHistory();
}

void Tfrm_OrderInputMain::historyChanged() {
    Panel1->setVisible(m_entry->historyShown());
    // Forgets which goods the panel was filled for, so that opening it reads the figures again
    // even on the same line.
    m_historyGoods.reset();
    if (m_entry->historyShown())
        refreshHistory();
}

void Tfrm_OrderInputMain::headerFieldEnter(QLineEdit* field) {
    m_headerEntry->enter(field);
}

SlipHeader& Tfrm_OrderInputMain::header() {
    return m_entry->header();
}

bool Tfrm_OrderInputMain::recheckGridEntry() {
    return m_headerEntry->recheckGridEntry();
}

QString Tfrm_OrderInputMain::maskedText(const QLineEdit* field) {
    return HeaderEntry::maskedText(field);
}

void Tfrm_OrderInputMain::refreshHistory() {
    // The current cell moving along a line, or onto another line of the goods shown, reads nothing.
    const int row = m_lines->currentRow();
    const QString goods = m_entry->grid().goodsCode(row);
    // An empty m_historyGoods equals no code, not even the empty one of a blank line, so after a
    // reset() the next call reads.
    if (m_historyGoods == goods)
        return;
    // The message line is left alone: a refresh after a cell change must not overwrite its limit
    // messages.
    plat::showingErrors(m_ctx.prompt, [&] {
        Panel1->showFigures(m_entry->history(row));
        // Set only once the figures are shown. If reading them throws, the old value stays and the
        // next cell change tries again.
        m_historyGoods = goods;
    });
}

// ---------------------------------------------------------------------------------------------
// Screen changes

void Tfrm_OrderInputMain::setDate(QLineEdit* field, DateValue v) {
    const QDate today = m_ctx.clock.today();
    // Any other value leaves the field with the date it holds.
    if (v == DateValue::Today)
        field->setText(dateFieldText(today));
    else if (v == DateValue::Tomorrow)
        field->setText(dateFieldText(today.addDays(1)));
}

// The widget part of a mode switch or a reset; the mode, the keys and the slip's data are
// OrderScreen's.
void Tfrm_OrderInputMain::screenChanged(const ScreenChange& c) {
    // The title text serves only as a sign that the title changes; what is shown comes from
    // ModeTable for c.mode.
    if (!c.title.isEmpty())
        setTitle(c.mode);

    showIf(lblHattyubi, c.orderDateVisible);
    showIf(txtHatsuDay, c.orderDateVisible);
    setDate(txtHatsuDay, c.orderDate);
    showIf(lblNounyuDay, c.deliveryDateVisible);
    showIf(txtNounyuDay, c.deliveryDateVisible);
    if (!c.deliveryDateLabel.isEmpty())
        lblNounyuDay->setText(c.deliveryDateLabel);
    setDate(txtNounyuDay, c.deliveryDate);
    for (QWidget* w : std::initializer_list<QWidget*>{lblShiire, txtShiire, cmbShiire, lblShiireName})
        showIf(w, c.supplierVisible);
    for (QWidget* w : std::initializer_list<QWidget*>{lblShop, txtShop, cmbShop})
        showIf(w, c.shopVisible);
    // The shop's name has a flag of its own, so it can stay hidden while the shop's code field is
    // shown.
    showIf(lblShopName, c.shopNameVisible);
    showIf(lblDenNo, c.slipNumberVisible);
    showIf(txtDenNo, c.slipNumberVisible);
    if (c.slipNumberEnabled)
        txtDenNo->setEnabled(*c.slipNumberEnabled);
    // Any value but Empty and Next keeps the number now in the field.
    if (c.slipNumber == SlipNumberValue::Empty)
        txtDenNo->clear();
    else if (c.slipNumber == SlipNumberValue::Next)
        txtDenNo->setText(slipNumberText());
    showIf(lblSDenNo, c.supplierSlipVisible);
    showIf(txtSDenNo, c.supplierSlipVisible);

    if (c.clearSlip) {
        for (QLineEdit* f : {txtShiire, txtShop, txtTanCD, txtSDenNo})
            f->clear();
        for (QLabel* l : {lblShiireName, lblShopName, lblTanName})
            l->clear();
        // Index -1 selects no entry, which differs from selecting the first one.
        for (QComboBox* b : {cmbShiire, cmbShop, cmbTantou})
            b->setCurrentIndex(-1);
        grdMain->setCurrentIndex(m_gridModel->index(0, SlipGrid::Code));
        clearGoodsDetail();
        m_historyGoods.reset(); // a posting may have changed the figures
        if (m_headerEntry)
            m_headerEntry->slipReset();
    }

    // The focus moves last, because a disabled widget does not take it and the slip number field
    // may have been enabled only just above.
    switch (c.focus) {
    case FocusTarget::SlipNumber:
        txtDenNo->setFocus();
        break;
    case FocusTarget::OrderDate:
        txtHatsuDay->setFocus();
        break;
    case FocusTarget::Supplier:
        txtShiire->setFocus();
        break;
    case FocusTarget::Keep:
        break;
    }
}

void Tfrm_OrderInputMain::resetSlip() {
    m_entry->reset();
}

void Tfrm_OrderInputMain::keysChanged() {
    Panel7->paint(m_entry->keys());
}

// Painted at once: the posting shows its progress without returning to the event loop. A message
// that stays as it was (the empty one each confirmed cell sets) costs no paint.
void Tfrm_OrderInputMain::messageChanged() {
    if (pnlMessage->text() == m_entry->message())
        return;
    pnlMessage->setText(m_entry->message());
    pnlMessage->repaint();
}

// Only the rows whose cells changed are painted again. A cell's shade also follows the mode and
// the delivery shop field, so when either differs from what the grid was last painted with, every
// row is.
void Tfrm_OrderInputMain::linesChanged() {
    SlipGrid& g = m_entry->grid();
    const SlipGrid::RowSpan rows = g.takeChangedRows();
    // The shop is compared as the text in the field, whether confirmed or not. One changed
    // character therefore makes the next call paint all the rows, and the stored pair brings the
    // calls after it back to single spans.
    if (m_paintedMode != m_entry->mode() || m_paintedShop != txtShop->text()) {
        m_paintedMode = m_entry->mode();
        m_paintedShop = txtShop->text();
        m_gridModel->rowsChanged(1, SlipGrid::RowCount);
    } else if (!rows.empty()) {
        m_gridModel->rowsChanged(rows.first, rows.last);
    }
    // Shown without thousands separators: 12345 stays 12345.
    grdTotal->item(0, 1)->setText(QString::number(g.totalQuantity()));
    grdTotal->item(0, 2)->setText(QString::number(g.totalAmount()));
}

void Tfrm_OrderInputMain::goToCell(const CellPos& pos) {
    // The focus goes to the grid before the cell's editor may open. The other way round it would
    // be taken from the editor, which closes when it loses it.
    grdMain->setFocus();
    m_lines->goTo(pos.row, pos.column, pos.edit);
}

// After a dialog of line entry closed: the window is active again and the grid has the focus.
void Tfrm_OrderInputMain::backToGrid() {
    activateWindow();
    grdMain->setFocus();
}

std::optional<QString> Tfrm_OrderInputMain::chooseGoods(const QList<orders::Candidate>& candidates) {
    TfrmMultiCodeCheck choice(candidates, this);
    // The grid gets the focus back after either answer. The dialog is a local that outlives
    // exec(), so the chosen code can still be read from it below; a cancel gives nullopt, which is
    // not the same as an empty code.
    const bool chosen = choice.exec() == QDialog::Accepted;
    backToGrid();
    if (!chosen)
        return std::nullopt;
    return choice.chosenCode();
}

bool Tfrm_OrderInputMain::confirmMasterPrice() {
    TfrmMsgCheckInfo confirm(this);
    // "No" and the close box both come back as false.
    const bool yes = confirm.exec() == QDialog::Accepted;
    backToGrid();
    return yes;
}

void Tfrm_OrderInputMain::showMessage(const QString& text) {
    // Handed to OrderScreen, which keeps the text; messageChanged() then copies it into the label.
    // Writing to the label directly would leave the two different.
    m_entry->showMessage(text);
}

QString Tfrm_OrderInputMain::message() const {
    return pnlMessage->text();
}

// Fills all the values in both layouts, those hidden in the normal one included.
void Tfrm_OrderInputMain::showGoodsDetail(const orders::GoodsDetail& d) {
    m_detail[Jan].value->setText(d.jan);
    m_detail[Instore].value->setText(d.instore);
    m_detail[Barcode].value->setText(d.barcode);
    m_detail[GoodsCode].value->setText(d.goodsCode);
    m_detail[Model].value->setText(d.model);
    m_detail[NameSub].value->setText(d.nameSub);
    m_detail[MasterPrice].value->setText(d.masterPrice);
    m_detail[Registered].value->setText(d.registered);
    m_detail[Released].value->setText(d.released);
    m_detail[PriceSet].value->setText(d.priceSet);
    m_detail[Capacity].value->setText(d.capacity);
}

void Tfrm_OrderInputMain::clearGoodsDetail() {
    showGoodsDetail(orders::GoodsDetail{});
}

// ---------------------------------------------------------------------------------------------
// Window events

bool Tfrm_OrderInputMain::confirmDiscard() {
    // No question when it was already answered, when the start was refused, or when there are no
    // typed lines to lose.
    if (m_discardConfirmed || refused() || !m_entry->hasTypedLines())
        return true;
    // No is the default button: one stray Enter keeps the slip.
    if (!m_ctx.prompt.questionDefaultNo(u"入力中の明細は登録されていません。\n破棄して終了しますか？"_s))
        return false;
    // F1 asks first and then calls close(), whose closeEvent() comes here again; the flag spares
    // the user the second question.
    m_discardConfirmed = true;
    return true;
}

void Tfrm_OrderInputMain::closeEvent(QCloseEvent* event) {
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    // Has no effect in the normal layout, where the timer was never started.
    m_timer->stop();
    event->accept();
}

void Tfrm_OrderInputMain::changeEvent(QEvent* event) {
    // On its first activation in order mode the window starts at the order date.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated) {
        // Set whatever the mode is, so that coming back to the window later does not pull the
        // focus away from where the user was working.
        m_activated = true;
        if (m_entry->mode() == orders::Mode::Order) {
            txtDenNo->setEnabled(false);
            if (txtHatsuDay->isVisible())
                txtHatsuDay->setFocus();
        }
    }
    QWidget::changeEvent(event);
}

void Tfrm_OrderInputMain::showEvent(QShowEvent* event) {
    if (QScreen* screen = this->screen(); screen && !m_centred) {
        // A window also gets a show event when it is restored after being minimised; the flag
        // keeps it where the user had moved it.
        m_centred = true;
        const QRect avail = screen->availableGeometry();
        // The available area leaves out the taskbar. With 1920 × 1040 of it the centre is (959,
        // 519), and the window of 1016 × 486 goes to (451, 276).
        move(avail.center() - QPoint(width() / 2, height() / 2));
    }
    QWidget::showEvent(event);
}

} // namespace procura
