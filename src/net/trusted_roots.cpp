#include "net/trusted_roots.hpp"

#include <openssl/err.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "error/debug_text.hpp"
#include "net/byte_stream.hpp"
#include "net/pem.hpp"
#include "os/read_file.hpp"

namespace keldra::net {
namespace {

// Where the common Linux distributions keep their root bundle.
constexpr std::array<const char*, 7> kBundlePaths = {
    "/etc/ssl/certs/ca-certificates.crt",                 // Debian, Ubuntu, Alpine, Arch
    "/etc/pki/tls/certs/ca-bundle.crt",                   // Fedora, RHEL
    "/etc/pki/ca-trust/extracted/pem/tls-ca-bundle.pem",  // RHEL 7 and later
    "/etc/ssl/ca-bundle.pem",                             // openSUSE
    "/etc/pki/tls/cacert.pem",                            // OpenELEC
    "/etc/ssl/cert.pem",                                  // Alpine, the BSDs
    "/usr/local/share/certs/ca-root-nss.crt",             // FreeBSD
};

Result<std::string, TransportError> read_file(const std::string& path) {
    // A bundle named by SSL_CERT_FILE may be anything; a FIFO or device must not hang us.
    auto file = os::open_regular_file(path);
    if (!file.ok()) {
        if (file.error().type == 0) return err(os_transport_error(file.error().code));
        if (file.error().type == S_IFDIR) return err(os_transport_error(EISDIR));
        return err(TransportError{debug_quote("Not a regular file: " + path)});
    }
    auto content = os::read_to_end(file.value());
    if (!content.ok()) return err(os_transport_error(content.error()));
    return std::move(content).value();
}

bool exists(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0;
}

}  // namespace

Result<TrustedRoots, TransportError> load_pem_bundle(const std::string& path) {
    KELDRA_TRY(std::string text, read_file(path));
    auto blobs = pem_certificates(text);
    if (!blobs) {
        return err(TransportError{debug_quote("Could not load PEM file " + debug_quote(path))});
    }
    TrustedRoots roots;
    for (const std::string& der : *blobs) {
        auto data = reinterpret_cast<const unsigned char*>(der.data());
        X509Ptr certificate(d2i_X509(nullptr, &data, static_cast<long>(der.size())));
        if (certificate) roots.push_back(std::move(certificate));
    }
    ERR_clear_error();  // what the skipped ones left must not show in a later TLS failure
    return roots;
}

Result<TrustedRoots, TransportError> load_trusted_roots() {
    if (const char* named = std::getenv("SSL_CERT_FILE")) return load_pem_bundle(named);
    for (const char* path : kBundlePaths) {
        if (exists(path)) return load_pem_bundle(path);
    }
    return TrustedRoots{};
}

}  // namespace keldra::net
