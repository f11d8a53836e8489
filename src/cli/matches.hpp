#pragma once
// What one parse found at one level: values by argument name, flags present, and the chosen
// subcommand with its own matches.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace keldra::cli {

struct Matches {
    std::map<std::string, std::string, std::less<>> values;  // options and positionals
    std::set<std::string, std::less<>> flags;                // long names of flags given
    std::string subcommand_name;                             // empty: none chosen
    std::unique_ptr<Matches> subcommand;

    bool is_present(std::string_view flag) const { return flags.find(flag) != flags.end(); }
    std::optional<std::string> value_of(std::string_view name) const {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    // The chosen subcommand's matches; an empty set when none was chosen.
    const Matches& sub() const;
};

}  // namespace keldra::cli
