#include "Prompt.h"

namespace plat {

void RecordingPrompt::message(const QString& text, const QString& title) {
    entries.append({QStringLiteral("message"), text, title});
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

bool RecordingPrompt::questionDefaultNo(const QString& text, const QString& title) {
    entries.append({QStringLiteral("question"), text, title, true});
    return answer();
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

bool RecordingPrompt::answer() {
    return m_answers.isEmpty() ? defaultAnswer : m_answers.takeFirst();
}

} // namespace plat
