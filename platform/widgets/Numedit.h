#pragma once

#include <QColor>
#include <QLineEdit>

namespace plat {

class Prompt;

// A one-line box for whole numbers: the range fields of a conditions screen. It keeps a 64-bit
// Value and rebuilds its text from it after every key, so the text is always a number of at most
// MaxDegits digits: digits and the minus key are taken, Backspace and Delete are handled here,
// thousands may be grouped, negative values take their own colour and the box may take a colour
// while it has the focus. Text never reaches the box by any other way (no input method, no
// paste of anything but digits, no drop).
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int MaxDegitsLimit = 18; // 10^18 still fits a 64-bit integer

    explicit TNumEdit(QWidget* parent = nullptr);

    qint64 Value() const { return m_value; }
    // Stores the value and rebuilds the text.
    void SetValue(qint64 v);

    int MaxDegits() const { return m_maxDegits; }
    // 1 … 18; any other count shows "MaxDegitsは1～18までです。" and keeps the old limit.
    bool SetMaxDegits(int n);

    bool CanNegative = true;
    bool ZeroDisplay = false;
    QChar LeadingChar = QLatin1Char(' '); // put in front when it is "!" or above
    bool CommaFormat = false;
    bool PartChange = true; // false: the caret always stands at the end
    bool ChangeColor = false;
    QColor EnterColor = Qt::cyan;
    QColor ExitColor; // the window colour unless set
    QColor MinusColor = Qt::red;
    bool EnterFocusMove = false;
    bool AutoSelect = true; // entering the box selects its text

    // Re-applies the flags above to the text (call after changing them).
    void refresh() { SetValue(m_value); }

    // Where the MaxDegits message goes; without one it is only logged.
    void setPrompt(Prompt* prompt) { m_prompt = prompt; }

    // The text with every character but the digits and "-" removed; "0" when that is empty or no number.
    static QString MakeNum(const QString& text);
    static int CommaCnt(const QString& text);

signals:
    void beeped(); // a key was refused
    void valueEdited(qint64 value);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void typeDigit(QChar digit);
    void typeMinus();
    void removeAt(int pos, bool before);
    void beep();
    void applySignColour();
    void setBackground(const QColor& c);
    // The new text's value when it is a number within the limits.
    bool acceptable(const QString& digits, qint64& v) const;
    QString formatted(qint64 v) const;

    qint64 m_value = 0;
    int m_maxDegits = 9;
    qint64 m_max = 1000000000;
    int m_caret = 0;
    QColor m_normalFont = Qt::black;
    Prompt* m_prompt = nullptr;
};

} // namespace plat
