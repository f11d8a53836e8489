// Running out of memory while a document is read, and freeing a large document: the reader
// gives an error value, and nothing allocates on the way out (an allocation there would throw
// inside a destructor and end the process). This test program's operator new fails on demand
// and counts; sanitizer builds keep their own operator new, so there these cases are skipped.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cmd/import/readers/definition_document.hpp"
#include "json/json_release.hpp"
#include "yaml/yaml_reader.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define KELDRA_ALLOCATION_HOOK 0
#else
#define KELDRA_ALLOCATION_HOOK 1
#endif

namespace {

// What operator new does while a case watches it.
struct AllocationWatch {
    bool armed = false;
    long allowed = -1;  // allocations that succeed before one fails; -1: none fails
    long made = 0;
    long after_failure = 0;  // attempts once one has failed (they succeed, to be counted)
};
AllocationWatch watch;

}  // namespace

#if KELDRA_ALLOCATION_HOOK
// GCC takes the replaced operators for the built-in ones when it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (watch.armed) {
        if (watch.allowed >= 0 && watch.made > watch.allowed) {
            ++watch.after_failure;
        } else if (watch.made++ == watch.allowed) {
            throw std::bad_alloc();
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace keldra {
namespace {

// Runs `body` with allocations counted, the one after `allowed` failing.
template <class Body>
AllocationWatch watched(long allowed, Body body) {
    watch = AllocationWatch{true, allowed, 0, 0};
    body();
    AllocationWatch seen = watch;
    watch = AllocationWatch{};
    return seen;
}

// Nesting, anchors repeated by aliases, and a key given twice over a large earlier value.
std::string varied_document() {
    std::string yaml = "id: x\nbase: &b {k: [1, 2, {d: e}], m: {n: o}}\nitems:\n";
    for (int i = 0; i < 40; ++i) yaml += "  - {a: " + std::to_string(i) + ", b: [x, y]}\n  - *b\n";
    return yaml + "items: [z]\n";
}

std::string many_keys(int count) {
    std::string yaml = "id: x\n";
    // Appended piece by piece: GCC 12 at -O3 warns falsely on "literal" + std::string&&.
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        yaml.append("k").append(n).append(": [").append(n).append("]\n");
    }
    return yaml;
}

TEST(OutOfMemory, ReadingFailsWithAnErrorAtEveryAllocation) {
    if (!KELDRA_ALLOCATION_HOOK) GTEST_SKIP() << "the sanitizer's operator new is in use";
    const std::string yaml = varied_document();
    // Each result is freed after the watch ends: freeing is the other case's concern.
    std::optional<Result<nlohmann::json>> doc;
    const long total = watched(-1, [&] { doc.emplace(yaml::read_document(yaml)); }).made;
    ASSERT_TRUE(doc->ok());
    ASSERT_GT(total, 100);
    for (long allowed = 0; allowed < total; ++allowed) {
        doc.reset();
        const AllocationWatch seen =
            watched(allowed, [&] { doc.emplace(yaml::read_document(yaml)); });
        ASSERT_FALSE(doc->ok()) << "allocation " << allowed;
        ASSERT_EQ(doc->error().diagnostic(), "\"out of memory\"") << "allocation " << allowed;
        ASSERT_EQ(seen.after_failure, 0) << "allocation " << allowed;
    }
}

TEST(OutOfMemory, FreeingALargeDocumentAllocatesNothing) {
    if (!KELDRA_ALLOCATION_HOOK) GTEST_SKIP() << "the sanitizer's operator new is in use";
    const std::string yaml =
        many_keys(2000) + "deep: " + std::string(100, '[') + "1" + std::string(100, ']') + "\n";
    {
        auto doc = definitions::DefinitionDocument::read(yaml, "x.yaml");
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ(watched(-1, [&] { doc = err(AnyError::message("")); }).made, 0);
    }
    auto value = yaml::read_document(yaml);
    ASSERT_TRUE(value.ok());
    json::ReleasedJson copy = json::released_copy(*value);
    EXPECT_EQ(*copy, *value);
    EXPECT_EQ(watched(-1, [&] { json::release(*value); }).made, 0);
    EXPECT_TRUE(value->is_null());
    EXPECT_EQ(watched(-1, [&] { copy = json::ReleasedJson(); }).made, 0);
}

}  // namespace
}  // namespace keldra
