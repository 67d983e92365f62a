# Native x86_64 build with clang, against our own C++ headers only.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
# Debug information as DWARF 4 where any is asked for: valgrind 3.19 cannot
# read the DWARF 5 that clang 14 writes by default and gives up on every
# program that loads such a library.
set(CMAKE_C_FLAGS_INIT "-fdebug-default-version=4")
set(CMAKE_ASM_FLAGS_INIT "-fdebug-default-version=4")
set(CMAKE_CXX_FLAGS_INIT "-fdebug-default-version=4 -nostdinc++ -nostdlib++")
# A program's link on one thread: the build runs links side by side
# already, and lld's pool of threads costs more than it saves on a test
# program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -Wl,--threads=1 -nostdlib++ -Wno-unused-command-line-argument")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=lld -nostdlib++ -Wno-unused-command-line-argument")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=lld -nostdlib++ -Wno-unused-command-line-argument")
