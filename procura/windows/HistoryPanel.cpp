/*
 * Builds and fills a fixed table of labels whose rows follow the Row enum: titles, purchases,
 * sales, stock. The constructor creates the labels once, in the arrays that both layouts and
 * showFigures index by row and by zero-based week or month. Either layout may then be applied
 * again at any time, because it moves the existing labels and leaves their texts alone.
 * showFigures does the opposite and changes texts without touching positions.
 */
#include "HistoryPanel.h"

#include <platform/widgets/Fonts.h>

#include <QLabel>

using namespace Qt::StringLiterals;

namespace procura {

namespace {

// The back colour goes into the palette's Window role and needs the auto-fill flag, since a QLabel
// does not paint its own background by default. The parent owns the label, so nothing here deletes
// it.
QLabel* label(QWidget* parent, const QString& name, const QString& text, const QColor& fore,
              const QColor& back, bool bold, Qt::Alignment align) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setFont(plat::fonts::gothic(17, bold));
    l->setAlignment(align | Qt::AlignVCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, fore);
    p.setColor(QPalette::Window, back);
    l->setPalette(p);
    l->setAutoFillBackground(true);
    return l;
}

// "１月" … "９月" in full-width digits, then "10月", "11月", "12月".
QString monthTitle(int m) {
    // Adding m to the code of the full-width zero yields one character, which works up to 9; 10
    // would land on the character after ９.
    if (m < 10)
        return QString(QChar(u'０' + m)) + u"月"_s;
    return QString::number(m) + u"月"_s;
}

} // namespace

HistoryPanel::HistoryPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(u"Panel1"_s);
    setFrameShape(QFrame::Panel);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 255, 202));
    setPalette(pal);
    setAutoFillBackground(true);

    const QColor highlight = palette().color(QPalette::Highlight);
    const auto title = [&](const QString& name, const QString& text) {
        return label(this, name, text, Qt::white, highlight, true, Qt::AlignHCenter);
    };
    const auto value = [&](const QString& name) {
        return label(this, name, u"0"_s, Qt::black, Qt::white, false, Qt::AlignRight);
    };
    // Both tables are indexed by Row, so their order must follow the enum. The empty first entries
    // stand for Titles, whose m_rowTitle slot stays null.
    const char16_t* const rowKey[RowCount] = {u"", u"S", u"H", u"Z"};
    const char16_t* const rowText[RowCount] = {u"", u"仕入", u"販売", u"在庫"};
    for (int r = Purchases; r < RowCount; ++r)
        m_rowTitle[size_t(r)] =
            label(this, u"lblR"_s + QString::fromUtf16(rowKey[r]), QString::fromUtf16(rowText[r]), Qt::black,
                  Qt::cyan, true, Qt::AlignHCenter);
    for (int w = 1; w <= Weeks; ++w) {
        // Object names count from 1 while the arrays count from 0: week 2 of the sales row is
        // lblWH2, held in m_week[Sales][1].
        m_week[Titles][size_t(w - 1)] = title(u"lblWT%1"_s.arg(w), QString(QChar(u'０' + w)) + u"週"_s);
        for (int r = Purchases; r < RowCount; ++r)
            m_week[size_t(r)][size_t(w - 1)] = value(u"lblW%1%2"_s.arg(QString::fromUtf16(rowKey[r])).arg(w));
    }
    for (int m = 1; m <= Months; ++m) {
        m_month[Titles][size_t(m - 1)] = title(u"lblMT%1"_s.arg(m), monthTitle(m));
        // The month is padded to two digits here but not in the title's name: March has the title
        // lblMT3 and the stock cell lblMZ03.
        for (int r = Purchases; r < RowCount; ++r)
            m_month[size_t(r)][size_t(m - 1)] =
                value(u"lblM%1%2"_s.arg(QString::fromUtf16(rowKey[r])).arg(m, 2, 10, QLatin1Char('0')));
    }
    m_total[Titles] =
        label(this, u"lblTT"_s, u"合 計"_s, Qt::white, QColor(247, 218, 253), true, Qt::AlignHCenter);
    for (int r = Purchases; r < RowCount; ++r)
        m_total[size_t(r)] = value(u"lblT"_s + QString::fromUtf16(rowKey[r]));
    // Needs every label above to exist, as the layout dereferences the week, month and total cells
    // unchecked.
    layoutNormal();
}

void HistoryPanel::layoutNormal() {
    resize(1015, 104);
    const int rowY[RowCount] = {5, 28, 52, 76};
    const int weekX[Weeks] = {110, 157, 204, 251};
    for (int r = 0; r < RowCount; ++r) {
        if (m_rowTitle[size_t(r)])
            m_rowTitle[size_t(r)]->setGeometry(45, rowY[r], 61, 20);
        for (int w = 0; w < Weeks; ++w)
            m_week[size_t(r)][size_t(w)]->setGeometry(weekX[w], rowY[r], 45, 20);
        // The months step by 47, a 45 wide cell and a gap of 2: December starts at 305 + 47 * 11 =
        // 822 and ends at 867, just before the total at 872.
        for (int m = 0; m < Months; ++m)
            m_month[size_t(r)][size_t(m)]->setGeometry(305 + 47 * m, rowY[r], 45, 20);
        m_total[size_t(r)]->setGeometry(872, rowY[r], 82, 20);
    }
}

// Unlike layoutNormal, this leaves the size of the panel itself as it is.
void HistoryPanel::layoutCompact() {
    const int rowY[RowCount] = {12, 30, 48, 66};
    constexpr int TitleX = 45, TitleW = 46, CellW = 34, TotalW = 62, H = 17;
    for (int r = 0; r < RowCount; ++r) {
        if (m_rowTitle[size_t(r)])
            m_rowTitle[size_t(r)]->setGeometry(TitleX, rowY[r], TitleW, H);
        int x = TitleX + TitleW + 4;
        for (int w = 0; w < Weeks; ++w, x += CellW + 2)
            m_week[size_t(r)][size_t(w)]->setGeometry(x, rowY[r], CellW, H);
        // The loop has already added a gap of 2, so 7 - 2 makes it 7 between the groups: the last
        // week ends at 237, x stands at 239, and the months start at 244.
        x += 7 - 2;
        for (int m = 0; m < Months; ++m, x += CellW + 2)
            m_month[size_t(r)][size_t(m)]->setGeometry(x, rowY[r], CellW, H);
        x += 7 - 2;
        m_total[size_t(r)]->setGeometry(x, rowY[r], TotalW, H);
    }
}

// The weekly cells of the stock row are not written here and keep the 0 they were built with. The
// stock total is one figure of its own, not a sum over the months.
void HistoryPanel::showFigures(const HistoryFigures& f) {
    for (int w = 0; w < Weeks; ++w) {
        m_week[Purchases][size_t(w)]->setText(QString::number(f.weekPurchases[size_t(w)]));
        m_week[Sales][size_t(w)]->setText(QString::number(f.weekSales[size_t(w)]));
    }
    for (int m = 0; m < Months; ++m) {
        m_month[Purchases][size_t(m)]->setText(f.monthPurchases[size_t(m)]);
        m_month[Sales][size_t(m)]->setText(f.monthSales[size_t(m)]);
        m_month[Stock][size_t(m)]->setText(f.monthStock[size_t(m)]);
    }
    m_total[Purchases]->setText(QString::number(f.totalPurchases));
    m_total[Sales]->setText(QString::number(f.totalSales));
    m_total[Stock]->setText(QString::number(f.stock));
}

} // namespace procura
