#include "console/command_table.h"

namespace commands {

namespace id = controls::id;

const std::array<FixedCommand, 22> kFixed = {{
    {id::DisableTransmission, kDisableTransmission},
    {id::EnableTransmission, kEnableTransmission},
    {id::GetRxFrequency, "SL&FR?"},
    {id::GetTxFrequency, "SL&FT?"},
    {id::GetReferenceFrequency, "SL&C?"},
    {id::GetChannelSpacing, "SL&W?"},
    {id::SetChannelSpacing12_5, "SL&W=1250"},
    {id::SetChannelSpacing20, "SL&W=2000"},
    {id::SetChannelSpacing25, "SL&W=2500"},
    {id::GetFecStatus, "SL%F?"},
    {id::SetFecOn, "SL%F=1"},
    {id::SetFecOff, "SL%F=0"},
    {id::GetRepeaterMode, "SL@M?"},
    {id::SetRepeaterOff, "SL@M=O"},
    {id::SetRepeaterOn, "SL@M=R"},
    {id::GetModemType, "SL%D?"},
    {id::GetSerialNumber, "SL%S?"},
    {id::GetFirmwareRevision, "SL%V?"},
    {id::GetRssiLevel, kRssiQuery},
    {id::GetNoiseLevel, "SL@F?"},
    {id::GetOutputPower, "SL@P?"},
    {id::GetCompatibilityMode, "SL@S?"},
}};

const std::array<FieldCommand, 5> kFromField = {{
    {id::SetRxFrequency, id::RxFrequencyField, "SL&FR="},
    {id::SetTxFrequency, id::TxFrequencyField, "SL&FT="},
    {id::SetReferenceFrequency, id::ReferenceFrequencyField, "SL&C="},
    {id::SetOutputPower, id::OutputPowerField, "SL@P="},
    {id::SetCompatibilityMode, id::CompatibilityModeField, "SL@S="},
}};

const std::string_view kCompatibilityHelp = "0 = Native mode\r\n"
                                            "1 = PacCrest 4FSK\r\n"
                                            "2 = PacCrest GMSK\r\n"
                                            "3 = TrimTalk GMSK, Rx fits PacCrest modems\r\n"
                                            "4 = TrimTalk GMSK, Rx fits Trimble modems\r\n"
                                            "5 = PacCrest-FST";

} // namespace commands
