// Which key and URL win, and that each resolution reads the file once, failing as it fails.
#include "apiclient/settings.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace keldra::apiclient {
namespace {

using config::Config;
using Text = std::optional<std::string>;

struct PrecedenceCase {
    const char* name;
    TopLevelOptions options;
    Config stored;
    std::string key;         // what every call carries and login stores
    std::string stored_url;  // what login stores
    std::string connect_to;  // where the connection goes
};

const std::string kDefault(DEFAULT_API_URL);

const PrecedenceCase kPrecedence[] = {
    {"NothingAnywhere", {Text{}, Text{}}, {"", Text{}}, "", kDefault, kDefault},
    {"OnlyTheFile", {Text{}, Text{}}, {"k0", "http://f"}, "k0", "http://f", "http://f"},
    {"OnlyTheCommandLine", {"k1", "http://c"}, {"", Text{}}, "k1", "http://c", "http://c"},
    // The stored URL wins for the connection; --api-url is still what login stores.
    {"BothGiven", {"k1", "http://c"}, {"k0", "http://f"}, "k1", "http://c", "http://f"},
    // An empty value is a present value.
    {"EmptyOptions", {"", ""}, {"k0", "http://f"}, "", "", "http://f"},
    {"EmptyStoredUrl", {Text{}, Text{}}, {"k0", ""}, "k0", "", ""},
    {"KeyOnlyOnCommandLine", {"k1", Text{}}, {"", Text{}}, "k1", kDefault, kDefault},
};

class Precedence : public testing::TestWithParam<PrecedenceCase> {};

TEST_P(Precedence, ChoosesKeyStoredUrlAndConnection) {
    const PrecedenceCase& c = GetParam();
    EXPECT_EQ(api_key_from(c.options, c.stored), c.key);
    const std::string url = api_url_from(c.options, c.stored);
    EXPECT_EQ(url, c.stored_url);
    EXPECT_EQ(connection_url(c.stored, url), c.connect_to);
}

INSTANTIATE_TEST_SUITE_P(Table, Precedence, testing::ValuesIn(kPrecedence),
                         [](const auto& info) { return std::string(info.param.name); });

// A loader that counts its reads and returns `result` each time.
struct CountingLoader {
    int reads = 0;
    Result<Config> result = Config{};
    ConfigLoader loader() {
        return [this]() -> Result<Config> {
            ++reads;
            return result;
        };
    }
};

TEST(Resolvers, ReadTheFileOnceEachTimeAndSeeItsChanges) {
    CountingLoader file;
    const Settings settings{{Text{}, Text{}}, file.loader()};
    file.result = Config{"first", "http://one"};
    EXPECT_EQ(*get_api_key(settings), "first");
    EXPECT_EQ(*get_api_url(settings), "http://one");
    file.result = Config{"second", "http://two"};
    EXPECT_EQ(*get_api_key(settings), "second");
    EXPECT_EQ(*get_api_url(settings), "http://two");
    EXPECT_EQ(file.reads, 4);
}

TEST(Resolvers, AFileThatCannotBeReadFailsEvenWithOptionsGiven) {
    CountingLoader file;
    file.result = err(AnyError::message("Could not locate home dir"));
    const Settings settings{{"k1", "http://c"}, file.loader()};
    for (const Result<std::string>& resolved : {get_api_key(settings), get_api_url(settings)}) {
        ASSERT_FALSE(resolved.ok());
        EXPECT_EQ(resolved.error().display(), "Could not locate home dir");
    }
    EXPECT_EQ(file.reads, 2);
}

}  // namespace
}  // namespace keldra::apiclient
