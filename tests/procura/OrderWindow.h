#pragma once

// The order entry window on a store fixture, for the window tests of Procura: the set-up they
// share and the few ways they look at the window and press its keys.
#include <core/StoreServices.h>
#include <procura/windows/Procura_main.h>

#include <support/StoreFixture.h>
#include <support/WindowScreen.h>
#include <support/WindowServices.h>

#include <platform/Prompt.h>
#include <platform/ShellOpen.h>

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace procuratest {

// One window on a fixture installation, with recording doubles for prompts and the shell. A test
// states its settings and rows on fx first; open() then builds the window on them.
struct OrderWindow : storetest::WindowScreen, storetest::WindowServices {
    explicit OrderWindow(QDate businessDay = QDate(2008, 5, 1)) : fx(businessDay) {}

    storetest::StoreFixture fx;
    // The prompt the window gets; the recording one unless a test shows real boxes.
    plat::Prompt* windowPrompt = &prompt;
    std::unique_ptr<procura::Tfrm_OrderInputMain> w;

    // Builds the window on the settings as they are now (the start-up runs), shows it and, unless
    // told otherwise, waits until it is active.
    procura::Tfrm_OrderInputMain& open(bool waitActive = true) {
        w = std::make_unique<procura::Tfrm_OrderInputMain>(
            buildServices(fx, core::Program::Procura, windowPrompt));
        w->show();
        if (waitActive) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        QCoreApplication::processEvents();
        return *w;
    }

    QWidget* window() const override { return w.get(); }
};

} // namespace procuratest
