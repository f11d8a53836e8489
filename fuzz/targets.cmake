# One libFuzzer executable per file fuzz/targets/<name>.cpp, named fuzz_<name>, linked against the
# same library the program uses. `ninja fuzzers` builds them all.
file(GLOB KELDRA_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/targets/*.cpp)
file(GLOB KELDRA_FUZZ_SUPPORT CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/support/*.cpp)

# The properties the targets share (message grammars, strict JSON equality).
add_library(keldra_fuzz_support STATIC ${KELDRA_FUZZ_SUPPORT})
target_include_directories(keldra_fuzz_support PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(keldra_fuzz_support PRIVATE ${KELDRA_WARNINGS})
target_link_libraries(keldra_fuzz_support PUBLIC keldra)

add_custom_target(fuzzers)
foreach(source IN LISTS KELDRA_FUZZ_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  add_executable(fuzz_${name} ${source})
  target_compile_options(fuzz_${name} PRIVATE ${KELDRA_WARNINGS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE keldra_fuzz_support)
  add_dependencies(fuzzers fuzz_${name})
endforeach()
