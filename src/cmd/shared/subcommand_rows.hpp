#pragma once
// A level's subcommands as one table: each row gives the word, how its level is defined and how
// its record is read back, so the grammar and the parse cannot name different subcommands.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/grammar.hpp"
#include "cli/matches.hpp"

namespace keldra {

template <class Record>
struct SubcommandRow {
    std::string_view word;
    cli::Level (*define)(cli::Level named);  // fills the level that carries `word` as its name
    // The record from the subcommand's own matches; none only when a level below has no row
    // for the word its parse chose.
    std::optional<Record> (*parse)(const cli::Matches& chosen);
};

// Every row's level, in the table's order.
template <class Record>
std::vector<cli::Level> define_rows(std::span<const SubcommandRow<Record>> rows) {
    std::vector<cli::Level> levels;
    for (const auto& row : rows)
        levels.push_back(row.define(cli::Level{.name = std::string(row.word)}));
    return levels;
}

// The record of the subcommand chosen under `level`, read by its row. No row for the chosen
// word means the grammar and the table disagree: there is no record then, never a default.
template <class Record>
std::optional<Record> parse_chosen(std::span<const SubcommandRow<Record>> rows,
                                   const cli::Matches& level) {
    for (const auto& row : rows) {
        if (row.word == level.subcommand_name) return row.parse(level.sub());
    }
    return std::nullopt;
}

}  // namespace keldra
