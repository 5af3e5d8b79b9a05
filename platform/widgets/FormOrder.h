#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace plat {

// The order in which Tab and Enter walk a form's controls. Each stop is a control, or a box
// (a RadioGroup above all) whose controls are one stop: a RadioGroup is taken on its chosen item.
// Stops that are hidden, disabled or take no focus are passed over, and the walk goes round the end.
class FormOrder {
public:
    // The stops in the form's order; Qt's own tab chain is set to follow them.
    void set(const QList<QWidget*>& stops);
    bool isEmpty() const { return m_stops.isEmpty(); }

    // The control the focus goes to from `from` (a stop or a control inside one), forwards or
    // backwards; nullptr when `from` is in no stop or no other stop can take the focus.
    QWidget* next(const QWidget* from, bool back = false) const;
    // Moves the focus as next() says; false when it says nullptr.
    bool move(const QWidget* from, bool back = false) const;

private:
    int stopOf(const QWidget* w) const;
    // The control of a stop that takes the focus, or nullptr when the stop cannot take it now.
    static QWidget* entry(QWidget* stop);

    QList<QPointer<QWidget>> m_stops;
};

} // namespace plat
