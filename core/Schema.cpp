#include "Schema.h"

#include "SlipNumber.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace core::schema {

namespace {

using T = Field::Type;

Field text(const QString& name, int width = 0) {
    return {name, T::Text, width};
}
Field integer(const QString& name) {
    return {name, T::Integer, 0};
}
Field date(const QString& name) {
    return {name, T::Date, 0};
}
Field timestamp(const QString& name) {
    return {name, T::Timestamp, 0};
}
Field boolean(const QString& name) {
    return {name, T::Boolean, 0};
}

// Fields "<prefix><n><suffix>" for n = 1 … count, all integers.
void appendNumbered(QList<Field>& fields, const QString& prefix, int count, const QString& suffix) {
    for (int n = 1; n <= count; ++n)
        fields.append(integer(prefix + QString::number(n) + suffix));
}

Table hattyu() {
    Table t;
    t.name = QStringLiteral("Hattyu");
    t.fields = {
        integer(u"処理ナンバー"_s),
        text(u"発注番号"_s, 13),
        text(u"ＪＡＮ"_s),
        text(u"商品コード"_s),
        text(u"インストアコード"_s),
        date(u"取込日"_s),
        integer(u"発注数"_s),
        integer(u"発注単価"_s),
        integer(u"発注金額"_s),
        date(u"発注日"_s),
        integer(u"今回仕入数"_s),
        integer(u"今回仕入金額"_s),
        date(u"仕入日"_s),
        integer(u"合計仕入数"_s),
        integer(u"合計仕入金額"_s),
        date(u"中止日"_s),
        boolean(u"仕入フラグ"_s),
        boolean(u"中止フラグ"_s),
        boolean(u"在庫反映フラグ"_s),
        boolean(u"過剰仕入フラグ"_s),
        text(u"型番1"_s),
        text(u"型番2"_s),
        text(u"商品名"_s),
        text(u"メーカーコード"_s),
        text(u"メーカー名"_s),
        integer(u"仕入先コード"_s),
        text(u"仕入先名"_s),
        date(u"入力発注日"_s),
        date(u"入荷予定日"_s),
        date(u"入力検品日"_s),
        boolean(u"検品済フラグ"_s),
        text(u"担当者"_s),
        integer(u"レジ番号"_s),
        boolean(u"削除対象フラグ"_s),
        integer(u"行番号"_s),
        boolean(u"印刷済みフラグ"_s),
        text(u"納入先店舗コード"_s, 4),
        text(u"自店コード"_s),
        text(u"バーコード"_s),
    };
    t.primaryKey = {u"処理ナンバー"_s};
    t.indexes = {
        {QStringLiteral("IdxHattyuNo"), {u"発注番号"_s}},
        {QStringLiteral("IdxHattyuGoods"), {u"商品コード"_s}},
        // The open order quantity of a goods, read from the index alone.
        {QStringLiteral("IdxHattyuOrderQty"),
         {u"商品コード"_s, u"発注数"_s, u"合計仕入数"_s},
         core::kindCondition(core::SlipKind::Order)},
        {QStringLiteral("IdxHattyuTorikomi"), {u"取込日"_s}},
        {QStringLiteral("IdxHattyuShiire"), {u"仕入先コード"_s}},
        // The lists over a range of order, purchase or expected delivery dates.
        {QStringLiteral("IdxHattyuHatsuDay"), {u"発注日"_s}},
        {QStringLiteral("IdxHattyuShiireDay"), {u"仕入日"_s}},
        {QStringLiteral("IdxHattyuYoteiDay"), {u"入荷予定日"_s}},
    };
    return t;
}

Table goodsMst() {
    Table t;
    t.name = QStringLiteral("GoodsMst");
    t.fields = {
        text(u"商品コード"_s), text(u"ＪＡＮ"_s), text(u"インストアコード"_s), text(u"バーコード"_s),
        text(u"型番１"_s),     text(u"型番２"_s), text(u"商品名"_s),           text(u"商品名サブ"_s),
        text(u"商品名カナ"_s), date(u"登録日"_s), date(u"発売日"_s),           timestamp(u"価格設定日"_s),
        text(u"容量"_s),       text(u"品状態"_s),
    };
    for (int n = 1; n <= 10; ++n)
        t.fields.append(integer(priceField(n)));
    t.fields += {
        text(u"メーカー"_s),   integer(u"仕入先コード"_s), integer(u"ジャンルサブ"_s),
        text(u"部門コード"_s), integer(u"税種別"_s),       integer(u"バーコード発行数"_s),
    };
    t.primaryKey = {u"商品コード"_s};
    t.indexes = {
        {QStringLiteral("IdxJAN"), {u"ＪＡＮ"_s}},
        {QStringLiteral("IdxInstore"), {u"インストアコード"_s}},
        {QStringLiteral("IdxBarCode"), {u"バーコード"_s}},
        {QStringLiteral("IdxKataban"), {u"型番１"_s}},
        // 商品コード orders goods of the same kana name, so a screen of the kana search is read
        // straight from the index.
        {QStringLiteral("IdxKana"), {u"商品名カナ"_s, u"商品コード"_s}},
        // The goods search by name and by supplier (in goods code order).
        {QStringLiteral("IdxGoodsName"), {u"商品名"_s}},
        // The name search lists in goods code order: the goods whose name begins with the first
        // one or two characters of the text, in that order, holding the columns of the screen, so
        // a screen is read from the index alone (and PostgreSQL prefers it to walking the goods
        // code index with a filter).
        {QStringLiteral("IdxGoodsNameHead1"),
         {u"(substr(商品名, 1, 1))"_s, u"商品コード"_s, u"商品名"_s, u"商品名カナ"_s, u"ＪＡＮ"_s,
          u"型番１"_s}},
        {QStringLiteral("IdxGoodsNameHead2"),
         {u"(substr(商品名, 1, 2))"_s, u"商品コード"_s, u"商品名"_s, u"商品名カナ"_s, u"ＪＡＮ"_s,
          u"型番１"_s}},
        {QStringLiteral("IdxGoodsShiire"), {u"仕入先コード"_s, u"商品コード"_s}},
    };
    return t;
}

Table goodsSub() {
    Table t;
    t.name = QStringLiteral("GoodsSub");
    t.fields = {
        text(u"商品コード"_s),      integer(u"在庫"_s),     integer(u"在庫金額"_s),
        integer(u"仕入累計金額"_s), integer(u"総仕入数"_s),
    };
    appendNumbered(t.fields, u"仕入数"_s, 8, u"週"_s);
    appendNumbered(t.fields, u"販売数"_s, 8, u"週"_s);
    appendNumbered(t.fields, u"仕入数"_s, 12, u"月"_s);
    appendNumbered(t.fields, u"販売数"_s, 12, u"月"_s);
    appendNumbered(t.fields, u"在庫数"_s, 12, u"月"_s);
    t.primaryKey = {u"商品コード"_s};
    return t;
}

Table shiire() {
    Table t;
    t.name = QStringLiteral("Shiire");
    t.fields = {
        integer(u"仕入先コード"_s), text(u"仕入先名１"_s), text(u"取引区分"_s),   text(u"郵便番号"_s),
        text(u"住所１"_s),          text(u"住所２"_s),     text(u"仕入先担当"_s), text(u"ＴＥＬ"_s),
        text(u"ＴＥＬ２"_s),        text(u"ＦＡＸ"_s),     text(u"備考"_s),
    };
    t.primaryKey = {u"仕入先コード"_s};
    return t;
}

Table shop() {
    Table t;
    t.name = QStringLiteral("Shop");
    t.fields = {
        text(u"ＳＨＯＰコード"_s, 4),
        text(u"店舗名"_s),
        text(u"郵便番号"_s),
        text(u"住所"_s),
        text(u"ＴＥＬ"_s),
        text(u"通信用ＴＥＬ"_s),
    };
    t.primaryKey = {u"ＳＨＯＰコード"_s};
    return t;
}

Table staff() {
    Table t;
    t.name = QStringLiteral("Staff");
    t.fields = {integer(u"担当者コード"_s), text(u"担当者名"_s)};
    t.primaryKey = {u"担当者コード"_s};
    return t;
}

Table maker() {
    Table t;
    t.name = QStringLiteral("Maker");
    t.fields = {integer(u"メーカーコード"_s), text(u"メーカー名"_s)};
    t.primaryKey = {u"メーカーコード"_s};
    t.indexes = {{QStringLiteral("IdxMakerName"), {u"メーカー名"_s}}};
    return t;
}

Table genreMst() {
    Table t;
    t.name = QStringLiteral("GenreMst");
    t.fields = {text(u"部門コード"_s), text(u"Ｒ印刷"_s)};
    t.primaryKey = {u"部門コード"_s};
    return t;
}

// The import staging table: no key. 反映伝票番号 is NULL while a row is not ordered yet and the
// number of the slip that ordered it once it is; the reflect reads and marks the rows not ordered
// by supplier, goods and price.
Table scanload() {
    Table t;
    t.name = QStringLiteral("Scanload");
    t.fields = {
        integer(u"仕入先コード"_s), text(u"商品コード"_s, 12),   integer(u"数量"_s),
        integer(u"単価"_s),         integer(u"合計金額"_s),      integer(u"テキスト種別"_s),
        date(u"テキスト取込日"_s),  text(u"反映伝票番号"_s, 13),
    };
    t.indexes = {{QStringLiteral("IdxScanloadOpen"),
                  {u"仕入先コード"_s, u"商品コード"_s, u"単価"_s},
                  u"反映伝票番号 IS NULL"_s}};
    return t;
}

// The file steps a committed posting still owes (its operation log records, its daily report
// lines), one row per slip: written in the posting's transaction, marked as each step is done,
// removed when all are. A program finishes the rows of its station whose program is gone, after
// claiming them (プロセス番号). The shop's daily report and the station's copy each have a state
// (日報状態, 局日報状態) and, while an update is begun, the bytes it changes (日報変更, 局日報変更);
// a slip the import program reflected in EOS mode owes the EOS file and the FAX list (送信状態).
Table slipFileSteps() {
    Table t;
    t.name = QStringLiteral("SlipFileSteps");
    t.fields = {
        integer(u"記録番号"_s),  integer(u"レジ番号"_s), integer(u"プロセス番号"_s), text(u"営業日"_s, 8),
        text(u"伝票番号"_s, 13), integer(u"ログ位置"_s), text(u"ログ内容"_s),        boolean(u"ログ済"_s),
        text(u"日報内容"_s),     integer(u"日報状態"_s), text(u"日報変更"_s),        integer(u"局日報状態"_s),
        text(u"局日報変更"_s),   integer(u"送信状態"_s),
    };
    t.primaryKey = {u"記録番号"_s};
    t.indexes = {{u"SlipFileSteps_station"_s, {u"レジ番号"_s}}};
    return t;
}

QString columnType(const Dialect& d, const Field& f) {
    switch (f.type) {
    case T::Text:
        return f.width > 0 ? QStringLiteral("VARCHAR(%1)").arg(f.width) : QStringLiteral("TEXT");
    case T::Integer:
        return d.int64Type();
    case T::Date:
        return QStringLiteral("DATE");
    case T::Timestamp:
        return d.timestampType();
    case T::Boolean:
        return d.boolType();
    }
    return QStringLiteral("TEXT");
}

// A column as CREATE TABLE and ALTER TABLE … ADD COLUMN write it.
QString columnDefinition(const Dialect& d, const Table& t, const Field& f) {
    QString col = f.name + u' ' + columnType(d, f);
    if (t.primaryKey.contains(f.name) || (t.name == u"Scanload" && f.name == u"仕入先コード"))
        col += QStringLiteral(" NOT NULL");
    // SQLite does not enforce VARCHAR widths: the check makes both engines refuse the same texts.
    if (f.type == T::Text && f.width > 0)
        col += QStringLiteral(" CHECK (length(%1) <= %2)").arg(f.name).arg(f.width);
    return col;
}

QString createStatement(const Dialect& d, const Table& t) {
    QStringList cols;
    for (const Field& f : t.fields)
        cols << columnDefinition(d, t, f);
    if (!t.primaryKey.isEmpty())
        cols << QStringLiteral("PRIMARY KEY (%1)").arg(t.primaryKey.join(QStringLiteral(", ")));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(t.name, cols.join(QStringLiteral(", ")));
}

const QString versionTable = QStringLiteral("SchemaVersion");

// The oldest version upgrade() brings up.
constexpr int OldestUpgraded = 1;

// Columns added to a table that existed before: each is added where its table lacks it.
struct AddedColumn {
    int version; // the version that added it
    QString table;
    QString field;
};
const QList<AddedColumn>& addedColumns() {
    static const QList<AddedColumn> all = {
        {3, u"Scanload"_s, u"反映伝票番号"_s},    {3, u"SlipFileSteps"_s, u"日報状態"_s},
        {3, u"SlipFileSteps"_s, u"日報変更"_s},   {3, u"SlipFileSteps"_s, u"局日報状態"_s},
        {3, u"SlipFileSteps"_s, u"局日報変更"_s}, {3, u"SlipFileSteps"_s, u"送信状態"_s},
    };
    return all;
}

QStringList existingTables(const Database& db) {
    QStringList names;
    for (QString n : db.handle().tables(QSql::Tables)) {
        // PostgreSQL lists tables outside the search path as "schema.table".
        const qsizetype dot = n.lastIndexOf(u'.');
        if (dot >= 0)
            n = n.mid(dot + 1);
        names << n.toLower();
    }
    return names;
}

} // namespace

QString priceField(int level) {
    QString digits = QString::number(level);
    for (QChar& c : digits)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return u"金額"_s + digits;
}

const Field* Table::field(const QString& fieldName) const {
    for (const Field& f : fields)
        if (f.name == fieldName)
            return &f;
    return nullptr;
}

const QList<Table>& tables() {
    static const QList<Table> all = {hattyu(), goodsMst(), goodsSub(), shiire(),   shop(),
                                     staff(),  maker(),    genreMst(), scanload(), slipFileSteps()};
    return all;
}

QString Index::createStatement(const QString& table) const {
    QString sql =
        QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)").arg(name, table, fields.join(u", "_s));
    if (!where.isEmpty())
        sql += u" WHERE "_s + where;
    return sql;
}

const Table* table(const QString& name) {
    QString n = name.trimmed();
    if (n.endsWith(QStringLiteral(".DB"), Qt::CaseInsensitive))
        n.chop(3);
    for (const Table& t : tables())
        if (t.name.compare(n, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

namespace {

// Every table and index that is not there yet, in the caller's transaction.
void createMissing(Database& db) {
    const Dialect& d = db.dialect();
    for (const Table& t : tables()) {
        db.exec(createStatement(d, t));
        for (const Index& i : t.indexes)
            db.exec(i.createStatement(t.name));
    }
}

void recordVersion(Database& db) {
    db.exec(QStringLiteral("DELETE FROM SchemaVersion"));
    db.exec(QStringLiteral("INSERT INTO SchemaVersion (version) VALUES (:Version)"),
            {{QStringLiteral(":Version"), qint64(Version)}});
}

// Every column of addedColumns() its table lacks, in the caller's transaction. A table created
// since has them all already.
void addMissingColumns(Database& db) {
    const QStringList have = existingTables(db);
    for (const AddedColumn& c : addedColumns()) {
        const Table* t = table(c.table);
        if (!have.contains(t->name.toLower()) || db.handle().record(t->name.toLower()).contains(c.field))
            continue;
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                    .arg(t->name, columnDefinition(db.dialect(), *t, *t->field(c.field))));
    }
}

} // namespace

void upgrade(Database& db) {
    if (!existingTables(db).contains(versionTable.toLower()))
        return;
    WriteTransaction tx(db);
    // Version 2 added SlipFileSteps and the date indexes the lists read; version 3 the columns of
    // addedColumns() and the staging table's index.
    const qint64 v = db.scalar(QStringLiteral("SELECT MAX(version) FROM SchemaVersion")).toLongLong();
    if (v < OldestUpgraded || v >= Version)
        return;
    addMissingColumns(db);
    createMissing(db);
    recordVersion(db);
    tx.commit();
}

void create(Database& db) {
    WriteTransaction tx(db);
    // Tables of an older version that are there already get the columns added since, so the
    // version recorded holds for every table.
    addMissingColumns(db);
    createMissing(db);
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS SchemaVersion (version BIGINT NOT NULL)"));
    recordVersion(db);
    tx.commit();
}

QStringList missingTables(const Database& db) {
    const QStringList have = existingTables(db);
    QStringList missing;
    for (const Table& t : tables())
        if (!have.contains(t.name.toLower()))
            missing << t.name;
    if (!have.contains(versionTable.toLower()))
        missing << versionTable;
    return missing;
}

bool isEmpty(const Database& db) {
    const QStringList have = existingTables(db);
    for (const Table& t : tables()) {
        if (!have.contains(t.name.toLower()))
            continue;
        if (db.scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(t.name)).isValid())
            return false;
    }
    return true;
}

void requireComplete(const Database& db) {
    const QStringList missing = missingTables(db);
    if (!missing.isEmpty())
        throw SetupError(QStringLiteral("店舗データベース %1 にテーブル %2 がありません\n"
                                        "管理者が storedb init で作成してください")
                             .arg(db.config().describe(), missing.join(QStringLiteral("、"))));
    const QVariant v = db.scalar(QStringLiteral("SELECT MAX(version) FROM SchemaVersion"));
    if (v.isNull() || v.toLongLong() != Version)
        throw SetupError(
            QStringLiteral(
                "店舗データベース %1 のスキーマの版 %2 はこのプログラムでは使えません（必要な版：%3）")
                .arg(db.config().describe(), v.isNull() ? QStringLiteral("？") : v.toString())
                .arg(Version));
}

} // namespace core::schema
