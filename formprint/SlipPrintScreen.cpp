/*
 * Holds the state behind the slip selection and turns the selected row into pages. search fills
 * the list and selects its first row; prepare then reads that slip from the database again and
 * passes it to fillPages. Emptying the list also resets the selection to -1, which keeps the index
 * within the rows. Logo stands apart from this and reports a failed load as a text beside an empty
 * picture.
 */
#include "SlipPrintScreen.h"

#include "SlipReader.h"

#include <platform/Paths.h>

#include <QImageReader>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace formprint {

SlipPrintScreen::SlipPrintScreen(const core::Database& db, const FormprintSettings& settings,
                                 QStringList remarks)
    : m_db(db), m_settings(settings), m_remarks(std::move(remarks)) {}

void SlipPrintScreen::setKind(core::SlipKind kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    clear();
}

QDate SlipPrintScreen::parseDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() != 10)
        return {};
    return QDate::fromString(t, u"yyyy/MM/dd"_s);
}

QString SlipPrintScreen::badDateMessage(const QString& text) {
    return u"日付が正しくありません："_s + text;
}

SlipPrintScreen::SearchResult SlipPrintScreen::search(const QString& dateText) {
    // Clearing first means that neither a bad date nor a throwing query leaves rows of an earlier
    // search behind.
    clear();
    const QDate day = parseDate(dateText);
    if (!day.isValid())
        return {false, badDateMessage(dateText)};
    m_rows = SlipList(m_db).search(day, m_kind, m_settings.makerDsp);
    if (m_rows.isEmpty())
        return {false, SlipList::notFoundMessage(m_kind)};
    m_selected = 0;
    return {true, {}};
}

void SlipPrintScreen::clear() {
    m_rows.clear();
    m_selected = -1;
}

void SlipPrintScreen::select(int row) {
    // An index outside the list becomes -1, which prepare takes as nothing selected.
    m_selected = row >= 0 && row < m_rows.size() ? row : -1;
}

QString SlipPrintScreen::slipGoneMessage(const QString& slipNo) {
    return u"伝票番号 %1 のデータがありません\n他の端末で削除された可能性があります"_s.arg(slipNo);
}

SlipPrintScreen::PrintJob SlipPrintScreen::prepare(bool printTax) const {
    PrintJob job;
    if (m_selected < 0)
        return job;
    const SlipListRow& row = m_rows[m_selected];
    const std::optional<core::SlipKind> kind = printedKindOf(row.slipNo);
    if (!kind)
        return job;
    // The row's maker name is already the group value, one full-width space for lines without a
    // maker, and the reader compares it with the same SQL expression.
    const SlipSource source = SlipReader(m_db).read(
        row.slipNo, m_settings.makerDsp ? std::optional<QString>(row.makerName) : std::nullopt);
    // The rows are read anew, so a slip deleted since the search shows up here as one without
    // lines.
    if (source.lines.isEmpty()) {
        job.message = slipGoneMessage(row.slipNo);
        return job;
    }
    // Tax is printed only when both the caller and the setting ask for it.
    job.slip = fillPages(source, *kind, m_settings, m_remarks, printTax && m_settings.taxPrn);
    job.ready = true;
    return job;
}

Logo Logo::load(const QString& setting, const plat::Registry& registry) {
    Logo logo;
    if (setting.trimmed().isEmpty())
        return logo;
    QString path;
    try {
        path = plat::paths::resolve(registry.mapPath(setting.trimmed(), u"Procura.INI [SLIP] OrderLogo"_s));
    } catch (const std::runtime_error& e) {
        logo.error = u"ロゴ画像を読み込めません：%1\n%2\nロゴなしで印刷します"_s.arg(
            setting, QString::fromUtf8(e.what()));
        return logo;
    }
    QImageReader reader(path);
    // Applies the orientation stored in the picture file, so that a rotated photo comes out
    // upright.
    reader.setAutoTransform(true);
    logo.image = reader.read();
    if (logo.image.isNull())
        logo.error =
            u"ロゴ画像を読み込めません：%1\n%2\nロゴなしで印刷します"_s.arg(path, reader.errorString());
    return logo;
}

} // namespace formprint
