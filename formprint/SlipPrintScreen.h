#pragma once

#include "FormprintSettings.h"
#include "PrintedKinds.h"
#include "SlipList.h"
#include "SlipPages.h"

#include <core/Database.h>
#include <platform/Registry.h>

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

namespace formprint {

// What the slip selection window works on, without widgets: the kind, the listed slips of the
// last successful search and the selected one, the remarks lines held for the run, and the slip
// to print. The window shows what it holds and forwards the user's choices.
class SlipPrintScreen {
public:
    SlipPrintScreen(const core::Database& db, const FormprintSettings& settings, QStringList remarks);

    const FormprintSettings& settings() const { return m_settings; }

    core::SlipKind kind() const { return m_kind; }
    // A change of kind empties the list: what it showed belongs to the other kind.
    void setKind(core::SlipKind kind);

    // The date field's text as a date: "yyyy/mm/dd" (the mask's form); invalid otherwise.
    static QDate parseDate(const QString& text);
    // "日付が正しくありません：" + the text.
    static QString badDateMessage(const QString& text);

    struct SearchResult {
        bool found = false;
        QString message; // the text to show when nothing was found or the date is not a date
    };
    // Lists the day's slips of the kind. A text that is not a date, or a day without slips,
    // empties the list and says why. Throws core::DbError.
    SearchResult search(const QString& dateText);
    // Empties the list (the date was changed since the search).
    void clear();

    const QList<SlipListRow>& rows() const { return m_rows; }
    int selected() const { return m_selected; }
    void select(int row);

    // The remarks lines printed on every slip; the remarks window replaces them.
    const QStringList& remarks() const { return m_remarks; }
    void setRemarks(const QStringList& lines) { m_remarks = lines; }

    struct PrintJob {
        bool ready = false; // false: nothing to print; message says why (empty: nothing selected)
        QString message;
        PrintedSlip slip;
    };
    // The pages of the selected slip: its layout by the ninth character of its number, per maker
    // only the lines of the selected row's maker. A slip whose rows have gone says so.
    // Throws core::DbError.
    PrintJob prepare(bool printTax) const;
    // "伝票番号 … のデータがありません" for a slip whose rows are gone.
    static QString slipGoneMessage(const QString& slipNo);

private:
    const core::Database& m_db;
    FormprintSettings m_settings;
    QStringList m_remarks;
    core::SlipKind m_kind = core::SlipKind::Order;
    QList<SlipListRow> m_rows;
    int m_selected = -1;
};

// The logo picture of OrderLogo: the path mapped from a Windows setting and looked up without
// regard to case, read in any format Qt reads. An empty setting is no logo and no error.
struct Logo {
    QImage image;
    QString error; // set when the setting names a file that cannot be loaded
    static Logo load(const QString& setting, const plat::Registry& registry);
};

} // namespace formprint
