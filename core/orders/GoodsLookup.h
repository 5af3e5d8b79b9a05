#pragma once

#include "GoodsRow.h"
#include "SlipMode.h"

#include <core/Database.h>

#include <QDateTime>
#include <QList>
#include <QSqlQuery>
#include <QString>

#include <array>
#include <optional>

namespace orders {

// The five goods master fields a typed code is compared with, in the order of the duplicate-code
// window's columns.
enum class CodeField { GoodsCode = 0, Jan = 1, Instore = 2, Barcode = 3, Model1 = 4 };

// The shape of a typed code, which decides the fields it is searched in.
enum class CodeShape {
    Invalid,         // a character other than digits, letters and + - / * ( )
    Mixed,           // holds a letter or one of + - / * ( ): インストアコード, 型番１
    JanDigits,       // 8 or 13 digits: ＪＡＮ, インストアコード, バーコード, 型番１
    GoodsCodeDigits, // 12 digits: 商品コード, インストアコード, バーコード, 型番１
    OtherDigits,     // any other number of digits: インストアコード, バーコード, 型番１
};

// A goods found for a line, with its stock row and its open order quantity.
struct FoundGoods {
    GoodsInfo info;
    bool hasStock = false;  // the goods has its GoodsSub row
    qint64 stock = 0;       // 在庫
    qint64 outstanding = 0; // open order quantity (order mode only; 0 otherwise)
};

// One row of the duplicate-code window: a goods that matched the typed code, and which of its five
// code cells matched (drawn red).
struct Candidate {
    QString code;                  // 商品コード
    QString jan;                   // ＪＡＮ
    QString instore;               // インストアコード
    QString barcode;               // バーコード
    QString model1;                // 型番１
    QString name;                  // 商品名
    std::array<bool, 5> matched{}; // by CodeField
    bool matches(CodeField f) const { return matched[size_t(f)]; }
};

// The outcome of looking up a typed code.
struct LookupResult {
    enum class Status {
        Empty,         // nothing typed: nothing happens
        Found,         // goods holds the goods
        Duplicate,     // several goods match: candidates for the duplicate-code window
        Unregistered,  // "未登録コードです"
        BadCharacters, // "英数字と「+-/*()」以外は入力できません"
        NotFound, // matched only in a field its shape is not searched in: "入力されたコードは存在しません"
    };
    Status status = Status::Empty;
    std::optional<FoundGoods> goods;
    QList<Candidate> candidates; // ordered by 商品コード
    QString message;             // the message box text of a failure, else empty
};

// The goods lookup of line entry: the code typed into a line → the goods, by the count of every
// goods holding the code in any of its five code fields and then the search order of the code's
// shape, with its stock row and its open orders; and the unit price written back. One statement
// answers a lookup: every lookup field has its index, so no lookup scans a table.
class GoodsLookup {
public:
    static QString unregisteredMessage() { return QStringLiteral("未登録コードです"); }
    static QString badCharactersMessage() { return QStringLiteral("英数字と「+-/*()」以外は入力できません"); }
    static QString notFoundMessage() { return QStringLiteral("入力されたコードは存在しません"); }
    static QString noStockMessage() {
        return QStringLiteral("データの整合性が取れてない\nこのデータでは無理");
    }

    explicit GoodsLookup(const core::Database& db);

    static CodeShape shapeOf(const QString& code);
    // The fields a code of that shape is searched in, in order; empty for Invalid.
    static QList<CodeField> searchOrder(CodeShape shape);

    // Looks a typed code up for a line of a slip in that mode. Throws core::DbError.
    LookupResult find(const QString& text, Mode mode);
    // The goods of a 商品コード (the choice of the duplicate-code window, or a loaded slip's line);
    // std::nullopt when the master has no such goods. Throws core::DbError.
    std::optional<FoundGoods> byGoodsCode(const QString& code, Mode mode);
    // The rows of the duplicate-code window for a code, ordered by 商品コード. Throws core::DbError.
    QList<Candidate> candidates(const QString& text);

    // Writes a changed unit price to the goods master: 金額３ and 価格設定日 of the goods.
    // Throws core::DbError.
    void writePrice(const QString& goodsCode, qint64 price, const QDateTime& at);

private:
    // The lookup statement of that condition on the fast path (kept by the connection), run with
    // the code bound to each of its marks.
    core::FastStatement& statement(const QString& where, bool withOutstanding, const QString& code,
                                   int marks);
    static FoundGoods readGoods(const core::FastStatement& q, bool withOutstanding);

    const core::Database& m_db;
    std::optional<QSqlQuery> m_writePrice;
};

} // namespace orders
