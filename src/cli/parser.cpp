/*
 * Parses the process words against the grammar tables, with one LevelParser per level. run sorts
 * each word into "--", a long switch, a cluster of short switches, a subcommand or a positional. A
 * subcommand word hands all remaining words to a child parser for that level; the child's matches
 * are attached and the parent's loop ends. Help, version and each usage error come back as a
 * ParseExit for the caller to write; the first one stops parsing at once, so later words are never
 * read. Once the words run out, check_complete enforces a required subcommand and required
 * positionals.
 */
#include "cli/parser.hpp"

#include <optional>
#include <utility>
#include <vector>

#include "cli/help_text.hpp"
#include "cli/similarity.hpp"
#include "cli/usage_error.hpp"
#include "text/utf8.hpp"
#include "text/utf8_text.hpp"

namespace keldra::cli {
namespace {

using Stop = std::optional<ParseExit>;  // set: parsing ends with this outcome

bool starts_with(std::string_view s, std::string_view prefix) {
    // substr clamps to the word's length, so a shorter word simply compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

// A word that begins a new switch rather than being the value of the one before.
bool is_switch(std::string_view word) {
    // A lone "-" is not a switch and is taken as a positional.
    return word.size() > 1 && word[0] == '-';
}

std::string shown_flag(const Flag& f) {
    // A flag with no long name is shown by its short form, such as "-x".
    return f.long_name.empty() ? std::string{'-', f.short_name} : "--" + f.long_name;
}

// The bytes of the (possibly multi-byte) character at `i`, for messages about short switches.
std::string_view char_at(std::string_view word, std::size_t i) {
    // Extends over UTF-8 continuation bytes so that a message quotes the whole character, not a
    // lone lead byte.
    std::size_t end = i + 1;
    while (end < word.size() && is_utf8_continuation(word[end])) ++end;
    return word.substr(i, end - i);
}

// The short switch at `i` as the user wrote it, "-" included. Appended rather than built with
// `"-" + std::string(...)`: GCC 12 at -O3 reports a false overlap (-Wrestrict) for that form.
std::string shown_short(std::string_view word, std::size_t i) {
    std::string shown = "-";
    shown += char_at(word, i);
    return shown;
}

class LevelParser {
  public:
    // The level and the words are held by reference and by span, so both must outlive the parser;
    // the flag list, with -h and -V added, is built once here.
    LevelParser(const Level& level, std::string path, std::span<const std::string> words)
        : level_(level), flags_(all_flags(level)), path_(std::move(path)), words_(words) {}

    Result<Matches, ParseExit> run() {
        while (next_ < words_.size()) {
            const std::string& word = words_[next_++];
            Stop stop;
            // After "--", every word is a positional, even "--x" or a subcommand name.
            if (!trailing_ && word == "--") {
                trailing_ = true;
            } else if (!trailing_ && starts_with(word, "--")) {
                stop = long_switch(word);
            } else if (!trailing_ && is_switch(word)) {
                stop = short_switches(word);
            } else if (!trailing_ && !level_.subcommands.empty()) {
                stop = subcommand_or_positional(word);
                // The child has consumed every word after the subcommand, so the parent stops here
                // and only checks that it is complete itself.
                if (!stop && !matches_.subcommand_name.empty()) break;
            } else {
                stop = positional(word);
            }
            if (stop) return err(std::move(*stop));
        }
        if (Stop stop = check_complete()) return err(std::move(*stop));
        return std::move(matches_);
    }

  private:
    // Usage errors go to stderr with status 1 and with this level's usage line.
    ParseExit error(const std::string& message) const {
        return {ParseExit::Stream::Stderr, usage_error(message, usage_line(level_, path_)), 1};
    }

    Stop long_switch(const std::string& word) {
        // "--api-key=abc" gives name "api-key" and inline value "abc"; "--api-key=" gives an empty
        // inline value, which is accepted.
        const std::string body = word.substr(2);
        const std::size_t eq = body.find('=');
        const std::string name = body.substr(0, eq);
        std::optional<std::string> inline_value;
        if (eq != std::string::npos) inline_value = body.substr(eq + 1);
        // Options are looked up before flags, so a name defined as both is read as the option.
        for (const auto& option : level_.options) {
            if (!option.long_name.empty() && option.long_name == name)
                return take_option(option, inline_value);
        }
        for (const auto& flag : flags_) {
            if (flag.long_name.empty() || flag.long_name != name) continue;
            // A flag cannot take "=value".
            if (inline_value) return error(unexpected_value(*inline_value, shown_flag(flag)));
            return take_flag(flag);
        }
        // The hint may name a close switch of this level or of one of its subcommands.
        return error(found_unexpected("--" + name, long_hint(name)));
    }

    Stop short_switches(const std::string& word) {
        for (std::size_t i = 1; i < word.size(); ++i) {
            const char c = word[i];
            for (const auto& option : level_.options) {
                if (option.short_name != c) continue;
                std::optional<std::string> inline_value;
                // For "-kVALUE" or "-k=VALUE" the rest of the word is the value, and the option
                // ends the cluster.
                if (i + 1 < word.size())
                    inline_value = word.substr(word[i + 1] == '=' ? i + 2 : i + 1);
                return take_option(option, inline_value);
            }
            bool known = false;
            for (const auto& flag : flags_) {
                if (flag.short_name != c) continue;
                // -h or -V inside a cluster ends parsing right there with the help or version
                // text.
                if (Stop stop = take_flag(flag)) return stop;
                known = true;
                break;
            }
            // Reports the character as it was written, not a single byte of it.
            if (!known) return error(found_unexpected(shown_short(word, i), ""));
        }
        return std::nullopt;
    }

    // Without a joined value the value is the next word, whatever it looks like: a key or an id
    // may begin with "-".
    Stop take_option(const Option& option, std::optional<std::string> value) {
        if (!value) {
            if (next_ >= words_.size()) return error(requires_value(option));
            value = words_[next_++];
        }
        // An option given twice is an error even when both values agree; this check comes before
        // the UTF-8 check.
        if (matches_.values.count(option.name))
            return error(provided_more_than_once(shown_option(option)));
        // Option values are always checked for UTF-8; only positionals may be raw bytes.
        if (!is_valid_utf8(*value)) return error(invalid_utf8());
        matches_.values[option.name] = std::move(*value);
        return std::nullopt;
    }

    Stop take_flag(const Flag& flag) {
        if (flag.long_name == "help") {
            // Help and version end parsing with status 0 on stdout, whatever words follow.
            return ParseExit{ParseExit::Stream::Stdout, help_text(level_, path_) + "\n", 0};
        }
        if (flag.long_name == "version") {
            return ParseExit{ParseExit::Stream::Stdout, version_line(level_, path_) + "\n", 0};
        }
        // A repeated flag, whether in one cluster or in separate words, fails when the set insert
        // finds it already present.
        if (!matches_.flags.insert(flag.long_name).second) {
            return error(provided_more_than_once(shown_flag(flag)));
        }
        return std::nullopt;
    }

    // Close to one of our own long switches, else to one a direct subcommand defines.
    std::string long_hint(const std::string& name) const {
        std::vector<std::string> own;
        for (const auto& f : flags_) own.push_back(f.long_name);
        for (const auto& o : level_.options) own.push_back(o.long_name);
        // This level's own switches are tried first; only when none is close are subcommand
        // switches tried, in declaration order, and the first close one wins.
        if (auto candidate = did_you_mean(name, own)) return did_you_mean_option_hint(*candidate);
        for (const auto& sub : level_.subcommands) {
            std::vector<std::string> theirs;
            for (const auto& f : sub.flags) theirs.push_back(f.long_name);
            for (const auto& o : sub.options) theirs.push_back(o.long_name);
            if (auto candidate = did_you_mean(name, theirs)) {
                return put_after_subcommand_hint(*candidate, sub.name);
            }
        }
        return "";
    }

    Stop subcommand_or_positional(const std::string& word) {
        // "help" is checked before the real subcommand names and takes all remaining words as the
        // path of subcommands to describe.
        if (word == "help") return help_for(words_.subspan(next_));
        for (const auto& sub : level_.subcommands) {
            if (sub.name != word) continue;
            LevelParser child(sub, path_ + " " + sub.name, words_.subspan(next_));
            auto parsed = child.run();
            if (!parsed.ok()) return std::move(parsed).error();
            matches_.subcommand_name = sub.name;
            matches_.subcommand = std::make_unique<Matches>(std::move(parsed).value());
            return std::nullopt;
        }
        std::vector<std::string> names;
        // The list includes "help", so a near miss of any name, "help" included, is reported as
        // unrecognised rather than taken as a positional.
        for (const auto& sub : all_subcommands(level_)) names.push_back(sub.name);
        if (auto candidate = did_you_mean(word, names)) {
            return error(subcommand_not_recognized(word, *candidate, path_));
        }
        // A word close to no subcommand name is taken as a positional.
        return positional(word);
    }

    // `help [subcommand...]`: the help of the level the words lead to.
    Stop help_for(std::span<const std::string> names) {
        // Marks every word as consumed, because the help path takes the rest of the line.
        next_ = words_.size();
        // The level is copied because `found` points into `subs`, which is rebuilt at each step;
        // "help import" ends with import's help under the path "<program> import".
        Level target = level_;
        std::string path = path_;
        for (const auto& name : names) {
            const std::vector<Level> subs = all_subcommands(target);
            const Level* found = nullptr;
            for (const auto& sub : subs) {
                if (sub.name == name) found = &sub;
            }
            // An unknown name stops parsing with an error on stderr and status 1.
            if (!found)
                return ParseExit{ParseExit::Stream::Stderr, help_subcommand_unknown(name, path_),
                                 1};
            target = *found;
            path += " " + name;
        }
        return ParseExit{ParseExit::Stream::Stdout, help_text(target, path) + "\n", 0};
    }

    Stop positional(const std::string& word) {
        // Words beyond the declared slots are reported as unexpected.
        if (positional_index_ >= level_.positionals.size())
            return error(found_unexpected(word, ""));
        const Positional& slot = level_.positionals[positional_index_++];
        // Slots marked raw_bytes keep any bytes; every other positional must be UTF-8.
        if (!slot.raw_bytes && !is_valid_utf8(word)) return error(invalid_utf8());
        matches_.values[slot.name] = word;
        return std::nullopt;
    }

    Stop check_complete() const {
        if (level_.subcommand_required_else_help && matches_.subcommand_name.empty()) {
            // A level that needs a subcommand writes its full help to stderr with status 1.
            return ParseExit{ParseExit::Stream::Stderr, help_text(level_, path_) + "\n", 1};
        }
        std::string missing;
        for (const auto& p : level_.positionals) {
            // Each missing required positional is listed on its own indented line.
            if (p.required && !matches_.values.count(p.name)) missing += "\n    <" + p.name + ">";
        }
        if (!missing.empty()) return error(missing_required(missing));
        return std::nullopt;
    }

    const Level& level_;
    // Holds -h and, when the level has a version, -V besides the level's own flags.
    const std::vector<Flag> flags_;
    const std::string path_;
    const std::span<const std::string> words_;
    // Index of the next unread word; take_option also moves it forward to consume a value.
    std::size_t next_ = 0;
    // The next positional slot to fill; slots are filled in declaration order.
    std::size_t positional_index_ = 0;
    bool trailing_ = false;
    Matches matches_;
};

}  // namespace

std::string program_name(const Args& args) {
    // With no arguments, or an unusable file name, the application's own name is used.
    if (args.empty()) return "keldra-cli";
    std::string_view path = args[0];
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    // Once trailing slashes are stripped, "/opt/bin/keldra/" gives "keldra"; a lone "/" keeps its
    // slash and yields an empty name, so the default applies.
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty() || name == "." || name == ".." || !is_valid_utf8(name)) return "keldra-cli";
    return std::string(name);
}

Result<Matches, ParseExit> parse(const Level& root, std::string_view program,
                                 std::span<const std::string> words) {
    // The program name is the root path, to which each subcommand word is appended.
    return LevelParser(root, std::string(program), words).run();
}

}  // namespace keldra::cli
