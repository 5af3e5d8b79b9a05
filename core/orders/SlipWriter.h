#pragma once

#include "GoodsRow.h"
#include "SlipMode.h"

#include <core/Database.h>
#include <core/Settings.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orders {

// One goods line of the slip as the posting writes it.
struct PostingLine {
    int row = 0;                 // 行番号: the line's number (column 1)
    QString goodsCode;           // 商品コード (the code column)
    qint64 quantity = 0;         // q, column 7
    qint64 price = 0;            // p, column 8
    QString mark;                // column 0: "取消", "増", "減", "金変" in an order correction
    qint64 shownStock = 0;       // column 5: the stock the line shows (logged for orders and corrections)
    qint64 outstanding = 0;      // column 6: the outstanding quantity of a loaded line
    qint64 processingNumber = 0; // 処理ナンバー of the loaded order row (correction, purchase against it)
    qint64 outstandingAmount = 0; // the loaded order row's outstanding amount (correction)
};

// Where the serial of a new slip comes from: the source the settings name (the operation log with
// VMStocking "YES", else the counter file, which the posting then advances), or always the
// operation log (orders made from staged lines; the counter file is left alone).
enum class SerialSource { Settings, Log };

// The slip as the posting needs it: the header's looked-up records and dates, the numbers, the lines.
struct PostingSlip {
    Mode mode = Mode::Order;
    QDate businessDay;        // d
    QDate today;              // 取込日
    int serial = 0;           // the new slip's serial (order, free purchase, return)
    QString loadedSlipNumber; // the loaded order's number (correction, purchase against it); else empty
    QDate orderDate;    // 発注日 of an order; 仕入日 of a return (the hidden order date field: today)
    QDate deliveryDate; // 入荷予定日 of an order (written unless DeliveryDayOff is "YES")
    QDate purchaseDate; // 仕入日 of a purchase
    qint64 supplierCode = 0; // the looked-up supplier
    QString supplierName;
    QString shopCode;  // the looked-up delivery shop, four digits (unused with DeliveredplaceOff "YES")
    QString staffCode; // the looked-up 担当者コード as decimal text
    QString supplierSlipNumber; // txtSDenNo: written as バーコード of purchase rows with 2ndCodeUse "YES"
    int weekNumber = 1;         // 1..8: the weekly purchase field of GoodsSub
    std::vector<PostingLine> lines; // the lines the line check passed, in grid order
    // The delivery date and shop are written as given, whatever DeliveryDayOff and
    // DeliveredplaceOff hide on the order entry screen (orders made from staged lines).
    bool deliveryAsGiven = false;
    // Orders made from staged lines also write 印刷済みフラグ False (and 検品済フラグ False where
    // asked), the maker code "0" for a maker the maker master does not hold, and バーコード as
    // empty text.
    bool fromStaged = false;
    bool stagedUninspected = false;

    // What the operation log takes beyond the rows.
    SerialSource serialSource = SerialSource::Settings;
    bool hasSupplier = true; // the slip record's supplier field holds the code; else it stays empty
    // With LogSubGUse 2 the line records carry the slip's supplier (orders made from staged lines
    // are grouped by it), else the goods master's.
    bool logsSlipSupplier = false;
    // The slip record's total when it is not the sum of the lines' amounts (orders made from staged
    // lines: the staged amounts).
    std::optional<qint64> loggedTotal;
    // The slip's lines go into the EOS order file or the FAX list, which the import program writes
    // after its slips (a file step of its own, orders::OrderFileSteps).
    bool owesOrderFiles = false;

    bool loaded() const { return !loadedSlipNumber.isEmpty(); }
};

// The goods master row of a line as it stood when the slip was posted.
struct PostingGoods {
    GoodsInfo info;
    qint64 genreSub = 0; // ジャンルサブ
    QString makerCode;   // メーカーコード of the first maker of that name; empty when none
};

// What the posting leaves for the journal and the operation log, per line of the slip.
struct PostedLine {
    qint64 stock = 0;       // the stock after the posting; for orders and corrections the stock shown
    qint64 unitCost = 0;    // the stock cost per unit after the posting
    qint64 storedStock = 0; // GoodsSub 在庫 as the posting read it (0 without a stock row)
    std::optional<PostingGoods> goods; // empty when the goods is no longer in the master
};

struct PostingResult {
    QString slipNumber;               // the last posted slip number (the journal and the log print it)
    int serial = 0;                   // its serial
    qint64 firstProcessingNumber = 0; // the first 処理ナンバー written (0: none)
    int rowsAppended = 0;             // rows added to Hattyu (cancelled rows moved count here too)
    int orderRowsUpdated = 0;         // order rows changed in place
    std::vector<PostedLine> lines;    // parallel to PostingSlip::lines
};

// The posting refused the slip before anything was kept: a goods no longer in the master or the
// stock table, or a loaded order row that changed since the slip was loaded. The text names the lines.
class PostingRefused : public core::StoreError {
public:
    explicit PostingRefused(const QString& text) : core::StoreError(text) {}
};

// The four posting procedures: an order appends its rows; an order correction changes or cancels
// the rows of the loaded order; a purchase appends its rows, raises the received totals of the
// loaded order's rows and adds to the stock; a return appends its rows and takes from the stock.
// post() runs inside the caller's write transaction (Database::beginWrite), so that the rows, the
// stock and the slip serial taken with them are kept together or not at all; it takes the
// processing numbers itself. Rows go out in a few multi-row statements per slip.
//
// A goods that left the goods master or the stock table after the line was entered refuses the
// slip (PostingRefused naming each such line), where the posting would have to write it: a row of
// an order, a purchase or a return copies the master's fields, and a purchase or return quantity
// changes the stock row. An order correction needs neither: it writes its rows by 処理ナンバー
// and logs such a line without the goods' codes. Engine errors throw core::DbError.
class SlipWriter {
public:
    SlipWriter(core::Database& db, const core::Settings& settings);
    ~SlipWriter();

    // Sends the reads post() makes of this slip (the goods and stock rows, the row locks, the
    // loaded order's rows, the next processing number), so that inside a Database::Pipeline they
    // go out together with the caller's own reads (the slip serial's); post() takes them. Inside
    // the write transaction, before post() of the same slip object; optional.
    void sendReads(const PostingSlip& slip);
    // Writes the slip. Requires an open write transaction; throws DbError or PostingRefused, after
    // which the caller rolls back. The writes go out together where every statement is a network
    // round trip: a write that fails or changes other rows than it should throws at the latest
    // from the commit (Database::commit()), which then rolls back.
    PostingResult post(const PostingSlip& slip);

    // The Hattyu fields a row appended for the mode carries, in the order the posting writes them.
    static QStringList rowFields(Mode mode);

    // Messages of a refusal.
    static QString goodsMissingLine(int row, const QString& code); // "N行目 … 商品マスタにありません"
    static QString stockMissingLine(int row, const QString& code); // "N行目 … 在庫データがありません"
    static QString orderRowChangedLine(int row, const QString& code);
    static QString refusedHeading(); // first line of a missing-goods refusal
    static QString reloadHint();     // last line of a changed-order refusal

private:
    struct Stock {
        qint64 stock = 0;
        qint64 value = 0;
    };
    struct Goods {
        std::optional<PostingGoods> master;
        std::optional<Stock> stock;
    };

    struct Reads;

    std::vector<Goods> readGoods(const PostingSlip& slip) const;
    void checkGoods(const PostingSlip& slip, const std::vector<Goods>& goods) const;
    // The loaded order rows the posting is about to change (the lines orderRowLines() names).
    void checkOrderRows(const PostingSlip& slip) const;
    qint64 nextProcessingNumber();

    void postOrder(const PostingSlip& slip, const std::vector<Goods>& goods, PostingResult& r);
    void postCorrection(const PostingSlip& slip, const std::vector<Goods>& goods, PostingResult& r);
    void postPurchase(const PostingSlip& slip, const std::vector<Goods>& goods, PostingResult& r);
    void postReturn(const PostingSlip& slip, const std::vector<Goods>& goods, PostingResult& r);

    // Appends one row per listed line with the fields of the slip's mode.
    void appendRows(const PostingSlip& slip, const std::vector<Goods>& goods, const std::vector<int>& lines,
                    const QString& slipNumber, PostingResult& r);
    // Writes the stock of every line of a purchase or return and fills the per-line values.
    void writeStock(const PostingSlip& slip, const std::vector<Goods>& goods, PostingResult& r);
    void setSupplierOfGoods(const PostingSlip& slip, const std::vector<int>& lines);

    core::Database& m_db;
    const core::Settings& m_settings;
    std::unique_ptr<Reads> m_reads; // sent for the slip being posted
};

} // namespace orders
