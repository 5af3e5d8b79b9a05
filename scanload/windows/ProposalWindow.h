#pragma once

// The order proposal window "発注提案", opened by F6 of the import window: a supplier choice, the
// list of its goods with the proposed quantities (the one editable column) and a chart of the
// current goods. Thin over ProposalScreen.
#include <scanload/ProposalScreen.h>

#include <platform/widgets/KeyDialog.h>

class QComboBox;
class QLabel;
class QTableView;

class QChartView;

namespace plat {
class FunctionKeyBar;
}

namespace scanload {

class ProposalModel;
class ProposalDelegate;

class ProposalWindow : public plat::KeyDialog {
    Q_OBJECT
public:
    // append: the import window's "追加" choice (otherwise "新規").
    ProposalWindow(core::StoreServices& ctx, const ScanloadSettings& options, bool append,
                   QWidget* parent = nullptr);
    ~ProposalWindow() override;

    const ProposalScreen& screen() const { return m_screen; }

    void btnF1Click();  // 戻る
    void btnF10Click(); // 取込: the lines with a quantity into the staging table

protected:
    bool handleKey(QObject* watched, int key) override;

private:
    void buildWidgets();
    void chooseSupplier(int i);
    void showChart(int row);
    // Ends the editing of a quantity cell as Enter does; false when the text was refused.
    bool confirmEditor();
    void reload();

    core::StoreServices& m_ctx;
    ProposalScreen m_screen;
    QComboBox* cmbShiire = nullptr;
    QLabel* lblLead = nullptr;
    QLabel* lblCount = nullptr;
    QTableView* grdProposal = nullptr;
    QChartView* chtWeeks = nullptr;
    QChartView* chtMonths = nullptr;
    plat::FunctionKeyBar* pnlKeys = nullptr;
    ProposalModel* m_model = nullptr;
    ProposalDelegate* m_delegate = nullptr;
    bool m_lastRefused = false;
};

} // namespace scanload
