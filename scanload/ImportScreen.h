#pragma once

#include "ScanloadSettings.h"
#include "TextImport.h"

#include <core/orders/MasterLookup.h>
#include <platform/Prompt.h>

#include <QString>
#include <QStringList>

namespace scanload {

// Which step F10 runs (grpSelect).
enum class Step { Import, Reflect };

// The enabled state of the import window's controls, as the choices and the running step decide it.
struct ControlStates {
    bool importGroup = true;   // the group "取込設定"
    bool reflectGroup = false; // the group "反映設定"
    bool fileName = true;      // txtFileName and its "..." button
    bool supplierCode = false; // txtShiireCode and cmbShiire
    bool kind = true;          // grpSyubetsu
    bool inputDat = true;      // grpInputDat
    bool supplier = true;      // grpShiire
    bool money = true;         // grpMoney
    bool staffCode = false;    // txtStaffCode and cmbStaff
    bool nouki = false;        // txtNouki
    bool shopCode = false;     // txtShopCode and cmbShop
    bool select = true;        // grpSelect
    bool f8 = true;
    bool f10 = true;
    bool operator==(const ControlStates&) const = default;
};

// What the import window works on without its widgets: the choices of its radio groups, the mode
// switch, EnableImportSettings / EnableReflectSettings and the confirmations of F10. The window
// shows what controls() says.
class ImportScreen {
public:
    explicit ImportScreen(const ScanloadSettings& settings);

    // The items of the radio groups, in order.
    static QStringList stepItems() { return {QStringLiteral("取込"), QStringLiteral("反映")}; }
    static QStringList kindItems() { return {QStringLiteral("ハンディ"), QStringLiteral("発注点切れ")}; }
    static QStringList inputDatItems() { return {QStringLiteral("新規"), QStringLiteral("追加")}; }
    QStringList supplierItems() const; // マスタ, 選択, and with HTaddCode テキスト
    static QStringList moneyItems() { return {QStringLiteral("マスタ"), QStringLiteral("テキスト")}; }
    // With HTaddCode the choice groups are wider and the supplier items stand in three columns.
    int supplierColumns() const { return m_settings.htAddCode ? 3 : 2; }
    int choiceGroupWidth() const { return m_settings.htAddCode ? 236 : 0; } // 0: the design's width

    Step step() const { return m_step; }
    InputKind kind() const { return m_kind; }
    bool append() const { return m_append; }
    SupplierChoice supplier() const { return m_supplier; }
    PriceChoice price() const { return m_price; }

    // The choices; each keeps the rules of the screen (a list forces the price to マスタ, EOS keeps
    // the kind on ハンディ).
    void chooseStep(Step s);
    void chooseKind(InputKind k);
    void chooseAppend(bool append) { m_append = append; }
    void chooseSupplier(SupplierChoice s);
    void choosePrice(PriceChoice p);

    // The mode switch: the settings groups of the step on, the other's off.
    void switchStep();
    void EnableImportSettings(bool on);
    void EnableReflectSettings(bool on);
    // F10 has started a step: every setting, F8, F10 and the step choice off; finished() turns
    // them on again and runs the mode switch.
    void started();
    void finished();
    bool running() const { return m_running; }
    // A supplier, staff or shop table without rows keeps its code field and list off.
    void setTablesEmpty(bool suppliers, bool staff, bool shops);

    ControlStates controls() const;

    // The question F10 asks before the step.
    QString confirmation() const;
    // The import the choices ask for.
    ImportRequest request(const QString& fileName, qint64 selectedSupplier) const;
    // CheckSupplierCode: the typed code compared as a value with the suppliers of the list. The
    // index of the supplier in the list, or the message when the code is empty or not there.
    struct SupplierCheck {
        int index = -1;
        QString message;
        bool ok() const { return index >= 0; }
    };
    static SupplierCheck checkSupplierCode(const QString& text, const QList<orders::MasterEntry>& suppliers);
    // The entry of a list whose code equals the typed one as a number (staff) or as a shop key;
    // -1 when none does.
    static int entryByNumber(const QString& text, const QList<orders::MasterEntry>& entries);

    // The date label: "2008年07月01日 火曜日"; the delivery date field: "2008/07/02".
    static QString dateLabel(const QDate& day);
    static QString dateField(const QDate& day) { return day.toString(QStringLiteral("yyyy/MM/dd")); }
    // A counter: "12件".
    static QString counter(qint64 n) { return QString::number(n) + QStringLiteral("件"); }

    // The file dialog's filters and the one preset for the kind.
    static QList<plat::Prompt::FileFilter> fileFilters();
    int filePreset() const { return m_kind == InputKind::Handheld ? 0 : 1; }

private:
    const ScanloadSettings& m_settings;
    Step m_step = Step::Import;
    InputKind m_kind = InputKind::Handheld;
    bool m_append = false;
    SupplierChoice m_supplier = SupplierChoice::Master;
    PriceChoice m_price = PriceChoice::Master;
    bool m_importOn = true;
    bool m_reflectOn = false;
    bool m_running = false;
    bool m_noSuppliers = false, m_noStaff = false, m_noShops = false;
};

} // namespace scanload
