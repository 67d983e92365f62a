// dynamic_cast: find the complete object from the virtual-table prefix,
// then search the complete type's hierarchy for the target and for the
// source subobject, applying the language's access and ambiguity rules.
// Nothing here allocates or throws; every failure is a null result.
#include <cxxabi.h>

namespace __cxxabiv1 {

struct __class_type_info::__dyncast_result {
  const void* dst_ptr = nullptr;     // the target found, or null
  __sub_kind whole2dst = __unknown;  // complete object -> target
  __sub_kind whole2src = __unknown;  // complete object -> source
  __sub_kind dst2src = __unknown;    // target -> source
  int whole_details;                 // complete class's flags, 0x10 until known

  explicit __dyncast_result(int details = __vmi_class_type_info::__flags_unknown_mask)
      : whole_details(details) {}
};
static_assert(sizeof(__class_type_info::__dyncast_result) == 24,
              "target, three kinds, hierarchy flags");

}  // namespace __cxxabiv1

namespace {

using namespace __cxxabiv1;
typedef __class_type_info::__sub_kind sub_kind;

// The mangled name as stored, '*' included.
struct raw_name : std::type_info {
  static const char* of(const std::type_info* t) { return static_cast<const raw_name*>(t)->__name; }
};

#if defined(__SSE2__)
typedef char name_block __attribute__((__vector_size__(16)));
// Sixteen bytes of each of two names at x and y: 1 when they show the names
// equal (a NUL before any difference), 0 unequal, -1 equal so far.
__attribute__((always_inline)) inline int compare_blocks(const char* x, const char* y) {
  name_block a, b;
  __builtin_memcpy(&a, x, 16);
  __builtin_memcpy(&b, y, 16);
  // One bit per byte: where the two differ, and where a has its NUL.
  const unsigned diff = ~unsigned(__builtin_ia32_pmovmskb128(a == b)) & 0xffff;
  const unsigned zeros = unsigned(__builtin_ia32_pmovmskb128(a == name_block{}));
  if (diff) return zeros && __builtin_ctz(zeros) < __builtin_ctz(diff);
  return zeros ? 1 : -1;
}
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
typedef __UINT64_TYPE__ name_word;
// Eight bytes of each of two names, first byte lowest: 1 when they show
// the names equal (a NUL before any difference), 0 unequal, -1 equal so far.
[[maybe_unused]] inline int compare_words(name_word a, name_word b) {
  const name_word diff = a ^ b;
  // The lowest flagged byte of zeros is exactly a's first NUL.
  const name_word zeros = (a - 0x0101010101010101ULL) & ~a & 0x8080808080808080ULL;
  if (diff) return zeros && __builtin_ctzll(zeros) < __builtin_ctzll(diff);
  return zeros ? 1 : -1;
}
#endif

// Whether two mangled names are equal, a block of bytes a step (sixteen
// with SSE2, else eight). Names of distinct types mostly share a long
// prefix (their namespaces), where a byte loop is slow, and a call to
// strcmp costs about as much again as the comparison. A load may read past
// a name's end but never across a page boundary (near one, a byte is
// compared instead), so it touches only mapped memory: hence no address
// sanitizing here.
__attribute__((no_sanitize("address"), noinline)) bool same_name(const char* x, const char* y) {
#if defined(__SSE2__)
  const unsigned size = 16;
#elif __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  typedef name_word block;
  const unsigned size = 8;
#else
  const unsigned size = 0;
#endif
  for (;;) {
    if (size == 0 || (reinterpret_cast<__UINTPTR_TYPE__>(x) & 4095) > 4096 - size ||
        (reinterpret_cast<__UINTPTR_TYPE__>(y) & 4095) > 4096 - size) {
      if (*x != *y) return false;
      if (!*x) return true;
      ++x, ++y;
      continue;
    }
#if defined(__SSE2__)
    const int verdict = compare_blocks(x, y);
    if (verdict >= 0) return verdict;
#elif __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    block a, b;
    __builtin_memcpy(&a, x, size);
    __builtin_memcpy(&b, y, size);
    const int verdict = compare_words(a, b);
    if (verdict >= 0) return verdict;
#endif
#if defined(__SSE2__) || __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    x += size;
    y += size;
#endif
  }
}

// Type equality as everywhere else: the same name pointer, or equal names
// unless the first one starts with '*' (a type local to one module). The
// walk compares against the source and target types at every node and
// nearly always finds them different; a differing first character, or
// else the first bytes, settle that without a call.
__attribute__((always_inline)) inline bool same_type(const std::type_info* a,
                                                     const std::type_info* b) {
  const char* x = raw_name::of(a);
  const char* y = raw_name::of(b);
  if (x == y) return true;
  if (*x == '*' || *x != *y) return false;
#if defined(__SSE2__) && !__has_feature(address_sanitizer)
  // Names of distinct types in one namespace share its prefix (sixteen
  // bytes for a class of an unnamed namespace) and differ soon after: two
  // blocks settle most of them. Same page rule as same_name.
  if ((reinterpret_cast<__UINTPTR_TYPE__>(x) & 4095) <= 4096 - 32 &&
      (reinterpret_cast<__UINTPTR_TYPE__>(y) & 4095) <= 4096 - 32) {
    int verdict = compare_blocks(x, y);
    if (verdict >= 0) return verdict;
    verdict = compare_blocks(x + 16, y + 16);
    if (verdict >= 0) return verdict;
    return same_name(x + 32, y + 32);
  }
#elif __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && !__has_feature(address_sanitizer)
  // Most names differ, or end, within their first eight bytes (a global
  // class's name is its length and identifier): one word each settles
  // them without a call. Same page rule as same_name.
  if ((reinterpret_cast<__UINTPTR_TYPE__>(x) & 4095) <= 4096 - 8 &&
      (reinterpret_cast<__UINTPTR_TYPE__>(y) & 4095) <= 4096 - 8) {
    name_word wx, wy;
    __builtin_memcpy(&wx, x, 8);
    __builtin_memcpy(&wy, y, 8);
    const int verdict = compare_words(wx, wy);
    if (verdict >= 0) return verdict;
    return same_name(x + 8, y + 8);
  }
#endif
  return same_name(x, y);
}

inline bool contained(sub_kind k) { return k >= __class_type_info::__contained_mask; }
inline bool contained_public(sub_kind k) {
  return (k & __class_type_info::__contained_public) == __class_type_info::__contained_public;
}
inline bool contained_nonvirtual(sub_kind k) {
  return (k & (__class_type_info::__contained_mask |
               __class_type_info::__contained_virtual_mask)) == __class_type_info::__contained_mask;
}
inline bool is_virtual(sub_kind k) { return k & __class_type_info::__contained_virtual_mask; }
inline bool is_public(sub_kind k) { return k & __class_type_info::__contained_public_mask; }

inline sub_kind operator|(sub_kind a, sub_kind b) { return sub_kind(int(a) | int(b)); }
inline sub_kind& operator|=(sub_kind& a, sub_kind b) { return a = a | b; }

inline const void* add(const void* p, std::ptrdiff_t off) {
  return static_cast<const char*>(p) + off;
}

// Address of a base subobject; a virtual base's offset lives in the
// object's virtual table. A null object stays null.
inline const void* base_address(const __base_class_type_info& b, const void* object) {
  if (!object) return nullptr;
  std::ptrdiff_t off = b.__offset();
  if (b.__is_virtual_p()) {
    const char* vtable = *static_cast<const char* const*>(object);
    off = *reinterpret_cast<const std::ptrdiff_t*>(vtable + off);
  }
  return add(object, off);
}

// How the target found at `object` contains the source, from the hint alone.
inline void note_target(std::ptrdiff_t hint, __class_type_info::__sub_kind access,
                        const void* object, const void* src,
                        __class_type_info::__dyncast_result& r) {
  r.dst_ptr = object;
  r.whole2dst = access;
  if (hint >= 0)
    r.dst2src = add(object, hint) == src ? __class_type_info::__contained_public
                                         : __class_type_info::__not_contained;
  else if (hint == -2)
    r.dst2src = __class_type_info::__not_contained;
}

// The virtual tables of the three descriptor classes: a descriptor whose
// table is one of these gets that class's walk by a direct call (or
// inline) instead of a call through the table.
extern "C" const void* const class_type_info_vtable[] __asm__(
    "_ZTVN10__cxxabiv117__class_type_infoE");
extern "C" const void* const si_class_type_info_vtable[] __asm__(
    "_ZTVN10__cxxabiv120__si_class_type_infoE");
extern "C" const void* const vmi_class_type_info_vtable[] __asm__(
    "_ZTVN10__cxxabiv121__vmi_class_type_infoE");

inline const void* vptr(const __class_type_info* t) {
  return *reinterpret_cast<const void* const*>(t);
}
inline bool is_leaf(const __class_type_info* t) { return vptr(t) == &class_type_info_vtable[2]; }
inline bool is_si(const __class_type_info* t) { return vptr(t) == &si_class_type_info_vtable[2]; }
inline bool is_vmi(const __class_type_info* t) { return vptr(t) == &vmi_class_type_info_vtable[2]; }
inline const __si_class_type_info* as_si(const __class_type_info* t) {
  return static_cast<const __si_class_type_info*>(t);
}
inline const __vmi_class_type_info* as_vmi(const __class_type_info* t) {
  return static_cast<const __vmi_class_type_info*>(t);
}

// Whether a descriptor of the class given by `S` (one of the three
// above: the walk knows which) describes the same type as t. A class has
// one definition, so every module's descriptor of it is of one descriptor
// class and, for one with several bases, lists as many: a t of another of
// the three classes, or of another base count, differs without a look at
// the names. A descriptor class this library does not know may describe
// any type.
enum class shape { leaf, si, vmi };
template <shape S>
inline const void* table_of() {
  return S == shape::leaf ? &class_type_info_vtable[2]
         : S == shape::si ? &si_class_type_info_vtable[2]
                          : &vmi_class_type_info_vtable[2];
}
template <shape S>
__attribute__((always_inline)) inline bool same_shape(const __class_type_info* node,
                                                      const __class_type_info* t) {
  const void* tk = vptr(t);
  if (tk != table_of<S>())
    return tk != &class_type_info_vtable[2] && tk != &si_class_type_info_vtable[2] &&
           tk != &vmi_class_type_info_vtable[2];
  return S != shape::vmi || as_vmi(node)->__base_count == as_vmi(t)->__base_count;
}
template <shape S>
__attribute__((always_inline)) inline bool same_class(const __class_type_info* node,
                                                      const __class_type_info* t) {
  return node == t || (same_shape<S>(node, t) && same_type(node, t));
}
// The same with the names compared by a call: for the walks that rarely
// get that far, which then keep fewer registers.
__attribute__((noinline)) bool same_names(const __class_type_info* a, const __class_type_info* b) {
  return same_type(a, b);
}
template <shape S>
inline bool same_class_call(const __class_type_info* node, const __class_type_info* t) {
  return node == t || (same_shape<S>(node, t) && same_names(node, t));
}
inline bool same_leaf(const __class_type_info* node, const __class_type_info* t) {
  return same_class<shape::leaf>(node, t);
}
inline bool same_si(const __class_type_info* node, const __class_type_info* t) {
  return same_class<shape::si>(node, t);
}
inline bool same_vmi(const __class_type_info* node, const __class_type_info* t) {
  return same_class<shape::vmi>(node, t);
}
// The same for a node of any descriptor class.
inline bool same_any(const __class_type_info* node, const __class_type_info* t) {
  if (is_leaf(node)) return same_leaf(node, t);
  if (is_si(node)) return same_si(node, t);
  if (is_vmi(node)) return same_vmi(node, t);
  return same_type(node, t);
}

// Slot 7 of a class without bases; also used directly for such bases.
__attribute__((always_inline)) inline void leaf_dyncast(
    const __class_type_info* self, __class_type_info::__sub_kind access,
    const __class_type_info* dst_type, const void* object, const __class_type_info* src_type,
    const void* src, __class_type_info::__dyncast_result& r) {
  if (object == src && same_leaf(self, src_type)) {
    r.whole2src = access;
  } else if (same_leaf(self, dst_type)) {
    r.dst_ptr = object;
    r.whole2dst = access;
    r.dst2src = __class_type_info::__not_contained;
  }
}

// Two targets have been found (or one and an ambiguity): keep the one that
// contains the source. Kept out of line: rare, and it would crowd the
// registers of the base loop.
enum class choice { keep_going, done, ambiguous };

__attribute__((noinline)) choice choose_target(std::ptrdiff_t hint, unsigned flags,
                                               const __class_type_info* dst_type,
                                               const __class_type_info* src_type, const void* src,
                                               const __class_type_info::__dyncast_result& r,
                                               __class_type_info::__dyncast_result& result,
                                               bool& ambiguous) {
  typedef __class_type_info k;
  const unsigned diamond = __vmi_class_type_info::__diamond_shaped_mask;
  sub_kind old_kind = result.dst2src;
  sub_kind new_kind = r.dst2src;
  if (contained(result.whole2src) &&
      (!is_virtual(result.whole2src) || !(result.whole_details & diamond))) {
    // The source lies in one fixed place: neither target holds it unless
    // already known.
    if (old_kind == k::__unknown) old_kind = k::__not_contained;
    if (new_kind == k::__unknown) new_kind = k::__not_contained;
  } else {
    if (old_kind == k::__unknown) {
      if (contained(new_kind) && (!is_virtual(new_kind) || !(flags & diamond)))
        old_kind = k::__not_contained;
      else
        old_kind = dst_type->__find_public_src(hint, result.dst_ptr, src_type, src);
    }
    if (new_kind == k::__unknown) {
      if (contained(old_kind) && (!is_virtual(old_kind) || !(flags & diamond)))
        new_kind = k::__not_contained;
      else
        new_kind = dst_type->__find_public_src(hint, r.dst_ptr, src_type, src);
    }
  }

  if (contained(sub_kind(old_kind ^ new_kind))) {  // exactly one holds it
    if (contained(new_kind)) {
      result.dst_ptr = r.dst_ptr;
      result.whole2dst = r.whole2dst;
      ambiguous = false;
      old_kind = new_kind;
    }
    result.dst2src = old_kind;
    return is_public(old_kind) || !is_virtual(old_kind) ? choice::done : choice::keep_going;
  }
  result.dst_ptr = nullptr;
  if (contained(sub_kind(old_kind & new_kind))) {  // both do
    result.dst2src = k::__contained_ambig;
    return choice::ambiguous;
  }
  result.dst2src = k::__not_contained;  // neither: remember the ambiguity
  ambiguous = true;
  return choice::keep_going;
}

// ---- slot 8: how is the source contained in this object? ----
// The three known descriptor classes are walked here by direct calls (a
// chain of single bases in a loop); others through the virtual table.

// The source sought, in one record: a walk then keeps one register for
// it across its calls.
struct src_query {
  std::ptrdiff_t hint;
  const __class_type_info* type;
  const void* at;
};

sub_kind vmi_find_src(const __vmi_class_type_info* self, const void* object, const src_query& q);

sub_kind si_find_src(const __si_class_type_info* t, const void* object, const src_query& q);

// Slot 8 of a descriptor of any class. Each walk is a call of its own
// (a jump), so that this dispatch saves no registers.
__attribute__((noinline)) sub_kind find_src(const __class_type_info* t, const void* object,
                                            const src_query& q) {
  if (is_vmi(t)) return vmi_find_src(as_vmi(t), object, q);
  if (is_leaf(t))
    return object == q.at ? __class_type_info::__contained_public
                          : __class_type_info::__not_contained;
  if (is_si(t)) return si_find_src(as_si(t), object, q);
  return t->__do_find_public_src(q.hint, object, q.type, q.at);
}

__attribute__((noinline)) sub_kind si_find_src(const __si_class_type_info* t, const void* object,
                                               const src_query& q) {
  for (;;) {
    if (object == q.at && same_class_call<shape::si>(t, q.type))
      return __class_type_info::__contained_public;
    if (!is_si(t->__base_type)) return find_src(t->__base_type, object, q);
    t = as_si(t->__base_type);
  }
}

__attribute__((noinline)) sub_kind vmi_find_src(const __vmi_class_type_info* self,
                                                const void* object, const src_query& q) {
  typedef __class_type_info k;
  if (object == q.at && same_class_call<shape::vmi>(self, q.type)) return k::__contained_public;
  for (unsigned i = self->__base_count; i-- > 0;) {
    const __base_class_type_info& b = self->__base_info[i];
    if (!b.__is_public_p()) continue;
    if (b.__is_virtual_p() && q.hint == -3) continue;  // never through a virtual base
    const void* base_ptr = base_address(b, object);
    const __class_type_info* bt = b.__base_type;
    sub_kind found = is_leaf(bt) ? (base_ptr == q.at ? k::__contained_public : k::__not_contained)
                                 : find_src(bt, base_ptr, q);
    if (contained(found)) {
      if (b.__is_virtual_p()) found |= k::__contained_virtual_mask;
      return found;
    }
  }
  return k::__not_contained;
}

}  // namespace

namespace __cxxabiv1 {

__class_type_info::__sub_kind __class_type_info::__find_public_src(
    std::ptrdiff_t hint, const void* object, const __class_type_info* src_type,
    const void* src) const {
  if (hint >= 0) return add(object, hint) == src ? __contained_public : __not_contained;
  if (hint == -2) return __not_contained;
  return find_src(this, object, src_query{hint, src_type, src});
}

__class_type_info::__sub_kind __class_type_info::__do_find_public_src(std::ptrdiff_t,
                                                                      const void* object,
                                                                      const __class_type_info*,
                                                                      const void* src) const {
  return object == src ? __contained_public : __not_contained;
}

__class_type_info::__sub_kind __si_class_type_info::__do_find_public_src(
    std::ptrdiff_t hint, const void* object, const __class_type_info* src_type,
    const void* src) const {
  return si_find_src(this, object, src_query{hint, src_type, src});
}

__class_type_info::__sub_kind __vmi_class_type_info::__do_find_public_src(
    std::ptrdiff_t hint, const void* object, const __class_type_info* src_type,
    const void* src) const {
  return vmi_find_src(this, object, src_query{hint, src_type, src});
}

}  // namespace __cxxabiv1

// ---- slot 7: search for the target and the source ----
// Each walk returns true when the target was found ambiguously. The walks
// of the three known descriptor classes call one another directly; only
// other descriptor classes are reached through the virtual table.

namespace {

typedef __class_type_info::__dyncast_result result_t;

bool node_dyncast(const __class_type_info* t, std::ptrdiff_t hint, sub_kind access,
                  const __class_type_info* dst_type, const void* object,
                  const __class_type_info* src_type, const void* src, result_t& r);

// A chain of single-inheritance descriptors is walked in a loop: all its
// classes share one address.
__attribute__((always_inline)) inline bool si_walk(const __si_class_type_info* node,
                                                   std::ptrdiff_t hint, sub_kind access,
                                                   const __class_type_info* dst_type,
                                                   const void* object,
                                                   const __class_type_info* src_type,
                                                   const void* src, result_t& r) {
  for (;;) {
    if (same_si(node, dst_type)) {
      note_target(hint, access, object, src, r);
      return false;
    }
    if (object == src && same_si(node, src_type)) {
      r.whole2src = access;
      return false;
    }
    const __class_type_info* base = node->__base_type;
    if (!is_si(base)) {
      if (!is_leaf(base))
        return node_dyncast(base, hint, access, dst_type, object, src_type, src, r);
      leaf_dyncast(base, access, dst_type, object, src_type, src, r);
      return false;
    }
    node = as_si(base);
  }
}

bool vmi_bases_call(const __vmi_class_type_info* self, std::ptrdiff_t hint, sub_kind access,
                    const __class_type_info* dst_type, const void* object,
                    const __class_type_info* src_type, const void* src, result_t& result);

// The vmi walk's first steps; true when they settle the node.
__attribute__((always_inline)) inline bool vmi_head(const __vmi_class_type_info* self,
                                                    std::ptrdiff_t hint, sub_kind access,
                                                    const __class_type_info* dst_type,
                                                    const void* object,
                                                    const __class_type_info* src_type,
                                                    const void* src, result_t& result) {
  if (result.whole_details & __vmi_class_type_info::__flags_unknown_mask)
    result.whole_details = self->__flags;
  if (object == src && same_vmi(self, src_type)) {
    result.whole2src = access;
    return true;
  }
  if (same_vmi(self, dst_type)) {
    note_target(hint, access, object, src, result);
    return true;
  }
  return false;
}

// Whether one of self's bases is the target by address, in a hierarchy
// where no class occurs twice: then no other node can be the target, and
// their names need no comparison (the hierarchy's flags say which, as for
// the walk's early return below).
__attribute__((noinline)) bool target_placed(const __vmi_class_type_info* self,
                                             const __class_type_info* dst_type, unsigned details) {
  if (details & (__vmi_class_type_info::__non_diamond_repeat_mask |
                 __vmi_class_type_info::__diamond_shaped_mask))
    return false;
  for (unsigned i = 0; i < self->__base_count; ++i)
    if (self->__base_info[i].__base_type == dst_type) return true;
  return false;
}

// The vmi walk over the bases, after vmi_head.
__attribute__((always_inline)) inline bool vmi_bases(const __vmi_class_type_info* self,
                                                     std::ptrdiff_t hint, sub_kind access,
                                                     const __class_type_info* dst_type,
                                                     const void* object,
                                                     const __class_type_info* src_type,
                                                     const void* src, result_t& result) {
  typedef __class_type_info k;
  const unsigned flags = self->__flags;
  bool ambiguous = false;
  // With a hint the target most likely starts at src - hint: search the
  // bases at or below that address first, the rest only if needed.
  const void* candidate = hint >= 0 ? add(src, -hint) : nullptr;
  int placed = -1;  // target_placed's answer, once asked

  for (bool first_pass = true;; first_pass = false) {
    bool skipped = false;
    for (unsigned i = self->__base_count; i-- > 0;) {
      const __base_class_type_info& b = self->__base_info[i];
      sub_kind base_access = access;
      if (b.__is_virtual_p()) base_access |= k::__contained_virtual_mask;
      if (!b.__is_public_p()) {
        const unsigned repeats = __vmi_class_type_info::__non_diamond_repeat_mask |
                                 __vmi_class_type_info::__diamond_shaped_mask;
        if (hint == -2 && !(result.whole_details & repeats))
          continue;  // the source cannot be reached through a private base
        base_access = sub_kind(base_access & ~k::__contained_public_mask);
      }
      const void* base_ptr = base_address(b, object);
      if (candidate && (base_ptr > candidate) == first_pass) {
        skipped = true;
        continue;
      }

      const __class_type_info* bt = b.__base_type;
      const bool leaf = is_leaf(bt);
      if (leaf) {
        // A base without bases that is not the target: its record would
        // hold at most the source, and merging it comes down to this.
        bool at_src = base_ptr == src && same_leaf(bt, src_type);
        bool at_dst = bt == dst_type;
        if (!at_dst && !at_src && same_shape<shape::leaf>(bt, dst_type)) {
          if (placed < 0) placed = target_placed(self, dst_type, result.whole_details);
          at_dst = !placed && same_type(bt, dst_type);
        }
        if (at_src || !at_dst) {
          if (at_src) result.whole2src |= base_access;
          if (!ambiguous && !result.dst_ptr) result.whole2dst = k::__unknown;
          if (result.whole2src == k::__contained_private) return ambiguous;
          continue;
        }
      }
      result_t r(result.whole_details);
      bool r_ambiguous = false;
      if (leaf) {
        r.dst_ptr = base_ptr;
        r.whole2dst = base_access;
        r.dst2src = k::__not_contained;
      } else {
        if (!is_vmi(bt))
          r_ambiguous = node_dyncast(bt, hint, base_access, dst_type, base_ptr, src_type, src, r);
        else if (!vmi_head(as_vmi(bt), hint, base_access, dst_type, base_ptr, src_type, src, r))
          r_ambiguous =
              vmi_bases_call(as_vmi(bt), hint, base_access, dst_type, base_ptr, src_type, src, r);
        result.whole2src |= r.whole2src;
      }

      if (r.dst2src == k::__contained_public || r.dst2src == k::__contained_ambig) {
        // A public downcast cannot be bettered; an ambiguous one cannot be
        // resolved.
        result.dst_ptr = r.dst_ptr;
        result.whole2dst = r.whole2dst;
        result.dst2src = r.dst2src;
        return r_ambiguous;
      }

      if (!ambiguous && !result.dst_ptr) {
        result.dst_ptr = r.dst_ptr;
        result.whole2dst = r.whole2dst;
        ambiguous = r_ambiguous;
        if (result.dst_ptr && result.whole2src != k::__unknown &&
            !(flags & __vmi_class_type_info::__non_diamond_repeat_mask))
          return ambiguous;
      } else if (result.dst_ptr == r.dst_ptr) {
        result.whole2dst |= r.whole2dst;  // a virtual base reached twice
      } else if (r.dst_ptr || r_ambiguous) {
        // Two candidates: keep the one that contains the source.
        switch (choose_target(hint, flags, dst_type, src_type, src, r, result, ambiguous)) {
          case choice::keep_going:
            break;
          case choice::done:
            return ambiguous;
          case choice::ambiguous:
            return true;
        }
      }

      // The source is a private, non-virtual base: no cross-cast can work
      // and any downcast has been found.
      if (result.whole2src == k::__contained_private) return ambiguous;
    }
    if (!candidate || !first_pass || !skipped) break;
  }
  return ambiguous;
}

__attribute__((noinline)) bool vmi_bases_call(const __vmi_class_type_info* self,
                                              std::ptrdiff_t hint, sub_kind access,
                                              const __class_type_info* dst_type, const void* object,
                                              const __class_type_info* src_type, const void* src,
                                              result_t& result) {
  return vmi_bases(self, hint, access, dst_type, object, src_type, src, result);
}

__attribute__((always_inline)) inline bool vmi_walk(const __vmi_class_type_info* self,
                                                    std::ptrdiff_t hint, sub_kind access,
                                                    const __class_type_info* dst_type,
                                                    const void* object,
                                                    const __class_type_info* src_type,
                                                    const void* src, result_t& result) {
  if (vmi_head(self, hint, access, dst_type, object, src_type, src, result)) return false;
  return vmi_bases_call(self, hint, access, dst_type, object, src_type, src, result);
}

// Kept apart from node_dyncast so that each saves only the registers its
// own walk needs: a vmi node settled by its first steps stays cheap.
__attribute__((noinline)) bool vmi_node(const __vmi_class_type_info* self, std::ptrdiff_t hint,
                                        sub_kind access, const __class_type_info* dst_type,
                                        const void* object, const __class_type_info* src_type,
                                        const void* src, result_t& r) {
  return vmi_walk(self, hint, access, dst_type, object, src_type, src, r);
}
__attribute__((noinline)) bool si_node(const __si_class_type_info* self, std::ptrdiff_t hint,
                                       sub_kind access, const __class_type_info* dst_type,
                                       const void* object, const __class_type_info* src_type,
                                       const void* src, result_t& r) {
  return si_walk(self, hint, access, dst_type, object, src_type, src, r);
}

// Slot 7 of any descriptor but one without bases.
__attribute__((noinline)) bool node_dyncast(const __class_type_info* t, std::ptrdiff_t hint,
                                            sub_kind access, const __class_type_info* dst_type,
                                            const void* object, const __class_type_info* src_type,
                                            const void* src, result_t& r) {
  if (is_vmi(t)) return vmi_node(as_vmi(t), hint, access, dst_type, object, src_type, src, r);
  if (is_si(t)) return si_node(as_si(t), hint, access, dst_type, object, src_type, src, r);
  return t->__do_dyncast(hint, access, dst_type, object, src_type, src, r);
}

// How many single-inheritance descriptors lead from t to the first of
// another kind; -1 when that one is of no class known here (its chain may
// go on in a way this walk cannot see).
inline int si_depth(const __class_type_info* t) {
  int n = 0;
  for (; is_si(t); ++n) t = as_si(t)->__base_type;
  return is_leaf(t) || is_vmi(t) ? n : -1;
}

// The search from a complete type that is a single-inheritance chain, for
// __dynamic_cast alone: there only a found target makes the source's place
// matter, so the chain is first compared with the target alone, and with
// the source only up to where a target was found. The outcome is the
// ordered walk's. `dst_checked`: the caller found the complete type unequal
// to the target. False when the cast fails; otherwise `r` holds the walk's
// record.
__attribute__((always_inline)) inline bool si_top(const __si_class_type_info* first,
                                                  bool dst_checked, std::ptrdiff_t hint,
                                                  const __class_type_info* dst_type,
                                                  const void* whole,
                                                  const __class_type_info* src_type,
                                                  const void* src, result_t& r) {
  const sub_kind pub = __class_type_info::__contained_public;
  // Equal types have equal chains of single bases, so only the node as
  // far above its chain's end as the target is above its own can be the
  // target: the others need no comparison of names.
  const int dst_depth = si_depth(dst_type);
  int depth = dst_depth < 0 ? -1 : si_depth(first);
  const __si_class_type_info* node = first;
  const __class_type_info* stop;  // the node holding the target
  // The chain's end decides; a null target there is null whatever the
  // source checks before it would say.
  auto at_end = [&]() __attribute__((always_inline)) {
    if (is_leaf(stop))
      leaf_dyncast(stop, pub, dst_type, whole, src_type, src, r);
    else
      node_dyncast(stop, hint, pub, dst_type, whole, src_type, src, r);
    return r.dst_ptr != nullptr;
  };
  if (depth >= 0) {
    // The chain's length is known: walked without testing each class.
    const int at = dst_depth > 0 ? depth - dst_depth : -1;
    for (int i = 0;; ++i) {
      if (i == at && !(dst_checked && i == 0) && same_si(node, dst_type)) {
        stop = node;
        break;
      }
      stop = node->__base_type;
      if (i + 1 == depth) {
        if (!at_end()) return false;
        break;
      }
      node = as_si(stop);
    }
  } else {
    for (;;) {
      if (!dst_checked && same_si(node, dst_type)) {
        stop = node;
        break;
      }
      dst_checked = false;
      stop = node->__base_type;
      if (!is_si(stop)) {
        if (!at_end()) return false;
        break;
      }
      node = as_si(stop);
    }
  }
  // The ordered walk would have stopped at a source found before the target.
  if (whole == src)
    for (const __class_type_info* m = first; m != stop; m = as_si(m)->__base_type)
      if (same_si(m, src_type)) return false;
  if (stop == node) note_target(hint, pub, whole, src, r);
  return true;
}

// The rest of __dynamic_cast, from the complete object on.
__attribute__((noinline)) void* search(const void* src, const __class_type_info* src_type,
                                       const __class_type_info* dst_type, std::ptrdiff_t hint,
                                       const void* whole, const __class_type_info* whole_type) {
  // A downcast to the complete type with a hint is settled by the hint,
  // exactly as the search below would settle it at its first node.
  if (hint >= 0 && same_any(whole_type, dst_type))
    return add(whole, hint) == src ? const_cast<void*>(whole) : nullptr;

  const sub_kind pub = __class_type_info::__contained_public;
  __class_type_info::__dyncast_result r;
  if (is_si(whole_type)) {
    if (!si_top(as_si(whole_type), hint >= 0, hint, dst_type, whole, src_type, src, r))
      return nullptr;
  } else if (is_vmi(whole_type)) {
    if (!vmi_head(as_vmi(whole_type), hint, pub, dst_type, whole, src_type, src, r))
      vmi_bases(as_vmi(whole_type), hint, pub, dst_type, whole, src_type, src, r);
  } else {
    whole_type->__do_dyncast(hint, pub, dst_type, whole, src_type, src, r);
  }
  if (!r.dst_ptr) return nullptr;
  if (contained_public(r.dst2src)) return const_cast<void*>(r.dst_ptr);  // downcast
  if (contained_public(sub_kind(r.whole2src & r.whole2dst)))
    return const_cast<void*>(r.dst_ptr);  // cross-cast
  if (contained_nonvirtual(r.whole2src)) return nullptr;
  if (r.dst2src != __class_type_info::__unknown) return nullptr;
  r.dst2src = dst_type->__find_public_src(hint, r.dst_ptr, src_type, src);
  return contained_public(r.dst2src) ? const_cast<void*>(r.dst_ptr) : nullptr;
}

// A cross-cast between two direct bases of the complete type, without a
// hint, in a hierarchy where no type has two subobjects (flag 0x1 clear):
// each of the two types is then one subobject, which the search would
// find with the access of its one path (of its direct path alone, when it
// is non-virtual or no base is shared), and the cast succeeds when both
// paths are public. Settled here when both descriptors are found among
// the direct bases by address and the source is where that base lies;
// otherwise the search decides. (The complete type is neither: a class is
// none of its bases.)
__attribute__((noinline)) void* sibling_cast(const void* src, const __class_type_info* src_type,
                                             const __class_type_info* dst_type, std::ptrdiff_t hint,
                                             const void* whole,
                                             const __vmi_class_type_info* whole_type) {
  const __base_class_type_info* dst = nullptr;
  const __base_class_type_info* source = nullptr;
  const __base_class_type_info* b = whole_type->__base_info;
  for (const __base_class_type_info* end = b + whole_type->__base_count; b != end; ++b) {
    if (b->__base_type == dst_type)
      dst = b;
    else if (b->__base_type == src_type)
      source = b;
  }
  const unsigned flags = whole_type->__flags;
  if (dst && source && !(flags & __vmi_class_type_info::__non_diamond_repeat_mask) &&
      (!(flags & __vmi_class_type_info::__diamond_shaped_mask) ||
       !(dst->__is_virtual_p() || source->__is_virtual_p())) &&
      base_address(*source, whole) == src)
    return dst->__is_public_p() && source->__is_public_p()
               ? const_cast<void*>(base_address(*dst, whole))
               : nullptr;
  return search(src, src_type, dst_type, hint, whole, whole_type);
}

// A cast with a hint from a complete type that is a chain of single bases
// ending at a class without bases: every class of it lies at the complete
// object's address, and equal types have chains of equal length, so the
// one node as far above the chain's end as the target is above its own
// can be the target. The ordered walk's outcome: the hint decides when
// that node is the target and no node above it is the source. Otherwise
// (a chain ending elsewhere, a descriptor class not known here) the
// search decides.
__attribute__((noinline)) void* chain_cast(const void* src, const __class_type_info* src_type,
                                           const __class_type_info* dst_type, std::ptrdiff_t hint,
                                           const void* whole,
                                           const __si_class_type_info* whole_type) {
  const __class_type_info* t = dst_type;
  int dst_depth = 0;
  for (; is_si(t); ++dst_depth) t = as_si(t)->__base_type;
  const __class_type_info* end = whole_type;
  int depth = 0;
  for (; is_si(end); ++depth) end = as_si(end)->__base_type;
  if (!is_leaf(end) || !(is_leaf(t) || is_vmi(t)))
    return search(src, src_type, dst_type, hint, whole, whole_type);
  // A target at the chain's end (dst_depth 0) would have no bases: the
  // hint cannot be true of it, and the walk finds no source in it.
  if (dst_depth == 0 || dst_depth > depth) return nullptr;
  const __si_class_type_info* node = whole_type;
  for (int i = depth - dst_depth; i > 0; --i) node = as_si(node->__base_type);
  if (!same_si(node, dst_type)) return nullptr;
  if (whole == src)
    for (const __si_class_type_info* m = whole_type; m != node; m = as_si(m->__base_type))
      if (same_si(m, src_type)) return nullptr;
  return add(whole, hint) == src ? const_cast<void*>(whole) : nullptr;
}

// A downcast to the complete type, of several bases, without a hint, from
// a source other than the complete object: the search would find the
// target at its first node and then ask just whether the source lies in
// it through public bases.
__attribute__((noinline)) void* whole_cast(const void* src, const __class_type_info* src_type,
                                           std::ptrdiff_t hint, const void* whole,
                                           const __vmi_class_type_info* whole_type) {
  return contained_public(vmi_find_src(whole_type, whole, src_query{hint, src_type, src}))
             ? const_cast<void*>(whole)
             : nullptr;
}

}  // namespace

namespace __cxxabiv1 {

bool __class_type_info::__do_dyncast(std::ptrdiff_t, __sub_kind access,
                                     const __class_type_info* dst_type, const void* object,
                                     const __class_type_info* src_type, const void* src,
                                     __dyncast_result& r) const {
  leaf_dyncast(this, access, dst_type, object, src_type, src, r);
  return false;
}

bool __si_class_type_info::__do_dyncast(std::ptrdiff_t hint, __sub_kind access,
                                        const __class_type_info* dst_type, const void* object,
                                        const __class_type_info* src_type, const void* src,
                                        __dyncast_result& r) const {
  return si_walk(this, hint, access, dst_type, object, src_type, src, r);
}

bool __vmi_class_type_info::__do_dyncast(std::ptrdiff_t hint, __sub_kind access,
                                         const __class_type_info* dst_type, const void* object,
                                         const __class_type_info* src_type, const void* src,
                                         __dyncast_result& result) const {
  return vmi_walk(this, hint, access, dst_type, object, src_type, src, result);
}

extern "C" void* __dynamic_cast(const void* src, const __class_type_info* src_type,
                                const __class_type_info* dst_type, std::ptrdiff_t hint) {
  // Prefix of the virtual table: [-2] offset to top, [-1] complete type.
  const void* const* vtable = *static_cast<const void* const* const*>(src);
  std::ptrdiff_t to_top = reinterpret_cast<const std::ptrdiff_t*>(vtable)[-2];
  const __class_type_info* whole_type = static_cast<const __class_type_info*>(vtable[-1]);
  const void* whole = add(src, to_top);
  // A class compiled without type information has none in its table:
  // nothing can be shown about the object, and the cast fails.
  if (!whole_type) return nullptr;

  // During construction of a base the complete object's table is not yet
  // the complete type's: fail before touching virtual-base offsets. (At
  // offset 0 the two tables are one.)
  if (to_top != 0) {
    const void* const* whole_vtable = *static_cast<const void* const* const*>(whole);
    if (whole_vtable[-1] != whole_type) return nullptr;
  }

  // The commonest casts are settled by descriptor addresses alone, each
  // in a call of its own, so that none pays the general search's register
  // saving.
  if (whole_type == dst_type) {
    // A downcast to the complete type: the hint settles it.
    if (hint >= 0) return add(whole, hint) == src ? const_cast<void*>(whole) : nullptr;
    if (whole != src && hint != -2 && is_vmi(whole_type))
      return whole_cast(src, src_type, hint, whole, as_vmi(whole_type));
  } else if (hint < 0) {
    if (is_vmi(whole_type))
      return sibling_cast(src, src_type, dst_type, hint, whole, as_vmi(whole_type));
  } else if (is_si(whole_type)) {
    return chain_cast(src, src_type, dst_type, hint, whole, as_si(whole_type));
  }
  return search(src, src_type, dst_type, hint, whole, whole_type);
}

}  // namespace __cxxabiv1
