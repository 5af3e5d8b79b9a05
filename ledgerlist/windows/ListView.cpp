/*
 * Builds the list window for one of three groupings from its row in a table of looks, and shows
 * the grid in two stacked tables: fixed heading rows above, scrolling body below. The constructor
 * places widgets and keys but leaves both tables without a model. setGrid() then stores the grid,
 * gives each table a model over its share of the rows and applies the column widths. F1 and F9 go
 * through the key bar, whose actions close the window or call the function given to setPrinter().
 */
#include "ListView.h"

#include "ListGridModel.h"

#include <platform/widgets/Fonts.h>
#include <platform/widgets/FunctionKeyBar.h>

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace ledgerlist {

namespace {

void setUpGrid(QTableView* g, const std::array<int, 6>& widths, const QFont& font, int rowHeight) {
    g->setFont(font);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    // Fixed stops the user from resizing rows; setGrid() relies on it when it takes the heading's
    // height as rows times row height.
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setDefaultSectionSize(rowHeight);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setWordWrap(false);
    // Numbers are padded with blanks to their field width ("%15.0n"); a cell narrower than the
    // field shows the right end, digits first, as the list is printed, never an ellipsis.
    g->setTextElideMode(Qt::ElideNone);
    g->setTabKeyNavigation(false);
    // A table without a model has no columns to size, so the widths wait in a property until
    // applyWidths() reads them.
    g->setProperty("columnWidths", QVariant::fromValue(QList<int>(widths.begin(), widths.end())));
}

// Column widths hold once the grid has its model.
void applyWidths(QTableView* g) {
    const QList<int> widths = g->property("columnWidths").value<QList<int>>();
    for (int c = 0; c < widths.size(); ++c)
        g->setColumnWidth(c, widths.at(c));
}

} // namespace

namespace {

// The three views, one row each: the window's name, its normal layout's size, whether its own
// font and its grid's are the proportional face (else the fixed one) and their sizes, the column
// widths and lblDisp4's text.
struct ViewLook {
    ViewKind view;
    const char16_t* name;
    QSize client;
    bool proportional;
    int fontPixels;
    bool gridProportional;
    int gridPixels;
    std::array<int, 6> widths;
    const char16_t* kindLabel;
};

// The widths of a row must leave room for the vertical scroll bar, which is always shown: the
// supplier view's add up to 985 of 1016 pixels.
constexpr std::array<ViewLook, 3> Views{{
    {ViewKind::Supplier,
     u"TfrmRedKing",
     QSize(1016, 734),
     false,
     13,
     false,
     13,
     {141, 370, 158, 87, 105, 124},
     u"表示方式：仕入先"},
    {ViewKind::Slip,
     u"TfrmZetton",
     QSize(1016, 734),
     true,
     12,
     false,
     13,
     {141, 369, 157, 94, 100, 122},
     u"表示方式：伝票番号"},
    {ViewKind::Goods,
     u"TfrmBarutan",
     QSize(1016, 733),
     true,
     12,
     true,
     12,
     {138, 372, 156, 97, 97, 124},
     u"表示方式：商品コード"},
}};

const ViewLook& lookOf(ViewKind v) {
    for (const ViewLook& look : Views)
        if (look.view == v)
            return look;
    // A kind without a row of its own gets the last look, so the reference returned always points
    // into the table.
    return Views.back();
}

ListView::Layout layoutOf(const ViewLook& look) {
    // The proportional face changes only the family, so it keeps the pixel size and anything else
    // gothic() set.
    auto face = [](bool proportional, int pixels) {
        QFont f = plat::fonts::gothic(pixels);
        if (proportional)
            f.setFamily(QString::fromUtf16(plat::fonts::PGothic));
        return f;
    };
    return {look.client, face(look.proportional, look.fontPixels),
            face(look.gridProportional, look.gridPixels), look.widths, QString::fromUtf16(look.kindLabel)};
}

} // namespace

ListView::ListView(ViewKind view, bool compact, QWidget* parent)
    : KeyDialog(QString::fromUtf16(lookOf(view).name), QString(), lookOf(view).client, parent) {
    const Layout normal = layoutOf(lookOf(view));
    setFont(normal.font);

    QSize client = normal.client;
    std::array<int, 6> widths = normal.widths;
    // Heading and body together, below the 36-pixel top panel. They end at 36 + 633 = 669, above
    // the buttons at 680; in the compact layout at 36 + 420 = 456, above 465. A change to one
    // number must keep that order.
    int gridHeight = 633;
    QPoint f1(8, 680), f9(600, 680);
    if (compact) {
        client = QSize(780, 550);
        widths = {96, 312, 126, 56, 72, 80};
        gridHeight = 420;
        f1 = QPoint(20, 465);
        f9 = QPoint(674, 465);
    }
    setFixedSize(client);

    auto* top = new QWidget(this);
    top->setGeometry(0, 0, client.width(), 36);
    lblDisp1 = new QLabel(top);
    lblDisp1->setObjectName(u"lblDisp1"_s);
    lblDisp1->setGeometry(8, 2, 300, 16);
    lblDisp2 = new QLabel(top);
    lblDisp2->setObjectName(u"lblDisp2"_s);
    lblDisp2->setGeometry(320, 2, 200, 16);
    lblDisp3 = new QLabel(top);
    lblDisp3->setObjectName(u"lblDisp3"_s);
    lblDisp3->setGeometry(8, 18, 300, 16);
    lblDisp4 = new QLabel(normal.kindLabel, top);
    lblDisp4->setObjectName(u"lblDisp4"_s);
    lblDisp4->setGeometry(client.width() - 220, 10, 210, 16);

    // Two rows of 20 and 2 pixels more make 42, so the body starts at 78. Its place is set here
    // for two heading rows; setGrid() changes only the heading's height.
    const int headHeight = 2 * m_rowHeight + 2;
    grdListHead = new QTableView(this);
    grdListHead->setObjectName(u"grdListHead"_s);
    grdListHead->setGeometry(0, 36, client.width(), headHeight);
    grdListHead->setFocusPolicy(Qt::NoFocus);
    // With the bar shown in both tables their viewports are equally wide, so the columns line up
    // to the right edge.
    grdListHead->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grdListHead->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUpGrid(grdListHead, widths, normal.gridFont, m_rowHeight);
    grdListMain = new QTableView(this);
    grdListMain->setObjectName(u"grdListMain"_s);
    grdListMain->setGeometry(0, 36 + headHeight, client.width(), gridHeight - headHeight);
    grdListMain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setUpGrid(grdListMain, widths, normal.gridFont, m_rowHeight);

    m_keys = new plat::FunctionKeyBar(this, this);
    m_keys->hide();
    plat::KeyStates states;
    for (int n = 1; n <= plat::FunctionKeyBar::KeyCount; ++n)
        states[size_t(n)].shown = n == 1 || n == 9;
    states[1].caption = u"F1 戻る"_s;
    states[9].caption = u"F9 印刷"_s;
    m_keys->paint(states);
    // The buttons are taken out of the hidden bar, or they would be hidden with it. Qt hides a
    // widget when its parent changes, hence the show().
    for (int n : {1, 9}) {
        QPushButton* b = m_keys->button(n);
        b->setParent(this);
        b->setGeometry(QRect(n == 1 ? f1 : f9, QSize(100, 30)));
        b->show();
    }
    connect(m_keys->action(1), &QAction::triggered, this, &QDialog::reject);
    connect(m_keys->action(9), &QAction::triggered, this, [this] { btnF9Click(); });

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_status->setGeometry(0, client.height() - 20, client.width(), 20);

    previewKeys(grdListMain);
    // rect() already has the final size, since setFixedSize() ran above.
    if (QScreen* s = QApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

// Defined here because the unique_ptr members need the complete ListGridModel, which the header
// only declares.
ListView::~ListView() = default;

void ListView::setGrid(ListGrid grid) {
    m_grid = std::move(grid);
    // A grid shorter than its fixed rows goes wholly to the heading: 1 row with fixedRows 2 gives
    // fixed = 1 and an empty body.
    const int fixed = std::min(int(m_grid.rows.size()), m_grid.fixedRows);
    m_headModel = std::make_unique<ListGridModel>(m_grid, 0, fixed);
    m_bodyModel = std::make_unique<ListGridModel>(m_grid, fixed, int(m_grid.rows.size()));
    // setModel() takes no ownership; the two unique_ptr members keep the models alive.
    grdListHead->setModel(m_headModel.get());
    grdListMain->setModel(m_bodyModel.get());
    applyWidths(grdListHead);
    applyWidths(grdListMain);
    grdListHead->setFixedHeight(fixed * m_rowHeight + 2);
    // An empty body has no first cell to make current.
    if (m_bodyModel->rowCount() > 0)
        grdListMain->setCurrentIndex(m_bodyModel->index(0, 0));
}

void ListView::setConditionLabels(const ConditionTexts& t) {
    lblDisp1->setText(u"日付範囲："_s + t.dateS + u"～"_s + t.dateE);
    lblDisp2->setText(u"仕入先："_s + t.shireS + u"～"_s + t.shireE);
    lblDisp3->setText(u"伝票№："_s + t.hatsuS + u"～"_s + t.hatsuE);
}

bool ListView::handleKey(QObject*, int key) {
    if (key == Qt::Key_F10)
        return true;
    if (key == Qt::Key_F1 || key == Qt::Key_F9)
        return m_keys->press(key) || true;
    return false;
}

void ListView::btnF9Click() {
    // Calling an empty std::function would throw, so F9 does nothing until a printer is set.
    if (m_print)
        m_print(*this);
}

} // namespace ledgerlist
