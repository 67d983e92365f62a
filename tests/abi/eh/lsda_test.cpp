// The exception-table decoder on hand-made byte strings: every pointer
// encoding, the header, the call-site walk, action chains, type tables of
// each entry size, exception-specification lists, and the malformed tables
// that must abort.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cxxabi.h>
#include <signal.h>
#include <typeinfo>

#include "abi/lsda.h"
#include "check.h"

using namespace __zarn_cxx::lsda;
using std::uint8_t;
using std::uintptr_t;

namespace {

// Fake unwinder bases.
struct test_bases {
  uintptr_t text, data, func;
  uintptr_t operator()(uint8_t app) const {
    switch (app) {
      case pe_textrel:
        return text;
      case pe_datarel:
        return data;
      case pe_funcrel:
        return func;
    }
    CHECK(!"unexpected application asked for a base");
    return 0;
  }
};

const test_bases fixed{0x10000, 0x20000, 0x30000};

struct Bytes {
  alignas(16) uint8_t b[1024];
  std::size_t n = 0;
  void u8(uint8_t v) { b[n++] = v; }
  template <class T>
  void raw(T v) {
    std::memcpy(b + n, &v, sizeof v);
    n += sizeof v;
  }
  void uleb(uintptr_t v) {
    do {
      uint8_t byte = v & 0x7f;
      v >>= 7;
      u8(byte | (v ? 0x80 : 0));
    } while (v);
  }
  void sleb(std::intptr_t v) {
    bool more = true;
    while (more) {
      uint8_t byte = v & 0x7f;
      v >>= 7;
      more = !((v == 0 && !(byte & 0x40)) || (v == -1 && (byte & 0x40)));
      u8(byte | (more ? 0x80 : 0));
    }
  }
  // A two-byte ULEB128 to patch later (values below 2^14).
  std::size_t uleb2() {
    std::size_t at = n;
    u8(0x80);
    u8(0);
    return at;
  }
  void patch_uleb2(std::size_t at, uintptr_t v) {
    b[at] = 0x80 | (v & 0x7f);
    b[at + 1] = v >> 7;
  }
  const uint8_t* at(std::size_t i) const { return b + i; }
};

// ---- single values ----

struct FixedRow {
  uint8_t encoding;
  int width;           // bytes of the raw value
  std::uint64_t raw;   // stored in the target's byte order
  uintptr_t expected;  // before adding the value's own address
  bool pc_relative;
};

const FixedRow fixed_rows[] = {
    {0x00, 8, 0x1122334455667788ULL, 0x1122334455667788ULL, false},
    {0x02, 2, 0xfffe, 0xfffe, false},
    {0x03, 4, 0xfffffffe, 0xfffffffe, false},
    {0x04, 8, 0x8000000000000001ULL, 0x8000000000000001ULL, false},
    {0x0a, 2, 0xfffe, uintptr_t(-2), false},
    {0x0b, 4, 0xfffffff0, uintptr_t(-16), false},
    {0x0c, 8, std::uint64_t(-5), uintptr_t(-5), false},
    {0x10, 8, 0x100, 0x100, true},
    {0x12, 2, 0x10, 0x10, true},
    {0x1b, 4, 0xfffffff0, uintptr_t(-16), true},
    {0x1c, 8, std::uint64_t(-64), uintptr_t(-64), true},
    {0x23, 4, 0x40, 0x10040, false},
    {0x2a, 2, 0xfffe, 0x10000 - 2, false},
    {0x33, 4, 0x20, 0x20020, false},
    {0x32, 2, 0x20, 0x20020, false},
    {0x34, 8, 0x8, 0x20008, false},
    {0x3b, 4, 0xfffffff8, 0x20000 - 8, false},
    {0x43, 4, 0x44, 0x30044, false},
    {0x4c, 8, std::uint64_t(-4), 0x30000 - 4, false},
    {0x53, 4, 0x77, 0x77, false},  // aligned application: base 0
    // Zero stays zero: no base, no indirection.
    {0x3b, 4, 0, 0, false},
    {0x1b, 4, 0, 0, false},
    {0x9b, 4, 0, 0, false},
    {0xb3, 4, 0, 0, false},
};

struct LebRow {
  uint8_t encoding;
  uint8_t bytes[11];
  int length;
  uintptr_t expected;
  bool pc_relative;
};

const LebRow leb_rows[] = {
    {0x01, {0x7f}, 1, 127, false},
    {0x01, {0xe5, 0x8e, 0x26}, 3, 624485, false},
    {0x01,
     {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01},
     10,
     uintptr_t(1) << 63,
     false},
    {0x09, {0x7f}, 1, uintptr_t(-1), false},
    {0x09, {0x3f}, 1, 63, false},
    {0x09, {0x40}, 1, uintptr_t(-64), false},
    {0x09, {0xc0, 0xbb, 0x78}, 3, uintptr_t(-123456), false},
    {0x11, {0x02}, 1, 2, true},
    {0x19, {0x7c}, 1, uintptr_t(-4), true},
    {0x21, {0x05}, 1, 0x10005, false},
    {0x39, {0x7e}, 1, 0x20000 - 2, false},
    {0x41, {0x90, 0x01}, 2, 0x30090, false},
};

void single_values() {
  char label[64];
  for (const FixedRow& r : fixed_rows) {
    Bytes b;
    b.u8(0xaa);  // values need not be aligned
    std::size_t start = b.n;
    switch (r.width) {
      case 2:
        b.raw(static_cast<std::uint16_t>(r.raw));
        break;
      case 4:
        b.raw(static_cast<std::uint32_t>(r.raw));
        break;
      case 8:
        b.raw(r.raw);
        break;
    }
    const uint8_t* p = b.at(start);
    uintptr_t want = r.expected;
    if (r.pc_relative && r.raw) want += reinterpret_cast<uintptr_t>(p);
    uintptr_t got = read_encoded(p, r.encoding, fixed);
    snprintf(label, sizeof label, "encoding 0x%02x raw 0x%llx", r.encoding,
             (unsigned long long)r.raw);
    CHECK_AT(got == want, label);
    CHECK_AT(p == b.at(start + r.width), label);
  }
  for (const LebRow& r : leb_rows) {
    const uint8_t* p = r.bytes;
    uintptr_t want = r.expected + (r.pc_relative ? reinterpret_cast<uintptr_t>(r.bytes) : 0);
    uintptr_t got = read_encoded(p, r.encoding, fixed);
    snprintf(label, sizeof label, "encoding 0x%02x first byte 0x%02x", r.encoding, r.bytes[0]);
    CHECK_AT(got == want, label);
    CHECK_AT(p == r.bytes + r.length, label);
  }
}

uintptr_t slot = 0xabc0;  // target of the indirect reads

void aligned_and_indirect() {
  // Aligned: skip to the next multiple of 8, then an absolute pointer.
  for (std::size_t misalign = 0; misalign < 8; ++misalign) {
    Bytes b;
    std::size_t start = 8 + misalign;
    std::size_t aligned = (start + 7) & ~std::size_t(7);
    std::memset(b.b, 0xee, sizeof b.b);
    b.n = aligned;
    b.raw(std::uint64_t(0x123456789));
    const uint8_t* p = b.at(start);
    CHECK_EQ(read_encoded(p, pe_aligned, fixed), 0x123456789u);
    CHECK(p == b.at(aligned + 8));
    p = b.at(start);
    skip_encoded(p, pe_aligned);
    CHECK(p == b.at(aligned + 8));
  }

  // Absolute indirect.
  static Bytes b;
  b.raw(reinterpret_cast<uintptr_t>(&slot));
  const uint8_t* p = b.at(0);
  CHECK_EQ(read_encoded(p, pe_indirect | pe_absptr, fixed), 0xabc0u);

  // pc-relative indirect, as the compilers write type tables of
  // position-independent code.
  static Bytes c;  // within 32-bit reach of `slot`
  c.u8(0);
  std::size_t at = c.n;
  c.raw(static_cast<std::int32_t>(reinterpret_cast<intptr_t>(&slot) -
                                  reinterpret_cast<intptr_t>(c.at(at))));
  p = c.at(at);
  CHECK_EQ(read_encoded(p, pe_indirect | pe_pcrel | pe_sdata4, fixed), 0xabc0u);

  // Data-relative indirect.
  test_bases near{0, reinterpret_cast<uintptr_t>(&slot) - 0x10, 0};
  Bytes d;
  d.raw(std::uint32_t(0x10));
  p = d.at(0);
  CHECK_EQ(read_encoded(p, pe_indirect | pe_datarel | pe_udata4, near), 0xabc0u);

  // skip_encoded steps over every format without applying bases.
  const struct {
    uint8_t encoding;
    int length;
  } skips[] = {{0x00, 8}, {0x02, 2}, {0x03, 4}, {0x04, 8}, {0x0a, 2}, {0x0b, 4},
               {0x0c, 8}, {0xbb, 4}, {0xa3, 4}, {0x41, 3}, {0x29, 3}};
  const uint8_t leb[] = {0x80, 0x80, 0x01, 0, 0, 0, 0, 0, 0, 0};
  for (const auto& s : skips) {
    const uint8_t* q = leb;
    skip_encoded(q, s.encoding);
    CHECK_AT(q == leb + s.length, "skip_encoded");
  }
}

// ---- whole tables ----

struct Base {
  virtual ~Base() {}
  int b = 1;
};
struct Other {
  virtual ~Other() {}
  int o = 2;
};
struct Derived : Other, Base {};

const uintptr_t func_start = 0x400000;

// Descriptors of this module that equal the library's by name, so that
// every entry lies near the others (for the 16- and 32-bit relative forms).
const __cxxabiv1::__fundamental_type_info local_int("i");
const __cxxabiv1::__pointer_type_info local_const_int_ptr("PKi", 1, &local_int);

// Entries of the type table, in index order from 1.
const std::type_info* const types[] = {&local_int, &typeid(Base), nullptr, &local_const_int_ptr};
const int type_count = sizeof types / sizeof types[0];

enum { tt_abs, tt_pcrel_indirect, tt_datarel4, tt_datarel2, tt_textrel8 };

const std::type_info* slots[type_count];  // targets of the indirect entries

struct Table {
  Bytes b;
  test_bases bases{0, 0, 0};
  const uint8_t* data() const { return b.at(0); }
};

// Builds a table with these call sites (offsets from the function start;
// the landing pad is an offset from the landing-pad base):
//   [0x10, 0x20) pad 0x100 action 0            clean-up only
//   [0x20, 0x30) pad 0     action 0            nothing
//   [0x30, 0x40) pad 0x140 -> int, then Base
//   [0x40, 0x50) pad 0x150 -> clean-up, then Base
//   [0x50, 0x60) pad 0x160 -> catch-all
//   [0x60, 0x70) pad 0x170 -> throw(int)
//   [0x70, 0x80) pad 0x180 -> throw()
//   [0x80, 0x90) pad 0x190 -> const int*, then clean-up
//   (gap)
//   [0xa0, 0xb0) pad 0x1a0 -> throw(Base, int) then catch-all
void build(Table& t, uint8_t cs_encoding, int tt_kind, bool lp_base) {
  Bytes& b = t.b;
  if (lp_base) {
    b.u8(pe_absptr);
    b.raw(uintptr_t(func_start + 0x1000));
  } else {
    b.u8(pe_omit);
  }
  uint8_t tt_encoding = 0;
  std::size_t entry_size = 8;
  switch (tt_kind) {
    case tt_abs:
      tt_encoding = pe_absptr;
      break;
    case tt_pcrel_indirect:
      tt_encoding = pe_indirect | pe_pcrel | pe_sdata4;
      entry_size = 4;
      break;
    case tt_datarel4:
      tt_encoding = pe_datarel | pe_sdata4;
      entry_size = 4;
      break;
    case tt_datarel2:
      tt_encoding = pe_datarel | pe_udata2;
      entry_size = 2;
      break;
    case tt_textrel8:
      tt_encoding = pe_textrel | pe_udata8;
      entry_size = 8;
      break;
  }
  b.u8(tt_encoding);
  std::size_t tt_off = b.uleb2();
  std::size_t tt_off_end = b.n;
  b.u8(cs_encoding);
  std::size_t cs_len = b.uleb2();
  std::size_t cs_begin = b.n;

  auto value = [&](uintptr_t v) {
    switch (cs_encoding & 0x0f) {
      case pe_uleb128:
        b.uleb(v);
        break;
      case pe_udata2:
        b.raw(static_cast<std::uint16_t>(v));
        break;
      case pe_udata4:
        b.raw(static_cast<std::uint32_t>(v));
        break;
      case pe_sdata8:
        b.raw(static_cast<std::int64_t>(v));
        break;
    }
  };
  // Action offsets (+1) into the table that follows.
  const uintptr_t a_int_base = 1, a_cleanup_base = 5, a_all = 9, a_throws_int = 11,
                  a_throws_none = 13, a_cptr_cleanup = 15, a_throws_then_all = 19;
  const struct {
    uintptr_t start, pad, action;
  } sites[] = {{0x10, 0x100, 0},
               {0x20, 0, 0},
               {0x30, 0x140, a_int_base},
               {0x40, 0x150, a_cleanup_base},
               {0x50, 0x160, a_all},
               {0x60, 0x170, a_throws_int},
               {0x70, 0x180, a_throws_none},
               {0x80, 0x190, a_cptr_cleanup},
               {0xa0, 0x1a0, a_throws_then_all}};
  for (const auto& s : sites) {
    value(s.start);
    value(0x10);
    value(s.pad);
    b.uleb(s.action);
  }
  b.patch_uleb2(cs_len, b.n - cs_begin);

  // Action records: filter, then displacement to the next record.
  std::size_t actions = b.n;
  b.sleb(1);  // +0: int
  b.sleb(1);  //     -> +2
  b.sleb(2);  // +2: Base
  b.sleb(0);
  b.sleb(0);   // +4: clean-up
  b.sleb(-3);  //     -> +2
  b.sleb(0);   // +6: padding record, never reached
  b.sleb(0);
  b.sleb(3);  // +8: catch-all
  b.sleb(0);
  b.sleb(-1);  // +10: throw(int), list at offset 0
  b.sleb(0);
  b.sleb(-4);  // +12: throw(), list at offset 3
  b.sleb(0);
  b.sleb(4);  // +14: const int*
  b.sleb(1);  //      -> +16
  b.sleb(0);  // +16: clean-up
  b.sleb(0);
  b.sleb(-5);   // +18: throw(Base, int), list at offset 4
  b.sleb(-11);  //     -> +8
  CHECK_EQ(b.n - actions, 20u);

  // Type table, entry i ending i * size bytes before its end.
  while ((b.n + type_count * entry_size) % 8) b.u8(0);
  std::size_t tt_end = b.n + type_count * entry_size;
  for (int i = type_count; i >= 1; --i) {
    std::size_t at = b.n;
    const std::type_info* ti = types[i - 1];
    uintptr_t addr = reinterpret_cast<uintptr_t>(ti);
    switch (tt_kind) {
      case tt_abs:
        b.raw(addr);
        break;
      case tt_pcrel_indirect:
        slots[i - 1] = ti;
        b.raw(static_cast<std::int32_t>(reinterpret_cast<intptr_t>(&slots[i - 1]) -
                                        reinterpret_cast<intptr_t>(b.at(at))));
        break;
      case tt_datarel4:
        b.raw(static_cast<std::int32_t>(ti ? addr - t.bases.data : 0));
        break;
      case tt_datarel2:
        b.raw(static_cast<std::uint16_t>(ti ? addr - t.bases.data : 0));
        break;
      case tt_textrel8:
        b.raw(static_cast<std::uint64_t>(ti ? addr - t.bases.text : 0));
        break;
    }
  }
  CHECK_EQ(b.n, tt_end);
  b.patch_uleb2(tt_off, tt_end - tt_off_end);

  // Exception-specification type lists after the type table.
  b.uleb(1);  // +0: int
  b.uleb(0);
  b.uleb(0);  // +2: unused
  b.uleb(0);  // +3: empty
  b.uleb(2);  // +4: Base, int
  b.uleb(1);
  b.uleb(0);
}

struct Expect {
  const char* label;
  uintptr_t ip_offset;
  const std::type_info* thrown;
  bool typed;
  outcome what;
  int selector;
  uintptr_t pad;  // offset from the landing-pad base; 0 none
};

int thrown_int = 5;
const int* thrown_ptr_value = &thrown_int;
Derived thrown_derived;
Base thrown_base;

void* object_for(const std::type_info* t) {
  if (t == &typeid(int)) return &thrown_int;
  if (t == &typeid(const int*) || t == &typeid(int*)) return &thrown_ptr_value;
  if (t == &typeid(Derived)) return &thrown_derived;
  if (t == &typeid(Base)) return &thrown_base;
  return nullptr;
}

const std::type_info* const foreign = &typeid(__cxxabiv1::__foreign_exception);

const Expect expectations[] = {
    {"before the first record", 0x08, &typeid(int), true, outcome::terminate, 0, 0},
    {"clean-up only", 0x10, &typeid(int), true, outcome::cleanup, 0, 0x100},
    {"clean-up only, last byte", 0x1f, &typeid(int), true, outcome::cleanup, 0, 0x100},
    {"landing pad 0", 0x25, &typeid(int), true, outcome::nothing, 0, 0},
    {"int caught by int", 0x30, &typeid(int), true, outcome::handler, 1, 0x140},
    {"Derived caught by Base", 0x38, &typeid(Derived), true, outcome::handler, 2, 0x140},
    {"long passes int, Base", 0x3f, &typeid(long), true, outcome::nothing, 0, 0},
    {"int: clean-up seen, Base no match", 0x40, &typeid(int), true, outcome::cleanup, 0, 0x150},
    {"Base after clean-up", 0x44, &typeid(Base), true, outcome::handler, 2, 0x150},
    {"catch-all", 0x50, &typeid(long), true, outcome::handler, 3, 0x160},
    {"catch-all, foreign", 0x50, foreign, false, outcome::handler, 3, 0x160},
    {"throw(int) allows int", 0x60, &typeid(int), true, outcome::nothing, 0, 0},
    {"throw(int) stops long", 0x60, &typeid(long), true, outcome::handler, -1, 0x170},
    {"throw(int) lets foreign pass", 0x60, foreign, false, outcome::nothing, 0, 0},
    {"throw() stops int", 0x70, &typeid(int), true, outcome::handler, -4, 0x180},
    {"throw() stops foreign", 0x70, foreign, false, outcome::handler, -4, 0x180},
    {"int* caught as const int*", 0x80, &typeid(int*), true, outcome::handler, 4, 0x190},
    {"int: const int* no, clean-up", 0x80, &typeid(int), true, outcome::cleanup, 0, 0x190},
    {"foreign: typed clause no, clean-up", 0x80, foreign, false, outcome::cleanup, 0, 0x190},
    {"gap between records", 0x90, &typeid(int), true, outcome::terminate, 0, 0},
    {"throw(Base, int) allows Derived", 0xa0, &typeid(Derived), true, outcome::handler, 3, 0x1a0},
    {"throw(Base, int) stops long", 0xa0, &typeid(long), true, outcome::handler, -5, 0x1a0},
    {"after the last record", 0xb0, &typeid(int), true, outcome::terminate, 0, 0},
};

void check_table(const Table& t, bool lp_base, const char* what) {
  char label[160];
  header h;
  parse_header(t.data(), func_start, t.bases, &h);
  CHECK_AT(h.lp_start == (lp_base ? func_start + 0x1000 : func_start), what);
  for (const Expect& e : expectations) {
    snprintf(label, sizeof label, "%s: %s", what, e.label);
    void* obj = object_for(e.thrown);
    frame_result r =
        scan_frame(t.data(), func_start, func_start + e.ip_offset, t.bases, e.thrown, obj, e.typed);
    CHECK_AT(r.what == e.what, label);
    CHECK_AT(r.selector == e.selector, label);
    CHECK_AT(r.landing_pad == (e.pad ? h.lp_start + e.pad : 0), label);
    if (r.what == outcome::handler) {
      CHECK_AT(r.action_record >= h.actions && r.action_record < h.actions + 20, label);
      std::intptr_t filter = read_sleb128(r.action_record);
      CHECK_AT(filter == e.selector, label);
      if (e.thrown == &typeid(Derived) && e.selector == 2)
        CHECK_AT(r.adjusted == static_cast<Base*>(&thrown_derived), label);
      else if (e.thrown == &typeid(int*))
        CHECK_AT(r.adjusted == &thrown_int, label);  // the pointer value
      else
        CHECK_AT(r.adjusted == obj, label);
    }
  }
  // The entries read back as written, through the table's own encoding.
  for (int i = 1; i <= type_count; ++i) CHECK_AT(type_entry(h, i, t.bases) == types[i - 1], what);
}

void whole_tables() {
  const struct {
    const char* label;
    uint8_t cs;
    int tt;
    bool lp_base;
  } kinds[] = {
      {"udata4 sites, absolute types", pe_udata4, tt_abs, false},
      {"uleb128 sites, pc-relative indirect types", pe_uleb128, tt_pcrel_indirect, false},
      {"udata2 sites, data-relative 32-bit types", pe_udata2, tt_datarel4, true},
      {"sdata8 sites, data-relative 16-bit types", pe_sdata8, tt_datarel2, false},
      {"uleb128 sites, text-relative 64-bit types", pe_uleb128, tt_textrel8, true},
  };
  for (const auto& k : kinds) {
    static Table t;
    t = Table();
    if (k.tt == tt_datarel4 || k.tt == tt_datarel2) {
      // A data base just below every descriptor.
      uintptr_t lo = ~uintptr_t(0);
      for (const std::type_info* ti : types)
        if (ti && reinterpret_cast<uintptr_t>(ti) < lo) lo = reinterpret_cast<uintptr_t>(ti);
      t.bases.data = lo - 0x10;
      bool fits = true;
      for (const std::type_info* ti : types)
        if (ti && reinterpret_cast<uintptr_t>(ti) - t.bases.data >
                      (k.tt == tt_datarel2 ? 0xffffu : 0x7fffffffu))
          fits = false;
      if (!fits) {
        // All in one module: always within 32 bits; 16 bits depends on
        // the layout, and sixteen_bit_entries() covers that size anyway.
        CHECK_AT(k.tt == tt_datarel2, k.label);
        continue;
      }
    }
    if (k.tt == tt_textrel8) t.bases.text = 0x1000;
    build(t, k.cs, k.tt, k.lp_base);
    check_table(t, k.lp_base, k.label);
  }
}

// A 16-bit type table whose descriptors are all in reach: one entry.
void sixteen_bit_entries() {
  Bytes b;
  b.u8(pe_omit);
  b.u8(pe_datarel | pe_udata2);
  std::size_t tt_off = b.uleb2();
  std::size_t tt_off_end = b.n;
  b.u8(pe_uleb128);
  std::size_t cs_len = b.uleb2();
  std::size_t cs_begin = b.n;
  b.uleb(0);
  b.uleb(0x10);
  b.uleb(0x20);
  b.uleb(1);
  b.patch_uleb2(cs_len, b.n - cs_begin);
  b.sleb(1);
  b.sleb(0);
  b.raw(std::uint16_t(0x30));
  b.patch_uleb2(tt_off, b.n - tt_off_end);
  test_bases near{0, reinterpret_cast<uintptr_t>(&typeid(Base)) - 0x30, 0};
  frame_result r = scan_frame(b.at(0), func_start, func_start + 4, near, &typeid(Derived),
                              &thrown_derived, true);
  CHECK(r.what == outcome::handler);
  CHECK_EQ(r.selector, 1);
  CHECK(r.landing_pad == func_start + 0x20);
  CHECK(r.adjusted == static_cast<Base*>(&thrown_derived));
}

// ---- malformed tables ----

uint8_t bad_encoding;

void read_bad_encoding() {
  const uint8_t bytes[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const uint8_t* p = bytes;
  read_encoded(p, bad_encoding, fixed);
}

void type_table_bad_encoding() {
  header h{};
  h.ttype_encoding = bad_encoding;
  h.ttype_end = reinterpret_cast<const uint8_t*>(&slot) + 64;
  type_entry(h, 1, fixed);
}

uint8_t call_site_fill;

// One call-site record in the call-site encoding under test, every byte
// `call_site_fill` (0: values that would need no base).
void call_sites_bad_encoding() {
  Bytes b;
  b.u8(pe_omit);
  b.u8(pe_omit);
  b.u8(bad_encoding);
  b.uleb(16);
  for (int i = 0; i < 16; ++i) b.u8(call_site_fill);
  scan_frame(b.at(0), func_start, func_start, fixed, &typeid(int), &thrown_int, true);
}

// A type filter in a frame without a type table.
void filter_without_type_table() {
  Bytes b;
  b.u8(pe_omit);
  b.u8(pe_omit);
  b.u8(pe_uleb128);
  b.uleb(4);
  b.uleb(0);
  b.uleb(0x10);
  b.uleb(0x20);
  b.uleb(1);
  b.sleb(bad_encoding == 0 ? 1 : -1);
  b.sleb(0);
  scan_frame(b.at(0), func_start, func_start, fixed, &typeid(int), &thrown_int, true);
}

void malformed_tables() {
  char label[64];
  // Unknown formats, and the applications 0x60 and 0x70.
  const uint8_t bad[] = {0x05, 0x06, 0x07, 0x08, 0x0d, 0x0e, 0x0f, 0xff,
                         0x60, 0x63, 0x70, 0x7b, 0xe3, 0x15, 0x3e};
  for (uint8_t e : bad) {
    bad_encoding = e;
    snprintf(label, sizeof label, "read encoding 0x%02x", e);
    if (!CHECK_DEATH(read_bad_encoding, SIGABRT, 0, "")) fprintf(stderr, "  [row: %s]\n", label);
  }
  // Type tables need a fixed entry size.
  const uint8_t bad_tt[] = {0x01, 0x09, 0x11, 0x39, 0x05, 0x0f};
  for (uint8_t e : bad_tt) {
    bad_encoding = e;
    snprintf(label, sizeof label, "type table encoding 0x%02x", e);
    if (!CHECK_DEATH(type_table_bad_encoding, SIGABRT, 0, ""))
      fprintf(stderr, "  [row: %s]\n", label);
  }
  // Call-site values are read without the unwinder's bases.
  const uint8_t bad_cs[] = {0x21, 0x23, 0x33, 0x31, 0x43, 0x41, 0x06, 0x63};
  const uint8_t fills[] = {1, 0};
  for (uint8_t fill : fills)
    for (uint8_t e : bad_cs) {
      bad_encoding = e;
      call_site_fill = fill;
      snprintf(label, sizeof label, "call-site encoding 0x%02x, bytes %d", e, fill);
      if (!CHECK_DEATH(call_sites_bad_encoding, SIGABRT, 0, ""))
        fprintf(stderr, "  [row: %s]\n", label);
    }
  for (uint8_t e = 0; e < 2; ++e) {
    bad_encoding = e;
    if (!CHECK_DEATH(filter_without_type_table, SIGABRT, 0, ""))
      fprintf(stderr, "  [row: %s filter without a type table]\n", e ? "negative" : "positive");
  }
}

}  // namespace

int main() {
  single_values();
  aligned_and_indirect();
  whole_tables();
  sixteen_bit_entries();
  malformed_tables();
  return check::report();
}
