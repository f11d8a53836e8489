#include "cmd/redfish_tool/write_operations.hpp"

namespace keldra::redfish {

// Moves the id out when present; otherwise returns the NoId fault error.
Result<std::string> require_id(std::optional<std::string> id) {
    if (!id) return err(fault_error(RedfishFault::NoId));
    return std::move(*id);
}

}  // namespace keldra::redfish
