#pragma once

#include "../DailyReport.h"
#include "../OperationLog.h"

#include <QList>
#include <QString>

namespace orders {

// The texts a file-steps row keeps of a slip: its log records (slip and lines) and its daily
// report lines. Written in a compact form of tab-separated fields, one record a line, behind a
// leading form digit; the JSON form of earlier versions is still read, so rows left by an older
// program are recovered after an upgrade.
namespace steprecord {

QString logText(const core::oplog::Slip& slip, const QList<core::oplog::Line>& lines);
QString reportText(bool isReturn, const QList<core::ReportLine>& lines);

// False when the text is neither form (the row is then left to the undecided path).
bool readLog(const QString& text, core::oplog::Slip& slip, QList<core::oplog::Line>& lines);
bool readReport(const QString& text, bool& isReturn, QList<core::ReportLine>& lines);

} // namespace steprecord
} // namespace orders
