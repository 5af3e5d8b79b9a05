// Slip printing benchmark: an order slip of 1,200 lines (100 pages) read from a SQLite store,
// filled into pages and painted to a PDF file, as F10 prints it. Prints
//   print/order_form_100_pages: ms_per_page=… read_ms=… fill_ms=… paint_ms=… pdf_kb=… peak_rss_mb=…
// with the medians of the rounds; the goal is under 20 ms a page.
//
//   print_order_form_bench [--rounds N]

#include <formprint/Hattyusyo.h>
#include <formprint/SlipPages.h>
#include <formprint/SlipReader.h>
#include <platform/Clock.h>

#include <core/Database.h>
#include <core/Schema.h>
#include <platform/widgets/Fonts.h>

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Twelve lines to a page make the 100 pages that main checks for, so a change here needs a change
// there and in the printed name.
constexpr int Lines = 1200;
const QString SlipNo = u"2008050100001"_s;

// With the default five rounds this is the third smallest time; with an even count it is the upper
// of the two middle ones.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The tables must exist before the rows go in. One transaction holds the inserts, which spares a
// commit for each of the 1,200 lines.
void fillStore(core::Database& db) {
    core::schema::create(db);
    core::WriteTransaction tx(db);
    db.exec(u"INSERT INTO Shiire (仕入先コード, 仕入先名１, 郵便番号, 住所１, 住所２, 仕入先担当, ＴＥＬ, "
            u"ＦＡＸ) "
            "VALUES (1, '東京商事', '1000001', '東京都千代田区丸の内１－１', '東京ビル３階', '鈴木', "
            "'03-1111-2222', '03-1111-3333')"_s);
    db.exec(u"INSERT INTO Shop (ＳＨＯＰコード, 店舗名, 郵便番号, 住所, ＴＥＬ, 通信用ＴＥＬ) VALUES "
            "('0001', '本店', '1050001', '東京都港区１－２', '03-4444-5555', '03-4444-6666')"_s);
    // The shop the lines are delivered to, with nothing but a name; the ordering shop 0001 above
    // has its address and telephone numbers.
    db.exec(u"INSERT INTO Shop (ＳＨＯＰコード, 店舗名) VALUES ('0002', '駅前店')"_s);
    db.exec(u"INSERT INTO Staff (担当者コード, 担当者名) VALUES (1, '山田太郎')"_s);
    QSqlQuery q = db.prepare(
        u"INSERT INTO Hattyu (処理ナンバー, 発注番号, ＪＡＮ, 商品コード, インストアコード, 型番1, 商品名, "
        u"メーカー名, "
        "発注数, 発注単価, 発注金額, 合計仕入数, 仕入先コード, 仕入先名, 入荷予定日, 担当者, 自店コード, "
        "納入先店舗コード, 行番号) VALUES (:No, :Slip, :Jan, :Code, :Instore, :Kataban, :Name, :Maker, :Qty, "
        ":Price, :Amount, 0, 1, '東京商事', :Delivery, '1', '0001', '0002', :Line)"_s);
    for (int k = 1; k <= Lines; ++k) {
        q.bindValue(u":No"_s, qint64(k));
        q.bindValue(u":Slip"_s, SlipNo);
        q.bindValue(u":Jan"_s, u"49%1"_s.arg(k, 11, 10, QLatin1Char('0')));
        q.bindValue(u":Code"_s, u"1%1"_s.arg(k, 11, 10, QLatin1Char('0')));
        q.bindValue(u":Instore"_s, u"21%1"_s.arg(k, 11, 10, QLatin1Char('0')));
        q.bindValue(u":Kataban"_s, u"KT-%1"_s.arg(k));
        q.bindValue(u":Name"_s, u"チョコレート　ミルク　５０ｇ　%1"_s.arg(k));
        q.bindValue(u":Maker"_s, u"サンプル製菓"_s);
        q.bindValue(u":Qty"_s, qint64(k % 50 + 1));
        q.bindValue(u":Price"_s, qint64(120 + k));
        q.bindValue(u":Amount"_s, qint64(k % 50 + 1) * (120 + k));
        q.bindValue(u":Delivery"_s, QDate(2008, 5, 2));
        // Line numbers stay within 1 to 200, so each occurs six times on this slip; the processing
        // number is what tells the rows apart.
        q.bindValue(u":Line"_s, qint64(k % 200 + 1));
        core::Database::run(q);
    }
    tx.commit();
}

} // namespace

int main(int argc, char** argv) {
    plat::nameLocalZone(); // as every program does at its start
    // Has to be set before the application object is made, because Qt chooses its platform there.
    // A platform already given in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    plat::fonts::installSubstitutions();
    int rounds = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i)
        if (args[i] == u"--rounds" && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());

    // Declared before the database, so the connection is closed before the folder with the store
    // and the PDF files is removed.
    QTemporaryDir dir;
    core::DatabaseConfig cfg;
    cfg.path = dir.filePath(u"VMPOS.sqlite"_s);
    core::Database db(cfg, u"print_bench"_s);
    db.open();
    fillStore(db);

    formprint::FormprintSettings settings;
    settings.taxRate = 10;
    settings.stampHeaders = {u"社長"_s, u"部長"_s, u"課長"_s, u"係長"_s, u"担当"_s};
    const QStringList remarks{u"備考：納品の際はご連絡ください"_s, u"二行目"_s, {}, {}, u"以上"_s};
    QImage logo(640, 200, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    const formprint::TfrmHattyusyo report(settings);

    // The total is kept per round, because the median of the sums need not equal the sum of the
    // three medians; ms_per_page comes from it.
    std::vector<double> read, fill, paint, total;
    qint64 pdfBytes = 0;
    int pages = 0;
    for (int r = 0; r < rounds + 1; ++r) {
        QElapsedTimer t;
        t.start();
        const formprint::SlipSource source = formprint::SlipReader(db).read(SlipNo);
        const double readMs = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        const formprint::PrintedSlip slip =
            formprint::fillPages(source, core::SlipKind::Order, settings, remarks, true);
        const double fillMs = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        const QString pdf = dir.filePath(u"slip%1.pdf"_s.arg(r));
        // Creating and setting up the printer falls within the paint time, as the timer was
        // restarted just before.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        formprint::TfrmHattyusyo::setUpPrinter(printer);
        if (!report.print(printer, slip, logo)) {
            std::fprintf(stderr, "printing to %s failed\n", qPrintable(pdf));
            return 1;
        }
        const double paintMs = double(t.nsecsElapsed()) / 1e6;
        pages = int(slip.pages.size());
        pdfBytes = QFileInfo(pdf).size();
        if (r == 0)
            continue; // the first round loads the fonts
        read.push_back(readMs);
        fill.push_back(fillMs);
        paint.push_back(paintMs);
        total.push_back(readMs + fillMs + paintMs);
    }
    // The time per page is divided by this count, so a slip that fills a different number of pages
    // would give a figure that cannot be compared.
    if (pages != 100) {
        std::fprintf(stderr, "expected 100 pages, printed %d\n", pages);
        return 1;
    }
    // The peak belongs to the whole process, including filling the store and the warm-up round.
    // Linux reports it in KiB, hence the division by 1024 for MB.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "print/order_form_100_pages: ms_per_page=%.2f read_ms=%.1f fill_ms=%.1f paint_ms=%.1f pdf_kb=%lld "
        "peak_rss_mb=%.1f\n",
        median(total) / pages, median(read), median(fill), median(paint), pdfBytes / 1024,
        double(usage.ru_maxrss) / 1024.0);
    return 0;
}
