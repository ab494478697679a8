# Helpers shared by every area's CMakeLists.txt.

# Adds every CMakeLists.txt found below the given top-level folders (any depth),
# shallowest first, so that areas register themselves without a central list. A
# folder with a CMakeLists.txt of its own inside another area is an area of its own
# (unless the outer area adds it itself): the outer area's globs leave its files out
# (qd_glob_sources).
function(qd_add_areas)
  foreach(top ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${top})
      continue()
    endif()
    if(EXISTS ${CMAKE_SOURCE_DIR}/${top}/CMakeLists.txt)
      add_subdirectory(${CMAKE_SOURCE_DIR}/${top} ${CMAKE_BINARY_DIR}/${top})
      continue()
    endif()
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${top}/*/CMakeLists.txt)
    list(SORT lists)
    set(added)
    foreach(l ${lists})
      get_filename_component(dir ${l} DIRECTORY)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${dir})
      # Skip a folder that an enclosing area has added itself.
      set(taken FALSE)
      foreach(a ${added})
        get_property(subs DIRECTORY ${a} PROPERTY SUBDIRECTORIES)
        if(dir IN_LIST subs)
          set(taken TRUE)
        endif()
      endforeach()
      if(NOT taken)
        add_subdirectory(${dir} ${CMAKE_BINARY_DIR}/${rel})
        list(APPEND added ${dir})
      endif()
    endforeach()
  endforeach()
endfunction()

# qd_glob_sources(<out> <dir> <pattern>...): the files below dir matching the patterns,
# without those inside nested folders that have a CMakeLists.txt of their own.
function(qd_glob_sources out dir)
  set(globs)
  foreach(p ${ARGN})
    list(APPEND globs ${dir}/${p})
  endforeach()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${globs})
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${dir}/*/CMakeLists.txt)
  set(kept)
  foreach(f ${files})
    set(inside FALSE)
    foreach(l ${nested})
      get_filename_component(sub ${l} DIRECTORY)
      string(FIND "${f}" "${sub}/" at)
      if(at EQUAL 0)
        set(inside TRUE)
      endif()
    endforeach()
    if(NOT inside)
      list(APPEND kept ${f})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# The standard library's headers most sources include, parsed once for the whole build
# rather than again in every batch; the test programs' header adds GoogleTest's.
set(QD_PCH_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <deque> <filesystem> <fstream> <functional> <map> <memory> <mutex> <optional> <set> <string>
  <string_view> <thread> <unordered_map> <unordered_set> <utility> <vector>)

# qd_add_precompiled_headers(): the two targets whose precompiled headers every library
# (qd_pch_library) and every test program (qd_pch_test) reuses. A precompiled header is
# only used with the flags it was made with, so each owner is compiled as its users are:
# position-independent for a library, -fPIE and GoogleTest's flags for a program.
# Every source then sees these headers whether or not it includes them: a missing
# include shows only with -DQD_PCH=OFF.
function(qd_add_precompiled_headers)
  set(dir ${CMAKE_SOURCE_DIR}/cmake/pch)
  add_library(qd_pch_library OBJECT ${dir}/Empty.cpp)
  target_link_libraries(qd_pch_library PRIVATE Threads::Threads)
  target_precompile_headers(qd_pch_library PRIVATE ${QD_PCH_HEADERS})
  if(QD_BUILD_TESTS)
    add_library(qd_pch_test OBJECT ${dir}/Empty.cpp)
    set_target_properties(qd_pch_test PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    if(CMAKE_POSITION_INDEPENDENT_CODE)
      target_compile_options(qd_pch_test PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    endif()
    target_link_libraries(qd_pch_test PRIVATE GTest::gtest Threads::Threads)
    target_precompile_headers(qd_pch_test PRIVATE ${QD_PCH_HEADERS} <gtest/gtest.h>)
  endif()
endfunction()

# qd_library(<name> [SOURCES_DIRS dir...] [EXCLUDE file...] [DEPS lib...] [LIBS external...])
# A static library made of every .cpp below the given folders (default: the
# current folder), less the EXCLUDE files (relative to the current folder, e.g. an
# executable's main.cpp). DEPS are project libraries, LIBS external targets.
function(qd_library name)
  cmake_parse_arguments(A "" "" "SOURCES_DIRS;EXCLUDE;DEPS;LIBS" ${ARGN})
  if(NOT A_SOURCES_DIRS)
    set(A_SOURCES_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(srcs)
  foreach(d ${A_SOURCES_DIRS})
    qd_glob_sources(s ${d} *.cpp *.c)
    list(APPEND srcs ${s})
  endforeach()
  foreach(e ${A_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${e})
  endforeach()
  if(QD_SHARED_LIBS)
    add_library(${name} SHARED ${srcs})
    # A library needed only for the classes it registers stays needed.
    target_link_options(${name} PRIVATE "-Wl,--no-as-needed")
  else()
    add_library(${name} STATIC ${srcs})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPS} ${A_LIBS})
  if(QD_PCH)
    target_precompile_headers(${name} REUSE_FROM qd_pch_library)
  endif()
  set_property(GLOBAL APPEND PROPERTY QD_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY QD_DEPS_${name} "${A_DEPS}")
endfunction()

# qd_link(<executable> lib...): links project libraries and everything they depend on
# whole, each exactly once, so that classes registered by name at start-up are never
# dropped by the linker; other items (external targets) are linked as usual after them.
# With QD_SHARED_LIBS the libraries are shared objects, each recorded as needed even
# when the executable names none of its symbols, so its registrars still run at load.
# Runs once every area has been added, so the order of the folders does not matter.
function(qd_link target)
  # Deferred arguments are expanded when the call runs; bake the values in now.
  string(JOIN " " items ${ARGN})
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"${CMAKE_SOURCE_DIR}\" CALL qd_link_now ${target} ${items})")
endfunction()

function(qd_link_now target)
  get_property(all GLOBAL PROPERTY QD_LIBRARIES)
  set(closure)
  set(queue ${ARGN})
  while(queue)
    list(POP_FRONT queue item)
    if(item IN_LIST all AND NOT item IN_LIST closure)
      list(APPEND closure ${item})
      get_property(deps GLOBAL PROPERTY QD_DEPS_${item})
      list(APPEND queue ${deps})
    endif()
  endwhile()
  set(files)
  foreach(lib ${closure})
    list(APPEND files "$<TARGET_FILE:${lib}>")
  endforeach()
  if(closure AND QD_SHARED_LIBS)
    target_link_libraries(${target} PRIVATE "-Wl,--no-as-needed" ${closure})
  elseif(files)
    target_link_libraries(${target} PRIVATE "-Wl,--whole-archive" ${files} "-Wl,--no-whole-archive")
  endif()
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()

# qd_test(<name> [PER_SUITE] [SHARDS <Suite>=<n>...] [TIMEOUT s] [DEPS lib...]): one GoogleTest
# binary from every .cpp in the current folder (and below), registered with CTest as one test,
# or with PER_SUITE as one test per suite (qd_test_per_suite); a suite named in SHARDS becomes
# n entries "<name>.<Suite>.<i>", each running its share of the suite's tests (GoogleTest's
# sharding), for a suite whose work outgrows one entry's limit. <name>_TESTS names the entries.
function(qd_test name)
  cmake_parse_arguments(A "PER_SUITE" "TIMEOUT" "DEPS;SHARDS" ${ARGN})
  qd_glob_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR} *.cpp)
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  if(QD_PCH)
    target_precompile_headers(${name} REUSE_FROM qd_pch_test)
  endif()
  qd_link(${name} ${A_DEPS} GTest::gtest_main GTest::gmock)
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  set(tests ${name})
  if(A_PER_SUITE)
    qd_test_per_suite(tests ${name} "${srcs}" "${A_SHARDS}")
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  endif()
  set_tests_properties(${tests} PROPERTIES TIMEOUT ${A_TIMEOUT}
    ENVIRONMENT "TZ=Asia/Shanghai;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan-suppressions.txt:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  foreach(shard ${A_SHARDS})
    string(REPLACE "=" ";" parts "${shard}")
    list(GET parts 0 suite)
    list(GET parts 1 count)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      set_property(TEST ${name}.${suite}.${i} APPEND PROPERTY ENVIRONMENT "GTEST_TOTAL_SHARDS=${count}" "GTEST_SHARD_INDEX=${i}")
    endforeach()
  endforeach()
  set(${name}_TESTS ${tests} PARENT_SCOPE)
endfunction()

# qd_test_per_suite(<out> <program> <sources> [<shards>]): one ctest entry per test suite of
# the program ("<program>.<Suite>", run with --gtest_filter=<Suite>.*), so that long suites
# run side by side; the suites are read from the sources' TEST/TEST_F/TEST_P lines. A suite
# named "<Suite>=<n>" in <shards> gets n entries "<program>.<Suite>.<i>" of the same filter
# (qd_test gives each its shard). A last entry "<program>.others" runs whatever those lines
# missed. The entries' names go to <out>.
function(qd_test_per_suite out program sources)
  set(shards "${ARGV3}")
  set(suites)
  foreach(src ${sources})
    file(STRINGS ${src} lines REGEX "^TEST(_F|_P)?\\([A-Za-z0-9_]+,")
    foreach(line ${lines})
      string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),.*" "\\2" suite "${line}")
      list(APPEND suites ${suite})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  list(SORT suites)
  set(tests)
  set(listed)
  foreach(suite ${suites})
    # A parameterised suite's tests are named "<Prefix>/<Suite>.<test>/<n>".
    set(count 1)
    foreach(shard ${shards})
      if(shard MATCHES "^${suite}=([0-9]+)$")
        set(count ${CMAKE_MATCH_1})
      endif()
    endforeach()
    if(count GREATER 1)
      math(EXPR last "${count} - 1")
      foreach(i RANGE ${last})
        add_test(NAME ${program}.${suite}.${i} COMMAND ${program} --gtest_brief=1 "--gtest_filter=${suite}.*:*/${suite}.*")
        list(APPEND tests ${program}.${suite}.${i})
      endforeach()
    else()
      add_test(NAME ${program}.${suite} COMMAND ${program} --gtest_brief=1 "--gtest_filter=${suite}.*:*/${suite}.*")
      list(APPEND tests ${program}.${suite})
    endif()
    list(APPEND listed "${suite}.*" "*/${suite}.*")
  endforeach()
  list(JOIN listed ":" negative)
  add_test(NAME ${program}.others COMMAND ${program} --gtest_brief=1 --gtest_filter=-${negative})
  list(APPEND tests ${program}.others)
  set(${out} ${tests} PARENT_SCOPE)
endfunction()

# qd_fuzzer(<name> <source> [DEPS lib...]): a libFuzzer target (clang only),
# built with AddressSanitizer and UndefinedBehaviorSanitizer.
function(qd_fuzzer name source)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  qd_link(${name} ${A_DEPS})
endfunction()
