// The virtual-table slot a pointer to a virtual member function names.
#ifndef TESSEL_TEST_LOCALE_VTABLE_SLOT_H
#define TESSEL_TEST_LOCALE_VTABLE_SLOT_H

#include <stddef.h>
#include <string.h>

// The generic C++ ABI stores 1 + the slot's byte offset; the Arm variant
// stores the offset and marks a virtual member in the adjustment's low
// bit. Anything else (a non-virtual member) gives -1.
template <class M>
long vtable_slot(M m) {
  static_assert(sizeof m == 2 * sizeof(size_t), "a member pointer is two words");
  size_t raw[2];
  memcpy(raw, &m, sizeof raw);
#if defined(__aarch64__) || defined(__arm__)
  return raw[1] & 1 ? static_cast<long>(raw[0] / sizeof(void*)) : -1;
#else
  return raw[0] & 1 ? static_cast<long>((raw[0] - 1) / sizeof(void*)) : -1;
#endif
}

#endif
