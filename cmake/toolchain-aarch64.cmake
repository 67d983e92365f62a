# AArch64 cross build with clang and lld; tests run under qemu-aarch64.
# The compiler-support runtime and the cross C library are joined in the
# tree tools/setup.sh unpacks into .toolchain/aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
get_filename_component(TESSEL_TOP "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(TESSEL_CROSS_ROOT "${TESSEL_TOP}/.toolchain/aarch64")
set(TESSEL_CROSS_SYSROOT "${TESSEL_CROSS_ROOT}/usr/aarch64-linux-gnu")
if(NOT EXISTS "${TESSEL_CROSS_SYSROOT}/lib/libgcc_s.so.1")
  message(FATAL_ERROR "AArch64 toolchain missing: run tools/setup.sh")
endif()

set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_ASM_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
set(CMAKE_ASM_COMPILER_TARGET aarch64-linux-gnu)
# Debug information as DWARF 4 where any is asked for (toolchain-native.cmake
# says why).
set(_cross "--gcc-toolchain=${TESSEL_CROSS_ROOT}/usr -fdebug-default-version=4")
set(CMAKE_C_FLAGS_INIT "${_cross}")
set(CMAKE_ASM_FLAGS_INIT "${_cross}")
set(CMAKE_CXX_FLAGS_INIT "${_cross} -nostdinc++ -nostdlib++")
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "${_cross} -fuse-ld=lld -nostdlib++ -Wno-unused-command-line-argument")
endforeach()
# A program's link on one thread (toolchain-native.cmake says why).
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--threads=1")
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${TESSEL_CROSS_SYSROOT}")
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
