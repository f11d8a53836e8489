// Linked into the static keldra-cli only (KELDRA_STATIC): keeps the C library's name-service
// lookups on the sources built into the static C library.
//
// A static glibc still reads /etc/nsswitch.conf, and any source there other than "files" and
// "dns" (Debian's default "passwd: files systemd", mdns, sss, ldap, resolve...) makes it dlopen
// libnss_<name>.so.2, which brings a second, shared C library into the process: the lookup
// crashes (seen with libnss_systemd when getpwuid_r misses in /etc/passwd). So the static file
// answers from /etc/passwd, /etc/hosts, DNS and /etc/services alone, on any device.
#include <nss.h>

namespace {

// Runs before main, so before any lookup; configures the C library and keeps no state of ours.
[[gnu::constructor]] void use_builtin_name_services() {
    __nss_configure_lookup("passwd", "files");
    __nss_configure_lookup("group", "files");
    __nss_configure_lookup("hosts", "files dns");
    __nss_configure_lookup("services", "files");
}

}  // namespace
