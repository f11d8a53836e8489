/*
 * Fixes the exact text transport_error_text gives for each kind of TransportError, and how that
 * text appears once the error becomes an AnyError. Each row builds an error through one of the
 * factories, some wrapping an inner error, and the parameterized test compares the whole text. The
 * texts take a debug-like form: a tag, then in parentheses or braces a fixed phrase, the quoted
 * cause or the inner error's own text, with quotes and non-printable bytes escaped.
 */
#include "error/transport_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

#include "error/any_error.hpp"
#include "http2/error_names.hpp"

namespace keldra {
namespace {

using Kind = TransportError::Kind;

// name becomes the test instance's name, error is the input and text the whole expected output.
struct TextCase {
    const char* name;
    TransportError error;
    std::string text;
};

// One row per kind of failure, with the text users have seen for it all along.
const TextCase kTexts[] = {
    {"os", TransportError::os(ECONNRESET),
     "Os { code: 104, kind: ConnectionReset, message: \"Connection reset by peer\" }"},
    {"resolver_words", TransportError::because(Kind::Resolve, "Name or service not known"),
     "ConnectError(\"dns error\", \"Name or service not known\")"},
    {"resolver_os_error", TransportError::wrapping(Kind::Resolve, TransportError::os(EIO)),
     "ConnectError(\"dns error\", Os { code: 5, kind: Uncategorized, message: \"Input/output "
     "error\" })"},
    {"tcp_connect", TransportError::wrapping(Kind::TcpConnect, TransportError::os(ECONNREFUSED)),
     "ConnectError(\"tcp connect error\", Os { code: 111, kind: ConnectionRefused, message: "
     "\"Connection refused\" })"},
    {"tls_unavailable_os",
     TransportError::wrapping(Kind::TlsUnavailable, TransportError::os(ENOENT)),
     "ConnectError(\"Connecting to HTTPS without TLS enabled\", Os { code: 2, kind: NotFound, "
     "message: \"No such file or directory\" })"},
    {"tls_unavailable_pem",
     TransportError::wrapping(Kind::TlsUnavailable, TransportError::pem_load("/b.pem")),
     "ConnectError(\"Connecting to HTTPS without TLS enabled\", \"Could not load PEM file "
     "\\\"/b.pem\\\"\")"},
    {"missing_scheme", TransportError::of(Kind::MissingScheme),
     "ConnectError(\"invalid URL, scheme is missing\")"},
    // The path is quoted, then the whole message: a quote in the path is escaped twice.
    {"pem_load", TransportError::pem_load("/tmp/a\"b.pem"),
     "\"Could not load PEM file \\\"/tmp/a\\\\\\\"b.pem\\\"\""},
    {"not_regular_file", TransportError::not_regular_file("/tmp/fifo"),
     "\"Not a regular file: /tmp/fifo\""},
    {"tls",
     TransportError::because(Kind::Tls, "error:0A000086:SSL routines::certificate verify failed"),
     "TlsError(\"error:0A000086:SSL routines::certificate verify failed\")"},
    {"handshake_closed", TransportError::of(Kind::HandshakeClosed),
     "TlsError(\"the connection closed during the TLS handshake\")"},
    {"server_name", TransportError::invalid_server_name("a\"b"),
     "TlsError(\"invalid server name \\\"a\\\\\\\"b\\\"\")"},
    {"certificate",
     TransportError::because(Kind::Certificate, "unable to get local issuer certificate"),
     "InvalidCertificate(\"unable to get local issuer certificate\")"},
    {"no_http2_alpn", TransportError::of(Kind::NoHttp2Alpn), "\"HTTP/2 was not negotiated.\""},
    {"http2", TransportError::because(Kind::Http2, "Received bad client magic byte string"),
     "Http2Error(\"Received bad client magic byte string\")"},
    {"goaway_received", TransportError::of(Kind::GoAwayReceived),
     "Http2Error(\"the server sent GOAWAY\")"},
    {"connection_closed", TransportError::of(Kind::ConnectionClosed),
     "ConnectionClosed(\"the server closed the connection\")"},
    {"goaway_sent",
     grpc::goaway_sent(grpc::code_of(grpc::Http2Error::ProtocolError), "the server broke HTTP/2"),
     "GoAwaySent { error: PROTOCOL_ERROR, cause: \"the server broke HTTP/2\" }"},
    {"goaway_sent_unknown_code", grpc::goaway_sent(99, "the server broke HTTP/2"),
     "GoAwaySent { error: 99, cause: \"the server broke HTTP/2\" }"},
    {"not_http2", TransportError::not_http2(std::string("HTTP/1.1 400\r\n\0\xff", 16)),
     "NotHttp2 { received: b\"HTTP/1.1 400\\r\\n\\0\\xff\" }"},
};

class TransportErrorText : public testing::TestWithParam<TextCase> {};

// The comparison is exact, so the rows built on OS errors also pin the Linux errno numbers and
// messages: 104 for ECONNRESET, 111 for ECONNREFUSED, 5 for EIO and 2 for ENOENT.
TEST_P(TransportErrorText, IsTheTextShownSoFar) {
    EXPECT_EQ(transport_error_text(GetParam().error), GetParam().text);
}

// gtest needs each generated name to be unique and made only of letters, digits and underscores,
// which every row name keeps to.
INSTANTIATE_TEST_SUITE_P(Kinds, TransportErrorText, testing::ValuesIn(kTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// display gives only the fixed phrase, while diagnostic nests the transport text as the Some
// source of an error of kind Transport.
TEST(TransportError, AsAnyErrorWrapsTheTextAsItsSource) {
    const AnyError error = TransportError::of(Kind::MissingScheme);
    EXPECT_EQ(error.display(), "transport error");
    EXPECT_EQ(error.diagnostic(),
              "Error { kind: Transport, source: Some(ConnectError(\"invalid URL, scheme is "
              "missing\")) }");
}

}  // namespace
}  // namespace keldra
