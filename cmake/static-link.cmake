# KELDRA_STATIC: keldra-cli as one self-contained file that can be copied onto a device.
#
# Included before the libraries are looked up, so that every find_library (pkg-config modules,
# FindOpenSSL, FindProtobuf) picks the .a archive; then keldra-cli alone is linked with -static.
# The unit tests link the same archives but stay dynamically linked against the C library.
#
# glibc warns at link time that getaddrinfo, getpwuid_r (and, inside OpenSSL, gethostbyname and
# dlopen) "require at runtime the shared libraries from the glibc version used for linking".
# These are linker warnings (-Werror is a compiler flag and does not make them errors). What they
# mean: the static C library has the "files" and "dns" name-service sources built in; any other
# source named in /etc/nsswitch.conf would be loaded as libnss_<name>.so.2, which drags a shared C
# library into the static process and crashes it. static-link/builtin_nss.cpp therefore pins the
# lookups to the built-in sources: /etc/passwd, /etc/hosts, DNS, /etc/services. A user known only
# to systemd, sss or LDAP, or a host name only mDNS knows, is not found (HOME normally spares the
# user lookup). OpenSSL's dlopen is reached only when an openssl.cnf loads an engine or provider
# module; none is loaded by default.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(OPENSSL_USE_STATIC_LIBS ON)
set(Protobuf_USE_STATIC_LIBS ON)
set(KELDRA_BUILTIN_NSS_SOURCE ${CMAKE_CURRENT_LIST_DIR}/../static-link/builtin_nss.cpp)

function(keldra_link_statically target)
  find_package(ZLIB REQUIRED)  # libprotobuf.a compresses with zlib
  find_package(Threads REQUIRED)
  target_link_options(${target} PRIVATE -static)
  target_sources(${target} PRIVATE ${KELDRA_BUILTIN_NSS_SOURCE})
  # What the archives need but do not name themselves (their pkg-config Libs.private).
  target_link_libraries(${target} PRIVATE ZLIB::ZLIB Threads::Threads ${CMAKE_DL_LIBS})
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
    target_link_libraries(${target} PRIVATE atomic)  # libcrypto's 64-bit atomics on ARMv7
  endif()
endfunction()

# Runs once the directory is complete, when the keldra-cli target exists.
cmake_language(DEFER CALL keldra_link_statically keldra-cli)
