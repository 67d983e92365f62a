// Type descriptors: equality and the catch test the personality routine
// applies, including the upcast walk over class hierarchies.
#include <cstddef>
#include <cstring>
#include <cxxabi.h>

namespace {

using namespace __cxxabiv1;

// Compiled code builds descriptors with these layouts.
static_assert(sizeof(std::type_info) == 16, "vptr, name");
static_assert(sizeof(__fundamental_type_info) == 16 && sizeof(__array_type_info) == 16 &&
                  sizeof(__function_type_info) == 16 && sizeof(__enum_type_info) == 16 &&
                  sizeof(__class_type_info) == 16,
              "no fields beyond type_info");
static_assert(sizeof(__pbase_type_info) == 32 && sizeof(__pointer_type_info) == 32,
              "flags, padding, pointee");
static_assert(sizeof(__pointer_to_member_type_info) == 40, "then the context class");
static_assert(sizeof(__si_class_type_info) == 24, "then the base");
static_assert(sizeof(__base_class_type_info) == 16, "base, offset and flags");
static_assert(sizeof(__vmi_class_type_info) == 40, "flags, count, one base entry");
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(__pbase_type_info, __flags) == 16 &&
                  offsetof(__pbase_type_info, __pointee) == 24,
              "pointer descriptor fields");
static_assert(offsetof(__pointer_to_member_type_info, __context) == 32, "member context");
static_assert(offsetof(__si_class_type_info, __base_type) == 16, "single base");
static_assert(offsetof(__vmi_class_type_info, __flags) == 16 &&
                  offsetof(__vmi_class_type_info, __base_count) == 20 &&
                  offsetof(__vmi_class_type_info, __base_info) == 24,
              "multiple-inheritance fields");
#pragma clang diagnostic pop

// Equal names mean equal types, except for names starting with '*', which
// are local to one module and compare by address only.
inline bool same_type(const std::type_info* a, const std::type_info* b) { return *a == *b; }

// virtual_base marker: reached through non-virtual bases only.
const __class_type_info* const nonvirtual_base_marker =
    reinterpret_cast<const __class_type_info*>(16);

inline bool contained(__class_type_info::__sub_kind k) {
  return k >= __class_type_info::__contained_mask;
}
inline bool public_contained(__class_type_info::__sub_kind k) {
  return (k & __class_type_info::__contained_public) == __class_type_info::__contained_public;
}

}  // namespace

namespace __cxxabiv1 {

// Carries one upcast search down the hierarchy and its findings back up. A null dst_ptr alone does
// not mean failure, since a null object pointer also gives one; part2dst decides.
struct __class_type_info::__upcast_result {
  const void* dst_ptr = nullptr;
  __sub_kind part2dst = __unknown;
  int src_details;
  // Null until the target is found, then the marker, or the virtual base nearest the target on the
  // path. It tells paths apart when null objects leave no addresses to compare.
  const __class_type_info* base_type = nullptr;
  explicit __upcast_result(int details) : src_details(details) {}
};
static_assert(sizeof(__class_type_info::__upcast_result) == 24, "ptr, kind, details, base");

}  // namespace __cxxabiv1

namespace std {

type_info::~type_info() {}

bool type_info::__is_pointer_p() const { return false; }
bool type_info::__is_function_p() const { return false; }

bool type_info::__do_catch(const type_info* thrown, void**, unsigned) const {
  return same_type(this, thrown);
}

// A class catch clause asks the thrown type to upcast itself, so a thrown non-class type ends here
// without a match.
bool type_info::__do_upcast(const __cxxabiv1::__class_type_info*, void**) const { return false; }

}  // namespace std

namespace __cxxabiv1 {

__array_type_info::~__array_type_info() {}
__function_type_info::~__function_type_info() {}
__enum_type_info::~__enum_type_info() {}
__pbase_type_info::~__pbase_type_info() {}
__pointer_type_info::~__pointer_type_info() {}
__pointer_to_member_type_info::~__pointer_to_member_type_info() {}
__class_type_info::~__class_type_info() {}
__si_class_type_info::~__si_class_type_info() {}
__vmi_class_type_info::~__vmi_class_type_info() {}

bool __function_type_info::__is_function_p() const { return true; }
bool __pointer_type_info::__is_pointer_p() const { return true; }

// ---- classes ----

bool __class_type_info::__do_catch(const std::type_info* thrown, void** object,
                                   unsigned outer) const {
  if (same_type(this, thrown)) return true;
  // outer starts at 1 and grows by 2 per pointer level: Derived* caught as Base* arrives here with
  // 2 and may convert, while Derived** against Base* const* arrives with 4 and may not.
  if (outer >= 4) return false;  // below the first pointer level: no conversion
  return thrown->__do_upcast(this, object);
}

bool __class_type_info::__do_upcast(const __class_type_info* target, void** object) const {
  __upcast_result r(__vmi_class_type_info::__flags_unknown_mask);
  __do_upcast(target, *object, r);
  if (!public_contained(r.part2dst)) return false;
  *object = const_cast<void*>(r.dst_ptr);
  return true;
}

bool __class_type_info::__do_upcast(const __class_type_info* target, const void* object,
                                    __upcast_result& r) const {
  if (!same_type(this, target)) return false;
  r.dst_ptr = object;
  r.base_type = nonvirtual_base_marker;
  r.part2dst = __contained_public;
  return true;
}

bool __si_class_type_info::__do_upcast(const __class_type_info* target, const void* object,
                                       __upcast_result& r) const {
  if (__class_type_info::__do_upcast(target, object, r)) return true;
  // This descriptor kind stands for a single public non-virtual base at offset zero, so the
  // address passes on unadjusted.
  return __base_type->__do_upcast(target, object, r);
}

// Searches the bases and merges what they report. True means the target was seen, even
// ambiguously, and lets the search stop early; callers must read part2dst.
bool __vmi_class_type_info::__do_upcast(const __class_type_info* target, const void* object,
                                        __upcast_result& result) const {
  if (__class_type_info::__do_upcast(target, object, result)) return true;

  int details = result.src_details;
  if (details & __flags_unknown_mask) details = __flags;

  for (unsigned i = __base_count; i-- > 0;) {
    const __base_class_type_info& base = __base_info[i];
    // A non-public path cannot yield a catch by itself, but where a base type repeats it may
    // reveal a second copy that makes a public match ambiguous, so then it is still walked.
    if (!base.__is_public_p() && !(details & __non_diamond_repeat_mask)) continue;

    const void* base_ptr = object;
    if (base_ptr) {
      std::ptrdiff_t off = base.__offset();
      if (base.__is_virtual_p()) {
        // For a virtual base the stored offset locates a vtable slot: -24 means the real
        // displacement is read 24 bytes before the address the vptr holds.
        const char* vtable = *static_cast<const char* const*>(object);
        off = *reinterpret_cast<const std::ptrdiff_t*>(vtable + off);
      }
      base_ptr = static_cast<const char*>(object) + off;
    }

    __upcast_result r(details);
    if (!base.__base_type->__do_upcast(target, base_ptr, r)) continue;

    if (r.base_type == nonvirtual_base_marker && base.__is_virtual_p())
      r.base_type = base.__base_type;
    if (contained(r.part2dst) && !base.__is_public_p())
      r.part2dst = __sub_kind(r.part2dst & ~__contained_public_mask);

    if (!result.base_type) {
      result = r;
      if (!contained(result.part2dst)) return true;  // already ambiguous
      if (result.part2dst & __contained_public_mask) {
        // With no repeated base in this class's hierarchy, a public hit is the sole copy and the
        // remaining bases need no look.
        if (!(__flags & __non_diamond_repeat_mask)) return true;
      } else {
        if (!(result.part2dst & __contained_virtual_mask) || !(__flags & __diamond_shaped_mask))
          return true;
      }
    } else if (result.dst_ptr != r.dst_ptr) {
      result.dst_ptr = nullptr;
      result.part2dst = __contained_ambig;
      return true;
    } else if (result.dst_ptr) {
      // The same address means one shared virtual base reached twice; joining the bits makes it
      // public if either path is.
      result.part2dst = __sub_kind(result.part2dst | r.part2dst);
    } else {
      // With a null object both addresses are null. The paths count as one subobject only if both
      // went through the same virtual base type; otherwise they are separate copies.
      if (r.base_type == nonvirtual_base_marker || result.base_type == nonvirtual_base_marker ||
          !same_type(r.base_type, result.base_type)) {
        result.part2dst = __contained_ambig;
        return true;
      }
      result.part2dst = __sub_kind(result.part2dst | r.part2dst);
    }
  }
  return result.part2dst != __unknown;
}

// ---- pointers ----

bool __pbase_type_info::__do_catch(const std::type_info* thrown, void** object,
                                   unsigned outer) const {
  if (same_type(this, thrown)) return true;
  if (same_type(thrown, &typeid(decltype(nullptr)))) {
    // catch_matches does not treat nullptr_t as a pointer type, so *object still holds the
    // exception object's address and must be replaced by a null pointer value.
    if (typeid(*this) == typeid(__pointer_type_info)) {
      *object = nullptr;
      return true;
    }
    if (typeid(*this) == typeid(__pointer_to_member_type_info)) {
      if (__pointee->__is_function_p()) {
        // Handlers for member pointers receive an address to read from, so the null value needs
        // static storage. A member function pointer is two words.
        static void* const null_pmf[2] = {nullptr, nullptr};
        *object = const_cast<void**>(null_pmf);
      } else {
        // Null is -1 because offset 0 names a real first member.
        static const std::ptrdiff_t null_pm = -1;
        *object = const_cast<std::ptrdiff_t*>(&null_pm);
      }
      return true;
    }
  }
  if (typeid(*this) != typeid(*thrown)) return false;
  // The low bit survives while the catch type is const at every enclosing level so far: Derived**
  // does not match Base**, since the missing const cleared it one level up.
  if (!(outer & 1)) return false;

  const __pbase_type_info* t = static_cast<const __pbase_type_info*>(thrown);
  const unsigned fn_quals = __transaction_safe_mask | __noexcept_mask;
  unsigned tf = t->__flags;
  unsigned cf = __flags;
  // A thrown noexcept function pointer may lose that qualifier; the next test rejects the reverse,
  // a catch that demands one the thrown type lacks.
  if ((tf & fn_quals) & ~cf) tf &= cf | ~fn_quals;  // drop what the catch lacks
  if ((cf & fn_quals) & ~tf) return false;
  if (tf & ~cf) return false;
  if (!(cf & __const_mask)) outer &= ~1u;
  return __pointer_catch(t, object, outer);
}

bool __pbase_type_info::__pointer_catch(const __pbase_type_info* thrown, void** object,
                                        unsigned outer) const {
  return __pointee->__do_catch(thrown->__pointee, object, outer + 2);
}

bool __pointer_type_info::__pointer_catch(const __pbase_type_info* thrown, void** object,
                                          unsigned outer) const {
  // void* takes object pointers only at the outermost level, where outer is 0 or 1, and the
  // address passes unchanged; function pointers are refused.
  if (outer < 2 && *__pointee == typeid(void)) return !thrown->__pointee->__is_function_p();
  return __pbase_type_info::__pointer_catch(thrown, object, outer);
}

bool __pointer_to_member_type_info::__pointer_catch(const __pbase_type_info* thrown, void** object,
                                                    unsigned outer) const {
  const __pointer_to_member_type_info* t =
      static_cast<const __pointer_to_member_type_info*>(thrown);
  // Member pointers get no base-to-derived conversion here: the containing classes must be
  // identical.
  if (!same_type(__context, t->__context)) return false;
  return __pbase_type_info::__pointer_catch(thrown, object, outer);
}

}  // namespace __cxxabiv1
