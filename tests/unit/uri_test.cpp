/*
 * Checks that parse_uri splits a URI into an optional scheme, a host, an optional port and an
 * authority, and refuses malformed text with a kind and a description. The accepted rows show that
 * the scheme keeps its case, userinfo is dropped from the authority, IPv6 brackets stay only in
 * the authority, and path and query are ignored. is_https compares the scheme to https in any
 * case.
 */
#include "apiclient/uri.hpp"

#include <gtest/gtest.h>

namespace keldra::grpc {
namespace {

// One accepted text and the parts it must give; authority keeps host and port as written, a
// trailing colon included.
struct Good {
    const char* text;
    const char* scheme;  // nullptr: none
    const char* host;
    int port;  // -1: none
    const char* authority;
};

class UriParses : public ::testing::TestWithParam<Good> {};

TEST_P(UriParses, IntoEndpointParts) {
    const Good& g = GetParam();
    auto uri = parse_uri(g.text);
    ASSERT_TRUE(uri.ok()) << g.text << ": " << uri.error().kind;
    EXPECT_EQ(uri->scheme.has_value(), g.scheme != nullptr);
    if (g.scheme) {
        EXPECT_EQ(*uri->scheme, g.scheme);
    }
    EXPECT_EQ(uri->host, g.host);
    EXPECT_EQ(uri->port ? int(*uri->port) : -1, g.port);
    EXPECT_EQ(uri->authority, g.authority);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UriParses,
    ::testing::Values(
        Good{"https://api.keldra.test", "https", "api.keldra.test", -1, "api.keldra.test"},
        Good{"http://127.0.0.1:8080/some/path?q=1", "http", "127.0.0.1", 8080, "127.0.0.1:8080"},
        Good{"HTTPS://Example.COM:443", "HTTPS", "Example.COM", 443, "Example.COM:443"},
        Good{"httpsx://host", "httpsx", "host", -1, "host"},
        Good{"http://[::1]:50051", "http", "::1", 50051, "[::1]:50051"},
        Good{"http://user:pw@host:1", "http", "host", 1, "host:1"},
        Good{"localhost:50051", nullptr, "localhost", 50051, "localhost:50051"},
        Good{"localhost", nullptr, "localhost", -1, "localhost"},
        Good{"http://host:", "http", "host", -1, "host:"}));

// One refused text with the kind and description its error must carry.
struct Bad {
    const char* text;
    const char* kind;
    const char* description;
};

class UriRefused : public ::testing::TestWithParam<Bad> {};

TEST_P(UriRefused, WithKindAndDescription) {
    const Bad& b = GetParam();
    auto uri = parse_uri(b.text);
    ASSERT_FALSE(uri.ok()) << b.text;
    EXPECT_EQ(uri.error().kind, b.kind) << b.text;
    EXPECT_EQ(uri.error().description, b.description) << b.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UriRefused,
    ::testing::Values(Bad{"", "Empty", "empty string"},
                      Bad{"http://exa mple", "InvalidUriChar", "invalid uri character"},
                      Bad{"not a url", "InvalidUriChar", "invalid uri character"},
                      Bad{"http://host/pa th", "InvalidUriChar", "invalid uri character"},
                      Bad{"http://a:1:2", "InvalidAuthority", "invalid authority"},
                      Bad{"http://[::1", "InvalidAuthority", "invalid authority"},
                      Bad{"http://user@", "InvalidAuthority", "invalid authority"},
                      Bad{"http://host:99999", "InvalidPort", "invalid port"},
                      Bad{"http://host:8o", "InvalidPort", "invalid port"},
                      Bad{"http://", "InvalidFormat", "invalid format"},
                      Bad{"host/path", "InvalidFormat", "invalid format"},
                      Bad{"/just/a/path", "AuthorityMissing", "authority missing"}));

// A 70,000-character path is past the limit for the whole text, and a 65-character scheme past the
// one for schemes.
TEST(Uri, TooLongAndSchemeTooLong) {
    EXPECT_EQ(parse_uri("http://h/" + std::string(70000, 'a')).error().kind, "TooLong");
    EXPECT_EQ(parse_uri(std::string(65, 'a') + "://h").error().kind, "SchemeTooLong");
}

// Only https in some mix of cases counts: httpsx does not, nor does a bare host on port 443.
TEST(Uri, HttpsInAnyCaseIsSecure) {
    EXPECT_TRUE(parse_uri("HTTPS://h")->is_https());
    EXPECT_TRUE(parse_uri("hTtPs://h")->is_https());
    EXPECT_FALSE(parse_uri("httpsx://h")->is_https());
    EXPECT_FALSE(parse_uri("h:443")->is_https());
}

}  // namespace
}  // namespace keldra::grpc
