#pragma once

#include <QList>
#include <QVariant>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace storedb {

// Blocks of rows handed from a thread that makes them to the thread that writes them, at most
// `depth` at a time; written blocks come back to be filled again. One maker, one writer.
class RowPipe {
public:
    struct Block {
        int table = 0; // which of the writer's tables
        QList<QVariant> values;
        int rows = 0;
    };

    explicit RowPipe(int depth) : m_depth(depth) {}

    // Maker: hands on a full block, waiting while `depth` blocks are queued. Throws Stopped when
    // the writer has given up.
    void put(Block&& block);
    // Maker: a written block of that table to fill again, or an empty list when there is none.
    QList<QVariant> takeBack(int table);
    // Maker: no more blocks; with an error, the writer rethrows it.
    void close(std::exception_ptr error = nullptr);

    // Writer: the next block; false when the maker has closed the pipe and every block was taken.
    // Rethrows the maker's error.
    bool next(Block& block);
    // Writer: a block it has written.
    void giveBack(Block&& block);
    // Writer: stops the maker (its next put() throws).
    void stop();

    struct Stopped {};

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Block> m_full;
    std::deque<Block> m_written;
    int m_depth;
    bool m_closed = false;
    bool m_stopped = false;
    std::exception_ptr m_error;
};

} // namespace storedb
