// Printing through the print system a shop's printer sits behind: a CUPS scheduler of the test's
// own with PDF queues, chosen by queue name as in the print dialog, or by KaiPrnIndex and the
// default printer for the shelf labels; what each queue writes is read back.
#include "CupsServer.h"

#include <formprint/FormprintScreen.h>
#include <formprint/PdfText.h>
#include <support/WindowScreen.h>

#include <ledgerlist/windows/Gomoramain.h>
#include <ledgerlist/windows/ListView.h>
#include <procura/ShelfLabel.h>
#include <procura/SlipLabels.h>
#include <procura/windows/Labelprint.h>

#include <QApplication>
#include <QButtonGroup>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString CounterQueue = u"counter"_s; // A4 paper, the default printer
const QString LabelQueue = u"shelf-labels"_s;

QString tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdfinfo's "Pages:" and "Page size:" lines.
QString infoLine(const QString& pdf, const QString& key) {
    for (const QString& line : tool(u"pdfinfo"_s, {pdf}).split(u'\n'))
        if (line.startsWith(key + u':'))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

class CupsPrinting : public ::testing::Test {
protected:
    static std::unique_ptr<printingtest::CupsServer> server;
    static QString why;

    static void SetUpTestSuite() {
        why = printingtest::CupsServer::missing();
        if (!why.isEmpty())
            return;
        server = std::make_unique<printingtest::CupsServer>();
        if (!server->start(&why) || !server->addQueue(LabelQueue, false, &why) ||
            !server->addQueue(CounterQueue, true, &why))
            server.reset();
    }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override {
        if (server == nullptr && why.startsWith(u"not installed"_s))
            GTEST_SKIP() << why.toStdString();
        ASSERT_NE(server, nullptr) << why.toStdString();
        jobsBefore = server->completedJobs();
    }

    // Waits for the jobs sent since the test began; the number that completed.
    int printed() {
        QString error;
        EXPECT_TRUE(server->waitForJobs(&error)) << error.toStdString();
        return server->completedJobs() - jobsBefore;
    }

    int jobsBefore = 0;
};

std::unique_ptr<printingtest::CupsServer> CupsPrinting::server;
QString CupsPrinting::why;

// The printers a program is offered are the scheduler's queues, and its default is the default.
TEST_F(CupsPrinting, TheProgramsSeeTheQueuesTheServerReports) {
    // In the scheduler's order, which is by name whatever order the queues were added in: the
    // positions KaiPrnIndex counts.
    const QStringList offered = QPrinterInfo::availablePrinterNames();
    EXPECT_EQ(offered, server->queues());
    EXPECT_EQ(offered, (QStringList{CounterQueue, LabelQueue}));
    EXPECT_EQ(QPrinterInfo::defaultPrinterName(), server->defaultQueue());
    EXPECT_EQ(server->defaultQueue(), CounterQueue);
}

// The shelf labels go to the KaiPrnIndex-th queue, each label a page of the label stock whose
// barcode scans as the goods' JAN; with an index past the last queue, to the default printer.
TEST_F(CupsPrinting, ShelfLabelsGoToTheKaiPrnIndexQueueOrTheDefault) {
    storetest::StoreFixture fx;
    const QStringList queues = QPrinterInfo::availablePrinterNames();
    const qsizetype labelIndex = queues.indexOf(LabelQueue);
    ASSERT_GE(labelIndex, 0);

    const struct {
        qsizetype index;
        QString queue;
    } cases[] = {{labelIndex, LabelQueue}, {queues.size() + 3, CounterQueue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue.toStdString());
        fx.setIni(fx.installation().vmposIni(), u"Kaitori"_s, u"KaiPrnIndex"_s, QString::number(c.index));
        fx.setIni(fx.installation().vmposIni(), u"BARCODE"_s, u"GcodeJanPrint"_s, u"1"_s);
        const procura::LabelOptions options =
            procura::LabelOptions::from(fx.settings(core::Program::Procura));
        ASSERT_EQ(options.printerIndex, c.index);
        auto goods = procura::LabelGoodsReader(fx.db()).read(u"100000000001"_s);
        ASSERT_TRUE(goods.has_value());
        goods->genrePrints = true;
        const auto label = procura::makeShelfLabel(*goods, options);
        ASSERT_TRUE(label.has_value());
        QFile::remove(server->output(c.queue));

        jobsBefore = server->completedJobs();
        const procura::TfrmLabelPrint::Outcome out = procura::TfrmLabelPrint(options).print({{1, *label, 3}});
        EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
        EXPECT_EQ(out.jobs, 1);
        EXPECT_EQ(printed(), 1);

        const QString pdf = server->output(c.queue);
        ASSERT_TRUE(QFile::exists(pdf)) << server->log().toStdString();
        EXPECT_EQ(infoLine(pdf, u"Pages"_s), u"3"_s);
        EXPECT_EQ(infoLine(pdf, u"Page size"_s), u"113 x 85 pts"_s); // 40 × 30 mm
        const formprinttest::PdfText text(pdf);
        for (int page = 1; page <= 3; ++page)
            EXPECT_TRUE(text.page(page).contains(label->codeText)) << text.page(page).toStdString();
        QTemporaryDir scans;
        tool(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-f"_s, u"2"_s, u"-l"_s, u"2"_s, u"-png"_s, u"-singlefile"_s,
                             pdf, scans.filePath(u"label"_s)});
        EXPECT_EQ(tool(u"zbarimg"_s, {u"--quiet"_s, u"--raw"_s, scans.filePath(u"label.png"_s)}).trimmed(),
                  goods->jan);
    }
}

// Formprint's order form and return slip, printed on the queue chosen in the print dialog: A4
// portrait, a page per 12 lines, with the slip's texts.
TEST_F(CupsPrinting, FormprintPrintsOrderFormsAndReturnSlipsOnA4) {
    formprinttest::FormprintScreen s;
    s.rows.lines(u"2008050100002"_s, 13);
    s.rows.add({.slip = u"2008050130004"_s, .quantity = 2, .price = 300});
    QStringList chosen;
    s.prompt.onPrinter = [&](QPrinter& p) {
        p.setPrinterName(CounterQueue);
        chosen << p.printerName();
    };
    auto& w = s.open();
    s.press(Qt::Key_Return);
    s.press(Qt::Key_F10);
    ASSERT_EQ(printed(), 1);
    const QString pdf = server->output(CounterQueue);
    {
        EXPECT_EQ(infoLine(pdf, u"Pages"_s), u"2"_s);
        EXPECT_TRUE(infoLine(pdf, u"Page size"_s).startsWith(u"595"_s))
            << infoLine(pdf, u"Page size"_s).toStdString();
        EXPECT_TRUE(infoLine(pdf, u"Page size"_s).contains(u"(A4)"_s));
        const formprinttest::PdfText t(pdf);
        EXPECT_EQ(t.find(1, u"2008050100002"_s).size(), 1);
        EXPECT_EQ(t.find(1, u"1/2"_s).size(), 1);
        EXPECT_EQ(t.find(2, u"商品13"_s).size(), 1);
    }

    QTest::mouseClick(storetest::control<QRadioButton>(w, "rdoReturn"), Qt::LeftButton);
    s.search(u"20080501"_s);
    s.press(Qt::Key_F10);
    ASSERT_EQ(printed(), 2);
    EXPECT_EQ(infoLine(pdf, u"Pages"_s), u"1"_s);
    EXPECT_TRUE(infoLine(pdf, u"Page size"_s).contains(u"(A4)"_s));
    const formprinttest::PdfText t(pdf);
    EXPECT_EQ(t.find(1, u"仕入返品伝票"_s).size(), 1);
    EXPECT_EQ(t.find(1, u"2008050130004"_s).size(), 1);
    EXPECT_EQ(chosen, (QStringList{CounterQueue, CounterQueue}));
    EXPECT_TRUE(s.messages().isEmpty()) << s.messages().join(u'|').toStdString();
}

// Ledgerlist's order list printed by F9 on the chosen queue: A4 landscape, its lines on the page.
TEST_F(CupsPrinting, LedgerlistPrintsItsListInLandscape) {
    storetest::StoreFixture fx;
    for (int i = 1; i <= 3; ++i)
        fx.insert(u"Hattyu"_s, {{u"処理ナンバー"_s, i},
                                {u"発注番号"_s, u"2008050100001"_s},
                                {u"商品コード"_s, u"10000000000%1"_s.arg(i)},
                                {u"商品名"_s, u"品%1"_s.arg(i)},
                                {u"ＪＡＮ"_s, u"J00%1"_s.arg(i)},
                                {u"取込日"_s, fx.businessDay()},
                                {u"発注日"_s, fx.businessDay()},
                                {u"発注数"_s, 2 * i},
                                {u"発注単価"_s, 120},
                                {u"発注金額"_s, 240 * i},
                                {u"合計仕入数"_s, 0},
                                {u"仕入先コード"_s, 1},
                                {u"仕入先名"_s, u"東京商事"_s},
                                {u"レジ番号"_s, 1}});
    core::Settings settings = fx.settings(core::Program::Ledgerlist);
    plat::Registry registry = fx.registry();
    plat::RecordingPrompt prompt;
    prompt.defaultAnswer = true;
    prompt.onPrinter = [](QPrinter& p) { p.setPrinterName(CounterQueue); };
    plat::RecordingShellOpener shell;
    core::StoreServices ctx{settings, registry, fx.db(), fx.clock(), prompt, shell};
    ledgerlist::TfrmHattyuListMain w(ctx);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    storetest::control<QButtonGroup>(w, "selectButtons")->button(0)->setFocus();
    QApplication::processEvents();

    // F10 opens the list view; F9 on it, 印刷 chosen in the output choice, then F1 back.
    bool listed = false;
    QTimer::singleShot(0, [&] {
        auto* v = qobject_cast<ledgerlist::ListView*>(QApplication::activeModalWidget());
        if (!v)
            return;
        listed = true;
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, v] {
            QWidget* choice = QApplication::activeModalWidget();
            if (!choice || choice == v || !choice->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            auto* print = choice->findChildren<QRadioButton*>().at(0);
            print->setFocus();
            QTest::keyClick(print, Qt::Key_Space);
            QTest::keyClick(choice, Qt::Key_Return);
        });
        timer->start(10);
        QTest::keyClick(storetest::control<QTableView>(*v, "grdListMain"), Qt::Key_F9);
        QApplication::processEvents();
        QTest::keyClick(storetest::control<QTableView>(*v, "grdListMain"), Qt::Key_F1);
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QApplication::processEvents();
    ASSERT_TRUE(listed) << prompt.entries.size();
    ASSERT_EQ(printed(), 1);

    const QString pdf = server->output(CounterQueue);
    EXPECT_EQ(infoLine(pdf, u"Pages"_s), u"1"_s);
    const QString size = infoLine(pdf, u"Page size"_s);
    const QString rotation = infoLine(pdf, u"Page rot"_s);
    EXPECT_TRUE(size.contains(u"(A4)"_s)) << size.toStdString();
    // Landscape on A4: a page wider than high, or the list turned onto portrait paper as the
    // print system hands it to a printer whose paper is fed short edge first (its lines then run
    // down the page: each goods code is higher than wide).
    const formprinttest::PdfText words(pdf);
    const QList<formprinttest::PdfWord> codes = words.find(1, u"100000000002"_s);
    ASSERT_EQ(codes.size(), 1) << words.page(1).toStdString();
    const bool wide = size.startsWith(u"841"_s) && rotation == u"0"_s;
    const bool turned = size.startsWith(u"595"_s) && codes[0].mm.height() > 3 * codes[0].mm.width();
    EXPECT_TRUE(wide || turned) << size.toStdString() << " rot " << rotation.toStdString() << " code "
                                << codes[0].mm.width() << " x " << codes[0].mm.height() << " mm";
    const QString text = tool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    for (const QString& s : {u"100000000001"_s, u"100000000003"_s, u"東京商事"_s})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
}

} // namespace
