#include "console/command_table.h"

namespace commands {

const std::array<FixedCommand, 22> kFixed = {{
    {"Command22", kDisableTransmission}, // Disable transmission
    {"Command23", kEnableTransmission},  // Enable transmission
    {"Command7", "SL&FR?"},              // Get Rx freq
    {"Command8", "SL&FT?"},              // Get Tx freq
    {"Command29", "SL&C?"},              // Get Ref freq
    {"Command12", "SL&W?"},              // Get CH spacing
    {"Command13", "SL&W=1250"},          // Set CH spacing 12.5
    {"Command14", "SL&W=2000"},          // Set CH spacing 20
    {"Command15", "SL&W=2500"},          // Set CH spacing 25
    {"Command16", "SL%F?"},              // Get FEC status
    {"Command17", "SL%F=1"},             // Set FEC ON
    {"Command18", "SL%F=0"},             // Set FEC OFF
    {"Command6", "SL@M?"},               // Get repeater mode
    {"Command31", "SL@M=O"},             // Set repeater OFF
    {"Command32", "SL@M=R"},             // Set repeater ON
    {"Command3", "SL%D?"},               // Get modem type
    {"Command4", "SL%S?"},               // Get serial number
    {"Command5", "SL%V?"},               // Get fw revision
    {"Command20", kRssiQuery},           // Get RSSI level
    {"Command19", "SL@F?"},              // Get noise level
    {"Command24", "SL@P?"},              // Get output power
    {"Command26", "SL@S?"},              // Get compatib. mode
}};

const std::array<FieldCommand, 5> kFromField = {{
    {"Command9", "Text3", "SL&FR="},  // Set Rx freq
    {"Command10", "Text4", "SL&FT="}, // Set Tx freq
    {"Command30", "Text1", "SL&C="},  // Set Ref freq
    {"Command25", "Text6", "SL@P="},  // Set output power
    {"Command27", "Text7", "SL@S="},  // Set compatib. mode
}};

const std::string_view kCompatibilityHelp = "0 = Native mode\r\n"
                                            "1 = PacCrest 4FSK\r\n"
                                            "2 = PacCrest GMSK\r\n"
                                            "3 = TrimTalk GMSK, Rx fits PacCrest modems\r\n"
                                            "4 = TrimTalk GMSK, Rx fits Trimble modems\r\n"
                                            "5 = PacCrest-FST";

} // namespace commands
