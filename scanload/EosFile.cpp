/*
 * Turns order rows into supplier blocks of converted records, gathered in one buffer that save()
 * puts on disk. addRows() cuts the rows into runs of one supplier, addBlock() checks and builds a
 * run, and WriteEosBlock() converts and appends it.
 */
#include "EosFile.h"

#include <platform/ReplaceFile.h>

using namespace Qt::StringLiterals;

namespace scanload::eos {

QString EosFile::misfitText(qint64 supplier, qint64 processingNumber, const QString& field) {
    return u"仕入先 %1 の処理ナンバー %2 の%3がEOSファイルの桁に収まらないため、"
           u"この仕入先のEOSデータは作成されませんでした"_s.arg(supplier)
               .arg(processingNumber)
               .arg(field);
}

void EosFile::addRows(const std::vector<EosRow>& rows) {
    size_t from = 0;
    // Runs one step past the last row so that the last supplier's run is closed too; no rows give
    // no block.
    for (size_t i = 1; i <= rows.size(); ++i) {
        if (i == rows.size() || rows[i].supplier != rows[from].supplier) {
            addBlock(rows, from, i);
            from = i;
        }
    }
}

void EosFile::addBlock(const std::vector<EosRow>& rows, size_t from, size_t to) {
    // The whole run is checked before a record is made, so a misfit in its last row still leaves
    // nothing of the supplier in the buffer.
    for (size_t i = from; i < to; ++i) {
        if (const std::optional<QString> field = misfitField(rows[i], m_ctx)) {
            m_problems << misfitText(rows[i].supplier, rows[i].processingNumber, *field);
            return;
        }
    }
    QList<QByteArray> slipHeaders;
    QList<QByteArray> details;
    for (size_t i = from; i < to; ++i) {
        // Eight rows give positions 0 to 5, then 0 and 1: two slip headers, with details numbered
        // 1 to 6 and 1 to 2.
        const int position = int(i - from) % LinesPerSlip;
        if (position == 0)
            slipHeaders << MakeEosSlipHeader(m_ctx, rows[i]);
        details << MakeEosDetail(m_ctx, rows[i], position + 1);
    }
    // The file header counts itself: eight rows make 1 + 2 + 8 = 11 records.
    const int records = 1 + int(slipHeaders.size() + details.size());
    WriteEosBlock(MakeEosFileHeader(m_ctx, rows[to - 1].tel2, records, int(slipHeaders.size())), slipHeaders,
                  details);
}

void EosFile::WriteEosBlock(const QByteArray& header, const QList<QByteArray>& slipHeaders,
                            const QList<QByteArray>& details) {
    m_bytes += toEbcdik(header);
    for (qsizetype i = 0; i < details.size(); ++i) {
        if (i % LinesPerSlip == 0 && i / LinesPerSlip < slipHeaders.size())
            m_bytes += toEbcdik(slipHeaders[i / LinesPerSlip]);
        m_bytes += toEbcdik(details[i]);
    }
    ++m_blocks;
}

bool EosFile::save(const QString& path, QString* error) const {
    plat::ReplaceError failure;
    // error must point to a string; it is written only on failure.
    if (plat::replaceFile(path, m_bytes, &failure))
        return true;
    *error = (failure.step == plat::ReplaceError::Create ? openErrorText() : writeErrorText()) + failure.text;
    return false;
}

} // namespace scanload::eos
