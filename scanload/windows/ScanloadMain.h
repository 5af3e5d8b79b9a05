// TfrmScanloadMain, Scanload's main window: the handheld text import and its reflect into orders.
#pragma once

#include <core/StoreServices.h>
#include <core/orders/MasterLookup.h>
#include <scanload/ImportScreen.h>
#include <scanload/ScanloadSettings.h>
#include <scanload/StartUp.h>

#include <platform/widgets/KeyWindow.h>

#include <QWidget>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace core {
class LanLock;
class OperationLog;
} // namespace core

namespace plat {
class FunctionKeyBar;
}

namespace scanload {

class RadioGroup;

// The main window of the import program: the choices of the step F10 runs (取込 reads a file into
// the staging table, 反映 turns it into orders), the import and reflect settings, the counters and
// the result list. Keyboard-driven: Enter moves on as Tab does, F1 ends, F6 opens the order
// proposals, F8 shows the staging data, F10 runs the step after its confirmation. The rules of the
// choices live in ImportScreen; the import itself in TextImport.
class TfrmScanloadMain : public plat::KeyWindow {
    Q_OBJECT
public:
    explicit TfrmScanloadMain(core::StoreServices& ctx, QWidget* parent = nullptr);
    ~TfrmScanloadMain() override;

    // True when the start-up refused (no business day or daily report) and the window is closing.
    bool refused() const { return m_refused; }
    const ImportScreen& screen() const { return m_screen; }
    const ScanloadSettings& options() const { return m_options; }

    void btnF1Click();  // 終了
    void btnF6Click();  // 提案: the order proposal window
    void btnF8Click();  // 確認: the staging data view
    void btnF10Click(); // 実行
    // The import with the screen's choices; called by btnF10Click after its confirmation, once the
    // file is known to exist.
    void btnTorikomiClick();
    // The reflect into order slips with the screen's staff, delivery date and shop; called by
    // btnF10Click after its confirmation. At the end it asks whether to delete the staged lines.
    void btnOrderClick();
    // The mode switch of grpSelect, also run after every F10.
    void grpSelectClick();
    void EnableImportSettings(bool on);
    void EnableReflectSettings(bool on);
    // The typed supplier code: selected in the list when Shiire holds it; otherwise the message and
    // the focus back in the field. True when valid.
    bool CheckSupplierCode();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool previewKey(QWidget* target, QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWidgets();
    void runStartUp();
    bool handleKey(int key);
    void enter(QWidget* w);
    void focusAfter(QWidget* w);
    void applyControls();
    void openSuppliers();
    void openStaffAndShops();
    void chooseFile();
    void showCounters(qint64 read, qint64 valid, qint64 rejected);
    void showF8();
    void fillList(QComboBox* list, const QList<orders::MasterEntry>& entries);
    // A drop-down read afresh: its first record chosen, or, when the table is empty, the message.
    void openList(QComboBox* list, QLineEdit* field, QList<orders::MasterEntry>& entries,
                  QList<orders::MasterEntry> read, const QString& emptyMessage);

    core::StoreServices& m_ctx;
    ScanloadSettings m_options;
    ImportScreen m_screen;
    StartUp m_startUp;
    bool m_refused = false;
    bool m_checkingSupplier = false;
    QList<orders::MasterEntry> m_suppliers, m_staff, m_shops;

    QLabel* lblRialDate = nullptr;
    RadioGroup* grpSelect = nullptr;
    RadioGroup* grpSyubetsu = nullptr;
    RadioGroup* grpInputDat = nullptr;
    RadioGroup* grpShiire = nullptr;
    RadioGroup* grpMoney = nullptr;
    QGroupBox* gbImport = nullptr;  // 取込設定
    QGroupBox* gbReflect = nullptr; // 反映設定
    QGroupBox* gbCounts = nullptr;  // 取込件数
    QLineEdit* txtFileName = nullptr;
    QPushButton* btnFileName = nullptr;
    QLineEdit* txtShiireCode = nullptr;
    QComboBox* cmbShiire = nullptr;
    QLineEdit* txtStaffCode = nullptr;
    QComboBox* cmbStaff = nullptr;
    QLineEdit* txtNouki = nullptr;
    QLineEdit* txtShopCode = nullptr;
    QComboBox* cmbShop = nullptr;
    QLabel* lblReadCount = nullptr;
    QLabel* lblYuukou = nullptr;
    QLabel* lblMihenkan = nullptr;
    QPlainTextEdit* txtMsg = nullptr;
    plat::FunctionKeyBar* pnlKeys = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
};

} // namespace scanload
