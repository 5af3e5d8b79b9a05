#pragma once

// The import window on a store fixture, for the window tests: the set-up they share and the few
// ways they look at the window and press its keys.
#include <platform/widgets/RadioGroup.h>
#include <scanload/windows/ScanloadMain.h>

#include <support/StoreFixture.h>
#include <support/WindowScreen.h>
#include <support/WindowServices.h>

#include <platform/Prompt.h>
#include <platform/ShellOpen.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace scanloadtest {

struct ScanloadScreen : storetest::WindowScreen, storetest::WindowServices {
    storetest::StoreFixture fx;
    std::unique_ptr<scanload::TfrmScanloadMain> w;

    // Builds the window on the settings as they are now (the start-up runs), shows it and waits
    // until it is active.
    scanload::TfrmScanloadMain& open(bool show = true) {
        w = std::make_unique<scanload::TfrmScanloadMain>(buildServices(fx, core::Program::Scanload));
        if (show) {
            w->show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        QCoreApplication::processEvents();
        return *w;
    }

    QWidget* window() const override { return w.get(); }

    QStringList messageLines() const { return text(QStringLiteral("txtMsg")).split(u'\n'); }
    int chosen(const QString& group) const { return find<plat::RadioGroup>(group)->itemIndex(); }

    // Enter until the focus is on the named control (at most 20 presses).
    void enterTo(const QString& name) {
        for (int i = 0; i < 20 && focus() != name; ++i)
            press(Qt::Key_Return);
        EXPECT_EQ(focus(), name);
    }
    // Replaces a field's text as the user does: everything selected, then typed.
    void retype(const QString& text) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        type(text);
    }
    QStringList texts(const QString& kind) const {
        QStringList out;
        for (const auto& e : prompt.entries)
            if (e.kind == kind)
                out << e.text;
        return out;
    }
};

} // namespace scanloadtest
