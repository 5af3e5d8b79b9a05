#include "Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace plat::cp932 {

namespace {

// One conversion descriptor per direction and thread, opened on first use and reset before each
// conversion (iconv_open costs far more than a short conversion).
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    iconv_t reset() {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        return m_cd;
    }

private:
    iconv_t m_cd;
};

Converter& encoder() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

Converter& decoder() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

bool isAscii(const char* p, qsizetype n) {
    for (qsizetype i = 0; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    return true;
}

// Length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
int utf8Length(unsigned char b) {
    if (b >= 0xF0)
        return 4;
    if (b >= 0xE0)
        return 3;
    if (b >= 0xC0)
        return 2;
    return 1;
}

// Runs iconv over the whole input. On a sequence the target cannot hold (or the source does not
// form), appends `replacement`, skips `skip(lead)` input bytes and goes on.
template <typename Skip>
QByteArray convert(iconv_t cd, const QByteArray& input, const QByteArray& replacement, Skip skip, bool* ok) {
    QByteArray out;
    out.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char* dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    bool good = true;
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            break;
        const int err = errno;
        if (err == E2BIG) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = static_cast<size_t>(out.size() - used);
            continue;
        }
        // EILSEQ (not convertible) or EINVAL (cut short at the end): replace and skip.
        good = false;
        if (outLeft < static_cast<size_t>(replacement.size())) {
            const qsizetype used = dst - out.data();
            out.resize(out.size() * 2 + replacement.size());
            dst = out.data() + used;
            outLeft = static_cast<size_t>(out.size() - used);
        }
        memcpy(dst, replacement.constData(), replacement.size());
        dst += replacement.size();
        outLeft -= replacement.size();
        const size_t n = std::min<size_t>(inLeft, skip(static_cast<unsigned char>(*in)));
        in += n;
        inLeft -= n;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(dst - out.data());
    if (ok)
        *ok = good;
    return out;
}

} // namespace

QByteArray encode(const QString& text, bool* ok) {
    if (ok)
        *ok = true;
    if (text.isEmpty())
        return {};
    const QByteArray utf8 = text.toUtf8();
    if (isAscii(utf8.constData(), utf8.size()))
        return utf8;
    // A lone surrogate in the text has become U+FFFD in UTF-8, which CP932 cannot hold either.
    return convert(encoder().reset(), utf8, QByteArrayLiteral("?"), utf8Length, ok);
}

QString decode(const QByteArray& bytes, bool* ok) {
    if (ok)
        *ok = true;
    if (bytes.isEmpty())
        return {};
    if (isAscii(bytes.constData(), bytes.size()))
        return QString::fromLatin1(bytes);
    const QByteArray utf8 = convert(
        decoder().reset(), bytes, QByteArrayLiteral("\xEF\xBF\xBD"), [](unsigned char) { return 1; }, ok);
    return QString::fromUtf8(utf8);
}

int charLength(unsigned char lead) {
    return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ? 2 : 1;
}

QByteArray cut(const QByteArray& cp932, int width) {
    if (width <= 0)
        return {};
    qsizetype i = 0;
    const qsizetype n = cp932.size();
    while (i < n) {
        const int len = charLength(static_cast<unsigned char>(cp932[i]));
        if (i + len > width)
            break;
        i += len;
    }
    return cp932.left(std::min(i, n));
}

QByteArray encodeCut(const QString& text, int width) {
    return cut(encode(text), width);
}

int width(const QString& text) {
    return static_cast<int>(encode(text).size());
}

} // namespace plat::cp932
