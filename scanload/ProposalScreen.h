#pragma once

#include "ProposalMethod.h"
#include "ProposalReading.h"
#include <core/StoreServices.h>
#include "ScanloadSettings.h"
#include "TextImport.h"

#include <core/orders/MasterLookup.h>

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace scanload {

// One line of the proposal list: the goods, its proposal and the quantity the user keeps.
struct ProposalLine {
    ProposalGoods goods;
    Proposal proposal;
    LeadTime lead;
    int reviewDays = 7;
    qint64 quantity = 0; // what F10 stages: the proposal, or what the user typed over it
};

// What the chart beside the list shows of one goods.
struct ProposalChart {
    std::array<qint64, 8> weeks{};       // sales of the last 8 weeks, oldest first
    std::array<qint64, 12> months{};     // sales of each calendar month
    std::array<qint64, 12> monthStock{}; // month-end stock of each calendar month
    std::vector<double> projected;       // the stock at the end of each of the next weeks, week 0 now
};

// The order proposals behind the proposal window: the supplier choice, the list of one supplier's
// goods (or of every goods with a proposal, for every main supplier) with the method's proposal,
// the quantities the user edits and F10, which stages the lines with a quantity into the staging
// table exactly as an import of a reorder-point list does.
class ProposalScreen {
public:
    // The columns of the list.
    enum Column { Code, Name, Stock, Outstanding, WeeklySales, CoverWeeks, Quantity, Reason, ColumnCount };
    static QString header(int column);

    // append: the main screen's "追加" (staged lines stay, and count as ordered), else "新規".
    ProposalScreen(core::StoreServices& ctx, const ScanloadSettings& options, bool append);

    // The supplier choice: "全仕入先" first, then every supplier in code order.
    QStringList supplierItems() const;
    static QString everySupplierText() { return QStringLiteral("全仕入先"); }
    // Reads and works out the proposals of choice i of supplierItems(). Throws core::DbError.
    void choose(int i);
    int chosen() const { return m_chosen; }
    // The WeekSet error text when the weekly counters cannot be placed; empty otherwise.
    QString weekSetError() const;

    const std::vector<ProposalLine>& lines() const { return m_lines; }
    // The cell text of the list.
    QString cell(int row, int column) const;
    // The lead time and review period line of the chosen supplier.
    QString leadText() const;

    // Whether character c may go into a quantity cell that holds text.
    static bool accepts(const QString& text, QChar c);
    // Confirms a typed quantity: empty, a whole number 0..30000 is kept; otherwise the message to
    // show, and the quantity stays as it was.
    QString setQuantity(int row, const QString& text);

    ProposalChart chart(int row) const;

    // Lines with a quantity, and their pieces.
    qsizetype chosenLines() const;
    // F10: stages the lines with a quantity in one transaction, then reads the proposals again.
    // Throws core::DbError after the rollback.
    ImportOutcome stage();
    // The question F10 asks first.
    QString stageQuestion() const;

private:
    core::StoreServices& m_ctx;
    const ScanloadSettings& m_options;
    bool m_append;
    ProposalMethod m_method;
    QList<orders::MasterEntry> m_suppliers;
    int m_chosen = -1;
    std::vector<ProposalLine> m_lines;
    ProposalReading::Request m_request; // what the list was read with
    std::optional<LeadTime> m_lead;     // of one chosen supplier
    int m_review = 0;
};

} // namespace scanload
