#pragma once

#include "EosRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace scanload::eos {

// The EOS order file of one reflect: one block per supplier (its file header record, then each
// slip header followed by the slip's details, at most six), every record converted with the
// table. Built whole in memory and put in place in one step, so the sending program never finds a
// half-written file.
class EosFile {
public:
    static QString openErrorText() { return QStringLiteral("EOSファイルオープンエラー！\n"); }
    static QString writeErrorText() { return QStringLiteral("EOSファイル書き込みエラー！\n"); }
    // A supplier left out of the file because a value does not fit its field.
    static QString misfitText(qint64 supplier, qint64 processingNumber, const QString& field);

    explicit EosFile(RecordContext ctx) : m_ctx(std::move(ctx)) {}

    // Adds the blocks of the rows (ordered by supplier, then processing number). A supplier whose
    // values do not all fit gets no block; its reason is added to problems().
    void addRows(const std::vector<EosRow>& rows);
    // Writes one supplier's block: the file header, then the slip headers and details in order.
    void WriteEosBlock(const QByteArray& header, const QList<QByteArray>& slipHeaders,
                       const QList<QByteArray>& details);

    int blocks() const { return m_blocks; }
    bool complete() const { return m_problems.isEmpty(); }
    QStringList problems() const { return m_problems; }
    const QByteArray& bytes() const { return m_bytes; }

    // Puts the file in place at path: written beside it and renamed over it once every byte is on
    // disk. On failure the file that stood there is left as it was; *error holds the message.
    bool save(const QString& path, QString* error) const;

private:
    void addBlock(const std::vector<EosRow>& rows, size_t from, size_t to);

    RecordContext m_ctx;
    QByteArray m_bytes;
    int m_blocks = 0;
    QStringList m_problems;
};

} // namespace scanload::eos
