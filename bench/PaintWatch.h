#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPaintEvent>
#include <QWidget>

#include <functional>
#include <stdexcept>

// Waits for a widget to paint what the user waits for. The widget's paint events are run here
// first, and after each one the test is asked whether what it painted shows the value: the time
// stamped is that of the end of the paint that showed it, not of a model or a label changing.
class PaintWatch : public QObject {
public:
    // `shows` is given the region just painted.
    using Shows = std::function<bool(const QRegion&)>;

    explicit PaintWatch(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintWatch() override { m_widget->removeEventFilter(this); }

    // From now on, the first paint for which `shows` holds stamps the time of `clock`.
    void arm(const QElapsedTimer& clock, Shows shows) {
        m_clock = &clock;
        m_shows = std::move(shows);
        m_paintedAt = -1;
    }
    // Runs the events until that paint has run (it may have already); the nanoseconds of the
    // clock at its end.
    qint64 wait(int timeoutMs = 30000) {
        QElapsedTimer limit;
        limit.start();
        while (m_paintedAt < 0) {
            if (limit.elapsed() > timeoutMs)
                throw std::runtime_error("the value was never painted");
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        m_shows = nullptr;
        return m_paintedAt;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || watched != m_widget || !m_shows || !m_clock)
            return false;
        const QRegion region = static_cast<QPaintEvent*>(event)->region();
        static_cast<QObject*>(m_widget)->event(event); // the paint itself, run to its end
        if (m_paintedAt < 0 && m_shows(region))
            m_paintedAt = m_clock->nsecsElapsed();
        return true;
    }

private:
    QWidget* m_widget;
    Shows m_shows;
    const QElapsedTimer* m_clock = nullptr;
    qint64 m_paintedAt = -1;
};
