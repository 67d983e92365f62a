// Symbol properties that C++ cannot state, written as assembler directives.
// Every library source that needs them uses these two helpers; symbol names
// are given mangled, and the exported-surface test checks them.
#ifndef TESSEL_SRC_ASM_H
#define TESSEL_SRC_ASM_H

// Exports the function `impl` as `name` under two version nodes: `name`
// binds to `default_node` in new links, and programs linked against
// `old_node` still find it there. `impl` must be a global definition in
// this unit; it may be `name` itself (an explicit template instance), or a
// separate symbol when other units may emit their own copies of `name`
// (inline functions), whose COMDAT group could otherwise win and drop the
// versioned aliases. Both names must be listed in symbols/.
#define TESSEL_SYMVER_DOUBLE(impl, name, default_node, old_node) \
  __asm__(".symver " impl ", " name "@@" default_node "\n\t"     \
          ".symver " impl ", " name "@" old_node)

// Defines the data object `sym` with unique global binding (one instance
// per process, however many modules define it), which the compiler never
// emits. `section` is ".rodata" (flags "a") for constants or ".data"
// (flags "aw") for writable objects; `data` holds the assembler directives
// for the contents, `size` bytes in all. The C++ declaration of `sym` must
// have no definition in this unit.
#define TESSEL_UNIQUE_OBJECT(section, flags, sym, align, size, data)              \
  __asm__(".pushsection " section "." sym ",\"" flags "G\",%progbits," sym ",comdat\n\t" \
          ".globl " sym "\n\t"                                                     \
          ".type " sym ", %gnu_unique_object\n\t"                                  \
          ".size " sym ", " #size "\n\t"                                           \
          ".balign " #align "\n" sym ":\n\t" data "\n\t"                           \
          ".popsection")

#endif
