# Compiles through ccache where it is installed, so that a build of the same sources in any
# checkout on this machine (a fresh clone in another folder, the other configuration's objects
# aside) reuses what an earlier build compiled. Without ccache the compiler runs as it is.
#
# The cache is keyed on paths relative to the checkout (base directory, working directory not
# hashed), so the same file compiles to the same key wherever the tree lies; debug information then
# names the directory of the build that filled the cache, which only a debugger notices. The cache
# is kept within VELMORA_CCACHE_SIZE.
#
# The cache runs in its depend mode: a file's key is its source, the compiler's arguments and the
# headers the compiler itself listed (Ninja has it write them anyway), so a miss costs one
# compilation, not a preprocessor run to compute the key and then the compilation, which on an
# empty cache made every file a quarter dearer.
option(VELMORA_CCACHE "Compile through ccache when it is installed" ON)
set(VELMORA_CCACHE_SIZE "8G" CACHE STRING "Largest size of the compiler cache")

find_program(VELMORA_CCACHE_PROGRAM ccache)
if(VELMORA_CCACHE AND VELMORA_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(launcher ${CMAKE_COMMAND} -E env
    CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
    CCACHE_NOHASHDIR=true
    CCACHE_DEPEND=true
    CCACHE_MAXSIZE=${VELMORA_CCACHE_SIZE}
    ${VELMORA_CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  message(STATUS "Compiling through ${VELMORA_CCACHE_PROGRAM}")
endif()
