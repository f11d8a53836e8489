/*
 * Holds the parsed command as plain values. A resource command carries the optional member id
 * given at its level plus one action, and each action variant lists the operations that resource
 * accepts: three for Chassis and five for Systems. Defaulted equality compares whole commands
 * member by member.
 */
#pragma once
#include <optional>
#include <string>
#include <variant>

namespace keldra {

namespace action {
struct Get {
    // Empty when no --Match value was given.
    std::optional<std::string> match_kv;
    bool operator==(const Get&) const = default;
};
struct List {
    bool operator==(const List&) const = default;
};
struct SetAssetTag {
    std::string asset_tag;
    bool operator==(const SetAssetTag&) const = default;
};
struct Reset {
    std::string reset_type;
    bool operator==(const Reset&) const = default;
};
struct SetIndicatorLed {
    std::string state;
    bool operator==(const SetIndicatorLed&) const = default;
};
}  // namespace action

using ChassisAction = std::variant<action::Get, action::List, action::SetAssetTag>;
using SystemsAction = std::variant<action::Get, action::List, action::Reset, action::SetAssetTag,
                                   action::SetIndicatorLed>;

struct ChassisCommand {
    // Empty when no --Id was given; the write operations refuse that case through require_id.
    std::optional<std::string> id;
    ChassisAction action;
    bool operator==(const ChassisCommand&) const = default;
};

struct SystemsCommand {
    std::optional<std::string> id;
    SystemsAction action;
    bool operator==(const SystemsCommand&) const = default;
};

using RedfishToolCommand = std::variant<ChassisCommand, SystemsCommand>;

}  // namespace keldra
