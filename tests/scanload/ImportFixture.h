/*
 * Builds the input of handheld and list imports and runs them against a store, so that a test
 * states its records as text and checks the rows staged from them. The record helpers lay out
 * fixed-width CP932 lines; the write helpers put lines into a numbered file under the store's
 * root, and handheld and list turn its path into a request for run. The staged rows are read back
 * through the same database, which carries over from one run to the next.
 */
#pragma once

// A store fixture with the import program's settings and helpers to write its input files.
#include <scanload/ScanloadSettings.h>
#include <scanload/StagingTable.h>
#include <scanload/TextImport.h>

#include <platform/Cp932.h>
#include <support/StoreFixture.h>

#include <QFile>

#include <gtest/gtest.h>

namespace scanloadtest {

// A 28-byte handheld record: code (15, left), quantity (5, right), price (6, right), attribute, filler.
inline QByteArray record28(const QString& code, const QString& qty, const QString& price,
                           const QString& attr = QStringLiteral("4")) {
    // The widths count characters and nothing is cut: a code over 15 characters, or one with
    // two-byte characters, makes the record longer than 28 bytes.
    const QString s = code.leftJustified(15, u' ') + qty.rightJustified(5, u' ') +
                      price.rightJustified(6, u' ') + attr + u' ';
    return plat::cp932::encode(s);
}

// A 53-byte handheld record: supplier (10, right), code (15), quantity (5), price (6), attribute,
// a digit at 38, 14 unread bytes, a digit at 53.
inline QByteArray record53(const QString& supplier, const QString& code, const QString& qty,
                           const QString& price, const QString& attr = QStringLiteral("4"),
                           const QString& d38 = QStringLiteral("0"),
                           const QString& d53 = QStringLiteral("0")) {
    // The fields before d38 take 10 + 15 + 5 + 6 + 1 = 37 bytes, which puts d38 at the 38th byte
    // and d53 at the last.
    const QString s = supplier.rightJustified(10, u' ') + code.leftJustified(15, u' ') +
                      qty.rightJustified(5, u' ') + price.rightJustified(6, u' ') + attr + d38 +
                      QString(14, u' ') + d53;
    return plat::cp932::encode(s);
}

struct ImportFixture {
    storetest::StoreFixture fx;
    scanload::ScanloadSettings settings;
    int files = 0;

    ImportFixture() { settings.orderPrice = 3; }

    // Writes the lines, each ended by eol, to a new file of the installation.
    QString write(const QList<QByteArray>& lines, const QByteArray& eol = "\r\n") {
        // The counter goes up before use, so the first file is input1.DAT and a later write never
        // replaces an earlier input.
        const QString path = fx.root() + QStringLiteral("/input%1.DAT").arg(++files);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        for (const QByteArray& l : lines)
            f.write(l + eol);
        return path;
    }
    QString writeList(const QStringList& lines) {
        QList<QByteArray> bytes;
        for (const QString& l : lines)
            bytes << plat::cp932::encode(l);
        return write(bytes);
    }

    scanload::ImportOutcome run(const scanload::ImportRequest& req,
                                const scanload::TextImport::Observer& obs = {}) {
        // Built anew for each run, so a test may change the settings between two runs.
        scanload::TextImport imp(fx.db(), settings, fx.clock(), fx.installDir());
        return imp.run(req, obs);
    }
    scanload::ImportOutcome handheld(const QString& file, bool append = false,
                                     scanload::SupplierChoice supplier = scanload::SupplierChoice::Master,
                                     qint64 selected = 0,
                                     scanload::PriceChoice price = scanload::PriceChoice::Master) {
        return run({scanload::InputKind::Handheld, append, supplier, selected, price, file});
    }
    scanload::ImportOutcome list(const QString& file, bool append = false,
                                 scanload::SupplierChoice supplier = scanload::SupplierChoice::Master,
                                 qint64 selected = 0) {
        return run(
            {scanload::InputKind::List, append, supplier, selected, scanload::PriceChoice::Master, file});
    }

    std::vector<scanload::StagedRow> staged() { return scanload::StagingTable(fx.db()).rows(); }
    // The amount is derived, as 6 at 120 gives 720, and the date is the fixture clock's, not the
    // machine's.
    scanload::StagedRow row(qint64 supplier, const QString& code, qint64 qty, qint64 price, int kind) {
        return {supplier, code, qty, price, qty * price, kind, fx.clock().today()};
    }
};

} // namespace scanloadtest
