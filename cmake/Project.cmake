# Settings every target of the project shares.

# Narrow literals are the system's own texts in code page 936, while the sources stay UTF-8. The
# compiler is told GB18030, the superset of code page 936 that gives every code-page-936 character
# the same bytes and can also encode the few characters outside it that the standard headers use
# (<chrono> has a "µs" literal, which a plain CP936 build refuses).
add_library(velmora_options INTERFACE)
target_compile_options(velmora_options INTERFACE
  -finput-charset=UTF-8 -fexec-charset=GB18030
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wno-missing-field-initializers
  $<$<BOOL:${VELMORA_WERROR}>:-Werror>)
# Headers are included from the top of the tree: #include "platform/win/types.h".
target_include_directories(velmora_options INTERFACE ${PROJECT_SOURCE_DIR})
target_link_libraries(velmora_options INTERFACE Threads::Threads)

# velmora_library(NAME DIRS dir... [LIBS ...]): one static library of the project, made of every
# source file in the given folders (relative to the calling CMakeLists.txt). A folder is one
# module; adding a class to it is adding its two files.
function(velmora_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;LIBS" ${ARGN})
  set(sources)
  foreach(dir ${ARG_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # A module not yet written: an empty library keeps its dependants linking.
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC velmora_options ${ARG_LIBS})
endfunction()

# velmora_tests(NAME [LIBS ...] [LABELS ...] [SOURCES ...] [TIMEOUT SECONDS]): one GoogleTest
# program made of the *_test.cpp files of the calling folder (or the SOURCES given), each test its
# own CTest case, so that every test starts with a fresh process: a fresh window manager, clock and
# handle table. A test may take TIMEOUT seconds (120) before CTest ends it.
function(velmora_tests name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(sources ${ARG_SOURCES})
  if(NOT sources)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE velmora_options ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  # Only the tests labelled xvfb or desktop see a real X display; the rest run on the virtual
  # desktop. The desktop tests find their display in VELMORA_DESKTOP_DISPLAY (DISPLAY is the bare
  # one) and take it themselves.
  set(display VELMORA_DISPLAY=headless)
  set(turns)
  if("xvfb" IN_LIST labels)
    set(display VELMORA_DISPLAY=gtk)
    # One X server has one pointer, one clipboard and one screen: its tests take turns.
    set(turns RESOURCE_LOCK xvfb)
  elseif("desktop" IN_LIST labels)
    set(display VELMORA_DISPLAY=gtk)
    set(turns RESOURCE_LOCK desktop)
  elseif("pulse" IN_LIST labels)
    # The private sound server's sinks, sources and defaults are shared too: a test that loads a
    # sink of its own changes the devices another one lists.
    set(turns RESOURCE_LOCK pulse)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${display}" ${turns})
endfunction()

# velmora_benchmark(NAME SOURCES ... [LIBS ...] [OWN_MAIN]): OWN_MAIN for a benchmark that writes
# its own main().
function(velmora_benchmark name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE velmora_options ${ARG_LIBS} benchmark::benchmark)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${name} PRIVATE benchmark::benchmark_main)
  endif()
endfunction()

# velmora_layer_check(LIBRARY): links every object of the library, wanted or not, with only the
# libraries it declares, into a program that is built with the rest. A call from the library
# into a layer above it, which a normal link may hide by pulling the callee in for someone else,
# is then an undefined reference and fails the build.
function(velmora_layer_check library)
  set(check ${library}_layer_check)
  add_executable(${check} ${PROJECT_SOURCE_DIR}/cmake/layer_check.cpp)
  target_link_libraries(${check} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()
