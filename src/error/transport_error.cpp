/*
 * Builds TransportError values and turns them into the structure-dump text of diagnostics. Each
 * factory starts from of, which sets only the kind, and then fills the one field its kind reads.
 * wrapping stores the cause behind a shared pointer to a const value, so copies of an error share
 * one chain. transport_error_text switches on the kind; for kinds that name a cause it renders
 * that cause through itself, so text nests as ConnectError(..., inner).
 */
#include "error/transport_error.hpp"

#include "error/any_error.hpp"
#include "error/debug_text.hpp"

namespace keldra {
namespace {

using Kind = TransportError::Kind;

// source is already rendered text and goes in unquoted; only the description is quoted.
std::string connect_error(std::string_view what, const std::string& source) {
    return "ConnectError(" + debug_quote(what) + ", " + source + ")";
}

std::string tls_error(std::string_view reason) {
    return "TlsError(" + debug_quote(reason) + ")";
}

// A wrapped cause takes precedence over reason and is rendered recursively; only without a cause
// is the reason quoted.
std::string cause_text(const TransportError& error) {
    return error.cause ? transport_error_text(*error.cause) : debug_quote(error.reason);
}

}  // namespace

TransportError TransportError::of(Kind kind) {
    TransportError error;
    error.kind = kind;
    return error;
}

TransportError TransportError::os(int error_number) {
    TransportError error = of(Kind::Os);
    error.os_error = error_number;
    return error;
}

TransportError TransportError::because(Kind kind, std::string reason) {
    TransportError error = of(kind);
    error.reason = std::move(reason);
    return error;
}

TransportError TransportError::wrapping(Kind kind, TransportError cause) {
    TransportError error = of(kind);
    error.cause = std::make_shared<const TransportError>(std::move(cause));
    return error;
}

TransportError TransportError::pem_load(std::string path) {
    TransportError error = of(Kind::PemLoad);
    error.path = std::move(path);
    return error;
}

TransportError TransportError::not_regular_file(std::string path) {
    TransportError error = of(Kind::NotRegularFile);
    error.path = std::move(path);
    return error;
}

TransportError TransportError::invalid_server_name(std::string host) {
    TransportError error = of(Kind::ServerName);
    error.host = std::move(host);
    return error;
}

TransportError TransportError::not_http2(std::string received) {
    TransportError error = of(Kind::NotHttp2);
    error.received = std::move(received);
    return error;
}

std::string transport_error_text(const TransportError& error) {
    switch (error.kind) {
        case Kind::Os:
            // The error number is formatted by AnyError's diagnostic of an OsError, not here.
            return AnyError(OsError{error.os_error}).diagnostic();
        case Kind::Resolve:
            return connect_error("dns error", cause_text(error));
        case Kind::TcpConnect:
            return connect_error("tcp connect error", cause_text(error));
        case Kind::TlsUnavailable:
            return connect_error("Connecting to HTTPS without TLS enabled", cause_text(error));
        case Kind::MissingScheme:
            return "ConnectError(" + debug_quote("invalid URL, scheme is missing") + ")";
        case Kind::PemLoad:
            // The path is quoted inside the message and the whole message quoted again, so the
            // path's quotes and backslashes come out escaped twice.
            return debug_quote("Could not load PEM file " + debug_quote(error.path));
        case Kind::NotRegularFile:
            // Here the path is escaped only once, as part of the quoted message, unlike the nested
            // quoting for PemLoad.
            return debug_quote("Not a regular file: " + error.path);
        case Kind::Tls:
            return tls_error(error.reason);
        case Kind::HandshakeClosed:
            return tls_error("the connection closed during the TLS handshake");
        case Kind::ServerName:
            return tls_error("invalid server name " + debug_quote(error.host));
        case Kind::Certificate:
            return "InvalidCertificate(" + debug_quote(error.reason) + ")";
        case Kind::NoHttp2Alpn:
            return debug_quote("HTTP/2 was not negotiated.");
        case Kind::Http2:
            return "Http2Error(" + debug_quote(error.reason) + ")";
        case Kind::GoAwayReceived:
            return "Http2Error(" + debug_quote("the server sent GOAWAY") + ")";
        case Kind::ConnectionClosed:
            return "ConnectionClosed(" + debug_quote("the server closed the connection") + ")";
        case Kind::GoAwaySent:
            // http2_error, the name set beside http2_code, is inserted unquoted; the numeric
            // http2_code does not appear in the text.
            return "GoAwaySent { error: " + error.http2_error +
                   ", cause: " + debug_quote(error.reason) + " }";
        case Kind::NotHttp2:
            // The received bytes may be anything, so they are written as b"..." with \x escapes
            // rather than as text.
            return "NotHttp2 { received: " + debug_bytes(error.received) + " }";
    }
    // Reached only when kind holds a value outside the enumerators; an empty string is returned
    // then.
    return {};
}

}  // namespace keldra
