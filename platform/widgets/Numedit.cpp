// The numeric edit box of the range fields: whole numbers kept as a value, text rebuilt from it.
#include "Numedit.h"

#include "../Prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

using namespace Qt::StringLiterals;

namespace plat {

// The first text is written directly, because formatted(0) gives an empty text while ZeroDisplay
// is off. ExitColor is read from the palette here, before the focus can change the background.
TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAcceptDrops(false);
    setDragEnabled(false);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ExitColor = palette().color(QPalette::Base);
    QPalette p = palette();
    p.setColor(QPalette::Text, m_normalFont);
    setPalette(p);
    setText(LeadingChar >= QLatin1Char('!') ? QString(LeadingChar) + u"0"_s : u"0"_s);
}

bool TNumEdit::SetMaxDegits(int n) {
    if (n < 1 || n > MaxDegitsLimit) {
        const QString text = u"MaxDegitsは1～18までです。"_s;
        if (m_prompt)
            m_prompt->message(text);
        else
            qWarning("%s", qPrintable(text));
        return false;
    }
    m_maxDegits = n;
    // m_max becomes 10^n, a bound that an accepted value never reaches: n = 3 gives 1000, so typed
    // digits can build -999 to 999. The value already held is not checked against the new bound.
    m_max = 1;
    for (int i = 0; i < n; ++i)
        m_max *= 10;
    return true;
}

// Group commas drop out, so the displayed text can be read back: "-1,234" gives "-1234". A lone
// "-" or "12-3" gives "0".
QString TNumEdit::MakeNum(const QString& text) {
    QString out;
    for (QChar c : text)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
            out += c;
    // A number is an optional minus and at least one digit; one too long for the box stays a
    // number, so that the box refuses it instead of falling to 0.
    const qsizetype digitsFrom = out.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (out.size() == digitsFrom || out.indexOf(QLatin1Char('-'), digitsFrom) >= 0)
        return u"0"_s;
    return out;
}

int TNumEdit::CommaCnt(const QString& text) {
    return int(text.count(QLatin1Char(',')));
}

QString TNumEdit::formatted(qint64 v) const {
    QString t;
    if (ZeroDisplay || v != 0) {
        // Negating in unsigned arithmetic also works for the lowest 64-bit value, whose magnitude
        // does not fit qint64.
        const quint64 mag = v < 0 ? quint64(0) - quint64(v) : quint64(v);
        const QString digits = QString::number(mag);
        if (CommaFormat) {
            const qsizetype n = digits.size();
            for (qsizetype i = 0; i < n; ++i) {
                // A comma goes in where the number of digits left divides by three: for 1234567 (n
                // = 7) that is at i = 1 and i = 4, giving 1,234,567.
                if (i > 0 && (n - i) % 3 == 0)
                    t += QLatin1Char(',');
                t += digits.at(i);
            }
        } else {
            t = digits;
        }
    }
    if (LeadingChar >= QLatin1Char('!') && !t.isEmpty())
        t.prepend(LeadingChar);
    if (v < 0)
        t.prepend(QLatin1Char('-'));
    return t;
}

// Does not emit valueEdited; the key handlers do that themselves. They also set m_caret first, as
// setText() moves the cursor to the end. The clamp covers a shorter text: 0 typed with ZeroDisplay
// off asks for caret 1 in an empty text and gets 0.
void TNumEdit::SetValue(qint64 v) {
    m_value = v;
    const QString t = formatted(v);
    setText(t);
    setCursorPosition(PartChange ? std::clamp(m_caret, 0, int(t.size())) : int(t.size()));
}

// The bounds are exclusive on both sides, and digits too long for 64 bits are refused because
// toLongLong() fails on them.
bool TNumEdit::acceptable(const QString& digits, qint64& v) const {
    bool ok = false;
    v = digits.toLongLong(&ok);
    return ok && v > -m_max && v < m_max;
}

void TNumEdit::beep() {
    QApplication::beep();
    emit beeped();
}

void TNumEdit::applySignColour() {
    QPalette p = palette();
    if (m_value < 0) {
        // The current text colour is kept for the return to zero or above. The test stops a second
        // negative value from storing MinusColor as the normal colour.
        if (p.color(QPalette::Text) != MinusColor)
            m_normalFont = p.color(QPalette::Text);
        p.setColor(QPalette::Text, MinusColor);
    } else {
        p.setColor(QPalette::Text, m_normalFont);
    }
    setPalette(p);
}

void TNumEdit::setBackground(const QColor& c) {
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    setPalette(p);
}

void TNumEdit::typeDigit(QChar digit) {
    // A selection of any length counts as the whole number: the value falls to 0 and the digit
    // starts a new one.
    if (hasSelectedText()) {
        m_value = 0;
        deselect();
    }
    qint64 v = 0;
    int caret = 1;
    if (m_value == 0) {
        v = digit.digitValue();
    } else {
        const QString old = text();
        const int at = cursorPosition();
        QString t = old;
        t.insert(at, digit);
        if (!acceptable(MakeNum(t), v)) {
            beep();
            return;
        }
        caret = at + 1;
        // A new comma pushes the caret one further: 4 typed at the end of "123" gives "1,234" with
        // the caret at 5 instead of 4.
        if (CommaFormat && CommaCnt(formatted(v)) != CommaCnt(old))
            caret = at + 2;
    }
    if (v <= -m_max || v >= m_max) {
        beep();
        return;
    }
    m_caret = caret;
    SetValue(v);
    emit valueEdited(m_value);
}

void TNumEdit::typeMinus() {
    if (!CanNegative) {
        beep();
        return;
    }
    // One past the old end leaves room for the added minus: "12" becomes "-12" with the caret at
    // 3. On the way back the 4 is clamped to 2 by SetValue().
    m_caret = int(text().size()) + 1;
    SetValue(-m_value);
    emit valueEdited(m_value);
}

// Backspace (before) or Delete: one character out, the text rebuilt from what is left.
void TNumEdit::removeAt(int pos, bool before) {
    if (isReadOnly())
        return;
    const QString old = text();
    QString t = old;
    int at = pos;
    int caret = pos;
    if (hasSelectedText()) {
        at = selectionStart();
        t.remove(at, selectedText().size());
        caret = at;
    } else if (before) {
        if (pos <= 0)
            return;
        t.remove(pos - 1, 1);
        caret = pos - 1;
    } else {
        if (pos >= old.size())
            return;
        t.remove(pos, 1);
    }
    qint64 v = 0;
    if (!acceptable(MakeNum(t), v))
        v = 0;
    // A comma that vanishes takes the caret back one: Backspace at the end of "1,234" leaves "123"
    // and caret 3. Backspace right behind that comma only moves the caret, as regrouping puts the
    // comma back.
    if (CommaFormat && CommaCnt(formatted(v)) != CommaCnt(old))
        caret -= 1;
    if (before)
        caret = std::max(caret, 1);
    m_caret = std::max(caret, 0);
    SetValue(v);
    applySignColour();
    emit valueEdited(m_value);
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Backspace) {
        removeAt(cursorPosition(), true);
        return;
    }
    if (key == Qt::Key_Delete) {
        removeAt(cursorPosition(), false);
        return;
    }
    // With PartChange off, Home and Left must not take the caret off the end, where the next digit
    // goes.
    if (key == Qt::Key_Home && !PartChange) {
        setCursorPosition(int(text().size()));
        return;
    }
    if (key == Qt::Key_Left && !PartChange)
        return;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (EnterFocusMove && window()) {
            focusNextChild();
            return;
        }
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (isReadOnly())
            return;
        // Pasting works as typing the ASCII digits one by one: "-1,234" on selected text leaves
        // 1234, and each digit too many beeps.
        for (QChar c : QApplication::clipboard()->text())
            if (c.isDigit() && c.unicode() < 128)
                typeDigit(c);
        applySignColour();
        return;
    }
    const QString typed = event->text();
    const bool printable = typed.size() == 1 && typed.at(0).isPrint();
    // The base class would edit the text without m_value following, so the shortcuts that cut,
    // undo, redo or delete stop here before it is called.
    if (!printable || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        // Cursor keys, Tab, copy and select-all go on; nothing else edits the text.
        if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Undo) ||
            event->matches(QKeySequence::Redo) || event->matches(QKeySequence::DeleteEndOfWord) ||
            event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfLine))
            return;
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Every typed character is consumed: the box never edits its text by itself.
    if (isReadOnly())
        return;
    const QChar c = typed.at(0);
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        typeDigit(c);
    else if (c == QLatin1Char('-'))
        typeMinus();
    else
        return;
    applySignColour();
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (AutoSelect)
        selectAll();
    else if (!PartChange)
        setCursorPosition(int(text().size()));
    if (ChangeColor)
        setBackground(EnterColor);
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (ChangeColor)
        setBackground(ExitColor);
}

// A click only gives the focus; once the box has it, clicks are ignored.
void TNumEdit::mousePressEvent(QMouseEvent* event) {
    if (hasFocus()) {
        if (!PartChange)
            setCursorPosition(int(text().size()));
        return;
    }
    QLineEdit::mousePressEvent(event);
    if (!PartChange)
        setCursorPosition(int(text().size()));
}

// Composed text would enter the line without passing typeDigit(), leaving m_value behind.
void TNumEdit::inputMethodEvent(QInputMethodEvent* event) {
    event->ignore();
}

} // namespace plat
