/*
 * Turns the fuzzer's bytes into numbers and texts for the targets, and reports failed properties.
 * Input hands out bytes in order and gives 0 past the end. word joins four of them, and text and
 * rest map each byte to one character through character. shown escapes a text for failure
 * messages, and fail prints one and aborts.
 */
#include "harness.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {

// The characters that bytes 0x80 to 0x9F stand for; 0xA0 to 0xFF are Latin-1.
constexpr auto kSpecial = std::to_array<char16_t>({
    u'\r', u'\n', u'\r', u'\n', u'\r', u'\n', u'-', u'-',
    u'd', u'B', u'm', u' ', u'\t', u'.', u'e', u'E',
    u'D', u'+', u'0', u'5', u'9', u'\0', u'\u00a0', u'\u0663',
    u'\uff15', u'\u2029', u'\u2028', 0xd800, 0xdc00, u'\ufffd', u'\uffff', u'\u00ff',
});
// character indexes the table with b - 0x80, so it must cover exactly the 32 bytes from 0x80.
static_assert(kSpecial.size() == 0xa0 - 0x80, "one character for each byte from 0x80 to 0x9F");

} // namespace

std::uint8_t Input::byte()
{
    return atEnd() ? 0 : m_data[m_pos++];
}

std::uint32_t Input::word()
{
    std::uint32_t w = 0;
    // Big-endian: bytes 01 02 03 04 give 0x01020304. A lone 0xFF left before the end gives
    // 0xFF000000.
    for (int i = 0; i < 4; ++i)
        w = (w << 8) | byte();
    return w;
}

QChar Input::character(std::uint8_t b) const
{
    if (b >= 0x80 && b < 0xa0)
        return QChar(kSpecial[b - 0x80]);
    return QChar(char16_t(b));
}

QString Input::text()
{
    QString out;
    while (!atEnd()) {
        const std::uint8_t b = byte();
        // The 0 byte is used up, so the next read starts after it.
        if (b == 0)
            break;
        out += character(b);
    }
    return out;
}

QString Input::rest()
{
    QString out;
    while (!atEnd())
        out += character(byte());
    return out;
}

QString shown(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'"' || c == u'\\')
            out += QStringLiteral("\\") + c;
        else if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
            out += c;
        else
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'));
    }
    return out + u'"';
}

void fail(const QString& what)
{
    std::fprintf(stderr, "\nPROPERTY FAILED: %s\n", what.toUtf8().constData());
    std::abort();
}

} // namespace fuzz
