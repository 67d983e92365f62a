// Decoding of the exception tables (language-specific data areas) that the
// compilers emit per function, and the per-frame decision of the
// personality routine. Kept header-only so that tests can run the decoder
// on hand-made tables.
#ifndef TESSEL_SRC_ABI_LSDA_H
#define TESSEL_SRC_ABI_LSDA_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <typeinfo>

namespace __zarn_cxx {
namespace lsda {

// DWARF exception-handling pointer encodings.
enum : std::uint8_t {
  pe_absptr = 0x00,
  pe_uleb128 = 0x01,
  pe_udata2 = 0x02,
  pe_udata4 = 0x03,
  pe_udata8 = 0x04,
  pe_sleb128 = 0x09,
  pe_sdata2 = 0x0a,
  pe_sdata4 = 0x0b,
  pe_sdata8 = 0x0c,

  pe_pcrel = 0x10,
  pe_textrel = 0x20,
  pe_datarel = 0x30,
  pe_funcrel = 0x40,
  pe_aligned = 0x50,

  pe_indirect = 0x80,
  pe_omit = 0xff,
};

// A table the compiler could not have written: there is no sensible way to
// continue unwinding through it.
[[noreturn]] inline void malformed() { std::abort(); }

inline std::uintptr_t read_uleb128(const std::uint8_t*& p) {
  std::uintptr_t v = 0;
  unsigned shift = 0;
  std::uint8_t b;
  do {
    b = *p++;
    if (shift < 64) v |= std::uintptr_t(b & 0x7f) << shift;
    shift += 7;
  } while (b & 0x80);
  return v;
}

inline std::intptr_t read_sleb128(const std::uint8_t*& p) {
  std::uintptr_t v = 0;
  unsigned shift = 0;
  std::uint8_t b;
  do {
    b = *p++;
    if (shift < 64) v |= std::uintptr_t(b & 0x7f) << shift;
    shift += 7;
  } while (b & 0x80);
  if (shift < 64 && (b & 0x40)) v |= ~std::uintptr_t(0) << shift;
  return static_cast<std::intptr_t>(v);
}

template <class T>
inline T read_raw(const std::uint8_t*& p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

// Bases for the text-, data- and function-relative applications. The
// personality routine asks the unwinder; a read "without context" has none.
struct no_bases {
  std::uintptr_t operator()(std::uint8_t) const { malformed(); }
};

// The base an application needs beyond the value's own address: 0 for
// absolute, pc-relative and aligned; the others come from `bases`.
template <class Bases>
inline std::uintptr_t base_of(std::uint8_t encoding, const Bases& bases) {
  if (encoding == pe_omit) return 0;
  switch (encoding & 0x70) {
    case pe_absptr:
    case pe_pcrel:
    case pe_aligned:
      return 0;
    case pe_textrel:
    case pe_datarel:
    case pe_funcrel:
      return bases(encoding & 0x70);
  }
  malformed();
}

// Reads one encoded value at p and advances p past it.
template <class Bases>
inline std::uintptr_t read_encoded(const std::uint8_t*& p, std::uint8_t encoding,
                                   const Bases& bases) {
  if (encoding == pe_aligned) {
    std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
    a = (a + 7) & ~std::uintptr_t(7);
    p = reinterpret_cast<const std::uint8_t*>(a);
    return read_raw<std::uint64_t>(p);
  }
  const std::uint8_t* at = p;
  std::uintptr_t v;
  switch (encoding & 0x0f) {
    case pe_absptr:
      v = read_raw<std::uintptr_t>(p);
      break;
    case pe_uleb128:
      v = read_uleb128(p);
      break;
    case pe_udata2:
      v = read_raw<std::uint16_t>(p);
      break;
    case pe_udata4:
      v = read_raw<std::uint32_t>(p);
      break;
    case pe_udata8:
      v = read_raw<std::uint64_t>(p);
      break;
    case pe_sleb128:
      v = static_cast<std::uintptr_t>(read_sleb128(p));
      break;
    case pe_sdata2:
      v = static_cast<std::uintptr_t>(read_raw<std::int16_t>(p));
      break;
    case pe_sdata4:
      v = static_cast<std::uintptr_t>(read_raw<std::int32_t>(p));
      break;
    case pe_sdata8:
      v = static_cast<std::uintptr_t>(read_raw<std::int64_t>(p));
      break;
    default:
      malformed();
  }
  std::uint8_t app = encoding & 0x70;
  if (app == 0x60 || app == 0x70) malformed();
  if (v == 0) return 0;
  v += app == pe_pcrel ? reinterpret_cast<std::uintptr_t>(at) : base_of(encoding, bases);
  if (encoding & pe_indirect) v = *reinterpret_cast<const std::uintptr_t*>(v);
  return v;
}

// Steps over one encoded value without applying any base.
inline void skip_encoded(const std::uint8_t*& p, std::uint8_t encoding) {
  if (encoding == pe_aligned) {
    std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
    p = reinterpret_cast<const std::uint8_t*>(((a + 7) & ~std::uintptr_t(7)) + 8);
    return;
  }
  switch (encoding & 0x0f) {
    case pe_uleb128:
      read_uleb128(p);
      return;
    case pe_sleb128:
      read_sleb128(p);
      return;
    case pe_absptr:
      p += sizeof(std::uintptr_t);
      return;
    case pe_udata2:
    case pe_sdata2:
      p += 2;
      return;
    case pe_udata4:
    case pe_sdata4:
      p += 4;
      return;
    case pe_udata8:
    case pe_sdata8:
      p += 8;
      return;
  }
  malformed();
}

// Bytes per type-table entry.
inline std::size_t type_entry_size(std::uint8_t encoding) {
  switch (encoding & 0x0f) {
    case pe_absptr:
    case pe_udata8:
    case pe_sdata8:
      return 8;
    case pe_udata2:
    case pe_sdata2:
      return 2;
    case pe_udata4:
    case pe_sdata4:
      return 4;
  }
  malformed();
}

struct header {
  std::uintptr_t lp_start;
  std::uint8_t ttype_encoding;
  const std::uint8_t* ttype_end;  // null when there is no type table
  std::uint8_t call_site_encoding;
  const std::uint8_t* call_sites;
  const std::uint8_t* actions;  // also the end of the call-site table
};

inline void parse_tables(const std::uint8_t* p, header* h) {
  h->ttype_encoding = *p++;
  h->ttype_end = nullptr;
  if (h->ttype_encoding != pe_omit) {
    std::uintptr_t off = read_uleb128(p);
    h->ttype_end = p + off;
  }
  h->call_site_encoding = *p++;
  std::uintptr_t len = read_uleb128(p);
  h->call_sites = p;
  h->actions = p + len;
}

// Parses the table's header. The landing-pad base defaults to the function
// start; `bases` serves a landing-pad base in a relative encoding.
template <class Bases>
inline void parse_header(const std::uint8_t* p, std::uintptr_t func_start, const Bases& bases,
                         header* h) {
  std::uint8_t lp_encoding = *p++;
  h->lp_start = lp_encoding == pe_omit ? func_start : read_encoded(p, lp_encoding, bases);
  parse_tables(p, h);
}

// The same without an unwinder context: the landing-pad base is skipped
// (lp_start is left 0); only the type table and the action table are found.
inline void parse_header_without_context(const std::uint8_t* p, header* h) {
  std::uint8_t lp_encoding = *p++;
  if (lp_encoding != pe_omit) skip_encoded(p, lp_encoding);
  h->lp_start = 0;
  parse_tables(p, h);
}

// Type-table entry `index` (>= 1): a type descriptor, null for catch-all.
template <class Bases>
inline const std::type_info* type_entry(const header& h, std::uintptr_t index, const Bases& bases) {
  if (!h.ttype_end) malformed();
  const std::uint8_t* p = h.ttype_end - index * type_entry_size(h.ttype_encoding);
  return reinterpret_cast<const std::type_info*>(read_encoded(p, h.ttype_encoding, bases));
}

// One catch clause against the thrown type. On success *adjusted receives
// the handler's value: the object address converted to the caught class,
// or for pointer types the converted pointer value itself.
inline bool catch_matches(const std::type_info* catch_type, const std::type_info* thrown,
                          void* thrown_ptr, void** adjusted) {
  void* p = thrown_ptr;
  if (thrown->__is_pointer_p()) p = *static_cast<void**>(p);
  if (!catch_type->__do_catch(thrown, &p, 1)) return false;
  *adjusted = p;
  return true;
}

// Whether the exception-specification list `filter` (< 0) allows the
// thrown exception. Without a thrown type (foreign or forced) only an
// empty list stops it.
template <class Bases>
inline bool type_list_allows(const header& h, std::intptr_t filter, const std::type_info* thrown,
                             void* thrown_ptr, const Bases& bases) {
  if (!h.ttype_end) malformed();
  const std::uint8_t* p = h.ttype_end + (-filter - 1);
  std::uintptr_t index = read_uleb128(p);
  if (!thrown) return index != 0;
  for (; index != 0; index = read_uleb128(p)) {
    const std::type_info* t = type_entry(h, index, bases);
    void* ignored;
    if (!t || catch_matches(t, thrown, thrown_ptr, &ignored)) return true;
  }
  return false;
}

enum class outcome { nothing, cleanup, handler, terminate };

struct frame_result {
  outcome what = outcome::nothing;
  int selector = 0;
  std::uintptr_t landing_pad = 0;
  const std::uint8_t* action_record = nullptr;
  void* adjusted = nullptr;
};

// What this frame does for the exception in flight. `thrown` is the type to
// match typed clauses against and `thrown_ptr` the object; `typed_lists` is
// false for foreign exceptions and forced unwinds, for which an exception
// specification is violated only by an empty list.
template <class Bases>
inline frame_result scan_frame(const std::uint8_t* table, std::uintptr_t func_start,
                               std::uintptr_t ip, const Bases& bases, const std::type_info* thrown,
                               void* thrown_ptr, bool typed_lists) {
  frame_result r;
  header h;
  parse_header(table, func_start, bases, &h);
  // Call-site values are offsets, read without the unwinder's bases: an
  // encoding relative to one of them is malformed even where a zero value
  // would not need it.
  switch (h.call_site_encoding & 0x70) {
    case pe_textrel:
    case pe_datarel:
    case pe_funcrel:
      malformed();
  }

  const std::uint8_t* p = h.call_sites;
  std::uintptr_t action = 0;
  bool found = false;
  while (p < h.actions) {
    // Call-site values are offsets read without the unwinder's bases.
    std::uintptr_t start = read_encoded(p, h.call_site_encoding, no_bases());
    std::uintptr_t length = read_encoded(p, h.call_site_encoding, no_bases());
    std::uintptr_t lp = read_encoded(p, h.call_site_encoding, no_bases());
    std::uintptr_t act = read_uleb128(p);
    std::uintptr_t first = func_start + start;
    if (ip < first) break;  // sorted: no later record can match
    if (ip < first + length) {
      found = true;
      r.landing_pad = lp ? h.lp_start + lp : 0;
      action = act;
      break;
    }
  }
  if (!found) {
    r.what = outcome::terminate;  // a call the compiler said cannot throw
    return r;
  }
  if (r.landing_pad == 0) return r;  // nothing to do in this frame
  if (action == 0) {
    r.what = outcome::cleanup;
    return r;
  }

  bool saw_cleanup = false;
  const std::uint8_t* rec = h.actions + (action - 1);
  for (;;) {
    const std::uint8_t* q = rec;
    std::intptr_t filter = read_sleb128(q);
    if (filter > 0) {
      const std::type_info* t = type_entry(h, static_cast<std::uintptr_t>(filter), bases);
      void* adjusted = thrown_ptr;
      if (!t || (thrown && catch_matches(t, thrown, thrown_ptr, &adjusted))) {
        r.what = outcome::handler;
        r.selector = static_cast<int>(filter);
        r.action_record = rec;
        r.adjusted = adjusted;
        return r;
      }
    } else if (filter < 0) {
      if (!type_list_allows(h, filter, typed_lists ? thrown : nullptr, thrown_ptr, bases)) {
        r.what = outcome::handler;
        r.selector = static_cast<int>(filter);
        r.action_record = rec;
        r.adjusted = thrown_ptr;
        return r;
      }
    } else {
      saw_cleanup = true;
    }
    const std::uint8_t* disp_at = q;
    std::intptr_t disp = read_sleb128(q);
    if (disp == 0) break;
    rec = disp_at + disp;
  }
  if (saw_cleanup) {
    r.what = outcome::cleanup;
  } else {
    r.what = outcome::nothing;
    r.landing_pad = 0;
  }
  return r;
}

}  // namespace lsda
}  // namespace __zarn_cxx

#endif
