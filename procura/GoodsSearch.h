#pragma once

#include <core/Database.h>

#include <QList>
#include <QString>

#include <optional>

namespace procura {

// The goods search of the F6 window: goods whose name, kana name or model number begins with the
// typed text, or goods of one supplier. Results come in a defined order (商品コード; the kana
// search in kana order, so its first row is the nearest key at or after the text) and are read a
// screen at a time, so a master of a million goods shows its first screen at once. The typed text
// is always a bound value: quotes, "%" and "_" in it are compared as characters.
class GoodsSearch {
public:
    enum class Field { Name, Kana, Model, Supplier }; // 商品名, カナ, 型番１, 仕入先コード

    // One row of the search grid.
    struct Row {
        QString code;   // 商品コード
        QString kana;   // 商品名カナ
        QString name;   // 商品名
        QString jan;    // ＪＡＮ
        QString model1; // 型番１
        bool operator==(const Row&) const = default;
    };

    static constexpr int ScreenRows = 100;

    explicit GoodsSearch(const core::Database& db);

    // The most characters the search box takes for a field: 20, 10, 18, 5.
    static int maxLength(Field field);
    // A supplier text that is not a whole number.
    static QString notNumberMessage(const QString& text);

    // Starts a search. An empty text selects the goods whose field is empty, except for the
    // supplier, where it selects every goods. A supplier text that is not a whole number starts
    // nothing: false, with the message in *error. Throws core::DbError.
    bool start(Field field, const QString& text, QString* error = nullptr);
    // The next rows of the search in its order, at most count; fewer (or none) at its end.
    // Throws core::DbError.
    QList<Row> fetch(int count = ScreenRows);
    bool atEnd() const { return m_atEnd; }

    // A name or model prefix with at least this many goods is read in goods code order.
    static constexpr qint64 DenseMatches = 2000;

private:
    // How many goods the prefix of the search's field holds, counted on its index up to cap.
    qint64 countUpTo(const QString& column, qint64 cap);

    const core::Database& m_db;
    Field m_field = Field::Name;
    QString m_text;
    qint64 m_supplier = 0;
    bool m_started = false;
    bool m_atEnd = true;
    std::optional<Row> m_last;   // the last row handed out: the next screen starts after it
    std::optional<bool> m_dense; // the prefix is shared by DenseMatches goods or more
};

} // namespace procura
