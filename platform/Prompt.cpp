/*
 * Stands in for the user's dialogs: each call is logged in entries and then answered from queues
 * filled beforehand. Yes/No questions and the print dialog share the queue of answers, and both
 * file dialogs share the queue of paths, so a script must queue replies in the order the calls
 * will come. The base class versions of the file dialogs just answer empty.
 */
#include "Prompt.h"

namespace plat {

QString Prompt::openFileName(const QString&, const QList<FileFilter>&, int, const QString&) {
    return {};
}

void RecordingPrompt::message(const QString& text, const QString& title) {
    entries.append({QStringLiteral("message"), text, title});
    // Runs after the entry is added, so the callback already finds this message in entries.
    if (onMessage)
        onMessage(text);
}

void RecordingPrompt::error(const QString& text, const QString& title) {
    entries.append({QStringLiteral("error"), text, title});
}

bool RecordingPrompt::warningYesNo(const QString& text, const QString& title) {
    entries.append({QStringLiteral("warning"), text, title});
    return answer();
}

bool RecordingPrompt::question(const QString& text, const QString& title) {
    entries.append({QStringLiteral("question"), text, title});
    return answer();
}

bool RecordingPrompt::printDialog(QPrinter& printer, const QString& title) {
    entries.append({QStringLiteral("print"), QString(), title});
    // The callback gets the printer even when the answer that follows is a cancel.
    if (onPrinter)
        onPrinter(printer);
    return answer();
}

// Takes no answer from the queue. paint is called unchecked, so it must hold a function.
void RecordingPrompt::printPreview(QPrinter& printer, const PaintPages& paint, const QString& title) {
    entries.append({QStringLiteral("preview"), QString(), title});
    if (onPrinter)
        onPrinter(printer);
    paint(&printer);
}

bool RecordingPrompt::questionDefaultNo(const QString& text, const QString& title) {
    entries.append({QStringLiteral("question"), text, title, true});
    return answer();
}

QString Prompt::saveFileName(const QString&, const QList<FileFilter>&, const QString&) {
    return {};
}

namespace {

// Filters captioned A and B give "A|B"; the patterns are left out and can be read from
// lastFilters.
QString captionsOf(const QList<Prompt::FileFilter>& filters) {
    QStringList captions;
    for (const Prompt::FileFilter& f : filters)
        captions << f.caption;
    return captions.join(u'|');
}

} // namespace

QString RecordingPrompt::openFileName(const QString& title, const QList<FileFilter>& filters, int preset,
                                      const QString&) {
    entries.append({QStringLiteral("file"), captionsOf(filters), title});
    lastFilters = filters;
    lastPreset = preset;
    // The oldest queued path goes first and is used up; an empty string queued on purpose acts as
    // a cancel too.
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

QString RecordingPrompt::saveFileName(const QString& title, const QList<FileFilter>& filters,
                                      const QString& suggested) {
    entries.append({QStringLiteral("save"), captionsOf(filters), title});
    lastFilters = filters;
    lastSuggested = suggested;
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}

void RecordingPrompt::queueFiles(std::initializer_list<QString> paths) {
    for (const QString& p : paths)
        m_files.append(p);
}

void RecordingPrompt::queueAnswers(std::initializer_list<bool> answers) {
    for (bool a : answers)
        m_answers.append(a);
}

QStringList RecordingPrompt::texts() const {
    QStringList out;
    for (const Entry& e : entries)
        out << e.text;
    return out;
}

// With true and false queued, three questions get true, false and then defaultAnswer. Clearing the
// entries leaves unused answers queued.
bool RecordingPrompt::answer() {
    return m_answers.isEmpty() ? defaultAnswer : m_answers.takeFirst();
}

} // namespace plat
