#pragma once
// The tool's tables hold plain ASCII texts; this makes them Qt texts.

#include <QString>
#include <string_view>

inline QString fromAscii(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }
