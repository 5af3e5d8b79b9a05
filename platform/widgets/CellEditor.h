#pragma once

#include <QLineEdit>

#include <functional>

namespace plat {

// The editor of one cell of an entry grid: a line edit whose typed characters pass the column's
// key filter (whatever comes from the keyboard, the input method or the clipboard). Backspace,
// Delete and the cursor keys work as in any line edit.
class CellEditor : public QLineEdit {
    Q_OBJECT
public:
    // Whether character c may go into a cell that would then hold text before it.
    using Filter = std::function<bool(const QString& text, QChar c)>;

    CellEditor(Filter filter, QWidget* parent = nullptr);

    // Inserts characters at the cursor as if typed one by one; those the filter refuses are dropped.
    void typeText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // The text the cell holds before the cursor once the selection is replaced.
    QString textBeforeInsert() const;

    Filter m_filter;
};

} // namespace plat
