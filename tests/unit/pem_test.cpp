#include "net/pem.hpp"

#include <gtest/gtest.h>

namespace keldra::net {
namespace {

TEST(Pem, CertificatesInOrderOtherSectionsAndTextSkipped) {
    const char* text =
        "Bundle comment\n"
        "-----BEGIN CERTIFICATE-----\r\naGk=\r\n-----END CERTIFICATE-----\r\n"
        "-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"
        "-----BEGIN CERTIFICATE-----\naGVs\nbG8=\n-----END CERTIFICATE-----";
    auto certs = pem_certificates(text);
    ASSERT_TRUE(certs);
    EXPECT_EQ(*certs, (std::vector<std::string>{"hi", "hello"}));
    EXPECT_EQ(pem_certificates("no sections at all")->size(), 0u);
}

TEST(Pem, MalformedTextIsRefused) {
    for (const char* text : {
             "-----BEGIN CERTIFICATE-----\naGk=\n",  // never closed
             "-----BEGIN CERTIFICATE-----\naGk=\n-----END KEY-----\n",
             "-----BEGIN CERTIFICATE-----\n!!!!\n-----END CERTIFICATE-----\n",
             "-----BEGIN CERTIFICATE-----\n-----BEGIN CERTIFICATE-----\n",
         }) {
        EXPECT_FALSE(pem_certificates(text)) << text;
    }
}

}  // namespace
}  // namespace keldra::net
