#pragma once

#include <procura/SalesHistory.h>

#include <QFrame>

#include <array>

class QLabel;

namespace procura {

// The sales history panel (Panel1): a table of labels with the purchases (仕入), sales (販売) and
// stock (在庫) of the last four weeks of the cycle, of each month, and their totals. A view of
// HistoryFigures; it lies over the goods detail panel.
class HistoryPanel : public QFrame {
    Q_OBJECT

public:
    explicit HistoryPanel(QWidget* parent);

    // The positions of the normal screen (45 × 20 labels) and of the compact one (34 wide).
    void layoutNormal();
    void layoutCompact();
    void showFigures(const HistoryFigures& f);

private:
    enum Row { Titles, Purchases, Sales, Stock, RowCount };
    static constexpr int Weeks = 4, Months = 12;
    std::array<QLabel*, RowCount> m_rowTitle{};
    std::array<std::array<QLabel*, Weeks>, RowCount> m_week{};
    std::array<std::array<QLabel*, Months>, RowCount> m_month{};
    std::array<QLabel*, RowCount> m_total{};
};

} // namespace procura
