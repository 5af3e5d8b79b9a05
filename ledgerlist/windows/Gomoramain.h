// TfrmHattyuListMain, Ledgerlist's main window: the conditions of a list (kind, grouping, ranges); F10.
#pragma once

#include <core/StoreServices.h>
#include <ledgerlist/ListConditions.h>
#include <ledgerlist/ListScreen.h>

#include <platform/widgets/KeyWindow.h>

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QStatusBar;

namespace plat {
class FunctionKeyBar;
class RadioGroup;
class TNumEdit;
} // namespace plat

namespace ledgerlist {

class ListView;

class TfrmHattyuListMain : public plat::KeyWindow {
    Q_OBJECT
public:
    explicit TfrmHattyuListMain(core::StoreServices& ctx, QWidget* parent = nullptr);
    ~TfrmHattyuListMain() override;

    // F10: the list of the conditions in its view, shown modally, or a message.
    void btnF10Click();

    // The conditions as the user has set them.
    const ListScreen& screen() const { return m_screen; }
    const ListSettings& listSettings() const { return m_screen.settings(); }

protected:
    bool previewKey(QWidget* target, QKeyEvent* event) override;

private:
    plat::RadioGroup* grpSelect = nullptr;     // 帳票種別
    plat::RadioGroup* grpOutPutType = nullptr; // 集計方法
    plat::RadioGroup* grpDayType = nullptr;    // 対象日付
    QLineEdit* txtDateS = nullptr;
    QLineEdit* txtDateE = nullptr;
    plat::TNumEdit* txtShireS = nullptr;
    plat::TNumEdit* txtShireE = nullptr;
    plat::TNumEdit* txtHatsuS = nullptr;
    plat::TNumEdit* txtHatsuE = nullptr;
    plat::TNumEdit* txtKyokuS = nullptr;
    plat::TNumEdit* txtKyokuE = nullptr;
    QLabel* lblSelect = nullptr;  // 帳票種別
    QLabel* lblDate = nullptr;    // 日付範囲
    QLabel* lblShire = nullptr;   // 仕入先
    QLabel* lblHatsu = nullptr;   // 伝票№
    QLabel* lblKyoku = nullptr;   // 局№
    QLabel* lblOutPut = nullptr;  // 集計方法
    QLabel* lblKyokuTo = nullptr; // the "～" between the register fields

    bool handleKey(int key);
    void grpSelectClick();
    void ResetLabelColors();
    void focusChanged(QWidget* now);
    void colourLabel(QLabel* label, const QColor& c);
    void setBackground(QWidget* w, const QColor& c);
    void showView(ListView& view);

    core::StoreServices& m_ctx;
    ListScreen m_screen;
    plat::FunctionKeyBar* m_keys = nullptr;
    QStatusBar* m_status = nullptr;
};

} // namespace ledgerlist
