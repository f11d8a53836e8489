/*
 * Maps each refusal to its fixed line of text and wraps that line as a verbatim error, so the run
 * prints it unchanged.
 */
#include "cmd/redfish_tool/redfish_fault.hpp"

#include <string>

namespace keldra::redfish {

std::string_view fault_line(RedfishFault fault) {
    switch (fault) {
        case RedfishFault::NoFilter:
            return "Error: no filter supplied\n";
        case RedfishFault::NoKeyValuePair:
            return "Error: no colon-separated key-value pair provided\n";
        case RedfishFault::NoMatch:
            return "Error: no match found in collection\n";
        case RedfishFault::NoId:
            return "An id arg is required\n";
        case RedfishFault::InvalidResetType:
            return "Invalid reset type\n";
        case RedfishFault::InvalidIndicatorLed:
            return "Invalid indicator LED state\n";
    }
    // Every enumerator returns inside the switch, so this is reached only for a value outside
    // them, which gives an empty line.
    return {};
}

AnyError fault_error(RedfishFault fault) {
    return VerbatimError{std::string(fault_line(fault))};
}

}  // namespace keldra::redfish
