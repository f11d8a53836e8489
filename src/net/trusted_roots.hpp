#pragma once
// The certificates a TLS connection trusts: the system's root bundle.
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

#include "error/any_error.hpp"

namespace keldra::net {

struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;
using TrustedRoots = std::vector<X509Ptr>;

// The bundle named by SSL_CERT_FILE, else the first of the usual system bundles that exists,
// else no roots at all (so no server is trusted).
Result<TrustedRoots, TransportError> load_trusted_roots();

// The certificates of one PEM bundle. A file that cannot be read fails with the operating
// system's error; one that is not PEM text with "Could not load PEM file" and the path;
// certificates that do not parse are skipped.
Result<TrustedRoots, TransportError> load_pem_bundle(const std::string& path);

}  // namespace keldra::net
