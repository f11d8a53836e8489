// Whole-file reads with a size limit: a file is refused when it holds more than the limit, on its
// size when opened and while it is read (it may grow in between), and the error names the file
// and the limit.
#include <cerrno>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "cmd/import/read_file.hpp"
#include "os/read_file.hpp"

namespace keldra::importer {
namespace {

std::string write_file(const std::string& name, const std::string& bytes) {
    const std::string path = testing::TempDir() + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    return path;
}

struct LimitCase {
    std::size_t size;
    std::size_t limit;
    const char* refusal;  // after "Cannot read PATH: ", or null when the file is read
};

TEST(ReadFileLimit, RefusesAFileOverTheLimitNamingFileAndLimit) {
    const LimitCase cases[] = {
        {0, 0, nullptr},
        {10, 10, nullptr},
        {9, 10, nullptr},
        {11, 10, "it is larger than the limit of 10 bytes"},
        {1, 0, "it is larger than the limit of 0 bytes"},
        {(1u << 20) + 1, 1u << 20, "it is larger than the limit of 1 MiB (1048576 bytes)"},
    };
    for (const LimitCase& c : cases) {
        const std::string path = write_file("limit.md", std::string(c.size, 'x'));
        auto read = read_file_text(path, c.limit);
        if (c.refusal == nullptr) {
            ASSERT_TRUE(read.ok()) << c.size << " of " << c.limit;
            EXPECT_EQ(read.value().size(), c.size);
        } else {
            ASSERT_FALSE(read.ok()) << c.size << " of " << c.limit;
            EXPECT_EQ(read.error().diagnostic(), "\"Cannot read " + path + ": " + c.refusal + "\"");
        }
    }
}

TEST(ReadFileLimit, AFileThatGrowsAfterItIsOpenedIsCaughtWhileReading) {
    const std::string path = write_file("growing.md", "12345");
    auto opened = os::open_regular_file(path);
    ASSERT_TRUE(opened.ok());
    std::ofstream(path, std::ios::binary | std::ios::app) << std::string(10, 'x');
    auto within = os::read_to_end(opened.value(), 15);
    ASSERT_TRUE(within.ok());
    EXPECT_EQ(within.value(), "12345" + std::string(10, 'x'));

    auto reopened = os::open_regular_file(path);
    ASSERT_TRUE(reopened.ok());
    std::ofstream(path, std::ios::binary | std::ios::app) << "y";
    auto over = os::read_to_end(reopened.value(), 15);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error(), EFBIG);
}

}  // namespace
}  // namespace keldra::importer
