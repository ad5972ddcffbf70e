# Settings every target of the project shares.

# Debug information: function names and line tables (-g1), which is what a backtrace, a sanitizer's
# report and a profile read, at a fraction of full information's cost to write and link (the
# test programs shrink to a third). VELMORA_FULL_DEBUG_INFO gives a debugger the variables too.
option(VELMORA_FULL_DEBUG_INFO "Full debug information (-g) in the debug builds" OFF)
if(NOT VELMORA_FULL_DEBUG_INFO)
  foreach(lang C CXX)
    string(REGEX REPLACE "(^| )-g( |$)" "\\1-g1\\2" CMAKE_${lang}_FLAGS_DEBUG "${CMAKE_${lang}_FLAGS_DEBUG}")
  endforeach()
endif()

# Links go through lld where it is installed (the install step installs it): the test programs
# link the whole toolkit with GTK, and lld does that several times faster than the default linker.
option(VELMORA_LLD "Link with lld when it is installed" ON)
find_program(VELMORA_LLD_PROGRAM ld.lld)
if(VELMORA_LLD AND VELMORA_LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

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
  add_library(${name} STATIC)
  target_link_libraries(${name} PUBLIC velmora_options ${ARG_LIBS})
  # Batched when the calling folder's list is done, so that the compile options it gives single
  # files after this call are seen.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL velmora_batch_sources [[${name}]] [[${sources}]])")
endfunction()

# Batches: source files that are compiled together, a few to a translation unit, so that the
# headers they share (GoogleTest, the toolkit's) are parsed once per batch rather than once per file.
# A batch is a generated file in the build folder that includes its sources by their path from the
# top of the tree, so that it reads the same in every checkout and the compiler cache still serves
# a fresh clone in another folder. VELMORA_BATCH_SIZE 1 compiles every file on its own.
#
# Files of one batch share one scope. A name that a file defines at file scope (a constant, a
# function or a type in its anonymous namespace, a using-declaration, a macro) would clash with the
# same name defined in another file of the batch, or make that file's use of a header's name of the
# same spelling ambiguous: a file never joins a batch in which another file, or a header of the
# project that one includes, so much as mentions a name it defines, or which defines a name that
# it or its headers mention. The definitions are read from the lines that start at the left
# margin, the house style for file-scope code. Compiled alone are: a file that includes the X11
# headers (directly or not), whose macros would rewrite the next files; a file with a compile
# definition or option of its own; and one marked SKIP_UNITY_BUILD_INCLUSION, a file that the link
# must be able to take or leave by itself (one that registers itself when the program starts, for
# example).
set(VELMORA_BATCH_SIZE 8 CACHE STRING "Source files compiled together in one translation unit (1: each alone)")

set(_velmora_keywords const constexpr void bool char int long short unsigned float double auto noexcept
  override final return if else for while do switch case default sizeof decltype operator inline
  static true false nullptr this new delete throw try catch mutable volatile requires)
# _velmora_file_scope_names(OUT FILE): the names FILE defines at the left margin.
function(_velmora_file_scope_names out file)
  file(STRINGS ${file} lines REGEX "^[A-Za-z_#]")
  set(names)
  foreach(line IN LISTS lines)
    if(line MATCHES "^#define ([A-Za-z_0-9]+)")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^(MATCHER|MATCHER_P[0-9]*|ACTION|ACTION_P[0-9]*)\\(([A-Za-z_0-9]+)")
      list(APPEND names ${CMAKE_MATCH_2})
    elseif(line MATCHES "^using ([A-Za-z_0-9]+) *=")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^using [A-Za-z_0-9:]*::([A-Za-z_0-9]+) *;")
      list(APPEND names ${CMAKE_MATCH_1})
    elseif(line MATCHES "^(#|TEST|TYPED_TEST|INSTANTIATE_|REGISTER_|namespace|using|static_assert|template|extern|public|private|protected)")
    elseif(line MATCHES "^(class|struct|union|enum class|enum struct|enum) ([A-Za-z_0-9]+)")
      list(APPEND names ${CMAKE_MATCH_2})
    elseif(line MATCHES "(^|[^:A-Za-z_0-9])([A-Za-z_][A-Za-z_0-9]*) *(=|\\{|\\[|\\(|;)")
      if(NOT CMAKE_MATCH_2 IN_LIST _velmora_keywords)
        list(APPEND names ${CMAKE_MATCH_2})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

# _velmora_words(OUT_WORDS OUT_X11 FILE): the words of FILE and of the project's headers it
# includes, directly or not (comments and string literals left out), and whether any of them
# includes an X11 header. Each file is read once per configuration.
function(_velmora_words out_words out_x11 file)
  set(pending ${file})
  set(seen)
  set(words)
  set(x11 FALSE)
  while(pending)
    list(POP_FRONT pending f)
    if(f IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${f})
    get_property(known GLOBAL PROPERTY _velmora_words_${f} SET)
    if(NOT known)
      file(READ ${f} text)
      set(f_x11 FALSE)
      if(text MATCHES "#include [<\"]X11/")
        set(f_x11 TRUE)
      endif()
      string(REGEX MATCHALL "#include \"[^\"]+\"" lines "${text}")
      get_filename_component(here ${f} DIRECTORY)
      set(f_includes)
      foreach(line IN LISTS lines)
        string(REGEX REPLACE "#include \"([^\"]+)\"" "\\1" included "${line}")
        if(EXISTS ${PROJECT_SOURCE_DIR}/${included})
          list(APPEND f_includes ${PROJECT_SOURCE_DIR}/${included})
        elseif(EXISTS ${here}/${included})
          get_filename_component(included ${here}/${included} ABSOLUTE)
          list(APPEND f_includes ${included})
        endif()
      endforeach()
      # Words in comments and string literals do not count.
      string(REGEX REPLACE "//[^\n]*" "" text "${text}")
      string(REGEX REPLACE "\"([^\"\\\n]|\\\\.)*\"" "" text "${text}")
      string(REGEX MATCHALL "[A-Za-z_][A-Za-z_0-9]*" f_words "${text}")
      list(REMOVE_DUPLICATES f_words)
      set_property(GLOBAL PROPERTY _velmora_words_${f} "${f_words}")
      set_property(GLOBAL PROPERTY _velmora_includes_${f} "${f_includes}")
      set_property(GLOBAL PROPERTY _velmora_x11_${f} ${f_x11})
    endif()
    get_property(f_words GLOBAL PROPERTY _velmora_words_${f})
    get_property(f_includes GLOBAL PROPERTY _velmora_includes_${f})
    get_property(f_x11 GLOBAL PROPERTY _velmora_x11_${f})
    list(APPEND words ${f_words})
    list(APPEND pending ${f_includes})
    if(f_x11)
      set(x11 TRUE)
    endif()
  endwhile()
  list(REMOVE_DUPLICATES words)
  set(${out_words} "${words}" PARENT_SCOPE)
  set(${out_x11} ${x11} PARENT_SCOPE)
endfunction()

# velmora_batch_sources(TARGET SOURCES...): adds the sources to TARGET in batches (above). Each
# batch b notes the words its files mention (_word_<b>_<word>) and the names they define
# (_defines_<b>_<name>), so that a file is checked against a batch by lookups alone.
function(velmora_batch_sources target)
  set(sources ${ARGN})
  if(VELMORA_BATCH_SIZE LESS_EQUAL 1)
    target_sources(${target} PRIVATE ${sources})
    return()
  endif()
  set(batched)
  set(count 0)   # batches open so far; batch_<b>_files lists each one's files
  foreach(source IN LISTS sources)
    get_source_file_property(definitions ${source} COMPILE_DEFINITIONS)
    get_source_file_property(options ${source} COMPILE_OPTIONS)
    get_source_file_property(alone ${source} SKIP_UNITY_BUILD_INCLUSION)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    if(definitions OR options OR alone OR relative MATCHES "^\\.\\.")
      target_sources(${target} PRIVATE ${source})
      continue()
    endif()
    _velmora_file_scope_names(names ${source})
    _velmora_words(words x11 ${source})
    if(x11)
      # The X11 headers define macros with plain names (None, CursorShape) that would rewrite the
      # next files' code.
      target_sources(${target} PRIVATE ${source})
      continue()
    endif()
    set(chosen -1)
    set(b 0)
    while(b LESS count AND chosen EQUAL -1)
      list(LENGTH batch_${b}_files size)
      set(fits FALSE)
      if(size LESS VELMORA_BATCH_SIZE)
        set(fits TRUE)
        foreach(name IN LISTS names)
          if(DEFINED _word_${b}_${name})
            set(fits FALSE)
            break()
          endif()
        endforeach()
        if(fits)
          foreach(word IN LISTS words)
            if(DEFINED _defines_${b}_${word})
              set(fits FALSE)
              break()
            endif()
          endforeach()
        endif()
      endif()
      if(fits)
        set(chosen ${b})
      endif()
      math(EXPR b "${b} + 1")
    endwhile()
    if(chosen EQUAL -1)
      set(chosen ${count})
      math(EXPR count "${count} + 1")
      set(batch_${chosen}_files)
    endif()
    list(APPEND batched ${source})
    list(APPEND batch_${chosen}_files ${relative})
    foreach(word IN LISTS words)
      set(_word_${chosen}_${word} 1)
    endforeach()
    foreach(name IN LISTS names)
      set(_defines_${chosen}_${name} 1)
    endforeach()
  endforeach()
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_batches)
  file(GLOB stale ${folder}/batch_*.cpp)
  set(b 0)
  while(b LESS count)
    list(REMOVE_ITEM stale ${folder}/batch_${b}.cpp)
    set(content "// Generated by velmora_batch_sources() (cmake/Project.cmake): one batch of ${target}.\n")
    foreach(file IN LISTS batch_${b}_files)
      string(APPEND content "#include \"${file}\"\n")
    endforeach()
    set(batch ${folder}/batch_${b}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${content}" @ONLY)
    target_sources(${target} PRIVATE ${batch})
    math(EXPR b "${b} + 1")
  endwhile()
  if(stale)
    file(REMOVE ${stale})
  endif()
  # The files themselves are listed too, for editors, but not compiled on their own.
  if(batched)
    set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batched})
  endif()
endfunction()

# Makes POSITION_INDEPENDENT_CODE OFF link an executable without -pie, the compiler's default.
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

# velmora_tests(NAME [LIBS ...] [LABELS ...] [SOURCES ...] [TIMEOUT SECONDS]): one GoogleTest
# program made of the *_test.cpp files of the calling folder (or the SOURCES given), registered
# with CTest twice:
# - each test its own CTest case, so that every test starts with a fresh process: a fresh window
#   manager, clock and handle table. A test may take TIMEOUT seconds (120) before CTest ends it.
# - the program whole, as the CTest case NAME labelled `whole`, its tests in a shuffled order: a
#   test that passes only in a fresh process shows there. GoogleTest prints the order's seed when
#   it starts (GTEST_RANDOM_SEED in the environment repeats an order). The program may take
#   VELMORA_WHOLE_TIMEOUT seconds, or TIMEOUT x 10 when that is more.
# scripts/test runs the cases labelled `whole` in the debug build and the others under the
# sanitizers.
set(VELMORA_WHOLE_TIMEOUT 900 CACHE STRING "Seconds a whole test program may take before CTest ends it")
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
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  # Only the tests labelled xvfb or desktop run on a real X display; the rest run on the virtual
  # desktop. The program's main chooses the back end (tests/test_main.cpp), whatever the
  # environment says, so that it runs the same started by hand as under CTest. The desktop tests
  # find their display in VELMORA_DESKTOP_DISPLAY (DISPLAY is the bare one) and take it themselves.
  set(backend headless)
  if(labels MATCHES "xvfb|desktop")
    set(backend gtk)
  endif()
  add_executable(${name})
  velmora_batch_sources(${name} ${sources})
  target_link_libraries(${name} PRIVATE velmora_options ${ARG_LIBS} GTest::gtest velmora_test_main_${backend}
    GTest::gmock)
  # A test program is linked at a fixed address: a position-independent one has every pointer in
  # its data relocated by the loader at each start (over two million of them under the sanitizers,
  # whose per-global and per-check records hold pointers), and CTest starts it once per test.
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  set(turns)
  # CTest starts the costliest tests first (until a run has measured them): the programs run end
  # to end, then the tests that take turns at a shared server, whose queue would otherwise be the
  # last thing left running.
  set(cost 1)
  if(ARG_TIMEOUT GREATER 120)
    set(cost 100)
  elseif(labels MATCHES "xvfb|desktop|pulse")
    set(cost 10)
  endif()
  if("xvfb" IN_LIST labels)
    # One X server has one pointer, one clipboard and one screen: its tests take turns.
    set(turns RESOURCE_LOCK xvfb)
  elseif("desktop" IN_LIST labels)
    set(turns RESOURCE_LOCK desktop)
  elseif("pulse" IN_LIST labels)
    # The private sound server's sinks, sources and defaults are shared too: a test that loads a
    # sink of its own changes the devices another one lists.
    set(turns RESOURCE_LOCK pulse)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" TIMEOUT ${ARG_TIMEOUT} COST ${cost} ${turns})
  math(EXPR whole_timeout "${ARG_TIMEOUT} * 10")
  if(whole_timeout LESS VELMORA_WHOLE_TIMEOUT)
    set(whole_timeout ${VELMORA_WHOLE_TIMEOUT})
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_shuffle)
  set_tests_properties(${name} PROPERTIES LABELS "${labels};whole" TIMEOUT ${whole_timeout}
    COST ${cost} ${turns})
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
