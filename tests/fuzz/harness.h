#pragma once
// What every fuzz target shares: reading the fuzzer's bytes as texts and
// numbers, and stopping with a readable message when a property fails.

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace fuzz {

// Hands out the input bytes in order; once they run out, every read gives
// zeros and empty texts.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    bool atEnd() const { return m_pos >= m_size; }
    std::uint8_t byte();
    std::uint32_t word();

    // Characters up to the next 0 byte or the end. Each byte is one
    // character: ASCII as it is, and the bytes from 0x80 the characters that
    // matter to the rules most (line breaks, sign, unit, digits, exponent
    // letters, NUL, non-ASCII digits and blanks, lone surrogates), so that
    // the fuzzer reaches them without having to find code points.
    QString text();

    // Every byte left, as characters the same way (no 0 byte ends it).
    QString rest();

private:
    QChar character(std::uint8_t b) const;

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// The text with line breaks and other unprintable characters escaped.
QString shown(const QString& text);

// Stops the run, printing what failed, so that libFuzzer keeps the input.
[[noreturn]] void fail(const QString& what);

// `what` is a text, or a function giving one that is called only on a
// failure, so that the texts cost nothing while the properties hold.
template <typename What>
void require(bool holds, const What& what)
{
    if (holds)
        return;
    if constexpr (std::is_invocable_v<What>)
        fail(what());
    else
        fail(what);
}

// Fails unless both are nothing or both the same number; `call` as `what`.
template <typename Got, typename Want, typename Call>
void requireSame(const std::optional<Got>& got, const std::optional<Want>& want, const Call& call)
{
    require(got.has_value() == want.has_value() && (!got || qint64(*got) == qint64(*want)), [&] {
        const auto text = [](const auto& v) {
            return v ? QString::number(*v) : QStringLiteral("nothing");
        };
        QString said;
        if constexpr (std::is_invocable_v<Call>)
            said = call();
        else
            said = call;
        return said + QStringLiteral(" gave ") + text(got) + QStringLiteral(", expected ") + text(want);
    });
}

} // namespace fuzz
