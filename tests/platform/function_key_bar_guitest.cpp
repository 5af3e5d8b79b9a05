/*
 * Checks the function key bar, where a key press and a mouse click lead to the same action, and
 * the helper that turns an exception of a handler into a prompt entry. The bar tests share a shown
 * window that counts how often each action fired; they paint a set of key states first and then
 * press, click or change single keys.
 */
#include <platform/widgets/FunctionKeyBar.h>
#include <platform/widgets/ShowingErrors.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace plat;
using namespace Qt::StringLiterals;

namespace {

struct Bar {
    QWidget window;
    FunctionKeyBar* bar = new FunctionKeyBar(&window, &window);
    // Indexed by key number from 1, so slot 0 stays unused and KeyCount may be at most 11.
    int triggered[12] = {};

    Bar() {
        for (int n = 1; n <= FunctionKeyBar::KeyCount; ++n)
            QObject::connect(bar->action(n), &QAction::triggered, [this, n] { ++triggered[n]; });
        // Without this isVisible() would be false for every button, since a child counts as
        // visible only when its window is shown.
        window.show();
    }
};

} // namespace

TEST(FunctionKeyBar, AKeyActsOnlyWhileItsButtonIsShownAndEnabled) {
    Bar b;
    KeyStates s;
    s[3] = {u"F3 行削除"_s, true, true};
    s[4] = {u"F4 項目訂正"_s, false, true};
    s[9] = {u"F9 印刷"_s, true, false};
    b.bar->paint(s);

    struct Case {
        int key;
        bool acts;
    } cases[] = {{3, true}, {4, false}, {9, false}};
    for (const Case& c : cases) {
        // Key 3 gives Key_F1 + 2, which is Key_F3.
        EXPECT_EQ(b.bar->press(Qt::Key_F1 + c.key - 1), c.acts) << c.key;
        QTest::mouseClick(b.bar->button(c.key), Qt::LeftButton);
        // The press and the click each fire the action once, hence 2.
        EXPECT_EQ(b.triggered[c.key], c.acts ? 2 : 0) << c.key;
    }
    EXPECT_FALSE(b.bar->press(Qt::Key_F12));
    EXPECT_FALSE(b.bar->press(Qt::Key_A));
}

TEST(FunctionKeyBar, PaintsCaptionsVisibilityAndEnabledState) {
    Bar b;
    KeyStates s;
    s[4] = {u"F4 一括入荷"_s, true, true};
    s[10] = {u"F10 実行"_s, false, true};
    b.bar->paint(s);
    EXPECT_EQ(b.bar->button(4)->text(), u"F4 一括入荷"_s);
    EXPECT_EQ(b.bar->action(4)->text(), u"F4 一括入荷"_s);
    EXPECT_FALSE(b.bar->button(10)->isVisible());

    // One key changed, the others kept; an empty caption keeps the text.
    b.bar->setShown(10, true);
    b.bar->setEnabled(4, false);
    b.bar->setCaption(4, QString());
    EXPECT_TRUE(b.bar->button(10)->isVisible());
    EXPECT_FALSE(b.bar->button(4)->isEnabled());
    EXPECT_EQ(b.bar->button(4)->text(), u"F4 一括入荷"_s);
    // With NoFocus a click on the button leaves the keyboard focus where it was.
    EXPECT_EQ(b.bar->button(4)->focusPolicy(), Qt::NoFocus);
}

TEST(ShowingErrors, AnErrorOfTheHandlerIsShownAndTheCallerGoesOn) {
    RecordingPrompt prompt;
    EXPECT_TRUE(showingErrors(prompt, [] {}));
    EXPECT_TRUE(prompt.entries.isEmpty());
    // The text of the exception is UTF-8 and must arrive in the prompt unchanged.
    EXPECT_FALSE(showingErrors(prompt, [] { throw std::runtime_error("ディスクがいっぱいです"); }));
    ASSERT_EQ(prompt.entries.size(), 1);
    EXPECT_EQ(prompt.entries[0].kind, u"error"_s);
    EXPECT_EQ(prompt.entries[0].text, u"ディスクがいっぱいです"_s);
}
