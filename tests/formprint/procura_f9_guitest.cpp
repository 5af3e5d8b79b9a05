// Procura's F9 starts the slip printing program the installation names.
#include <procura/OrderWindow.h>

#include <platform/QtPrinters.h>

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The program must exist and be executable before the window is tried. The setting is stored
// before the window opens; F9 must then open exactly that path and raise no prompt.
TEST(ProcuraF9, StartsTheBuiltFormprint) {
    const QString program = QString::fromUtf8(FORMPRINT_PROGRAM);
    ASSERT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();

    procuratest::OrderWindow s;
    s.fx.setProcura(u"SLIP"_s, u"SlipProgramName"_s, program);
    s.open();
    EXPECT_TRUE(s.shown(u"btnF9"_s));
    s.press(Qt::Key_F9);
    EXPECT_EQ(s.shell.opened, QStringList{program});
    EXPECT_TRUE(s.prompt.entries.isEmpty());
}
