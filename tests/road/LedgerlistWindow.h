#pragma once

// Ledgerlist's conditions window on the installation of a road, driven with real keys: a list kind
// chosen with the arrow keys, F10, and the rows of the list view as it shows them.
#include <ledgerlist/windows/Gomoramain.h>
#include <ledgerlist/windows/ListView.h>

#include <platform/Prompt.h>
#include <platform/ShellOpen.h>
#include <platform/widgets/RadioGroup.h>
#include <support/StoreFixture.h>
#include <support/WindowScreen.h>
#include <support/WindowServices.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace roadtest {

struct LedgerlistWindow : storetest::WindowScreen, storetest::WindowServices {
    explicit LedgerlistWindow(storetest::StoreFixture& fx) {
        w = std::make_unique<ledgerlist::TfrmHattyuListMain>(buildServices(fx, core::Program::Ledgerlist));
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QCoreApplication::processEvents();
    }
    QWidget* window() const override { return w.get(); }

    // The list kind chosen as the user does: from the first kind (発注) with → over the items
    // (発注 発注取消 仕入 / 仕入返品 発注残), each press choosing the next.
    void chooseKind(ledgerlist::ListKind kind) {
        w->activateWindow(); // back from a list view
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        storetest::control<plat::RadioGroup>(*w, "grpSelect")->button(0)->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Space);
        const int id = int(kind);
        for (int i = 0; i < id; ++i)
            press(Qt::Key_Right);
        ASSERT_EQ(storetest::control<plat::RadioGroup>(*w, "grpSelect")->itemIndex(), id);
    }

    // F10 on the conditions as they stand: the caption and every body row of the view that opens
    // ("cell|cell|…", blanks trimmed), then F1 closes it. No view: the messages shown instead.
    QStringList listed(ledgerlist::ListKind kind) {
        chooseKind(kind);
        prompt.clear();
        QStringList rows;
        bool looked = false;
        QTimer::singleShot(0, [&] {
            looked = true;
            auto* v = qobject_cast<ledgerlist::ListView*>(QApplication::activeModalWidget());
            if (!v)
                return;
            rows << v->windowTitle();
            const QAbstractItemModel* m = storetest::control<QTableView>(*v, "grdListMain")->model();
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c)
                    cells << m->index(r, c).data().toString().trimmed();
                rows << cells.join(u'|');
            }
            QTest::keyClick(storetest::control<QTableView>(*v, "grdListMain"), Qt::Key_F1);
        });
        press(Qt::Key_F10);
        if (!looked)
            QCoreApplication::processEvents();
        EXPECT_TRUE(looked);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        return rows.isEmpty() ? prompt.texts() : rows;
    }

    std::unique_ptr<ledgerlist::TfrmHattyuListMain> w;
};

} // namespace roadtest
