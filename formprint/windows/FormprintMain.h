// TfrmFormprintMain, Formprint's main window: the slips of a day, picked for printing.
#pragma once

#include <core/StoreServices.h>
#include <formprint/Hattyusyo.h>
#include <formprint/SlipPrintScreen.h>

#include <platform/widgets/KeyWindow.h>

#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStatusBar;
class QTableWidget;

namespace plat {
class FunctionKeyBar;
class RadioGroup;
} // namespace plat

namespace formprint {

// The slip selection screen "発注・仕入返品伝票印刷": the kind (grpPrintSelect), the day
// (txtPrintDate with the calendar DateTimePicker1), the day's slips (grdSMain), the preview and
// tax boxes, and F1 終了, F5 備考, F10 印刷. What it lists and prints is held by SlipPrintScreen;
// the window shows it and forwards the keys.
class TfrmFormprintMain : public plat::KeyWindow {
    Q_OBJECT
public:
    explicit TfrmFormprintMain(core::StoreServices& ctx, QWidget* parent = nullptr);
    ~TfrmFormprintMain() override;

    const SlipPrintScreen& screen() const { return m_sel; }

    void btnF1Click();
    void btnF5Click();
    void btnF10Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool previewKey(QWidget* target, QKeyEvent* event) override;

private:
    plat::RadioGroup* grpPrintSelect = nullptr;
    QRadioButton* rdoOrder = nullptr;
    QRadioButton* rdoReturn = nullptr;
    QLineEdit* txtPrintDate = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QTableWidget* grdSMain = nullptr;
    QCheckBox* chkPreView = nullptr;
    QCheckBox* chkTax = nullptr;
    plat::FunctionKeyBar* Panel1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    void build();
    bool handleKey(int key);
    void txtPrintDateKeyDown();
    void txtPrintDateExit();
    void calendarPicked(const QDate& day);
    void kindChanged();
    void showRows();
    void printSlip(const PrintedSlip& slip, const QImage& logo);

    core::StoreServices& m_ctx;
    SlipPrintScreen m_sel;
    TfrmHattyusyo m_report;
    bool m_showingRows = false;
};

} // namespace formprint
