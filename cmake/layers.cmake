# Each layer of src/ is a static library that links only the layers below it, and sees only their
# headers: an include of a higher layer does not compile.
#
# A layer's include root is a folder in the build tree holding nothing but links to the layer's
# own source folders (build/layers/net/net -> src/net), added as the library's PUBLIC include
# directory. So "net/tcp_connect.hpp" resolves in keldra_net and in whatever links it, and
# "grpc/unary_call.hpp" resolves nowhere below keldra_grpc. (A quoted include is looked up in the
# including file's own folder first; no layer folder holds another layer's folder, so that lookup
# finds nothing of another layer.)

# keldra_layer(NAME FOLDERS folder... [FLAT] [LINKS target...])
# The library keldra_NAME from every .cpp below the FOLDERS (folders of src/; with FLAT only the
# folders' own files, not their subfolders), linking LINKS. Without sources it is a header-only
# INTERFACE library.
function(keldra_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 LAYER "FLAT" "" "FOLDERS;LINKS")
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  set(sources "")
  foreach(folder IN LISTS LAYER_FOLDERS)
    set(source_folder ${CMAKE_SOURCE_DIR}/src/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${source_folder} ${root}/${folder} SYMBOLIC)
    if(LAYER_FLAT)
      file(GLOB found CONFIGURE_DEPENDS ${source_folder}/*.cpp)
    else()
      file(GLOB_RECURSE found CONFIGURE_DEPENDS ${source_folder}/*.cpp)
    endif()
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(keldra_${name} STATIC ${sources})
    target_include_directories(keldra_${name} PUBLIC ${root})
    target_link_libraries(keldra_${name} PUBLIC ${LAYER_LINKS})
    target_compile_options(keldra_${name} PRIVATE ${KELDRA_WARNINGS} -Wpedantic)
  else()
    add_library(keldra_${name} INTERFACE)
    target_include_directories(keldra_${name} INTERFACE ${root})
    target_link_libraries(keldra_${name} INTERFACE ${LAYER_LINKS})
  endif()
endfunction()
