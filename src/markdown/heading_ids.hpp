#pragma once
// Ids for headings, so that a long description can be linked into by section.
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace keldra::markdown {

// The slug of a heading's plain text: ASCII letters lower-cased, each whitespace character turned
// into '-', other ASCII punctuation except '-' and '_' dropped, bytes of non-ASCII characters
// kept.
std::string slug(std::string_view text);

// Hands out ids that are unique within one document: a repeated slug gets the first free suffix
// "-1", "-2", ... Each slug remembers the lowest suffix that may still be free, so that many
// headings of one text take linear time, not quadratic.
class HeadingIds {
  public:
    std::string next(std::string_view heading_text);

  private:
    std::unordered_set<std::string> used_;
    std::unordered_map<std::string, unsigned> next_suffix_;
};

}  // namespace keldra::markdown
