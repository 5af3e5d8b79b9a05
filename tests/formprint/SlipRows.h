#pragma once

// Slip rows in the transaction table, as the order entry program posts them, for the slip
// printing tests.
#include <support/StoreFixture.h>

#include <QDate>
#include <QVariant>

namespace formprinttest {

struct SlipRow {
    QString slip{};                                 // 発注番号
    QString maker = QStringLiteral("サンプル製菓"); // メーカー名; a null QVariant below for none
    qint64 quantity = 1;                            // 発注数, or 今回仕入数 of a return
    qint64 price = 100;                             // 発注単価
    QString supplierName = QStringLiteral("東京商事");
    qint64 supplier = 1;
    QString name{};         // 商品名; "商品<n>" when empty
    bool makerNull = false; // メーカー名 NULL instead of the text
};

// Writes rows with consecutive processing numbers; the order amounts or the return amounts are
// quantity × price by the slip's kind digit.
class SlipRows {
public:
    explicit SlipRows(storetest::StoreFixture& fx) : m_fx(fx) {}

    void add(const SlipRow& r) {
        ++m_no;
        const bool ret = r.slip.size() > 8 && r.slip[8] == u'3';
        const QString name = r.name.isEmpty() ? QStringLiteral("商品%1").arg(m_no) : r.name;
        const QVariant maker = r.makerNull ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.maker);
        std::vector<std::pair<QString, QVariant>> v{
            {QStringLiteral("処理ナンバー"), m_no},
            {QStringLiteral("発注番号"), r.slip},
            {QStringLiteral("ＪＡＮ"), QStringLiteral("49%1").arg(m_no, 11, 10, QLatin1Char('0'))},
            {QStringLiteral("商品コード"), QStringLiteral("1%1").arg(m_no, 11, 10, QLatin1Char('0'))},
            {QStringLiteral("インストアコード"), QStringLiteral("21%1").arg(m_no, 11, 10, QLatin1Char('0'))},
            {QStringLiteral("バーコード"), QStringLiteral("BC%1").arg(m_no)},
            {QStringLiteral("型番1"), QStringLiteral("KT-%1").arg(m_no)},
            {QStringLiteral("商品名"), name},
            {QStringLiteral("メーカー名"), maker},
            {QStringLiteral("発注単価"), r.price},
            {QStringLiteral("仕入先コード"), r.supplier},
            {QStringLiteral("仕入先名"), r.supplierName},
            {QStringLiteral("担当者"), QStringLiteral("1")},
            {QStringLiteral("自店コード"), QStringLiteral("0001")},
            {QStringLiteral("行番号"), m_no},
        };
        if (ret) {
            v.emplace_back(QStringLiteral("今回仕入数"), r.quantity);
            v.emplace_back(QStringLiteral("今回仕入金額"), r.quantity * r.price);
        } else {
            v.emplace_back(QStringLiteral("発注数"), r.quantity);
            v.emplace_back(QStringLiteral("発注金額"), r.quantity * r.price);
            v.emplace_back(QStringLiteral("合計仕入数"), qint64(0));
            v.emplace_back(QStringLiteral("納入先店舗コード"), QStringLiteral("0002"));
            v.emplace_back(QStringLiteral("入荷予定日"), QDate(2008, 5, 2));
        }
        m_fx.insert(QStringLiteral("Hattyu"), v);
        // A bound empty text arrives as NULL: an empty maker name is written by the statement.
        if (!r.makerNull && r.maker.isEmpty())
            m_fx.db().exec(QStringLiteral("UPDATE Hattyu SET メーカー名 = '' WHERE 処理ナンバー = :No"),
                           {{QStringLiteral(":No"), m_no}});
    }
    // n lines of one slip, quantity k and price 100 × k for line k.
    void lines(const QString& slip, int n) {
        for (int k = 1; k <= n; ++k)
            add({.slip = slip, .quantity = k, .price = 100 * qint64(k)});
    }
    qint64 last() const { return m_no; }

private:
    storetest::StoreFixture& m_fx;
    qint64 m_no = 0;
};

} // namespace formprinttest
