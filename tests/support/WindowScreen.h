#pragma once

// What the window tests look at on a window and how they press its keys: its controls by object
// name, their texts, the focus, and keys and text typed as the user types them.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <gtest/gtest.h>

namespace storetest {

// A control of a window by its object name; a missing one fails the test.
template <class T> T* control(const QObject& window, const char* name) {
    T* c = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// The widest code of `digits` digits that does not fit the line edit's text area as it is now,
// in its own font ("" when every one fits). The area is the style's contents rectangle less the
// edit's text margins and the two pixels it keeps each side.
inline QString codeCutOff(const QLineEdit& field, int digits) {
    QStyleOptionFrame opt;
    opt.initFrom(&field);
    opt.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &field) : 0;
    const QRect area = field.style()
                           ->subElementRect(QStyle::SE_LineEditContents, &opt, &field)
                           .marginsRemoved(field.textMargins());
    const QFontMetrics fm(field.font());
    for (char c = '0'; c <= '9'; ++c) {
        const QString code(digits, QLatin1Char(c));
        if (fm.horizontalAdvance(code) > area.width() - 2 * 2)
            return code;
    }
    return {};
}

// One key of a walk through a window and the control the focus should be on after it.
struct KeyStep {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* focus;
};

// Presses each step's key on the control that has the focus (the window when none has), as the
// user does, and compares where the focus went after each with the steps.
inline void expectFocusWalk(QWidget* window, std::initializer_list<KeyStep> steps) {
    QStringList want, seen;
    for (const KeyStep& st : steps) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(target, st.key, st.mods);
        QCoreApplication::processEvents();
        want << QString::fromLatin1(st.focus);
        seen << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    EXPECT_EQ(seen, want);
}

class WindowScreen {
public:
    virtual ~WindowScreen() = default;
    // The window under test; keys go to it when no control has the focus.
    virtual QWidget* window() const = 0;

    // A control of the window by its object name; a missing one fails the test.
    template <class T = QWidget> T* find(const QString& name) const {
        T* c = window()->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // The text of a field, a button, a text box or a label.
    QString text(const QString& name) const {
        if (auto* e = qobject_cast<QLineEdit*>(find(name)))
            return e->text();
        if (auto* b = qobject_cast<QPushButton*>(find(name)))
            return b->text();
        if (auto* t = qobject_cast<QPlainTextEdit*>(find(name)))
            return t->toPlainText();
        return find<QLabel>(name)->text();
    }
    bool shown(const QString& name) const { return find(name)->isVisible(); }
    bool enabled(const QString& name) const { return find(name)->isEnabled(); }
    // The object name of the control that has the focus; empty when none has.
    QString focus() const {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName() : QString();
    }

    // A key as the user presses it: to the control that has the focus (the window when none has),
    // then the queued events run.
    void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) const {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window();
        QTest::keyClick(target, Qt::Key(key), mods);
        QCoreApplication::processEvents();
    }
    // Text typed into the control that has the focus.
    void type(const QString& text) const {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QCoreApplication::processEvents();
    }
};

} // namespace storetest
