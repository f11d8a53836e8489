# One libFuzzer executable per file fuzz/targets/<name>.cpp, named fuzz_<name>, linked against the
# same library the program uses and the helpers the unit tests share (tests/support: message
# grammars, strict JSON equality, the scripted server). `ninja fuzzers` builds them all.
file(GLOB KELDRA_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/targets/*.cpp)

add_custom_target(fuzzers)
foreach(source IN LISTS KELDRA_FUZZ_SOURCES)
  get_filename_component(name ${source} NAME_WE)
  add_executable(fuzz_${name} ${source})
  target_compile_options(fuzz_${name} PRIVATE ${KELDRA_WARNINGS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  # check.hpp: how a target reports a property it finds broken.
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(fuzz_${name} PRIVATE keldra_test_support)
  add_dependencies(fuzzers fuzz_${name})
endforeach()
