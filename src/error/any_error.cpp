/*
 * Renders AnyError values as text in two ways: a short display for people and a debug-style
 * diagnostic for the final report. Each is chosen by visiting the variant. OS error numbers get
 * their text from os_message and a category name from os_error_kind. last_os_error captures errno
 * into an OsError.
 */
#include "error/any_error.hpp"

#include <cerrno>
#include <cstring>

#include "error/debug_text.hpp"

namespace keldra {
namespace {

std::string os_message(int code) {
    char buf[256];
    // GNU strerror_r may return a static string instead of filling buf.
    const char* text = strerror_r(code, buf, sizeof buf);
    // Copied into the returned string here, while buf is still in scope.
    return text;
}

// Used by display(). std::visit needs an operator for each alternative of AnyError::Value, so a
// new error type needs one here and in Diagnostic.
struct Display {
    std::string operator()(const MessageError& e) const { return e.message; }
    std::string operator()(const OsError& e) const {
        // For code 2 this is os_message(2) followed by " (os error 2)".
        return os_message(e.code) + " (os error " + std::to_string(e.code) + ")";
    }
    std::string operator()(const grpc::Status& e) const { return e.display(); }
    // Only this fixed text is shown; the error's own text appears in the diagnostic.
    std::string operator()(const TransportError&) const { return "transport error"; }
    std::string operator()(const InvalidUriError& e) const { return e.description; }
    std::string operator()(const YamlError& e) const { return e.message; }
    std::string operator()(const JsonError& e) const { return e.message; }
    std::string operator()(const PatternError& e) const { return e.msg; }
    std::string operator()(const PathPrefixError&) const { return "prefix not found"; }
    std::string operator()(const VerbatimError& e) const { return e.line; }
};

// Used by diagnostic() and so by final_report(); texts inside it go through debug_quote.
struct Diagnostic {
    std::string operator()(const MessageError& e) const { return debug_quote(e.message); }
    std::string operator()(const OsError& e) const {
        // For code 2 on Linux, ENOENT, this gives "Os { code: 2, kind: NotFound, message: " and
        // the quoted message, then " }".
        return "Os { code: " + std::to_string(e.code) + ", kind: " + os_error_kind(e.code) +
               ", message: " + debug_quote(os_message(e.code)) + " }";
    }
    std::string operator()(const grpc::Status& e) const { return e.diagnostic(); }
    std::string operator()(const TransportError& e) const {
        return "Error { kind: Transport, source: Some(" + transport_error_text(e) + ") }";
    }
    std::string operator()(const InvalidUriError& e) const { return "InvalidUri(" + e.kind + ")"; }
    std::string operator()(const YamlError& e) const {
        std::string out = "Error(" + debug_quote(e.message);
        // The place is shown only when both line and column are known; either one alone is
        // dropped.
        if (e.line && e.column) {
            out += ", line: " + std::to_string(*e.line) + ", column: " + std::to_string(*e.column);
        }
        return out + ")";
    }
    std::string operator()(const JsonError& e) const {
        return "Error(" + debug_quote(e.message) + ", line: " + std::to_string(e.line) +
               ", column: " + std::to_string(e.column) + ")";
    }
    std::string operator()(const PatternError& e) const {
        return "PatternError { pos: " + std::to_string(e.pos) + ", msg: " + debug_quote(e.msg) +
               " }";
    }
    // The walk error carries no data, so both renderings are fixed text.
    std::string operator()(const PathPrefixError&) const { return "StripPrefixError(())"; }
    // A verbatim error renders as its line in both forms.
    std::string operator()(const VerbatimError& e) const { return e.line; }
};

}  // namespace

AnyError AnyError::last_os_error() {
    // Reads errno when called. It must come straight after the failing call, before anything else
    // can overwrite errno.
    return OsError{errno};
}

std::string AnyError::display() const {
    return std::visit(Display{}, value_);
}
std::string AnyError::diagnostic() const {
    return std::visit(Diagnostic{}, value_);
}

std::string AnyError::final_report() const {
    if (const auto* verbatim = get<VerbatimError>()) return verbatim->line;
    // Any other error gets the prefix, e.g. MessageError "x" becomes "Error: " with
    // debug_quote("x") and a newline.
    return "Error: " + diagnostic() + "\n";
}

// Some numbers share a name: EACCES and EPERM both give "PermissionDenied", and any number not
// listed gives "Uncategorized".
const char* os_error_kind(int code) {
    switch (code) {
        case ENOENT:
            return "NotFound";
        case EACCES:
        case EPERM:
            return "PermissionDenied";
        case ECONNREFUSED:
            return "ConnectionRefused";
        case ECONNRESET:
            return "ConnectionReset";
        case EHOSTUNREACH:
            return "HostUnreachable";
        case ENETUNREACH:
            return "NetworkUnreachable";
        case ECONNABORTED:
            return "ConnectionAborted";
        case ENOTCONN:
            return "NotConnected";
        case EADDRINUSE:
            return "AddrInUse";
        case EADDRNOTAVAIL:
            return "AddrNotAvailable";
        case ENETDOWN:
            return "NetworkDown";
        case EPIPE:
            return "BrokenPipe";
        case EEXIST:
            return "AlreadyExists";
        case EAGAIN:
            return "WouldBlock";
        case ENOTDIR:
            return "NotADirectory";
        case EISDIR:
            return "IsADirectory";
        case ENOTEMPTY:
            return "DirectoryNotEmpty";
        case EROFS:
            return "ReadOnlyFilesystem";
        case ELOOP:
            return "FilesystemLoop";
        case ESTALE:
            return "StaleNetworkFileHandle";
        case EINVAL:
            return "InvalidInput";
        case ETIMEDOUT:
            return "TimedOut";
        case ENOSPC:
            return "StorageFull";
        case ESPIPE:
            return "NotSeekable";
        case EDQUOT:
            return "FilesystemQuotaExceeded";
        case EFBIG:
            return "FileTooLarge";
        case EBUSY:
            return "ResourceBusy";
        case ETXTBSY:
            return "ExecutableFileBusy";
        case EDEADLK:
            return "Deadlock";
        case EXDEV:
            return "CrossesDevices";
        case EMLINK:
            return "TooManyLinks";
        case ENAMETOOLONG:
            return "InvalidFilename";
        case E2BIG:
            return "ArgumentListTooLong";
        case EINTR:
            return "Interrupted";
        case ENOSYS:
            return "Unsupported";
        case ENOMEM:
            return "OutOfMemory";
        default:
            return "Uncategorized";
    }
}

}  // namespace keldra
