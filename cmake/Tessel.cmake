# Shared build helpers: the library's compile flags and tessel_test().

set(TESSEL_INCLUDE_DIR "${PROJECT_SOURCE_DIR}/include")

# Every area directory under src/, tests/ or bench/ that has a CMakeLists.txt.
function(tessel_add_areas root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${root}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(d "${l}" DIRECTORY)
    add_subdirectory("${d}")
  endforeach()
endfunction()

# tessel_dual_abi_sources(file.cpp ...) compiles each library source twice,
# with _TESSEL_USE_CXX11_ABI set to 0 and to 1 (see docs/dual-abi.md). Such
# a source does not set the macro itself; a source built once does.
function(tessel_dual_abi_sources)
  set(files "")
  foreach(f IN LISTS ARGN)
    get_filename_component(f "${f}" ABSOLUTE)
    list(APPEND files "${f}")
  endforeach()
  target_sources(tessel_abi_cow PRIVATE ${files})
  target_sources(tessel_abi_sso PRIVATE ${files})
endfunction()

# tessel_test(name SOURCES ... [SINGLE_THREADED | INTERNAL]
#             [LIBS ...] [ARGS ...] [FLAGS ...])
# SINGLE_THREADED links the runtime statically with threads_active() false;
# INTERNAL links it statically as built, for tests of unexported internals
# (their private headers are under src/).
function(tessel_test name)
  cmake_parse_arguments(T "SINGLE_THREADED;INTERNAL" "" "SOURCES;LIBS;ARGS;FLAGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/tests/harness"
                                             "${PROJECT_SOURCE_DIR}/src")
  # A language mode among the flags must replace the project's, not precede it.
  set(flags "")
  foreach(f IN LISTS T_FLAGS)
    if(f MATCHES "^-std=(c|gnu)\\+\\+([0-9]+)$")
      set_target_properties(${name} PROPERTIES CXX_STANDARD ${CMAKE_MATCH_2})
      if(CMAKE_MATCH_1 STREQUAL "c")
        set_target_properties(${name} PROPERTIES CXX_EXTENSIONS OFF)
      endif()
    else()
      list(APPEND flags "${f}")
    endif()
  endforeach()
  target_compile_options(${name} PRIVATE ${flags})
  if(T_SINGLE_THREADED)
    target_link_libraries(${name} PRIVATE tessel_check_static tessel_st ${T_LIBS})
  elseif(T_INTERNAL)
    target_link_libraries(${name} PRIVATE tessel_check_static tessel_internal ${T_LIBS})
  else()
    target_link_libraries(${name} PRIVATE tessel_check tessel ${T_LIBS})
  endif()
  add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
endfunction()

# tessel_valgrind_test(test-name TARGET) runs an existing test program under
# valgrind, natively, failing on any error or leak. valgrind cannot read the
# compiler's DWARF 5, so it runs copies of the program and the library
# stripped of debug information. Skipped where valgrind or objcopy is missing.
find_program(TESSEL_VALGRIND valgrind)
find_program(TESSEL_OBJCOPY NAMES objcopy llvm-objcopy)
function(tessel_valgrind_test name target)
  if(NOT TESSEL_VALGRIND OR NOT TESSEL_OBJCOPY OR CMAKE_CROSSCOMPILING)
    return()
  endif()
  add_test(NAME ${name}
    COMMAND sh -c [[
      mkdir -p "$0" &&
      "$1" --strip-debug "$2" "$0/libtessel.so.6" &&
      "$1" --strip-debug "$3" "$0/program" &&
      LD_LIBRARY_PATH="$0" "$4" -q --error-exitcode=1 --leak-check=full \
        --errors-for-leak-kinds=definite,indirect --child-silent-after-fork=yes \
        "$0/program"]]
            "${CMAKE_CURRENT_BINARY_DIR}/${name}" "${TESSEL_OBJCOPY}"
            $<TARGET_FILE:tessel> $<TARGET_FILE:${target}> "${TESSEL_VALGRIND}")
endfunction()
