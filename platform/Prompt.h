#pragma once

#include <QString>
#include <QStringList>

namespace plat {

// Every message box and question goes through a prompt service handed to whoever needs it.
// Programs install the widget one (WidgetPrompt); tests install RecordingPrompt.
class Prompt {
public:
    virtual ~Prompt() = default;
    // Plain message box with OK (entry errors and refusals).
    virtual void message(const QString& text, const QString& title = {}) = 0;
    // Error box (error icon, OK): file and set-up errors.
    virtual void error(const QString& text, const QString& title = {}) = 0;
    // Warning box with Yes and No; true for Yes.
    virtual bool warningYesNo(const QString& text, const QString& title = {}) = 0;
    // Question with Yes and No; true for Yes.
    virtual bool question(const QString& text, const QString& title = {}) = 0;
    // The same question with No as the default button, where a stray Enter must keep what is at
    // stake (typed lines of a slip); true for Yes.
    virtual bool questionDefaultNo(const QString& text, const QString& title = {}) {
        return question(text, title);
    }
};

// Records every text and answers questions from a script (default answer when it runs out).
class RecordingPrompt : public Prompt {
public:
    struct Entry {
        QString kind; // "message", "error", "warning", "question"
        QString text;
        QString title;
        bool defaultNo = false; // a question whose default button is No
    };
    void message(const QString& text, const QString& title = {}) override;
    void error(const QString& text, const QString& title = {}) override;
    bool warningYesNo(const QString& text, const QString& title = {}) override;
    bool question(const QString& text, const QString& title = {}) override;
    bool questionDefaultNo(const QString& text, const QString& title = {}) override;

    void queueAnswers(std::initializer_list<bool> answers);
    bool defaultAnswer = false;

    QList<Entry> entries;
    QStringList texts() const;
    void clear() { entries.clear(); }

private:
    bool answer();
    QList<bool> m_answers;
};

} // namespace plat
