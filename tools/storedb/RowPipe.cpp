/*
 * Passes blocks between two threads through two queues under one mutex: m_full towards the writer,
 * m_written back to the maker for reuse. One condition variable serves both waits, so whatever
 * changes a waited-for state notifies it.
 */
#include "RowPipe.h"

namespace storedb {

void RowPipe::put(Block&& block) {
    std::unique_lock lock(m_mutex);
    // Only queued blocks count towards the depth, not the one the writer has taken.
    m_changed.wait(lock, [&] { return m_stopped || int(m_full.size()) < m_depth; });
    if (m_stopped)
        throw Stopped{};
    m_full.push_back(std::move(block));
    m_changed.notify_all();
}

QList<QVariant> RowPipe::takeBack(int table) {
    std::lock_guard lock(m_mutex);
    for (auto it = m_written.begin(); it != m_written.end(); ++it) {
        if (it->table == table) {
            QList<QVariant> values = std::move(it->values);
            m_written.erase(it);
            return values;
        }
    }
    return {};
}

void RowPipe::close(std::exception_ptr error) {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_error = error;
    m_changed.notify_all();
}

bool RowPipe::next(Block& block) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_closed || !m_full.empty(); });
    // Queued blocks go out before the maker's error is looked at, so those put before a failure
    // still reach the writer.
    if (!m_full.empty()) {
        block = std::move(m_full.front());
        m_full.pop_front();
        m_changed.notify_all();
        return true;
    }
    if (m_error)
        std::rethrow_exception(m_error);
    return false;
}

void RowPipe::giveBack(Block&& block) {
    std::lock_guard lock(m_mutex);
    m_written.push_back(std::move(block));
}

void RowPipe::stop() {
    std::lock_guard lock(m_mutex);
    m_stopped = true;
    m_full.clear();
    m_changed.notify_all();
}

} // namespace storedb
