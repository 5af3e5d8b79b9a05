/*
 * Drives the list window by keyboard against a test store, from the choice of conditions to the
 * list view it opens and the printing and CSV output of that view. A test stores its settings and
 * order rows, opens the window, sets conditions, and presses F10 through a helper that inspects
 * the modal view and closes it again. Modal windows block the call that opens them, so whatever
 * acts on one is scheduled before the key is pressed. Messages, file dialogs and printers go
 * through a prompt object that records them and gives queued answers.
 */
#include <ledgerlist/windows/Gomoramain.h>
#include <ledgerlist/windows/ListView.h>

#include <platform/Prompt.h>
#include <platform/ShellOpen.h>
#include <platform/widgets/Numedit.h>
#include <support/StoreFixture.h>
#include <support/WindowScreen.h>
#include <support/WindowServices.h>

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Lets GoogleTest print a QString as readable text when a check fails. It stands outside the
// unnamed namespace because GoogleTest looks PrintTo up in the namespace of the argument's type.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

using namespace Qt::StringLiterals;
using ledgerlist::ListView;
using ledgerlist::TfrmHattyuListMain;

namespace {

// One window with its store and services. The window is declared after the store, so it is
// destroyed first, and the services in the base class outlive both. Rows and settings go in before
// open() builds the window.
struct Screen : storetest::WindowServices {
    storetest::StoreFixture fx;
    std::unique_ptr<TfrmHattyuListMain> w;
    qint64 next = 1;

    // Adds an order row dated the business day. The quantity is stored both as ordered and as
    // purchased this time, so the same helper serves order and purchase lists; the slip number
    // decides the kind. Name and second code come from the end of the goods code: 100000000001
    // gives 品1 and J001.
    void line(const QString& slip, const QString& goods, qint64 qty, qint64 price, qint64 kyoku = 1,
              qint64 supplier = 1) {
        fx.insert(u"Hattyu"_s, {{u"処理ナンバー"_s, next++},
                                {u"発注番号"_s, slip},
                                {u"商品コード"_s, goods},
                                {u"商品名"_s, u"品"_s + goods.right(1)},
                                {u"ＪＡＮ"_s, u"J"_s + goods.right(3)},
                                {u"取込日"_s, fx.businessDay()},
                                {u"発注数"_s, qty},
                                {u"発注単価"_s, price},
                                {u"発注金額"_s, qty * price},
                                {u"今回仕入数"_s, qty},
                                {u"今回仕入金額"_s, qty * price},
                                {u"合計仕入数"_s, 0},
                                {u"仕入先コード"_s, supplier},
                                {u"仕入先名"_s, supplier == 1 ? u"東京商事"_s : u"大阪物産"_s},
                                {u"レジ番号"_s, kyoku}});
    }

    TfrmHattyuListMain& open() {
        w = std::make_unique<TfrmHattyuListMain>(buildServices(fx, core::Program::Ledgerlist));
        w->show();
        // Key presses are sent to the focus widget, and Qt has one only while a window of the
        // application is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        // A fixed starting point, so that tests which walk through the fields with Enter know
        // where they are.
        storetest::control<QButtonGroup>(*w, "selectButtons")->button(0)->setFocus();
        QApplication::processEvents();
        return *w;
    }

    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // Falls back to the window itself when nothing has the focus, so a function key still
        // arrives.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(target, Qt::Key(key), mods);
        QApplication::processEvents();
    }
    void type(const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QApplication::processEvents();
    }
    // A radio button chosen with the keyboard: focus, then Space.
    void choose(QButtonGroup* g, int id) {
        g->button(id)->setFocus();
        QTest::keyClick(g->button(id), Qt::Key_Space);
        QApplication::processEvents();
    }
    // F10; inspect sees the modal view (or nullptr when none opened), then F1 closes it.
    void runAndLook(const std::function<void(ListView*)>& inspect) {
        // F10 does not return while a view is open, so the look is scheduled first and runs inside
        // the event loop of the view.
        bool looked = false;
        QTimer::singleShot(0, [&] {
            auto* v = qobject_cast<ListView*>(QApplication::activeModalWidget());
            // A failed ASSERT in inspect leaves only inspect, so F1 below is still sent and the
            // view cannot stay open and block the test.
            inspect(v);
            looked = true;
            if (v)
                QTest::keyClick(storetest::control<QTableView>(*v, "grdListMain"), Qt::Key_F1);
        });
        press(Qt::Key_F10);
        // When no view opened, no modal loop has run the timer; this gives it one more chance
        // before the check.
        if (!looked) {
            QApplication::processEvents();
        }
        EXPECT_TRUE(looked);
    }
    // Takes the text from the grid behind the view, whereas shown() below asks the table's model
    // for what the user sees. Both trim, so padding does not matter.
    static QString cell(ListView* v, int row, int col) {
        const auto& g = v->grid();
        return g.rows[size_t(row)].cells[size_t(col)].trimmed();
    }
    static QString shown(QTableView* t, int row, int col) {
        return t->model()->index(row, col).data().toString().trimmed();
    }
};

// The background of a label is its Window colour; the window changes it to mark the active group
// of fields.
QColor labelColour(QLabel* l) {
    return l->palette().color(QPalette::Window);
}

} // namespace

// Nothing is typed here: the dates come from the business day of the store, and the ranges start
// at their widest.
TEST(HattyuListMain, StartsWithTheInitialConditions) {
    Screen s;
    TfrmHattyuListMain& w = s.open();
    EXPECT_EQ(w.windowTitle(), u"発注仕入リスト"_s);
    EXPECT_EQ(storetest::control<QLineEdit>(w, "txtDateS")->text(), u"2008/05/01"_s);
    EXPECT_EQ(storetest::control<QLineEdit>(w, "txtDateE")->text(), u"2008/05/01"_s);
    EXPECT_EQ(storetest::control<plat::TNumEdit>(w, "txtShireS")->text(), u"0"_s);
    EXPECT_EQ(storetest::control<plat::TNumEdit>(w, "txtShireE")->text(), u"9999"_s);
    EXPECT_EQ(storetest::control<plat::TNumEdit>(w, "txtHatsuS")->text(), u"1"_s);
    EXPECT_EQ(storetest::control<plat::TNumEdit>(w, "txtHatsuE")->text(), u"9999"_s);
    EXPECT_EQ(storetest::control<plat::TNumEdit>(w, "txtKyokuE")->text(), u"9"_s);
    EXPECT_FALSE(storetest::control<plat::TNumEdit>(w, "txtKyokuS")->isVisible())
        << "NetUse NO hides the register range";
    EXPECT_FALSE(storetest::control<QLabel>(w, "lblKyoku")->isVisible());
    EXPECT_EQ(storetest::control<QButtonGroup>(w, "selectButtons")->checkedId(), 0);
    EXPECT_EQ(storetest::control<QButtonGroup>(w, "outPutButtons")->checkedId(), 0);
    EXPECT_EQ(storetest::control<QButtonGroup>(w, "dayButtons")->checkedId(), 0);
    EXPECT_TRUE(w.findChild<QWidget*>(u"btnF10"_s)->isVisible());
    // Without a focus policy the button takes the focus neither by Tab nor by a click, so the
    // current field keeps it.
    EXPECT_EQ(w.findChild<QWidget*>(u"btnF10"_s)->focusPolicy(), Qt::NoFocus);
}

// Grouping by slip exists for kinds 0 and 2 alone. Changing to another kind must disable the
// button and also move the choice back to grouping 0, or a disabled option would stay checked.
TEST(HattyuListMain, GroupingBySlipOnlyForOrdersAndPurchases) {
    Screen s;
    TfrmHattyuListMain& w = s.open();
    QAbstractButton* slip = storetest::control<QButtonGroup>(w, "outPutButtons")->button(1);
    for (int kind : {1, 3, 4}) {
        // Brings each pass to kind 0 with slip grouping checked, whatever the pass before left:
        // kind 2 after kind 3, otherwise kind 0.
        s.choose(storetest::control<QButtonGroup>(w, "outPutButtons"), 1);
        s.choose(storetest::control<QButtonGroup>(w, "selectButtons"), 0);
        s.choose(storetest::control<QButtonGroup>(w, "outPutButtons"), 1);
        ASSERT_TRUE(slip->isChecked());
        s.choose(storetest::control<QButtonGroup>(w, "selectButtons"), kind);
        EXPECT_FALSE(slip->isEnabled()) << kind;
        EXPECT_EQ(storetest::control<QButtonGroup>(w, "outPutButtons")->checkedId(), 0) << kind;
        // Going back through 2 once and through 0 otherwise covers both kinds that allow the
        // grouping.
        s.choose(storetest::control<QButtonGroup>(w, "selectButtons"), kind == 3 ? 2 : 0);
        EXPECT_TRUE(slip->isEnabled()) << kind;
    }
}

TEST(HattyuListMain, EnteringAFieldLightsItsLabel) {
    Screen s;
    TfrmHattyuListMain& w = s.open();
    // Already lit on opening, because open() puts the focus on the first kind button.
    EXPECT_EQ(labelColour(storetest::control<QLabel>(w, "lblSelect")), QColor(Qt::yellow));
    s.press(Qt::Key_Return); // to the grouping
    EXPECT_EQ(labelColour(storetest::control<QLabel>(w, "lblOutPut")), QColor(Qt::yellow));
    EXPECT_NE(labelColour(storetest::control<QLabel>(w, "lblSelect")), QColor(Qt::yellow));
    s.press(Qt::Key_Return); // date basis: same label
    EXPECT_EQ(labelColour(storetest::control<QLabel>(w, "lblOutPut")), QColor(Qt::yellow));
    s.press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), storetest::control<QLineEdit>(w, "txtDateS"));
    EXPECT_EQ(labelColour(storetest::control<QLabel>(w, "lblDate")), QColor(Qt::yellow));
    EXPECT_EQ(storetest::control<QLineEdit>(w, "txtDateS")->palette().color(QPalette::Base),
              QColor(Qt::cyan));
    // Two steps, as the end date lies between the start date and the first supplier field.
    s.press(Qt::Key_Return);
    s.press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), storetest::control<plat::TNumEdit>(w, "txtShireS"));
    EXPECT_EQ(labelColour(storetest::control<QLabel>(w, "lblShire")), QColor(Qt::yellow));
    EXPECT_NE(storetest::control<QLineEdit>(w, "txtDateS")->palette().color(QPalette::Base),
              QColor(Qt::cyan));
    EXPECT_EQ(storetest::control<plat::TNumEdit>(w, "txtShireS")->palette().color(QPalette::Base),
              QColor(Qt::cyan));
}

// Both rows belong to one slip of one supplier, so the view has a single supplier block with a
// slip total and an overall total below the goods.
TEST(HattyuListMain, F10ShowsTheSupplierViewAndF1ClosesIt) {
    Screen s;
    s.line(u"2008050100001"_s, u"100000000001"_s, 3, 120);
    s.line(u"2008050100001"_s, u"100000000002"_s, 1, 50);
    s.open();
    s.runAndLook([&](ListView* v) {
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->objectName(), u"TfrmRedKing"_s);
        EXPECT_EQ(v->windowTitle(), u"発注リスト"_s);
        // The labels repeat the conditions of the main window, here the untouched initial ones.
        EXPECT_EQ(storetest::control<QLabel>(*v, "lblDisp1")->text(), u"日付範囲：2008/05/01～2008/05/01"_s);
        EXPECT_EQ(storetest::control<QLabel>(*v, "lblDisp2")->text(), u"仕入先：0～9999"_s);
        EXPECT_EQ(storetest::control<QLabel>(*v, "lblDisp3")->text(), u"伝票№：1～9999"_s);
        EXPECT_EQ(storetest::control<QLabel>(*v, "lblDisp4")->text(), u"表示方式：仕入先"_s);
        EXPECT_EQ(Screen::shown(storetest::control<QTableView>(*v, "grdListHead"), 0, 0), u"仕入先コード"_s);
        EXPECT_EQ(Screen::shown(storetest::control<QTableView>(*v, "grdListHead"), 1, 5), u"金額"_s);
        QTableView* g = storetest::control<QTableView>(*v, "grdListMain");
        // Seven rows for two goods: the supplier heads the list in row 0, the goods start in row
        // 2, the slip total is row 4 and the last total row 6.
        ASSERT_EQ(g->model()->rowCount(), 7);
        EXPECT_EQ(Screen::shown(g, 0, 0), u"0001"_s);
        EXPECT_EQ(Screen::shown(g, 2, 0), u"100000000001"_s);
        EXPECT_EQ(Screen::shown(g, 2, 5), u"360"_s);
        EXPECT_EQ(Screen::shown(g, 4, 1), u"（伝票）"_s);
        // 3 + 1 pieces.
        EXPECT_EQ(Screen::shown(g, 6, 3), u"4"_s);
        // Slip totals are dark red and supplier rows blue, which sets them apart from the goods.
        EXPECT_EQ(g->model()->index(4, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0x80, 0, 0));
        EXPECT_EQ(g->model()->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
        QTest::keyClick(g, Qt::Key_F10); // swallowed: the view stays
        EXPECT_TRUE(v->isVisible());
    });
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // A view that opened must not have raised a message as well.
    EXPECT_TRUE(s.prompt.texts().isEmpty()) << s.prompt.texts().join(u' ').toStdString();
}

TEST(HattyuListMain, TypedSlipRangeAndPurchaseKindChooseTheSlipView) {
    Screen s;
    // Three rows to part by two conditions. With purchases and range 5 to 5 only this one passes:
    // the next has number 6, and the third has number 5 but is an order, with 0 instead of 2 after
    // the date.
    s.line(u"2008050120005"_s, u"100000000001"_s, 2, 100);
    s.line(u"2008050120006"_s, u"100000000002"_s, 1, 100);
    s.line(u"2008050100005"_s, u"100000000003"_s, 1, 100);
    TfrmHattyuListMain& w = s.open();
    s.choose(storetest::control<QButtonGroup>(w, "selectButtons"), 2);
    s.choose(storetest::control<QButtonGroup>(w, "outPutButtons"), 1);
    // Focus is given as if by Tab, and the 5 typed next replaces the initial 1; the field must
    // read 5 and not 15.
    storetest::control<plat::TNumEdit>(w, "txtHatsuS")->setFocus(Qt::TabFocusReason);
    s.type(u"5"_s);
    s.press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), storetest::control<plat::TNumEdit>(w, "txtHatsuE"));
    s.type(u"5"_s);
    EXPECT_EQ(storetest::control<plat::TNumEdit>(w, "txtHatsuS")->text(), u"5"_s);
    EXPECT_EQ(storetest::control<plat::TNumEdit>(w, "txtHatsuE")->text(), u"5"_s);
    s.runAndLook([&](ListView* v) {
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->objectName(), u"TfrmZetton"_s);
        EXPECT_EQ(v->windowTitle(), u"仕入リスト"_s);
        EXPECT_EQ(storetest::control<QLabel>(*v, "lblDisp3")->text(), u"伝票№：5～5"_s);
        EXPECT_EQ(Screen::cell(v, 2, 0), u"2008050120005"_s);
        // The quantity of the one slip that passes; a leak of the others would also change the row
        // count below.
        EXPECT_EQ(Screen::cell(v, 3, 3), u"2"_s);
        EXPECT_EQ(v->grid().rows.size(), 7u);
    });
}

TEST(HattyuListMain, NoDataAndBadDatesGiveMessagesAndNoView) {
    Screen s;
    TfrmHattyuListMain& w = s.open();
    s.choose(storetest::control<QButtonGroup>(w, "selectButtons"), 2);
    // The table is empty, so F10 gives a message in place of a view and inspect receives nullptr.
    s.runAndLook([](ListView* v) { EXPECT_EQ(v, nullptr); });
    EXPECT_EQ(s.prompt.texts(), QStringList{u"指定された範囲の仕入データがありません"_s});
    // Cleared so that the count of messages below covers the second F10 alone.
    s.prompt.clear();

    storetest::control<QLineEdit>(w, "txtDateE")->setFocus();
    // Typing starts at the first position and overwrites the date there; the eight digits fill in
    // around the slashes.
    storetest::control<QLineEdit>(w, "txtDateE")->setCursorPosition(0);
    s.type(u"20080230"_s);
    EXPECT_EQ(storetest::control<QLineEdit>(w, "txtDateE")->text(), u"2008/02/30"_s);
    // 30 February can be typed, as the field checks no calendar. F10 refuses it with one message
    // that names the end date.
    s.runAndLook([](ListView* v) { EXPECT_EQ(v, nullptr); });
    ASSERT_EQ(s.prompt.texts().size(), 1);
    EXPECT_TRUE(s.prompt.texts().first().contains(u"終了日"_s));
    EXPECT_EQ(storetest::control<QLineEdit>(w, "txtDateE")->text(), u"2008/02/30"_s) << "the conditions stay";
    EXPECT_EQ(storetest::control<QButtonGroup>(w, "selectButtons")->checkedId(), 2);
}

// With NetUse on, the register range is visible and takes part in the filter.
TEST(HattyuListMain, RegisterRangeShownAndFilteringInLanMode) {
    Screen s;
    s.fx.setVmpos(u"KIHON"_s, u"NetUse"_s, u"yes"_s);
    // Same goods from registers 0 and 3. The goods view would show 2 pieces if both counted; only
    // register 3 lies in the initial range, so it shows 1.
    s.line(u"2008050100001"_s, u"100000000001"_s, 1, 10, 0);
    s.line(u"2008050100002"_s, u"100000000001"_s, 1, 10, 3);
    TfrmHattyuListMain& w = s.open();
    EXPECT_TRUE(storetest::control<plat::TNumEdit>(w, "txtKyokuS")->isVisible());
    s.choose(storetest::control<QButtonGroup>(w, "outPutButtons"), 2);
    s.runAndLook([&](ListView* v) {
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->objectName(), u"TfrmBarutan"_s);
        EXPECT_EQ(Screen::cell(v, 1, 3), u"1"_s) << "register 0 is outside 1 to 9";
    });
}

// The stocking setting gives the view a smaller fixed size and its own column widths. It is stored
// before open().
TEST(HattyuListMain, CompactViewsWithStocking) {
    Screen s;
    s.fx.setProcura(u"OTHER"_s, u"VMStocking"_s, u"YES"_s);
    s.line(u"2008050100001"_s, u"100000000001"_s, 1, 10);
    s.open();
    s.runAndLook([&](ListView* v) {
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->size(), QSize(780, 550));
        EXPECT_EQ(storetest::control<QTableView>(*v, "grdListMain")->columnWidth(1), 312);
    });
}

namespace {

// Runs step on the next modal window once it is shown (polling, as each dialog opens in its own
// event loop).
void onNextModal(QWidget* current, std::function<void(QWidget*)> step) {
    // Has no parent and removes itself once it has found its window. The lambda holds copies,
    // since it runs long after this function has returned.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, current, step] {
        QWidget* m = QApplication::activeModalWidget();
        // The list view is modal itself, so it is passed as current and skipped; otherwise the
        // step would run on the view instead of the dialog above it.
        if (m && m != current && m->isVisible()) {
            // Stopped before the step runs: if the step opened an event loop of its own, the timer
            // would fire again and repeat it. deleteLater is used because this code runs inside
            // the timer's own signal.
            timer->stop();
            timer->deleteLater();
            step(m);
        }
    });
    timer->start(10);
}

// F9 on the view, then one output of the choice taken with the keyboard (0 print, 1 preview, 2 and
// 3 CSV in CP932 and UTF-8); -1 leaves the choice with Esc.
void f9Choosing(ListView* v, int output) {
    // Set up before F9 is sent, because that key press comes back only after the choice has been
    // closed.
    onNextModal(v, [output](QWidget* choice) {
        if (output < 0) {
            QTest::keyClick(choice, Qt::Key_Escape);
            return;
        }
        // The buttons are picked by position, so the numbers of the outputs depend on the order of
        // the radio buttons in the dialog.
        auto* b = choice->findChildren<QRadioButton*>().at(output);
        b->setFocus();
        // Space checks the button, Return then accepts the dialog.
        QTest::keyClick(b, Qt::Key_Space);
        QTest::keyClick(choice, Qt::Key_Return);
    });
    QTest::keyClick(storetest::control<QTableView>(*v, "grdListMain"), Qt::Key_F9);
    QApplication::processEvents();
}

// Needs the pdftotext program on the search path. The option -layout keeps the columns in place
// and the final dash sends the text to standard output. If the program cannot start, the wait
// fails the test and the text is empty.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    EXPECT_TRUE(p.waitForFinished(30000));
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

// Goes through F9 three times on one view: leaving the choice, cancelling the file dialog, and
// saving. The first two must leave no file, and the view has to stay open throughout.
TEST(HattyuListMain, F9SavesTheViewAsCsvAndCancelSavesNothing) {
    Screen s;
    s.line(u"2008050100001"_s, u"100000000001"_s, 3, 120);
    s.open();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.csv"_s);
    s.runAndLook([&](ListView* v) {
        ASSERT_NE(v, nullptr);
        // Esc on the choice: the view stays open, nothing is asked and nothing written.
        f9Choosing(v, -1);
        EXPECT_TRUE(v->isVisible());
        EXPECT_TRUE(s.prompt.entries.isEmpty());

        // CSV chosen, the file dialog cancelled: nothing written.
        f9Choosing(v, 3);
        // One entry, the file dialog. No file name is queued yet, so the prompt answers as if the
        // user had cancelled.
        ASSERT_EQ(s.prompt.entries.size(), 1);
        EXPECT_EQ(s.prompt.entries[0].kind, u"save"_s);
        EXPECT_EQ(s.prompt.entries[0].title, u"CSV保存"_s);
        // The suggested name follows the title of the view, so each kind of list proposes its own
        // file.
        EXPECT_EQ(s.prompt.lastSuggested, v->windowTitle() + u".csv"_s);
        ASSERT_EQ(s.prompt.lastFilters.size(), 1);
        EXPECT_EQ(s.prompt.lastFilters[0].patterns, QStringList{u"*.csv"_s});
        EXPECT_FALSE(QFile::exists(path));

        // CSV in UTF-8 under the name the file dialog answers.
        s.prompt.queueFiles({path});
        f9Choosing(v, 3);
        EXPECT_TRUE(v->isVisible());
    });
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Skips the three bytes of the UTF-8 byte order mark, which would otherwise stick to the first
    // column title.
    const QStringList lines = QString::fromUtf8(f.readAll().mid(3)).split(u"\r\n"_s);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], u"商品コード,商品名,第２コード,数量,単価,金額"_s);
    EXPECT_EQ(lines[3], u"100000000001,品1,J001,3,120,360"_s);
}

TEST(HattyuListMain, F9PrintsThroughThePrintDialogAndPreviewsThePages) {
    Screen s;
    s.line(u"2008050100001"_s, u"100000000001"_s, 3, 120);
    s.open();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"list.pdf"_s);
    QList<QPageLayout::Orientation> orientations;
    // Called with each printer before it is used. It sends the output to a PDF file so that the
    // pages can be read back, and notes the orientation the view had set.
    s.prompt.onPrinter = [&](QPrinter& p) {
        orientations << p.pageLayout().orientation();
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
    };
    s.runAndLook([&](ListView* v) {
        ASSERT_NE(v, nullptr);
        // The print dialog cancelled: nothing printed.
        s.prompt.queueAnswers({false});
        f9Choosing(v, 0);
        EXPECT_FALSE(QFile::exists(pdf));

        // Accepted: the pages go to the printer it chose.
        s.prompt.queueAnswers({true});
        f9Choosing(v, 0);
        ASSERT_TRUE(QFile::exists(pdf));
        const QString printed = pdfText(pdf);
        EXPECT_TRUE(printed.contains(u"100000000001"_s)) << printed.toStdString();
        // Removed so that the file found after the preview can only come from the preview.
        ASSERT_TRUE(QFile::remove(pdf));

        // The preview paints the same pages.
        f9Choosing(v, 1);
        ASSERT_TRUE(QFile::exists(pdf)) << "the preview painted no page";
        EXPECT_TRUE(pdfText(pdf).contains(u"100000000001"_s));
        EXPECT_TRUE(v->isVisible());
    });
    QStringList kinds;
    // The cancelled print dialog is recorded too, hence two print entries before the preview.
    for (const auto& e : s.prompt.entries)
        kinds << e.kind;
    EXPECT_EQ(kinds, (QStringList{u"print"_s, u"print"_s, u"preview"_s}));
    // Three printers were handed over, one for each F9, and all of them were already set to
    // landscape.
    EXPECT_EQ(orientations, QList<QPageLayout::Orientation>(3, QPageLayout::Landscape));
}
