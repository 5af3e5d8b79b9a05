#pragma once

// The slip selection window on a store fixture, for the window tests of Formprint: the set-up
// they share, the print dialog answered into a PDF file, and key presses as the user makes them.
#include "PdfText.h"
#include "SlipRows.h"

#include <platform/QtPrinters.h>

#include <support/WindowScreen.h>
#include <support/WindowServices.h>

#include <formprint/windows/FormprintMain.h>

#include <platform/Prompt.h>
#include <platform/ShellOpen.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace formprinttest {

// Types text into a widget as the user does: ASCII through the keyboard, everything else as the
// committed text of the input method.
inline void typeText(QWidget* target, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClicks(target, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(target, &commit);
        }
    }
    QCoreApplication::processEvents();
}

struct FormprintScreen : storetest::WindowServices {
    FormprintScreen() {
        prompt.defaultAnswer = true;
        prompt.onPrinter = [this](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdfPath());
        };
    }

    storetest::StoreFixture fx;
    SlipRows rows{fx};
    std::unique_ptr<formprint::TfrmFormprintMain> w;
    int printed = 0; // PDF files asked for so far

    // Builds the window on the settings as they are now, shows it and waits until it is active.
    formprint::TfrmFormprintMain& open() {
        w.reset();
        w = std::make_unique<formprint::TfrmFormprintMain>(buildServices(fx, core::Program::Formprint));
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QCoreApplication::processEvents();
        return *w;
    }

    // The file the next print goes to.
    QString pdfPath() { return fx.root() + QStringLiteral("/print%1.pdf").arg(++printed); }
    QString lastPdf() const { return fx.root() + QStringLiteral("/print%1.pdf").arg(printed); }

    // A key to the widget that has the focus (the window when none has); then the queued events run.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(target, Qt::Key(key), mods);
        QCoreApplication::processEvents();
    }
    void type(const QString& text) {
        typeText(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), text);
    }
    QString focus() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }
    // Types a date into the date field from its start and presses Enter.
    void search(const QString& date) {
        storetest::control<QLineEdit>(*w, "txtPrintDate")->setFocus();
        storetest::control<QLineEdit>(*w, "txtPrintDate")->selectAll();
        type(date);
        press(Qt::Key_Return);
    }

    // Runs act on the modal dialog that key opens, then presses what closes it.
    void withDialog(int key, const std::function<void(QWidget*)>& act) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget* d = QApplication::activeModalWidget();
            EXPECT_NE(d, nullptr);
            if (d) {
                // The offscreen platform leaves activating a dialog to the application.
                d->activateWindow();
                for (int i = 0; i < 200 && QApplication::activeWindow() != d; ++i)
                    QTest::qWait(10);
                EXPECT_EQ(QApplication::activeWindow(), d);
                act(d);
                ran = true;
                if (d->isVisible())
                    d->close();
            }
        });
        press(key);
        EXPECT_TRUE(ran);
        w->activateWindow();
        for (int i = 0; i < 200 && QApplication::activeWindow() != w.get(); ++i)
            QTest::qWait(10);
    }

    QStringList messages() const {
        QStringList out;
        for (const auto& e : prompt.entries)
            if (e.kind == QStringLiteral("message") || e.kind == QStringLiteral("error"))
                out << e.text;
        return out;
    }
    int count(const QString& kind) const {
        int n = 0;
        for (const auto& e : prompt.entries)
            n += e.kind == kind;
        return n;
    }
};

} // namespace formprinttest
