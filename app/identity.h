#pragma once
// Who the tool is to the system: the name its settings, its port links and
// every box title go by, and its icon.

namespace identity {

inline constexpr char kName[] = "Lumerack";
inline constexpr char kIcon[] = ":/resources/lumerack.ico";

// Gives the running application its name (as organization and application)
// and, where there are windows, its icon. Call once the application exists.
void apply();

} // namespace identity
