# Shared build helpers: the library's compile flags and tessel_test().

set(TESSEL_INCLUDE_DIR "${PROJECT_SOURCE_DIR}/include")
# The exit status of a test that cannot run here (check::skip_code in
# tests/harness/check.h): ctest reports it skipped, not passed.
set(TESSEL_SKIP_CODE 77)

# Every area directory under src/, tests/ or bench/ that has a CMakeLists.txt.
function(tessel_add_areas root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${root}/*/CMakeLists.txt")
  list(SORT lists)
  foreach(l IN LISTS lists)
    get_filename_component(d "${l}" DIRECTORY)
    add_subdirectory("${d}")
  endforeach()
endfunction()

# tessel_targets_under(out dir...): every target defined in the directories
# and below them (interface libraries aside), for an umbrella target.
function(tessel_targets_under out)
  set(found "")
  foreach(dir IN LISTS ARGN)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t IN LISTS targets)
      get_target_property(type ${t} TYPE)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        list(APPEND found ${t})
      endif()
    endforeach()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    if(subdirs)
      tessel_targets_under(more ${subdirs})
      list(APPEND found ${more})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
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

# tessel_area_compile_options(<option>...): the options on every library
# source of the calling directory (both builds of a dual-ABI one), for an
# area all of whose sources need them. Call after adding the sources.
function(tessel_area_compile_options)
  set(mine "")
  foreach(t tessel_objs tessel_abi_cow tessel_abi_sso)
    get_target_property(srcs ${t} SOURCES)
    foreach(f IN LISTS srcs)
      get_filename_component(f "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
      get_filename_component(dir "${f}" DIRECTORY)
      if(dir STREQUAL CMAKE_CURRENT_SOURCE_DIR)
        list(APPEND mine "${f}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES mine)
  set_source_files_properties(${mine} TARGET_DIRECTORY tessel_objs PROPERTIES
                              COMPILE_OPTIONS "${ARGN}")
endfunction()

# The ctest label of the tests/ area a test is declared in ("abi",
# "string", ...); empty for the top level.
function(_tessel_area out)
  file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "/.*" "" area "${rel}")
  set(${out} "${area}" PARENT_SCOPE)
endfunction()

# Where the locale-data and locale-catalogs fixtures (tests/locale) put the
# named locales and the message catalogs.
set(TESSEL_LOCALE_DIR "${PROJECT_BINARY_DIR}/tests/locale/locales")
set(TESSEL_CATALOG_DIR "${PROJECT_BINARY_DIR}/tests/locale/catalogs")

# tessel_test_locales(test [CATALOGS]): the test runs with the named locales
# (and with CATALOGS the message catalogs) generated first, found through
# LOCPATH (TESSEL_CATALOGS), and with LANGUAGE and LC_ALL unset.
function(tessel_test_locales test)
  set(fixtures locale_data)
  set(env "LOCPATH=${TESSEL_LOCALE_DIR}")
  if("CATALOGS" IN_LIST ARGN)
    list(APPEND fixtures locale_catalogs)
    list(APPEND env "TESSEL_CATALOGS=${TESSEL_CATALOG_DIR}")
  endif()
  set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED "${fixtures}"
    ENVIRONMENT "${env}" ENVIRONMENT_MODIFICATION "LANGUAGE=unset:;LC_ALL=unset:")
endfunction()

# The test programs' own code on AArch64 is built at -O1: they run for a
# moment under the emulator, and -O2 makes their compile a fifth dearer
# for nothing the native build at -O2 does not check. The library keeps
# the preset's -O2, as shipped; a test's own -O0 comes after and wins.
# Under the sanitizers the test code is built at -O0, a third of -O1's
# compile: the header code it instantiates is then checked at every access
# (no load optimised away), and the library keeps the preset's -O1.
if(CMAKE_CROSSCOMPILING)
  set(TESSEL_TEST_OPT -O1)
elseif(TESSEL_SANITIZE)
  set(TESSEL_TEST_OPT -O0)
else()
  set(TESSEL_TEST_OPT "")
endif()

# tessel_test(name SOURCES ... [HALVES ...] [SINGLE_THREADED | INTERNAL]
#             [LOCALES [CATALOGS]]
#             [LIBS ...] [ARGS ...] [FLAGS ...] [LABELS ...])
# The primitive under tessel_tests(), for the odd test that fits no
# convention. SINGLE_THREADED links the runtime statically with
# threads_active() false; INTERNAL links it statically as built, for tests
# of unexported internals (their private headers are under src/). HALVES
# are built twice, once per string ABI (_TESSEL_USE_CXX11_ABI 0 and 1; see
# tests/harness/abi_half.h), into the program. LOCALES and CATALOGS: as
# tessel_test_locales(). The test is labelled with its tests/ area besides
# LABELS.
function(tessel_test name)
  cmake_parse_arguments(T "SINGLE_THREADED;INTERNAL;LOCALES;CATALOGS" ""
                        "SOURCES;HALVES;LIBS;ARGS;FLAGS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set(targets ${name})
  if(T_HALVES)
    foreach(half cow sso)
      add_library(${name}-half-${half} OBJECT ${T_HALVES})
      target_link_libraries(${name}-half-${half} PRIVATE tessel_check)
      target_link_libraries(${name} PRIVATE ${name}-half-${half})
      list(APPEND targets ${name}-half-${half})
    endforeach()
    target_compile_definitions(${name}-half-cow PRIVATE _TESSEL_USE_CXX11_ABI=0)
    target_compile_definitions(${name}-half-sso PRIVATE _TESSEL_USE_CXX11_ABI=1)
  endif()
  # The folder's build directory holds what its CMakeLists.txt generates.
  # A language mode among the flags must replace the project's, not precede it.
  set(flags "")
  foreach(f IN LISTS T_FLAGS)
    if(f MATCHES "^-std=(c|gnu)\\+\\+([0-9]+)$")
      set_target_properties(${targets} PROPERTIES CXX_STANDARD ${CMAKE_MATCH_2})
      if(CMAKE_MATCH_1 STREQUAL "c")
        set_target_properties(${targets} PROPERTIES CXX_EXTENSIONS OFF)
      endif()
    else()
      list(APPEND flags "${f}")
    endif()
  endforeach()
  foreach(t IN LISTS targets)
    target_include_directories(${t} PRIVATE "${PROJECT_SOURCE_DIR}/tests/harness"
                                            "${PROJECT_SOURCE_DIR}/src"
                                            "${CMAKE_CURRENT_BINARY_DIR}")
    target_compile_options(${t} PRIVATE ${TESSEL_TEST_OPT} ${flags})
  endforeach()
  if(TESSEL_SANITIZE)
    target_link_libraries(${name} PRIVATE tessel_sanitizer_defaults)
  endif()
  if(T_SINGLE_THREADED)
    target_link_libraries(${name} PRIVATE tessel_check tessel_st ${T_LIBS})
  elseif(T_INTERNAL)
    target_link_libraries(${name} PRIVATE tessel_check tessel_internal ${T_LIBS})
  else()
    target_link_libraries(${name} PRIVATE tessel_check tessel ${T_LIBS})
  endif()
  add_test(NAME ${name} COMMAND ${name} ${T_ARGS})
  _tessel_area(area)
  set_tests_properties(${name} PROPERTIES LABELS "${area};${T_LABELS}"
                       SKIP_RETURN_CODE ${TESSEL_SKIP_CODE})
  if(T_LOCALES OR T_CATALOGS)
    set(cat "")
    if(T_CATALOGS)
      set(cat CATALOGS)
    endif()
    tessel_test_locales(${name} ${cat})
  endif()
  _tessel_sanitizer_run(${name})
endfunction()

# A test labelled no-asan stays listed in the sanitizer build but does not
# run there.
function(_tessel_sanitizer_run name)
  if(NOT TESSEL_SANITIZE)
    return()
  endif()
  get_test_property(${name} LABELS labels)
  if("no-asan" IN_LIST labels)
    set_tests_properties(${name} PROPERTIES DISABLED ON)
  endif()
endfunction()

# tessel_add_test(NAME name COMMAND ...): add_test() for a test that is not
# a test program (a script), labelled with its area like the others; it
# exits with TESSEL_SKIP_CODE where it cannot run.
function(tessel_add_test)
  cmake_parse_arguments(T "" "NAME" "" ${ARGN})
  add_test(NAME ${T_NAME} ${T_UNPARSED_ARGUMENTS})
  set_tests_properties(${T_NAME} PROPERTIES SKIP_RETURN_CODE ${TESSEL_SKIP_CODE})
  _tessel_area(area)
  if(area)
    set_tests_properties(${T_NAME} PROPERTIES LABELS "${area}")
  endif()
  _tessel_sanitizer_run(${T_NAME})
endfunction()

# tessel_test_options(<stem> [SOURCES ...] [HALVES ...]
#                     [SINGLE_THREADED | INTERNAL] [LOCALES [CATALOGS]]
#                     [LIBS ...] [ARGS ...] [FLAGS ...] [LABELS ...]
#                     [NO_ASAN <reason>] [COMPILE_CHECK]
#                     [MATRIX <variant>,<variant>...])
# What <stem>_test.cpp of this folder needs besides the defaults: more
# sources (a test of several files), sources built once per string ABI
# (HALVES, as tessel_test()), a runtime, the named locales and catalogs
# (every build of the test), libraries, arguments, flags. NO_ASAN keeps the test out of the sanitizer build (label
# "no-asan"); the reason is required. COMPILE_CHECK marks a test whose
# point is that it compiles: the sanitizer build, same compiler and
# headers as the native one, does not build it. MATRIX replaces the folder's matrix
# for this test (one that does not depend on a dimension of it). Call
# before tessel_tests().
function(tessel_test_options stem)
  cmake_parse_arguments(O "SINGLE_THREADED;INTERNAL;LOCALES;CATALOGS;COMPILE_CHECK" "NO_ASAN"
                        "SOURCES;HALVES;LIBS;ARGS;FLAGS;LABELS;MATRIX" ${ARGN})
  if(O_UNPARSED_ARGUMENTS OR NOT EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${stem}_test.cpp")
    message(FATAL_ERROR "tessel_test_options(${stem}): no ${stem}_test.cpp, "
                        "or unknown arguments ${O_UNPARSED_ARGUMENTS}")
  endif()
  if(DEFINED O_NO_ASAN OR "NO_ASAN" IN_LIST O_KEYWORDS_MISSING_VALUES)
    if(NOT O_NO_ASAN)
      message(FATAL_ERROR "tessel_test_options(${stem}): NO_ASAN needs a reason")
    endif()
    list(APPEND O_LABELS no-asan)
  endif()
  set(opts "")
  foreach(k SINGLE_THREADED INTERNAL LOCALES CATALOGS)
    if(O_${k})
      list(APPEND opts ${k})
    endif()
  endforeach()
  foreach(k SOURCES HALVES LIBS ARGS FLAGS LABELS)
    if(O_${k})
      list(APPEND opts ${k} ${O_${k}})
    endif()
  endforeach()
  set_property(DIRECTORY PROPERTY TESSEL_TEST_OPTIONS_${stem} "${opts}")
  set_property(DIRECTORY PROPERTY TESSEL_TEST_MATRIX_${stem} "${O_MATRIX}")
  set_property(DIRECTORY PROPERTY TESSEL_TEST_COMPILE_CHECK_${stem} ${O_COMPILE_CHECK})
endfunction()

# The combinations of variant sets ("cxx11,cxx14" "cow,sso": cxx11-cow,
# cxx11-sso, cxx14-cow, cxx14-sso).
function(_tessel_matrix out)
  set(matrix "")
  foreach(a IN LISTS ARGN)
    string(REPLACE "," ";" set_ "${a}")
    if(NOT matrix)
      set(matrix ${set_})
    else()
      set(product "")
      foreach(m IN LISTS matrix)
        foreach(v IN LISTS set_)
          list(APPEND product "${m}-${v}")
        endforeach()
      endforeach()
      set(matrix ${product})
    endif()
  endforeach()
  set(${out} "${matrix}" PARENT_SCOPE)
endfunction()

# What a variant adds to a test's build; a compound variant ("cxx11-cow")
# adds each of its parts.
#   O0       -O0: every inline member is called through the library's
#            exported instances
#   st       the runtime with threads_active() false (defines
#            TESSEL_TEST_NO_THREADS)
#   cxxNN    language mode C++NN
#   cow, sso the copy-on-write or the small-buffer string ABI
#   debug    debug mode's checked containers (_TESSEL_DEBUG)
#   valgrind the plain build run under valgrind (tessel_valgrind_test)
function(_tessel_variant_flags variant flags_out st_out)
  string(REPLACE "-" ";" parts "${variant}")
  set(flags "")
  set(st OFF)
  foreach(p IN LISTS parts)
    if(p STREQUAL "O0")
      list(APPEND flags -O0)
    elseif(p STREQUAL "st")
      set(st ON)
      list(APPEND flags -DTESSEL_TEST_NO_THREADS)
    elseif(p MATCHES "^cxx([0-9][0-9])$")
      list(APPEND flags -std=c++${CMAKE_MATCH_1})
    elseif(p STREQUAL "cow")
      list(APPEND flags -D_TESSEL_USE_CXX11_ABI=0)
    elseif(p STREQUAL "sso")
      list(APPEND flags -D_TESSEL_USE_CXX11_ABI=1)
    elseif(p STREQUAL "debug")
      list(APPEND flags -D_TESSEL_DEBUG)
    else()
      message(FATAL_ERROR "unknown test variant ${p} (in ${variant})")
    endif()
  endforeach()
  set(${flags_out} "${flags}" PARENT_SCOPE)
  set(${st_out} ${st} PARENT_SCOPE)
endfunction()

# tessel_tests([VARIANT <variant> <stem>... | ALL]...
#              [MATRIX <variant>,<variant>... <variant>,<variant>...])
# Registers every *_test.cpp of the folder as one test program, named
# <folder path>-<stem> with "/" and "_" as "-" (tests/abi/eh/lsda_test.cpp:
# abi-eh-lsda; a stem equal to the folder's name is dropped:
# tests/abi/vec/vec_test.cpp: abi-vec). VARIANT adds a build of the listed
# tests (ALL: every one) named <test>-<variant>. MATRIX replaces the plain
# build of every test with one per combination of the listed variant sets
# (MATRIX cxx11,cxx14 cow,sso: -cxx11-cow, -cxx11-sso, -cxx14-cow, ...).
# Each variant part is also a ctest label.
function(tessel_tests)
  file(GLOB found CONFIGURE_DEPENDS RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}"
       "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  list(SORT found)
  set(stems "")
  foreach(f IN LISTS found)
    string(REGEX REPLACE "_test\\.cpp$" "" stem "${f}")
    list(APPEND stems "${stem}")
  endforeach()

  # VARIANT groups and the matrix.
  set(matrix_sets "")
  set(mode "")
  set(variant "")
  foreach(a IN LISTS ARGN)
    if(a STREQUAL "VARIANT" OR a STREQUAL "MATRIX")
      set(mode ${a})
      set(variant "")
    elseif(mode STREQUAL "VARIANT" AND NOT variant)
      set(variant "${a}")
    elseif(mode STREQUAL "VARIANT")
      if(a STREQUAL "ALL")
        set(targets ${stems})
      elseif(a IN_LIST stems)
        set(targets ${a})
      else()
        message(FATAL_ERROR "tessel_tests: no ${a}_test.cpp for variant ${variant}")
      endif()
      foreach(s IN LISTS targets)
        list(APPEND variants_${s} "${variant}")
      endforeach()
    elseif(mode STREQUAL "MATRIX")
      list(APPEND matrix_sets "${a}")
    else()
      message(FATAL_ERROR "tessel_tests: unexpected argument ${a}")
    endif()
  endforeach()

  file(RELATIVE_PATH prefix "${PROJECT_SOURCE_DIR}/tests" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REGEX REPLACE "[/_]" "-" prefix "${prefix}")
  get_filename_component(last "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  string(REPLACE "_" "-" last "${last}")
  foreach(stem IN LISTS stems)
    get_property(compile_check DIRECTORY PROPERTY TESSEL_TEST_COMPILE_CHECK_${stem})
    if(compile_check AND TESSEL_SANITIZE)
      continue()
    endif()
    string(REPLACE "_" "-" s "${stem}")
    if(s STREQUAL last)
      set(name "${prefix}")
    else()
      set(name "${prefix}-${s}")
    endif()
    get_property(opts DIRECTORY PROPERTY TESSEL_TEST_OPTIONS_${stem})
    cmake_parse_arguments(O "SINGLE_THREADED;INTERNAL;LOCALES;CATALOGS" ""
                          "SOURCES;HALVES;LIBS;ARGS;FLAGS;LABELS" ${opts})
    set(data "")
    foreach(k LOCALES CATALOGS)
      if(O_${k})
        list(APPEND data ${k})
      endif()
    endforeach()
    get_property(own_sets DIRECTORY PROPERTY TESSEL_TEST_MATRIX_${stem})
    if(own_sets)
      _tessel_matrix(matrix ${own_sets})
    else()
      _tessel_matrix(matrix ${matrix_sets})
    endif()
    set(builds "")
    if(matrix)
      set(builds ${matrix})
    else()
      set(builds "-")
    endif()
    list(APPEND builds ${variants_${stem}})
    foreach(v IN LISTS builds)
      if(v STREQUAL "valgrind")
        tessel_valgrind_test(${name}-valgrind ${name})
        continue()
      endif()
      set(flags ${O_FLAGS})
      set(labels ${O_LABELS})
      set(st OFF)
      set(target ${name})
      if(NOT v STREQUAL "-")
        _tessel_variant_flags("${v}" vflags st)
        list(APPEND flags ${vflags})
        string(REPLACE "-" ";" parts "${v}")
        list(APPEND labels ${parts})
        set(target ${name}-${v})
      endif()
      set(runtime "")
      if(st OR O_SINGLE_THREADED)
        set(runtime SINGLE_THREADED)
        list(APPEND labels st)
      elseif(O_INTERNAL)
        set(runtime INTERNAL)
      endif()
      list(REMOVE_DUPLICATES labels)
      tessel_test(${target} SOURCES ${stem}_test.cpp ${O_SOURCES} HALVES ${O_HALVES} ${runtime}
                  ${data} LIBS ${O_LIBS} ARGS ${O_ARGS} FLAGS ${flags} LABELS ${labels})
    endforeach()
  endforeach()
endfunction()

# tessel_valgrind_test(test-name TARGET) runs an existing test program under
# valgrind (the "valgrind" variant of tessel_tests()), natively, failing on
# any error or leak. The toolchain files keep debug information at DWARF 4,
# which valgrind reads. Not registered where valgrind is missing, nor in the
# sanitizer build.
find_program(TESSEL_VALGRIND valgrind)
function(tessel_valgrind_test name target)
  if(NOT TESSEL_VALGRIND OR CMAKE_CROSSCOMPILING OR TESSEL_SANITIZE)
    return()
  endif()
  add_test(NAME ${name}
    COMMAND "${TESSEL_VALGRIND}" -q --demangle=no --error-exitcode=1 --leak-check=full
            --errors-for-leak-kinds=definite,indirect --child-silent-after-fork=yes
            $<TARGET_FILE:${target}>)
  _tessel_area(area)
  set_tests_properties(${name} PROPERTIES LABELS "${area};valgrind"
                       SKIP_RETURN_CODE ${TESSEL_SKIP_CODE})
endfunction()
