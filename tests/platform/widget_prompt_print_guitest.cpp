// The print dialog and the preview of the widget prompt service.
#include <platform/widgets/WidgetPrompt.h>

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Runs f on the next modal dialog of type D once it is open.
template <class D> void onModal(std::function<void(D*)> f) {
    // Queued before the call that opens the dialog, and queued again on each turn of the event
    // loop until the active modal widget is a D. Another kind of dialog is left alone.
    QTimer::singleShot(0, [f] {
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget()))
            f(d);
        else
            onModal<D>(f);
    });
}

} // namespace

TEST(WidgetPromptPrint, PrintDialogAnswersWhatTheUserChose) {
    plat::WidgetPrompt prompt;
    QPrinter printer;
    QString title;
    onModal<QPrintDialog>([&](QPrintDialog* d) {
        // Read while the dialog still exists. title is captured by reference and compared after
        // the call.
        title = d->windowTitle();
        d->reject();
    });
    EXPECT_FALSE(prompt.printDialog(printer, u"伝票印刷"_s));
    EXPECT_EQ(title, u"伝票印刷"_s);

    onModal<QPrintDialog>([](QPrintDialog* d) { d->accept(); });
    EXPECT_TRUE(prompt.printDialog(printer));
}

TEST(WidgetPromptPrint, PreviewPaintsThePagesItShows) {
    plat::WidgetPrompt prompt;
    QPrinter printer;
    int painted = 0;
    // The second timer leaves the preview another turn of its event loop before it closes. With d
    // as its context, it is dropped if the dialog goes first.
    onModal<QPrintPreviewDialog>([](QPrintPreviewDialog* d) { QTimer::singleShot(0, d, &QDialog::reject); });
    prompt.printPreview(printer, [&](QPrinter* p) {
        QPainter painter(p);
        painter.drawText(100, 100, u"見本"_s);
        ++painted;
    });
    // The preview may ask for its pages more than once, so only the lower bound is fixed.
    EXPECT_GE(painted, 1);
}
