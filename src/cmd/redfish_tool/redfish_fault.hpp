#pragma once
// The Redfish tool's own refusals: bad input found before connecting, or a lookup that found
// nothing. Each ends the run with its one line on standard error and status 1.
#include <string_view>

#include "error/any_error.hpp"

namespace keldra::redfish {

enum class RedfishFault {
    NoFilter,             // get without --Id or --Match
    NoKeyValuePair,       // a --Match value without a colon
    NoMatch,              // get found no member
    NoId,                 // a write operation without --Id
    InvalidResetType,     // reset with a type the service does not know
    InvalidIndicatorLed,  // setIndicatorLed with a state the service does not know
};

// The line the fault prints, newline included.
std::string_view fault_line(RedfishFault fault);

// The fault as the error that ends the run, printed as its line stands.
AnyError fault_error(RedfishFault fault);

}  // namespace keldra::redfish
