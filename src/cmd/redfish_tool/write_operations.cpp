#include "cmd/redfish_tool/write_operations.hpp"

namespace keldra::redfish {

std::string require_id(std::optional<std::string> id) {
    if (!id) exit_with_message("An id arg is required\n");
    return std::move(*id);
}

}  // namespace keldra::redfish
