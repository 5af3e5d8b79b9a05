#include "Cli.h"

#include "DemoInstallation.h"
#include "Importer.h"
#include "StoreInit.h"
#include "ToolError.h"
#include "ValueParser.h"

#include <core/Settings.h>

#include <platform/Registry.h>

#include <QElapsedTimer>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace storedb {

Cli::Cli(const plat::Clock& clock, QProcessEnvironment env, QString appDir, QTextStream& out,
         QTextStream& err)
    : m_clock(clock), m_env(std::move(env)), m_appDir(std::move(appDir)), m_out(out), m_err(err) {}

QString Cli::usage() {
    return QString::fromUtf8(
        "使い方:\n"
        "  storedb init [--force]\n"
        "      インストールの設定 (VMPOS.INI [DATABASE]) が指す店舗データベースにテーブルを作ります。\n"
        "      データのあるデータベースには何もしません。--force: テーブルを消して作り直します。\n"
        "  storedb import TABLE FILE.csv\n"
        "      CSV (UTF-8 または CP932、1 行目は項目名) をテーブルに取り込みます。\n"
        "      誤りのある行があれば行番号を示し、何も取り込みません。\n"
        "  storedb demo DIR [--goods N] [--date yyyy-mm-dd] [--slip-program PATH] [--force]\n"
        "      DIR にデモのインストール (レジストリファイル、設定ファイル、日報、SQLite の店舗データベース) "
        "を作ります。\n"
        "      --goods: 商品の数 (既定 3000)  --date: 営業日 (既定 今日)\n"
        "      --slip-program: SlipProgramName にするプログラム (既定 storedb と一緒に作られた Formprint)\n"
        "      --force: 空でないフォルダに作り直します。\n"
        "インストールはレジストリファイル "
        "($VMPOS_REGISTRY、~/.config/velmaro/registry.ini、/etc/velmaro/registry.ini) で探します。\n");
}

int Cli::usageError(const QString& text) {
    m_err << text << u'\n' << usage();
    m_err.flush();
    return Usage;
}

QString Cli::builtProgram(const QString& folder, const QString& name) const {
    for (const QString& candidate :
         {m_appDir + u'/' + name, m_appDir + u"/../../"_s + folder + u'/' + name}) {
        const QFileInfo fi(candidate);
        if (fi.isFile() && fi.isExecutable())
            return fi.canonicalFilePath();
    }
    return {};
}

int Cli::run(const QStringList& args) {
    if (args.isEmpty())
        return usageError(QString::fromUtf8("コマンドを指定してください"));
    const QString command = args.first();
    const QStringList rest = args.mid(1);
    try {
        if (command == u"init")
            return init(rest);
        if (command == u"import")
            return import(rest);
        if (command == u"demo")
            return demo(rest);
        if (command == u"--help" || command == u"-h" || command == u"help") {
            m_out << usage();
            m_out.flush();
            return Ok;
        }
        return usageError(QString::fromUtf8("コマンド %1 はありません").arg(command));
    } catch (const ToolError& e) {
        m_err << e.text() << u'\n';
    } catch (const core::DbError& e) {
        m_err << e.text() << u'\n';
    } catch (const core::SetupError& e) {
        m_err << e.text() << u'\n';
    } catch (const std::exception& e) {
        m_err << QString::fromUtf8(e.what()) << u'\n';
    }
    m_err.flush();
    return Failed;
}

int Cli::init(const QStringList& args) {
    bool force = false;
    for (const QString& a : args) {
        if (a == u"--force")
            force = true;
        else
            return usageError(QString::fromUtf8("init に %1 は指定できません").arg(a));
    }
    const core::Settings settings = core::Settings::load(core::Program::Procura, plat::Registry::load(m_env));
    core::Database db(settings.database, u"storedb"_s);
    db.open();
    const StoreInit::Outcome outcome = StoreInit::run(db, force);
    m_out << (outcome == StoreInit::Outcome::Created
                  ? QString::fromUtf8("店舗データベース %1 にテーブルを作りました\n")
                  : QString::fromUtf8("店舗データベース %1 のテーブルを作り直しました\n"))
                 .arg(db.config().describe());
    m_out.flush();
    return Ok;
}

int Cli::import(const QStringList& args) {
    if (args.size() != 2)
        return usageError(QString::fromUtf8("import にはテーブル名と CSV ファイルを指定してください"));
    const core::Settings settings = core::Settings::load(core::Program::Procura, plat::Registry::load(m_env));
    core::Database db(settings.database, u"storedb"_s);
    db.open();
    try {
        const ImportResult r = Importer(db).importFile(args.at(0), args.at(1));
        m_out << QString::fromUtf8("テーブル %1 に %2 行を取り込みました (%3)\n")
                     .arg(r.table)
                     .arg(r.rows)
                     .arg(r.encoding == CsvReader::Encoding::Utf8 ? u"UTF-8"_s : u"CP932"_s);
        m_out.flush();
        return Ok;
    } catch (const ImportError& e) {
        m_err << QString::fromUtf8("%1: %2。何も取り込んでいません\n").arg(args.at(1), e.text());
        m_err.flush();
        return Failed;
    }
}

int Cli::demo(const QStringList& args) {
    DemoOptions options;
    options.day = m_clock.today();
    bool slipGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == u"--force") {
            options.force = true;
        } else if (a == u"--goods") {
            if (!hasValue)
                return usageError(QString::fromUtf8("--goods には商品の数を付けてください"));
            bool ok = false;
            options.goods = args.at(++i).toLongLong(&ok);
            if (!ok || options.goods < 1 || options.goods > DemoInstallation::MaxGoods)
                return usageError(QString::fromUtf8("--goods %1: 商品の数は 1 から %2 までです")
                                      .arg(args.at(i))
                                      .arg(DemoInstallation::MaxGoods));
        } else if (a == u"--date") {
            if (!hasValue || !ValueParser::parseDate(args.at(i + 1), &options.day))
                return usageError(QString::fromUtf8("--date には yyyy-mm-dd の日付を付けてください"));
            ++i;
        } else if (a == u"--slip-program") {
            if (!hasValue)
                return usageError(QString::fromUtf8("--slip-program にはプログラムのパスを付けてください"));
            options.slipProgram = args.at(++i);
            slipGiven = true;
        } else if (a.startsWith(u"--") || !options.dir.isEmpty()) {
            return usageError(QString::fromUtf8("demo に %1 は指定できません").arg(a));
        } else {
            options.dir = a;
        }
    }
    if (options.dir.isEmpty())
        return usageError(QString::fromUtf8("demo にはインストールを作るフォルダを指定してください"));
    if (!slipGiven)
        options.slipProgram = builtProgram(u"formprint"_s, u"Formprint"_s);

    QElapsedTimer timer;
    timer.start();
    const DemoResult r = DemoInstallation::create(options);
    const double seconds = double(timer.elapsed()) / 1000.0;
    const QString procura = builtProgram(u"procura"_s, u"Procura"_s);
    m_out << QString::fromUtf8("デモのインストールを %1 に作りました (商品 %2、仕入先 %3、メーカー %4、店舗 "
                               "%5、担当者 %6、部門 %7; %8 秒)\n")
                 .arg(r.inst.installDir)
                 .arg(r.counts.goods)
                 .arg(r.counts.suppliers)
                 .arg(r.counts.makers)
                 .arg(r.counts.shops)
                 .arg(r.counts.staff)
                 .arg(r.counts.genres)
                 .arg(seconds, 0, 'f', 1);
    m_out << QString::fromUtf8("レジストリファイル: %1\n").arg(r.registryPath);
    m_out << QString::fromUtf8("プログラムの起動: VMPOS_REGISTRY=%1 %2\n")
                 .arg(r.registryPath, procura.isEmpty() ? u"Procura"_s : procura);
    m_out.flush();
    return Ok;
}

} // namespace storedb
