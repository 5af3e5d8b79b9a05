// The rules of the import window's choices, without the window.
#include <scanload/ImportScreen.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace scanload;

namespace {

TEST(ImportScreen, ImportStepAtStart) {
    // Default settings, so neither the EOS rule nor the third supplier choice is in play.
    ScanloadSettings o;
    ImportScreen s(o);
    const ControlStates c = s.controls();
    EXPECT_TRUE(c.importGroup);
    EXPECT_FALSE(c.reflectGroup);
    EXPECT_TRUE(c.fileName);
    EXPECT_FALSE(c.supplierCode); // only with 選択
    EXPECT_TRUE(c.kind && c.inputDat && c.supplier && c.money);
    EXPECT_FALSE(c.staffCode || c.nouki || c.shopCode);
    EXPECT_TRUE(c.select && c.f8 && c.f10);
    EXPECT_EQ(s.supplierItems(), (QStringList{u"マスタ"_s, u"選択"_s}));
    EXPECT_EQ(s.supplierColumns(), 2);
}

TEST(ImportScreen, ModeSwitchTurnsTheGroupsOverAndRunningTurnsAllOff) {
    ScanloadSettings o;
    ImportScreen s(o);
    // The step is chosen first and then switched to, and the controls are read only after both
    // calls. The confirmation text needs the choice alone, as ConfirmationsAndRequest shows.
    s.chooseStep(Step::Reflect);
    s.switchStep();
    ControlStates c = s.controls();
    EXPECT_FALSE(c.importGroup || c.fileName || c.kind || c.supplier || c.money || c.inputDat);
    EXPECT_TRUE(c.reflectGroup && c.staffCode && c.nouki && c.shopCode);
    s.started();
    c = s.controls();
    EXPECT_FALSE(c.select || c.f8 || c.f10 || c.staffCode || c.fileName || c.reflectGroup);
    // Finishing brings back the controls of the step that was running, here the reflect step, not
    // those of the start.
    s.finished();
    EXPECT_TRUE(s.controls().staffCode);
    // The flags act one by one: the second, set alone, turns the staff code off and leaves the
    // shop code on.
    s.setTablesEmpty(false, true, false);
    EXPECT_FALSE(s.controls().staffCode);
    EXPECT_TRUE(s.controls().shopCode);
}

TEST(ImportScreen, ListForcesThePriceOnMaster) {
    ScanloadSettings o;
    ImportScreen s(o);
    s.choosePrice(PriceChoice::Text);
    // The list kind overwrites a price already chosen and ignores one chosen later. Going back to
    // handheld opens the choice again but does not bring the earlier Text back.
    s.chooseKind(InputKind::List);
    EXPECT_EQ(s.price(), PriceChoice::Master);
    EXPECT_FALSE(s.controls().money);
    s.choosePrice(PriceChoice::Text);
    EXPECT_EQ(s.price(), PriceChoice::Master);
    s.chooseKind(InputKind::Handheld);
    EXPECT_EQ(s.price(), PriceChoice::Master);
    EXPECT_TRUE(s.controls().money);
    EXPECT_EQ(s.filePreset(), 0);
    s.chooseKind(InputKind::List);
    EXPECT_EQ(s.filePreset(), 1);
}

TEST(ImportScreen, EosKeepsTheKindOnHandheld) {
    ScanloadSettings o;
    o.eosUse = true;
    ImportScreen s(o);
    // With eosUse the choice of another kind is dropped without an error, so the kind must be read
    // back and not assumed from the call.
    s.chooseKind(InputKind::List);
    EXPECT_EQ(s.kind(), InputKind::Handheld);
    // Import comes last so that the inputDat check after the loop sees the import step.
    for (Step step : {Step::Reflect, Step::Import}) {
        s.chooseStep(step);
        s.switchStep();
        EXPECT_FALSE(s.controls().kind);
    }
    EXPECT_TRUE(s.controls().inputDat);
}

TEST(ImportScreen, TextSuppliersOnlyWithHtAddCode) {
    ScanloadSettings o;
    // This screen is used only before htAddCode changes, so the test does not depend on whether a
    // screen copies its settings or refers to them.
    ImportScreen plain(o);
    plain.chooseSupplier(SupplierChoice::Text);
    EXPECT_EQ(plain.supplier(), SupplierChoice::Master);
    o.htAddCode = true;
    ImportScreen s(o);
    EXPECT_EQ(s.supplierItems(), (QStringList{u"マスタ"_s, u"選択"_s, u"テキスト"_s}));
    EXPECT_EQ(s.supplierColumns(), 3);
    EXPECT_EQ(s.choiceGroupWidth(), 236);
    s.chooseSupplier(SupplierChoice::Text);
    EXPECT_EQ(s.supplier(), SupplierChoice::Text);
    s.chooseSupplier(SupplierChoice::Select);
    EXPECT_TRUE(s.controls().supplierCode);
}

TEST(ImportScreen, ConfirmationsAndRequest) {
    ScanloadSettings o;
    ImportScreen s(o);
    EXPECT_EQ(s.confirmation(), u"新規作成してもよろしいですか？"_s);
    s.chooseAppend(true);
    EXPECT_EQ(s.confirmation(), u"追加してもよろしいですか？"_s);
    // The supplier code field opens only with this choice; ImportStepAtStart checks that it is
    // closed before.
    s.chooseSupplier(SupplierChoice::Select);
    const ImportRequest r = s.request(u"/x/HT.DAT"_s, 2);
    EXPECT_TRUE(r.append);
    EXPECT_EQ(r.supplier, SupplierChoice::Select);
    // The selected supplier is the second argument of request, passed through as given.
    EXPECT_EQ(r.selectedSupplier, 2);
    EXPECT_EQ(r.fileName, u"/x/HT.DAT"_s);
    // The append choice is still set here, yet the text is the reflect step's: the step decides
    // before new or append does.
    s.chooseStep(Step::Reflect);
    EXPECT_EQ(s.confirmation(), u"発注しますよろしいですか？"_s);
}

TEST(ImportScreen, SupplierCodeComparedAsAValue) {
    const QList<orders::MasterEntry> suppliers{
        {u"1"_s, u"東京商事"_s}, {u"2"_s, u"大阪物産"_s}, {u"9"_s, u"停止商会"_s}};
    EXPECT_EQ(ImportScreen::checkSupplierCode(u""_s, suppliers).message, u"仕入先が入力されていません"_s);
    EXPECT_EQ(ImportScreen::checkSupplierCode(u"  "_s, suppliers).message, u"仕入先が入力されていません"_s);
    EXPECT_EQ(ImportScreen::checkSupplierCode(u"5"_s, suppliers).message, u"該当する仕入先が存在しません"_s);
    EXPECT_EQ(ImportScreen::checkSupplierCode(u"1 OR 1=1"_s, suppliers).message,
              u"該当する仕入先が存在しません"_s);
    // Codes match by number, so 0009 finds 9. The index is the position in the list, hence 2 for
    // the third entry. A text that is no number, such as the one above, matches nothing, not even
    // entry 1 by its first digit.
    EXPECT_EQ(ImportScreen::checkSupplierCode(u"0009"_s, suppliers).index, 2);
    EXPECT_EQ(ImportScreen::checkSupplierCode(u"2"_s, suppliers).index, 1);
    const QList<orders::MasterEntry> shops{{u"0001"_s, u"本店"_s}, {u"0002"_s, u"駅前店"_s}};
    // The zeros may be on the list's side too: 2 finds 0002 at position 1. No match is -1, never a
    // valid position.
    EXPECT_EQ(ImportScreen::entryByNumber(u"2"_s, shops), 1);
    EXPECT_EQ(ImportScreen::entryByNumber(u"x"_s, shops), -1);
}

TEST(ImportScreen, DateTexts) {
    // The weekday is worked out from the date, and month and day keep two digits in both the label
    // and the field.
    EXPECT_EQ(ImportScreen::dateLabel(QDate(2008, 7, 1)), u"2008年07月01日 火曜日"_s);
    EXPECT_EQ(ImportScreen::dateLabel(QDate(2008, 7, 6)), u"2008年07月06日 日曜日"_s);
    EXPECT_EQ(ImportScreen::dateField(QDate(2008, 7, 2)), u"2008/07/02"_s);
    EXPECT_EQ(ImportScreen::counter(12), u"12件"_s);
}

} // namespace
