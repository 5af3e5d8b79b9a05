#pragma once

// The order entry window on a store fixture, for the window tests of Procura: the set-up they
// share and the few ways they look at the window and press its keys.
#include <core/StoreServices.h>
#include <procura/windows/Procura_main.h>

#include <support/StoreFixture.h>

#include <platform/Prompt.h>
#include <platform/ShellOpen.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace procuratest {

// One window on a fixture installation, with recording doubles for prompts and the shell. A test
// states its settings and rows on fx first; open() then builds the window on them.
struct OrderEntryScreen {
    explicit OrderEntryScreen(QDate businessDay = QDate(2008, 5, 1)) : fx(businessDay) {}

    storetest::StoreFixture fx;
    core::Settings settings;
    plat::Registry registry;
    plat::RecordingPrompt prompt;
    plat::RecordingShellOpener shell;
    std::unique_ptr<core::StoreServices> ctx;
    std::unique_ptr<procura::Tfrm_OrderInputMain> w;

    // Builds the window on the settings as they are now (the start-up runs), shows it and, unless
    // told otherwise, waits until it is active.
    procura::Tfrm_OrderInputMain& open(bool waitActive = true) {
        settings = fx.settings();
        registry = fx.registry();
        ctx.reset(new core::StoreServices{settings, registry, fx.db(), fx.clock(), prompt, shell});
        w = std::make_unique<procura::Tfrm_OrderInputMain>(*ctx);
        w->show();
        if (waitActive) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        }
        QCoreApplication::processEvents();
        return *w;
    }

    // A widget of the window by its object name; a missing one fails the test.
    template <class T = QWidget> T* find(const QString& name) const {
        T* c = w->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // The text of a field, a button or a label.
    QString text(const QString& name) const {
        if (auto* e = qobject_cast<QLineEdit*>(find(name)))
            return e->text();
        if (auto* b = qobject_cast<QPushButton*>(find(name)))
            return b->text();
        return find<QLabel>(name)->text();
    }
    bool shown(const QString& name) const { return find(name)->isVisible(); }
    // The object name of the widget that has the focus; empty when none has.
    QString focus() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }

    // A key as the user presses it: to the widget that has the focus (the window when none has),
    // then the queued events run.
    void press(int key) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(target, Qt::Key(key));
        QCoreApplication::processEvents();
    }
};

} // namespace procuratest
