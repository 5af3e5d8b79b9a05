#include "Procura_main.h"

#include "HeaderEntry.h"
#include "LinesEntry.h"
#include "PostingKey.h"
#include "SlipGridModel.h"

#include <platform/Paths.h>
#include <platform/widgets/Fonts.h>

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
    return (points * 96 + 36) / 72;
}

const int ColumnWidths[SlipGrid::ColumnCount] = {36, 39, 113, 158, 321, 48, 55, 46, 76, 85};

QColor rgb(quint32 c) {
    return QColor(int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
}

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

void fill(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void showIf(QWidget* w, const std::optional<bool>& v) {
    if (v)
        w->setVisible(*v);
}

const char16_t* const KeyCaptions[12] = {
    u"",        u"F1 終了",     u"F2 ラベル", u"F3 行削除", u"F4 項目訂正", u"F5 入荷", u"F6 商品検索",
    u"F7 仕入", u"F8 発注訂正", u"F9 印刷",   u"F10 実行",  u"F11 稼動",
};

} // namespace

Tfrm_OrderInputMain::Tfrm_OrderInputMain(core::StoreServices& ctx, QWidget* parent)
    : QWidget(parent), m_ctx(ctx), m_grid(ctx.settings.stocking()) {
    setObjectName(u"frm_OrderInputMain"_s);
    setWindowTitle(u"発注仕入"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFont(plat::fonts::gothic(15));

    const core::Settings& s = m_ctx.settings;
    m_compact = s.stocking();
    m_opt.nipCheck = s.on(s.nipCheck);
    m_opt.deliveryDayOff = s.on(s.deliveryDayOff);
    m_opt.deliveredplaceOff = s.on(s.deliveredplaceOff);
    m_opt.secondCodeUse = s.on(s.secondCodeUse);

    buildWidgets();
    if (m_compact)
        layoutCompact();
    else
        layoutNormal();
    applyColours();

    // Key preview: the window sees the keys of all its widgets before they do.
    qApp->installEventFilter(this);

    m_startUp = std::make_unique<StartUp>(m_ctx, m_state, [this](const QString& text) {
        showMessage(text);
        pnlMessage->repaint();
    });
    m_postingKey = std::make_unique<PostingKey>(*this);
    m_lines = std::make_unique<LinesEntry>(*this, m_ctx);
    runStartUp();
    m_headerEntry = std::make_unique<HeaderEntry>(*this, m_ctx);
    m_headerEntry->start();
}

Tfrm_OrderInputMain::~Tfrm_OrderInputMain() {
    if (qApp)
        qApp->removeEventFilter(this);
}

QWidget* Tfrm_OrderInputMain::historyPanel() const {
    return Panel1;
}

// ---------------------------------------------------------------------------------------------
// Widgets and layout

void Tfrm_OrderInputMain::buildWidgets() {
    pnlHeader = make<QFrame>(this, u"pnlHeader"_s);
    pnlTitle = makeLabel(pnlHeader, u"pnlTitle"_s, ModeTable::title(Mode::Order));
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
    for (QLineEdit* code : {txtShiire, txtShop, txtTanCD})
        code->setMaxLength(4);
    cmbShiire->view()->setMinimumWidth(300);
    cmbShop->view()->setMinimumWidth(250);
    cmbTantou->view()->setMinimumWidth(250);
    lblSDenNo = makeLabel(pnlHeader, u"lblSDenNo"_s, u"伝票番号"_s);
    txtSDenNo = make<QLineEdit>(pnlHeader, u"txtSDenNo"_s);
    lblSDenNo->hide();
    txtSDenNo->hide();
    lblToday = makeLabel(pnlHeader, u"lblToday"_s);
    lblTimer = makeLabel(pnlHeader, u"lblTimer"_s);
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &Tfrm_OrderInputMain::tick);

    // Enter in a header field goes to headerFieldEnter() whatever the field holds (a masked date
    // field half typed included), so the key filter takes it.
    m_headerFields = {txtDenNo, txtHatsuDay, txtNounyuDay, txtShiire, txtShop, txtTanCD, txtSDenNo};

    grdMain = make<QTableView>(this, u"grdMain"_s);
    m_gridModel = new SlipGridModel(m_grid, this);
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
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(c == 0 ? u"　合　計　"_s : u"0"_s);
        item->setTextAlignment(c == 0 ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
        grdTotal->setItem(0, c, item);
    }

    Panel4 = make<QFrame>(this, u"Panel4"_s);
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

    Panel1 = make<QFrame>(this, u"Panel1"_s);
    Panel1->setFrameShape(QFrame::Panel);
    fill(Panel1, rgb(DetailColour));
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

    Panel7 = make<QFrame>(this, u"Panel7"_s);
    auto* keyRow = new QHBoxLayout(Panel7);
    keyRow->setContentsMargins(3, 2, 0, 2);
    keyRow->setSpacing(2);
    for (int n = 1; n <= 11; ++n) {
        auto* b = make<QPushButton>(Panel7, u"btnF%1"_s.arg(n));
        b->setText(QString::fromUtf16(KeyCaptions[n]));
        b->setFocusPolicy(Qt::NoFocus);
        keyRow->addWidget(b);
        m_keys[n] = b;
        auto* a = new QAction(QString::fromUtf16(KeyCaptions[n]), this);
        a->setObjectName(u"actF%1"_s.arg(n));
        m_actions[n] = a;
        connect(b, &QPushButton::clicked, this, [this, n] { handleKey(Qt::Key_F1 + n - 1); });
    }
    keyRow->addStretch(1);
    connect(m_actions[1], &QAction::triggered, this, &Tfrm_OrderInputMain::btnF1Click);
    connect(m_actions[2], &QAction::triggered, this, &Tfrm_OrderInputMain::btnF2Click);
    connect(m_actions[3], &QAction::triggered, this, &Tfrm_OrderInputMain::btnF3Click);
    connect(m_actions[4], &QAction::triggered, this, &Tfrm_OrderInputMain::btnF4Click);
    connect(m_actions[5], &QAction::triggered, this, &Tfrm_OrderInputMain::btnF5Click);
    connect(m_actions[6], &QAction::triggered, this, &Tfrm_OrderInputMain::btnF6Click);
    connect(m_actions[7], &QAction::triggered, this, &Tfrm_OrderInputMain::btnF7Click);
    connect(m_actions[8], &QAction::triggered, this, &Tfrm_OrderInputMain::btnF8Click);
    connect(m_actions[9], &QAction::triggered, this, &Tfrm_OrderInputMain::btnF9Click);
    connect(m_actions[10], &QAction::triggered, this, &Tfrm_OrderInputMain::btnF10Click);
    connect(m_actions[11], &QAction::triggered, this, &Tfrm_OrderInputMain::btnF11Click);
    for (int n = 1; n <= 11; ++n)
        addAction(m_actions[n]);

    StatusBar1 = make<QStatusBar>(this, u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFont(plat::fonts::gothic(12));
    m_status1 = makeLabel(StatusBar1, u"StatusPanel1"_s);
    m_status2 = makeLabel(StatusBar1, u"StatusPanel2"_s, u"Ver 2.10"_s);
    m_status2->setAlignment(Qt::AlignCenter);
    m_status2->setFixedWidth(50);
    StatusBar1->addWidget(m_status1);
    StatusBar1->addWidget(m_status2);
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
    for (const auto& p : place)
        p.widget->setGeometry(compact ? p.compact : p.normal);
}

// The layout with VMStocking "NO": the full-width screen of 1016 × 486.
void Tfrm_OrderInputMain::layoutNormal() {
    const int w = NormalWidth;
    setFixedSize(w, NormalHeight);
    pnlHeader->setGeometry(0, 0, w, 137);
    pnlTitle->setGeometry(0, 0, w, 24);
    placeHeaderFields(false);

    grdMain->setGeometry(0, 137, w, 177);
    pnlTotalLine->setGeometry(0, 314, w, 28);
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
        m_detail[p.item].title->setGeometry(p.titleX, rows[p.row], p.valueX - p.titleX - 4, 18);
        m_detail[p.item].value->setGeometry(p.valueX, rows[p.row], p.valueW, 18);
    }
    // The goods code stands in the grid's code column in this layout.
    m_detail[GoodsCode].title->hide();
    m_detail[GoodsCode].value->hide();

    Panel1->setGeometry(0, 304, 1015, 104);
    pnlMessage->setGeometry(0, 408, w, 24);
    Panel7->setGeometry(0, 432, w, 34);
    StatusBar1->setGeometry(0, 466, w, 20);
    m_status1->setFixedWidth(850);

    // No history, no clock and no F11 on this screen.
    m_detail[MasterPrice].title->hide();
    m_detail[MasterPrice].value->hide();
    lblTimer->hide();
    key(11)->hide();
    key(11)->setEnabled(false);
    layoutKeys(false);
}

// The compact layout with VMStocking "YES": 800 × 550, built around the sales history panel.
void Tfrm_OrderInputMain::layoutCompact() {
    const int w = CompactWidth;
    setFixedSize(w, CompactHeight);
    pnlHeader->setGeometry(0, 0, w, 118);
    pnlHeader->setFont(plat::fonts::gothic(pointPixels(10)));
    pnlTitle->setGeometry(0, 0, w, 24);
    pnlTitle->setFont(plat::fonts::gothic(pointPixels(14), true));
    placeHeaderFields(true);

    grdMain->setGeometry(0, 118, w, 222);
    grdMain->setColumnHidden(SlipGrid::Second, true);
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
    m_detail[Capacity].title->setText(u"発注単位"_s);

    Panel1->setGeometry(0, 368, w, 104);
    Panel1->raise();
    pnlMessage->setGeometry(0, 472, w, 24);
    Panel7->setGeometry(0, 496, w, 34);
    StatusBar1->setGeometry(0, 530, w, 20);
    m_status1->setFixedWidth(680);
    layoutKeys(true);
}

// F1 stands 3 pixels from the left, each shown button 2 pixels right of the one before.
void Tfrm_OrderInputMain::layoutKeys(bool compact) {
    const QFont f = plat::fonts::gothic(pointPixels(compact ? 9 : 11));
    for (int n = 1; n <= 11; ++n) {
        key(n)->setFixedSize(compact ? 77 : 97, 30);
        key(n)->setFont(f);
    }
}

void Tfrm_OrderInputMain::applyColours() {
    const QColor plain = palette().color(QPalette::Window);
    fill(pnlHeader, m_plainColours ? plain : rgb(HeaderColour));
    fill(pnlTotalLine, plain);
    fill(Panel4, m_plainColours ? plain : rgb(DetailColour));
    fill(pnlMessage, plain);
    fill(Panel7, plain);
    const QColor fixed = m_plainColours ? plain : rgb(FixedRowColour);
    grdMain->horizontalHeader()->setStyleSheet(
        u"QHeaderView::section { background-color: %1; border: 1px solid #808080; }"_s.arg(fixed.name()));
    setTitle(m_state.mode);
}

void Tfrm_OrderInputMain::usePlainColours() {
    m_plainColours = true;
    applyColours();
}

void Tfrm_OrderInputMain::setTitle(Mode mode) {
    pnlTitle->setText(ModeTable::title(mode));
    fill(pnlTitle, rgb(ModeTable::titleColour(mode)));
}

// ---------------------------------------------------------------------------------------------
// Start-up

void Tfrm_OrderInputMain::runStartUp() {
    const core::Settings& s = m_ctx.settings;
    m_startOutcome = m_startUp->settle();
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
        try {
            m_startUp->deleteOldRows();
        } catch (const std::exception& e) {
            // The rows stay; the program runs on.
            m_ctx.prompt.error(QString::fromUtf8(e.what()));
        }
        if (s.on(s.secondCodeUse))
            txtSDenNo->setMaxLength(std::max(1, s.secondCodeDigit));
        if (s.ginfoDisp != 0 && s.stocking())
            Panel1->show();
    }
    // The key bar and the layout follow VMStocking in every case; the clock runs on the compact
    // screen only.
    if (m_compact) {
        tick();
        m_timer->start();
    }
    if (m_opt.deliveredplaceOff) {
        txtShop->hide();
        cmbShop->hide();
        lblShop->hide();
    }
}

void Tfrm_OrderInputMain::setStartValues() {
    const QDate today = m_ctx.clock.today();
    txtHatsuDay->setText(dateFieldText(today));
    txtNounyuDay->setText(dateFieldText(today.addDays(1)));
    lblToday->setText(todayLabel(today));
    m_state.mode = Mode::Order;
    setTitle(Mode::Order);
    key(2)->hide();

    bool usable = false;
    m_state.slipProgramPath = programFor(m_ctx.settings.slipProgramName, u"SlipProgramName"_s, &usable);
    m_state.slipProgramUsable = usable;
    m_opt.slipProgramUsable = usable;
    if (!usable) {
        key(9)->hide();
        key(9)->setEnabled(false);
    }

    txtDenNo->setText(slipNumberText());
    txtDenNo->setEnabled(false);

    for (int n : {3, 4, 5, 6, 10})
        key(n)->hide();
    if (m_opt.nipCheck)
        key(7)->hide();
    lblNounyuDay->setVisible(!m_opt.deliveryDayOff);
    txtNounyuDay->setVisible(!m_opt.deliveryDayOff);
    txtHatsuDay->setFocus();
}

// The file a program setting names, mapped from a Windows path; usable when it exists.
QString Tfrm_OrderInputMain::programFor(const QString& setting, const QString& what, bool* usable) {
    *usable = false;
    if (setting.trimmed().isEmpty())
        return {};
    QString path;
    try {
        path = m_ctx.registry.mapPath(setting.trimmed(), what);
    } catch (const std::exception&) {
        return setting;
    }
    path = plat::paths::resolve(path);
    *usable = plat::paths::exists(path);
    return path;
}

QString Tfrm_OrderInputMain::slipNumberText() const {
    return u"%1"_s.arg(m_state.shownSerial(m_ctx.settings.stocking()), 4, 10, QLatin1Char('0'));
}

void Tfrm_OrderInputMain::tick() {
    lblTimer->setText(m_ctx.clock.now().time().toString(u"hh:mm:ss"_s));
}

// ---------------------------------------------------------------------------------------------
// Keys

bool Tfrm_OrderInputMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->window() == this && isEnabled()) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
            if ((mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0 &&
                handleKey(ke->key()))
                return true;
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
                if (auto* field = qobject_cast<QLineEdit*>(w); field && m_headerFields.contains(field)) {
                    headerFieldEnter(field);
                    return true;
                }
            }
        }
    } else if (event->type() == QEvent::MouseButtonDblClick &&
               (watched == StatusBar1 || watched == m_status1 || watched == m_status2)) {
        usePlainColours();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool Tfrm_OrderInputMain::keyShown(int n) const {
    return !key(n)->isHidden();
}

bool Tfrm_OrderInputMain::handleKey(int k) {
    if (k == Qt::Key_Escape) {
        resetSlip();
        return true;
    }
    if (k < Qt::Key_F1 || k > Qt::Key_F11)
        return false;
    const int n = k - Qt::Key_F1 + 1;
    switch (n) {
    case 1:
        m_actions[1]->trigger();
        return true;
    case 10:
        // Always swallowed; posts only while its button is shown.
        if (keyShown(10))
            m_actions[10]->trigger();
        return true;
    case 9:
        if (keyShown(9) && key(9)->isEnabled())
            m_actions[9]->trigger();
        return true;
    default:
        if (!keyShown(n))
            return false;
        m_actions[n]->trigger();
        return true;
    }
}

void Tfrm_OrderInputMain::btnF1Click() {
    if (!confirmDiscard())
        return;
    const QString follow = m_ctx.settings.endPgName.trimmed();
    if (!follow.isEmpty()) {
        bool usable = false;
        const QString path = programFor(follow, u"ENDPGNAME"_s, &usable);
        if (!usable || !m_ctx.shell.open(path))
            m_ctx.prompt.error(u"終了後に起動するプログラムを起動できません\n"_s + follow);
    }
    close();
}

void Tfrm_OrderInputMain::btnF2Click() {
    featureNotBuilt(u"ラベル発行"_s);
}

void Tfrm_OrderInputMain::btnF3Click() {
    m_lines->btnF3Click();
}

void Tfrm_OrderInputMain::btnF4Click() {
    if (m_state.mode == Mode::Order) {
        m_headerEntry->headerCorrection();
        return;
    }
    if (!m_lines->btnF4Click())
        featureNotBuilt(key(4)->text().mid(3));
}

void Tfrm_OrderInputMain::btnF5Click() {
    m_lines->btnF5Click();
}

void Tfrm_OrderInputMain::btnF6Click() {
    m_lines->btnF6Click();
    recheckGridEntry();
}

void Tfrm_OrderInputMain::btnF7Click() {
    // The reset in the new mode runs once this key has been handled. The slip is discarded, so the
    // focus leaving the grid for the header does not check its lines.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    m_lines->discardingSlip([this] { applyChange(ModeTable::f7(m_state.mode, m_opt)); });
}

void Tfrm_OrderInputMain::btnF8Click() {
    if (const auto c = ModeTable::f8(m_state.mode, m_opt))
        applyChange(*c);
}

void Tfrm_OrderInputMain::btnF9Click() {
    if (!m_ctx.shell.open(m_state.slipProgramPath))
        m_ctx.prompt.error(u"伝票印刷プログラムを起動できません\n"_s + m_state.slipProgramPath);
}

void Tfrm_OrderInputMain::btnF10Click() {
    if (!requireSetup())
        return;
    m_postingKey->run(header());
}

void Tfrm_OrderInputMain::btnF11Click() {
    if (m_grid.cell(1, SlipGrid::No).isEmpty()) {
        Panel1->hide();
        return;
    }
    refreshHistory(true);
}

void Tfrm_OrderInputMain::headerFieldEnter(QLineEdit* field) {
    m_headerEntry->enter(field);
}

SlipHeader& Tfrm_OrderInputMain::header() {
    return m_headerEntry->header();
}

bool Tfrm_OrderInputMain::recheckGridEntry() {
    return m_headerEntry->recheckGridEntry();
}

QString Tfrm_OrderInputMain::maskedText(const QLineEdit* field) {
    QString text = field->displayText();
    if (!field->inputMask().isEmpty())
        text.replace(u'_', u' ');
    return text;
}

void Tfrm_OrderInputMain::refreshHistory(bool userAsked) {
    // The figures are not built yet. Only the user's own F11 says so: an automatic refresh after a
    // cell change must not overwrite the limit messages of the message line.
    if (userAsked)
        featureNotBuilt(u"売上履歴の表示"_s);
}

void Tfrm_OrderInputMain::featureNotBuilt(const QString& feature) {
    showMessage(feature + u"はこの版ではまだ使えません"_s);
}

bool Tfrm_OrderInputMain::requireSetup() {
    if (m_state.setupComplete)
        return true;
    showMessage(
        u"週データ更新日付（WeekSet）が正しくないため処理できません。設定を直して再起動してください"_s);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Screen changes

void Tfrm_OrderInputMain::setDate(QLineEdit* field, DateValue v) {
    const QDate today = m_ctx.clock.today();
    if (v == DateValue::Today)
        field->setText(dateFieldText(today));
    else if (v == DateValue::Tomorrow)
        field->setText(dateFieldText(today.addDays(1)));
}

void Tfrm_OrderInputMain::applyChange(const ScreenChange& c) {
    m_state.mode = c.mode;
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
    showIf(lblShopName, c.shopNameVisible);
    showIf(lblDenNo, c.slipNumberVisible);
    showIf(txtDenNo, c.slipNumberVisible);
    if (c.slipNumberEnabled)
        txtDenNo->setEnabled(*c.slipNumberEnabled);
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
        for (QComboBox* b : {cmbShiire, cmbShop, cmbTantou})
            b->setCurrentIndex(-1);
        m_state.supplierName.clear();
        m_state.slipLoaded = false;
        m_state.newPurchaseNumber = false;
        m_state.firstProcessingNumber = 0;
        m_grid.clear();
        m_gridModel->gridReset();
        grdMain->setCurrentIndex(m_gridModel->index(0, SlipGrid::Code));
        grdTotal->item(0, 1)->setText(u"0"_s);
        grdTotal->item(0, 2)->setText(u"0"_s);
        clearGoodsDetail();
    }

    for (int n = 1; n <= 11; ++n) {
        const KeyChange& k = c.keys[n];
        if (!k.caption.isEmpty())
            key(n)->setText(k.caption);
        if (k.visible)
            key(n)->setVisible(*k.visible);
    }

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
    applyChange(ModeTable::reset(m_state.mode, m_opt));
    if (m_headerEntry)
        m_headerEntry->slipReset();
}

void Tfrm_OrderInputMain::showMessage(const QString& text) {
    pnlMessage->setText(text);
}

QString Tfrm_OrderInputMain::message() const {
    return pnlMessage->text();
}

void Tfrm_OrderInputMain::showGoodsDetail(const GoodsDetail& d) {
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
    showGoodsDetail(GoodsDetail{});
}

// ---------------------------------------------------------------------------------------------
// Window events

bool Tfrm_OrderInputMain::confirmDiscard() {
    if (m_discardConfirmed || refused() || !m_gridModel->hasText())
        return true;
    if (!m_ctx.prompt.question(u"入力中の明細は登録されていません。\n破棄して終了しますか？"_s))
        return false;
    m_discardConfirmed = true;
    return true;
}

void Tfrm_OrderInputMain::closeEvent(QCloseEvent* event) {
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    m_timer->stop();
    event->accept();
}

void Tfrm_OrderInputMain::changeEvent(QEvent* event) {
    // On its first activation in order mode the window starts at the order date.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_activated) {
        m_activated = true;
        if (m_state.mode == Mode::Order) {
            txtDenNo->setEnabled(false);
            if (txtHatsuDay->isVisible())
                txtHatsuDay->setFocus();
        }
    }
    QWidget::changeEvent(event);
}

void Tfrm_OrderInputMain::showEvent(QShowEvent* event) {
    if (QScreen* screen = this->screen(); screen && !m_centred) {
        m_centred = true;
        const QRect avail = screen->availableGeometry();
        move(avail.center() - QPoint(width() / 2, height() / 2));
    }
    QWidget::showEvent(event);
}

} // namespace procura
