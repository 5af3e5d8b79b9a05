/*
 * Walks a form's stops as a ring. move() focuses what next() finds: the first stop after the
 * current one for which entry() gives a control. The stops are held in QPointers, so a destroyed
 * widget turns null and is passed over.
 */
#include "FormOrder.h"

#include "RadioGroup.h"

#include <QRadioButton>

namespace plat {

void FormOrder::set(const QList<QWidget*>& stops) {
    m_stops.clear();
    QWidget* last = nullptr;
    for (QWidget* s : stops) {
        m_stops << s;
        // Qt's chain: a group's items one after another, so a mouse-set focus walks the same way.
        QList<QWidget*> chain{s};
        if (auto* g = qobject_cast<RadioGroup*>(s)) {
            chain.clear();
            for (int i = 0; i < g->count(); ++i)
                chain << g->button(i);
        }
        for (QWidget* c : chain) {
            if (last)
                QWidget::setTabOrder(last, c);
            last = c;
        }
    }
}

int FormOrder::stopOf(const QWidget* w) const {
    for (int i = 0; i < m_stops.size(); ++i) {
        const QWidget* s = m_stops[i];
        if (s && (s == w || s->isAncestorOf(w)))
            return i;
    }
    return -1;
}

QWidget* FormOrder::entry(QWidget* stop) {
    // isVisible() is also false while the window itself is not shown, so no stop can be entered
    // before that.
    if (!stop || !stop->isEnabled() || !stop->isVisible())
        return nullptr;
    if (auto* g = qobject_cast<RadioGroup*>(stop))
        return g->chosenItem();
    return (stop->focusPolicy() & Qt::TabFocus) ? stop : nullptr;
}

QWidget* FormOrder::next(const QWidget* from, bool back) const {
    const int at = stopOf(from);
    const int n = int(m_stops.size());
    if (at < 0)
        return nullptr;
    // k stays below n, so the walk never comes back to the stop it started from.
    for (int k = 1; k < n; ++k) {
        // Adding n keeps the index from going negative: of 5 stops, one back from 0 is -1 % 5 =
        // -1, then -1 + 5 = 4.
        const int i = ((at + (back ? -k : k)) % n + n) % n;
        if (QWidget* e = entry(m_stops[i]))
            return e;
    }
    return nullptr;
}

bool FormOrder::move(const QWidget* from, bool back) const {
    QWidget* to = next(from, back);
    if (!to)
        return false;
    to->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

} // namespace plat
