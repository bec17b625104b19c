/*
 * Defines the compatibility-mode help text declared extern in the header: six numbered mode lines
 * joined by CR LF, for the console's help box.
 */
#include "console/command_table.h"

namespace commands {

const std::string_view kCompatibilityHelp = "0 = Native mode\r\n"
                                            "1 = PacCrest 4FSK\r\n"
                                            "2 = PacCrest GMSK\r\n"
                                            "3 = TrimTalk GMSK, Rx fits PacCrest modems\r\n"
                                            "4 = TrimTalk GMSK, Rx fits Trimble modems\r\n"
                                            "5 = PacCrest-FST";

} // namespace commands
