#pragma once
// Builds the JSON value of one document from its parser events, within the bounds of
// DocumentLimits, so hostile input fails fast and small.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <yaml.h>
#include <nlohmann/json.hpp>

#include "error/any_error.hpp"
#include "json/json_release.hpp"
#include "yaml/document_limits.hpp"

namespace keldra::yaml {

class DocumentBuilder {
  public:
    // `input_size`: the length of the document's text, which sets how far aliases may repeat.
    explicit DocumentBuilder(std::size_t input_size) : limits_(input_size) {}

    // Takes one event of the document's content (between document start and end).
    Result<Unit> add(const yaml_event_t& event);
    // The finished value; only once the document's top node is complete.
    bool complete() const { return root_.has_value(); }
    nlohmann::json take() { return root_->take(); }

  private:
    // Every value held here is freed without allocating, so that running out of memory part way
    // ends in an error instead of in a destructor that needs memory.
    //
    // A sequence or mapping still being read.
    struct Open {
        json::ReleasedJson value;
        std::optional<std::string> key;  // mapping: the key whose value comes next
        std::string anchor;
        std::size_t definition = 0;  // which definition of `anchor` this node is
    };
    // The latest node defined under an anchor name; aliases repeat it once it is finished.
    struct Anchored {
        json::ReleasedJson value;
        std::optional<std::string> scalar_text;  // its text when it was a scalar
        std::size_t definition = 0;
    };

    Result<Unit> open(const yaml_event_t& event, nlohmann::json value, const char* what);
    Result<Unit> close(const yaml_event_t& event);
    Result<Unit> scalar(const yaml_event_t& event);
    Result<Unit> alias(const yaml_event_t& event);
    void place(json::ReleasedJson value);
    bool expects_key() const;

    std::vector<Open> open_;
    std::unordered_map<std::string, Anchored> anchors_;
    std::optional<json::ReleasedJson> root_;
    std::size_t definitions_ = 0;
    DocumentLimits limits_;
};

}  // namespace keldra::yaml
