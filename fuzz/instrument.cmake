# Included by the top-level CMakeLists.txt when KELDRA_FUZZ is on (clang only).
# Instruments every target of the build for libFuzzer's coverage feedback, AddressSanitizer and
# UndefinedBehaviorSanitizer, and adds the fuzz targets once the library targets exist.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "KELDRA_FUZZ needs clang (configure with CMAKE_CXX_COMPILER=clang++-14)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL include ${CMAKE_SOURCE_DIR}/fuzz/targets.cmake)
