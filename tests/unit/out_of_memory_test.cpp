// Running out of memory while a document is read, and freeing a large document: the reader
// gives an error value, and nothing allocates on the way out (an allocation there would throw
// inside a destructor and end the process). The same for the JSON of the Redfish documents,
// where running out of memory throws std::bad_alloc through to the command's boundary. This test
// program's operator new fails on demand and counts; sanitizer builds keep their own operator new,
// so there these cases are skipped.
#include <cstddef>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "cmd/import/readers/definition_document.hpp"
#include "cmd/redfish_tool/redfish_resources.hpp"
#include "json/json_reader.hpp"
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
    std::optional<Result<json::ReleasedJson>> doc;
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

// An `oem_json` of arrays and objects nested a few levels, with a repeated key whose first value
// is a container: nlohmann's own destructor would allocate for each of them.
std::string nested_oem() {
    std::string text = R"({"b": {"k": [1, 2, {"d": "e"}]}, "a": [)";
    for (int i = 0; i < 30; ++i) {
        if (i > 0) text += ", ";
        text += R"([1, {"x": [true, "text"]}])";
    }
    return text + R"(], "a": {"last": [null]}})";
}

// `make` with each of its allocations failing in turn: every time it throws std::bad_alloc, and
// nothing allocates on the way out.
template <class Make>
void throws_cleanly_at_every_allocation(Make make) {
    std::optional<decltype(make())> made;  // freed after the watch ends
    const long total = watched(-1, [&] { made.emplace(make()); }).made;
    ASSERT_TRUE(made->ok());
    ASSERT_GT(total, 100);
    for (long allowed = 0; allowed < total; ++allowed) {
        bool threw = false;
        const AllocationWatch seen = watched(allowed, [&] {
            try {
                (void)make();
            } catch (const std::bad_alloc&) {
                threw = true;
            }
        });
        ASSERT_TRUE(threw) << "allocation " << allowed;
        ASSERT_EQ(seen.after_failure, 0) << "allocation " << allowed;
    }
}

TEST(OutOfMemory, RedfishJsonIsFreedWithoutAllocatingAtEveryAllocation) {
    if (!KELDRA_ALLOCATION_HOOK) GTEST_SKIP() << "the sanitizer's operator new is in use";
    const std::string oem = nested_oem();
    throws_cleanly_at_every_allocation([&] { return json::read_json_object(oem); });
    user::v1::Chassis chassis;
    chassis.set_id("c1");
    chassis.set_name("n");
    chassis.set_oem_json(oem);
    chassis.set_sku("after the Oem");
    throws_cleanly_at_every_allocation([&] { return json::chassis_resource(chassis); });
    user::v1::ComputerSystem system;
    system.set_id("s1");
    system.set_chassis_id("c1");
    system.mutable_memory_summary()->set_total_system_memory_gib(2);
    system.mutable_processor_summary()->set_count(4);
    system.set_oem_json(oem);
    system.set_uuid("after the Oem");
    throws_cleanly_at_every_allocation([&] { return json::system_resource(system); });
}

TEST(OutOfMemory, FreeingALargeDocumentAllocatesNothing) {
    if (!KELDRA_ALLOCATION_HOOK) GTEST_SKIP() << "the sanitizer's operator new is in use";
    const std::string yaml =
        many_keys(2000) + "deep: " + std::string(100, '[') + "1" + std::string(100, ']') + "\n";
    {
        yaml::RepetitionAllowance run;
        auto doc = definitions::DefinitionDocument::read(yaml, "x.yaml", run);
        ASSERT_TRUE(doc.ok());
        EXPECT_EQ(watched(-1, [&] { doc = err(AnyError::message("")); }).made, 0);
    }
    auto value = yaml::read_document(yaml);
    ASSERT_TRUE(value.ok());
    json::ReleasedJson copy = json::released_copy(**value);
    EXPECT_EQ(*copy, **value);
    EXPECT_EQ(watched(-1, [&] { json::release(**value); }).made, 0);
    EXPECT_TRUE((*value)->is_null());
    EXPECT_EQ(watched(-1, [&] { copy = json::ReleasedJson(); }).made, 0);
}

}  // namespace
}  // namespace keldra
