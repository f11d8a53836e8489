# KELDRA_STATIC: keldra-cli as one self-contained file that can be copied onto a device.
#
# Included before the libraries are looked up, so that every find_library (pkg-config modules,
# FindOpenSSL, FindProtobuf) picks the .a archive; then keldra-cli alone is linked with -static.
# The unit tests link the same archives but stay dynamically linked against the C library.
#
# glibc warns at link time that getaddrinfo and getpwuid_r "require at runtime the shared
# libraries from the glibc version used for linking". These are linker warnings (-Werror is a
# compiler flag and does not make them errors). What they mean on a device: the static C library
# has the "files" and "dns" NSS sources built in, so /etc/hosts, DNS and /etc/passwd work with no
# shared library at all. Any other source that the device's /etc/nsswitch.conf names (mdns, sss,
# systemd, ldap...) is loaded as libnss_<name>.so.2 at run time: when absent it is skipped as
# unavailable, and when present it must come from the same glibc version, or the lookup may
# misbehave. A numeric address in the API URL and a set HOME need no lookup at all.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(OPENSSL_USE_STATIC_LIBS ON)
set(Protobuf_USE_STATIC_LIBS ON)

function(keldra_link_statically target)
  find_package(ZLIB REQUIRED)  # libprotobuf.a compresses with zlib
  find_package(Threads REQUIRED)
  target_link_options(${target} PRIVATE -static)
  # What the archives need but do not name themselves (their pkg-config Libs.private).
  target_link_libraries(${target} PRIVATE ZLIB::ZLIB Threads::Threads ${CMAKE_DL_LIBS})
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
    target_link_libraries(${target} PRIVATE atomic)  # libcrypto's 64-bit atomics on ARMv7
  endif()
endfunction()

# Runs once the directory is complete, when the keldra-cli target exists.
cmake_language(DEFER CALL keldra_link_statically keldra-cli)
