#pragma once
// Reference answers for the number rules, worked out another way than the
// rules themselves, so that a fault in one shows up against the other.

#include <QString>

#include <optional>

namespace reference {

struct Reading {
    bool hadDigit = false;
    double value = 0.0;
};

// The number at the start of the text once every blank, tab and line feed
// is taken out, converted by the C library.
Reading read(const QString& text);

// The value rounded half to even, worked on the digits of its exact decimal
// expansion; nothing when it is not finite or does not fit 16 bits.
std::optional<int> roundHalfEven16(double value);

} // namespace reference
