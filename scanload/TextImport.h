#pragma once

#include "GoodsFinder.h"
#include "ResultList.h"
#include "ScanloadSettings.h"
#include "StagingTable.h"

#include <core/Database.h>
#include <platform/Clock.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace scanload {

enum class InputKind { Handheld, List };            // grpSyubetsu: ハンディ, 発注点切れ
enum class SupplierChoice { Master, Select, Text }; // grpShiire: マスタ, 選択, テキスト
enum class PriceChoice { Master, Text };            // grpMoney: マスタ, テキスト

// One import as the screen's choices ask for it.
struct ImportRequest {
    InputKind kind = InputKind::Handheld;
    bool append = false; // grpInputDat "追加"; otherwise "新規" replaces the staged rows
    SupplierChoice supplier = SupplierChoice::Master;
    qint64 selectedSupplier = 0; // txtShiireCode, for "選択"
    PriceChoice price = PriceChoice::Master;
    QString fileName;
};

// One line of a reorder-point list as the import stages it: a goods code of any kind and the
// quantity below the reorder point (negative; zero or more is rejected).
struct ListLine {
    QString code;
    qint64 quantity = 0;
};

// The counters after a line.
struct ImportProgress {
    qint64 read = 0;     // 読込件数, headings included
    qint64 valid = 0;    // 有効件数: lines staged
    qint64 rejected = 0; // 未変換件数
    qsizetype line = 0;  // lines done
    qsizetype lineCount = 0;
};

struct ImportOutcome {
    enum class Status {
        Done,                // staged and committed; the result file was written
        ResultFileError,     // staged and committed, but the result file could not be written
        SupplierStopped,     // EOS mode, "選択" of a supplier whose dealings are stopped: nothing read
        TextSupplierForList, // "テキスト" suppliers with a reorder-point list: nothing read
        FileUnreadable,
        EmptyFile,
        NotHandheld,     // the first line is neither 28 nor 53 bytes long
        NotList,         // a list line without 11 fields
        ConversionError, // a field that must be a digit is not
    };
    Status status = Status::Done;
    QString message; // the box text of every status but Done
    ImportProgress counts;
    QStringList lines;  // the result list as txtMsg shows it
    QString resultFile; // the file written
    // Rows were committed to the staging table (Done, ResultFileError).
    bool committed() const { return status == Status::Done || status == Status::ResultFileError; }
};

// The import: reads a handheld data file or a reorder-point list, checks every line against the
// goods master and the suppliers, stages the accepted lines and lists the rejected ones. The whole
// import is one transaction, the emptying of the staging table for "新規" included: an import that
// stops (a file of the wrong kind, a conversion error, an engine error) leaves the staged rows as
// they were. The result file is written after the commit.
class TextImport {
public:
    struct Observer {
        std::function<void(const QStringList&)> linesAdded;       // new lines of the result list
        std::function<void(const ImportProgress&)> lineProcessed; // after every line
    };

    // Texts of the boxes.
    static QString supplierStoppedText() {
        return QStringLiteral("取引が中止されている仕入先になるため発注できません");
    }
    static QString notHandheldText() { return QStringLiteral("ハンディデータではありません"); }
    static QString notListText() { return QStringLiteral("発注点切れデータではありません"); }
    static QString textSupplierForListText();
    static QString emptyFileText() { return QStringLiteral("指定されたファイルにデータがありません"); }

    // The largest supplier code a line can name; quantities and amounts are held to the limits of
    // the order lines (orders::limits).
    static constexpr qint64 MaxSupplier = 9999;

    TextImport(core::Database& db, const ScanloadSettings& settings, const plat::Clock& clock,
               const QString& installDir);

    // Runs one import. Engine errors throw core::DbError after the rollback.
    ImportOutcome run(const ImportRequest& request, const Observer& observer = {});
    // Stages lines of a reorder-point list that come from elsewhere than a file (the order
    // proposals) exactly as run() stages a list's lines: the same checks, テキスト種別 1, one
    // transaction with the emptying of "新規", and the result list saved as an IB file. The
    // request's kind must be InputKind::List; its file name is not read. The lines are asked for
    // once the transaction holds the write lock (after the emptying of "新規"), so what they are
    // worked out from cannot change before they are committed.
    ImportOutcome stageList(const ImportRequest& request,
                            const std::function<std::vector<ListLine>()>& linesUnderLock,
                            const Observer& observer = {});

    // The lines of a file: LF or CR LF line ends, the line end after the last line optional.
    static QList<QByteArray> splitLines(const QByteArray& bytes);

private:
    class Run;

    core::Database& m_db;
    const ScanloadSettings& m_settings;
    const plat::Clock& m_clock;
    QString m_installDir;
};

} // namespace scanload
