/*
 * Keeps the choices of the import window and derives from them which controls are enabled, what is
 * asked and what import is requested. The choose methods only store a choice, correcting or
 * ignoring one the settings forbid. switchStep() turns the chosen step into the two enable flags,
 * and controls() combines these with the running flag, the empty tables and the choices on each
 * call. A run is bracketed by started() and finished().
 */
#include "ImportScreen.h"

#include "HandheldRecord.h"

using namespace Qt::StringLiterals;

namespace scanload {

ImportScreen::ImportScreen(const ScanloadSettings& settings) : m_settings(settings) {
    // The settings are held by reference and must outlive this object. This call also puts the
    // flags in line with the first step.
    switchStep();
}

QStringList ImportScreen::supplierItems() const {
    QStringList items{u"マスタ"_s, u"選択"_s};
    if (m_settings.htAddCode)
        items << u"テキスト"_s;
    return items;
}

void ImportScreen::chooseStep(Step s) {
    // Only the step changes here. Until switchStep() runs, controls() would show the new step's
    // group with the old step's fields enabled.
    m_step = s;
}

void ImportScreen::chooseKind(InputKind k) {
    // EOS orders come from the handheld terminal only.
    m_kind = m_settings.eosUse ? InputKind::Handheld : k;
    // Going back to the handheld kind later does not restore an earlier price choice; it stays on
    // the master.
    if (m_kind == InputKind::List)
        m_price = PriceChoice::Master;
}

void ImportScreen::chooseSupplier(SupplierChoice s) {
    if (s == SupplierChoice::Text && !m_settings.htAddCode)
        return;
    m_supplier = s;
}

void ImportScreen::choosePrice(PriceChoice p) {
    if (m_kind == InputKind::List)
        return;
    m_price = p;
}

void ImportScreen::switchStep() {
    EnableImportSettings(m_step == Step::Import);
    EnableReflectSettings(m_step == Step::Reflect);
}

void ImportScreen::EnableImportSettings(bool on) {
    m_importOn = on;
    // Applied whether the settings go on or off, so every mode switch puts the kind back under
    // EOS.
    if (m_settings.eosUse)
        m_kind = InputKind::Handheld;
}

void ImportScreen::EnableReflectSettings(bool on) {
    m_reflectOn = on;
}

void ImportScreen::started() {
    m_running = true;
    EnableImportSettings(false);
    EnableReflectSettings(false);
}

void ImportScreen::finished() {
    m_running = false;
    // Only the current step's settings come back on, not both groups that started() turned off.
    switchStep();
}

void ImportScreen::setTablesEmpty(bool suppliers, bool staff, bool shops) {
    m_noSuppliers = suppliers;
    m_noStaff = staff;
    m_noShops = shops;
}

ControlStates ImportScreen::controls() const {
    ControlStates c;
    const bool import = m_step == Step::Import;
    c.importGroup = import && !m_running;
    c.reflectGroup = !import && !m_running;
    c.fileName = m_importOn;
    c.supplierCode = m_importOn && m_supplier == SupplierChoice::Select && !m_noSuppliers;
    c.kind = m_importOn && !m_settings.eosUse;
    c.inputDat = m_importOn;
    c.supplier = m_importOn;
    // A list has its price fixed to the master, so there is nothing to choose.
    c.money = m_importOn && m_kind == InputKind::Handheld;
    c.staffCode = m_reflectOn && !m_noStaff;
    c.nouki = m_reflectOn;
    c.shopCode = m_reflectOn && !m_noShops;
    c.select = !m_running;
    c.f8 = !m_running;
    c.f10 = !m_running;
    return c;
}

QString ImportScreen::confirmation() const {
    if (m_step == Step::Reflect)
        return u"発注しますよろしいですか？"_s;
    return m_append ? u"追加してもよろしいですか？"_s : u"新規作成してもよろしいですか？"_s;
}

ImportRequest ImportScreen::request(const QString& fileName, qint64 selectedSupplier) const {
    return {m_kind, m_append, m_supplier, selectedSupplier, m_price, fileName};
}

QList<plat::Prompt::FileFilter> ImportScreen::fileFilters() {
    return {{u"DATファイル"_s, {u"*.DAT"_s}},
            {u"テキストファイル"_s, {u"*.TXT"_s}},
            {u"全てのファイル"_s, {u"*.*"_s}}};
}

ImportScreen::SupplierCheck ImportScreen::checkSupplierCode(const QString& text,
                                                            const QList<orders::MasterEntry>& suppliers) {
    SupplierCheck c;
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        c.message = u"仕入先が入力されていません"_s;
        return c;
    }
    c.index = entryByNumber(typed, suppliers);
    if (c.index < 0)
        c.message = u"該当する仕入先が存在しません"_s;
    return c;
}

int ImportScreen::entryByNumber(const QString& text, const QList<orders::MasterEntry>& entries) {
    const std::optional<qint64> typed = parseDecimal(text.trimmed());
    if (!typed)
        return -1;
    // Codes are compared as values, so "007" finds "7". An entry whose code is not a number never
    // matches, since typed holds a value here. Of several equal codes the first wins.
    for (int i = 0; i < entries.size(); ++i)
        if (parseDecimal(entries[i].code) == typed)
            return i;
    return -1;
}

QString ImportScreen::dateLabel(const QDate& day) {
    static const char16_t* const weekdays[] = {u"月", u"火", u"水", u"木", u"金", u"土", u"日"};
    // dayOfWeek() counts from 1 for Monday, so Tuesday, 2, takes index 1. The day must be valid:
    // an invalid date gives 0, which is outside the table.
    return day.toString(u"yyyy'年'MM'月'dd'日 '"_s) + QString::fromUtf16(weekdays[day.dayOfWeek() - 1]) +
           u"曜日"_s;
}

} // namespace scanload
