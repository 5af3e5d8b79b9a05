#include "PosPrinterEscapes.h"

#include "Cp932.h"

#include <optional>

namespace plat::escpos {

namespace {

constexpr char Esc = 0x1b;
constexpr char Fs = 0x1c;
constexpr char Gs = 0x1d;

QByteArray bytes(std::initializer_list<char> list) {
    return QByteArray(list.begin(), qsizetype(list.size()));
}

// Normal print: character mode 0 for single-byte and Kanji characters, left aligned.
QByteArray normal() {
    return bytes({Esc, '!', 0x00, Fs, '!', 0x00, Esc, 'a', 0x00});
}
// Double width for single-byte and Kanji characters.
QByteArray doubleWidth() {
    return bytes({Esc, '!', 0x20, Fs, '!', 0x04});
}
QByteArray centred() {
    return bytes({Esc, 'a', 0x01});
}
// Feed to the cutting position, then a full cut.
QByteArray feedAndCut() {
    return bytes({Gs, 'V', 65, 0x00});
}

// The command of one sequence (the characters after "\033|"), or nothing for an unknown one.
std::optional<QByteArray> command(QStringView seq) {
    if (seq == u"N")
        return normal();
    if (seq == u"2C")
        return doubleWidth();
    if (seq == u"cA")
        return centred();
    if (seq == u"fP")
        return feedAndCut();
    return std::nullopt;
}

// Walks text: plain runs are encoded, each "\033|...X" sequence (up to and including its first
// upper-case letter) is handed to onEscape. False when a sequence is unknown or unterminated.
template <typename OnEscape> bool walk(const QString& text, QByteArray& out, OnEscape onEscape) {
    qsizetype run = 0;
    const auto flush = [&](qsizetype end) {
        if (end > run)
            out += cp932::encode(text.mid(run, end - run));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\033' || i + 1 >= text.size() || text[i + 1] != u'|')
            continue;
        flush(i);
        qsizetype end = i + 2;
        while (end < text.size() && !(text[end] >= u'A' && text[end] <= u'Z') && end - i < 10)
            ++end;
        if (end >= text.size() || !(text[end] >= u'A' && text[end] <= u'Z'))
            return false;
        const auto cmd = command(QStringView(text).mid(i + 2, end - i - 1));
        if (!cmd)
            return false;
        onEscape(*cmd);
        i = end;
        run = end + 1;
    }
    flush(text.size());
    return true;
}

} // namespace

QByteArray initialize() {
    return bytes({Esc, '@', Fs, '&', Fs, 'C', 0x01});
}

QByteArray translate(const QString& text, bool* ok) {
    QByteArray out;
    const bool good = walk(text, out, [&](const QByteArray& cmd) { out += cmd; });
    if (ok)
        *ok = good;
    return out;
}

QByteArray plainText(const QString& text, bool* ok) {
    QByteArray out;
    const bool good = walk(text, out, [](const QByteArray&) {});
    if (ok)
        *ok = good;
    return out;
}

} // namespace plat::escpos
