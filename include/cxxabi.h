// -*- C++ -*-
// The Itanium C++ ABI entry points and type-descriptor classes.
#ifndef _TESSEL_CXXABI_H
#define _TESSEL_CXXABI_H

#include <__tessel/config.h>
#include <cstddef>
#include <typeinfo>

// Declares the runtime interface that compiled C++ code calls for exceptions, dynamic_cast, static
// initialisation and arrays, with the type descriptors that drive catch matching and casts. A
// throw allocates storage, constructs the object there and passes it to __cxa_throw; a handler
// brackets its use of the object with __cxa_begin_catch and __cxa_end_catch. Descriptors form a
// graph: pointers refer to their pointee and classes to their bases, and the protected and public
// virtual functions walk it. Names, signatures, field order and virtual order are binary
// interface, so changing them breaks code already compiled.
struct _Unwind_Exception;

namespace __cxxabiv1 {

typedef void (*__cxa_cdtor_type)(void*);
typedef void (*__cxa_destructor)(void*);

struct __cxa_eh_globals;
struct __cxa_refcounted_exception;

extern "C" {

// Exception objects.
void* __cxa_allocate_exception(std::size_t) noexcept;
// For an exception whose constructor itself throws: the storage is released here because
// __cxa_throw never took it over.
void __cxa_free_exception(void*) noexcept;
__cxa_refcounted_exception* __cxa_init_primary_exception(void* object, std::type_info* type,
                                                         void (*dtor)(void*)) noexcept;
// A dependent exception refers to an existing primary one, which lets std::rethrow_exception throw
// the same object again without copying it.
void* __cxa_allocate_dependent_exception() noexcept;
void __cxa_free_dependent_exception(void*) noexcept;

// Throwing and catching.
[[noreturn]] void __cxa_throw(void*, std::type_info*, void (*)(void*));
[[noreturn]] void __cxa_rethrow();
void* __cxa_begin_catch(void*) noexcept;
// Not noexcept: leaving the last handler destroys the exception object, and that destructor may
// throw.
void __cxa_end_catch();
// Gives the adjusted object address before __cxa_begin_catch runs, for handlers that catch by
// value through a copy constructor.
void* __cxa_get_exception_ptr(void*) noexcept;
std::type_info* __cxa_current_exception_type() noexcept;
__cxa_eh_globals* __cxa_get_globals() noexcept __attribute__((__const__));
// Valid only once the thread has called __cxa_get_globals, which does any set-up that the thread
// needs.
__cxa_eh_globals* __cxa_get_globals_fast() noexcept __attribute__((__const__));
[[noreturn]] void __cxa_call_unexpected(void*);
void __cxa_tm_cleanup(void*, void*, unsigned int) throw();

// Throwing the language's own exceptions.
[[noreturn]] void __cxa_bad_cast();
[[noreturn]] void __cxa_bad_typeid();
[[noreturn]] void __cxa_throw_bad_array_new_length();
[[noreturn]] void __cxa_throw_bad_array_length();

// Virtual-table slots of pure and deleted virtual functions.
[[noreturn]] void __cxa_pure_virtual();
[[noreturn]] void __cxa_deleted_virtual();

// dynamic_cast.
void* __dynamic_cast(const void* object, const __class_type_info* source,
                     const __class_type_info* target, std::ptrdiff_t hint);

// Static-initialisation guards and destructors.
int __cxa_guard_acquire(long long*);
void __cxa_guard_release(long long*) noexcept;
// Called when the initialiser throws: the guard stays unset, so the next thread to reach the
// declaration tries again.
void __cxa_guard_abort(long long*) noexcept;
int __cxa_atexit(void (*)(void*), void*, void*) noexcept;
// The argument is the handle given third to __cxa_atexit; null runs the destructors of every
// module.
int __cxa_finalize(void*);
int __cxa_thread_atexit(void (*)(void*), void*, void*) noexcept;

// Array construction helpers.
void* __cxa_vec_new(std::size_t, std::size_t, std::size_t, __cxa_cdtor_type, __cxa_cdtor_type);
void* __cxa_vec_new2(std::size_t, std::size_t, std::size_t, __cxa_cdtor_type, __cxa_cdtor_type,
                     void* (*)(std::size_t), void (*)(void*));
// The sized deallocator receives the whole allocation, padding included, not just the bytes of the
// elements.
void* __cxa_vec_new3(std::size_t, std::size_t, std::size_t, __cxa_cdtor_type, __cxa_cdtor_type,
                     void* (*)(std::size_t), void (*)(void*, std::size_t));
// Takes the element count, then the element size. If a constructor throws, the elements already
// built are destroyed in reverse order before the exception continues.
void __cxa_vec_ctor(void*, std::size_t, std::size_t, __cxa_cdtor_type, __cxa_cdtor_type);
void __cxa_vec_cctor(void*, void*, std::size_t, std::size_t, void (*)(void*, void*),
                     __cxa_cdtor_type);
void __cxa_vec_dtor(void*, std::size_t, std::size_t, __cxa_cdtor_type);
// Runs while another exception is unwinding, so a destructor that throws here ends in
// std::terminate.
void __cxa_vec_cleanup(void*, std::size_t, std::size_t, __cxa_cdtor_type) noexcept;
// Takes the element size, then the padding size. With nonzero padding the element count is read
// from just before the array; a null array is ignored.
void __cxa_vec_delete(void*, std::size_t, std::size_t, __cxa_cdtor_type);
void __cxa_vec_delete2(void*, std::size_t, std::size_t, __cxa_cdtor_type, void (*)(void*));
void __cxa_vec_delete3(void*, std::size_t, std::size_t, __cxa_cdtor_type,
                       void (*)(void*, std::size_t));

// Demangling: status 0 success, -1 out of memory, -2 invalid name,
// -3 invalid arguments.
char* __cxa_demangle(const char* mangled, char* buffer, std::size_t* length, int* status);

}  // extern "C"

// Type descriptors: the layouts and virtual slots below are read by
// compiled code.
class __fundamental_type_info : public std::type_info {
 public:
  explicit constexpr __fundamental_type_info(const char* n) : std::type_info(n) {}
  // The first virtual function that is neither inline nor pure, so the vtable is emitted where
  // this destructor is defined.
  virtual ~__fundamental_type_info();
};

class __array_type_info : public std::type_info {
 public:
  explicit constexpr __array_type_info(const char* n) : std::type_info(n) {}
  virtual ~__array_type_info();
};

class __function_type_info : public std::type_info {
 public:
  explicit constexpr __function_type_info(const char* n) : std::type_info(n) {}
  virtual ~__function_type_info();

 protected:
  virtual bool __is_function_p() const;
};

class __enum_type_info : public std::type_info {
 public:
  explicit constexpr __enum_type_info(const char* n) : std::type_info(n) {}
  virtual ~__enum_type_info();
};

class __pbase_type_info : public std::type_info {
 public:
  // Qualifiers of the pointee, not of the pointer: const volatile int* gives 0x1 | 0x2 = 0x3.
  unsigned int __flags;
  const std::type_info* __pointee;

  explicit constexpr __pbase_type_info(const char* n, int quals, const std::type_info* type)
      : std::type_info(n), __flags(quals), __pointee(type) {}
  virtual ~__pbase_type_info();

  enum __masks {
    __const_mask = 0x1,
    __volatile_mask = 0x2,
    __restrict_mask = 0x4,
    __incomplete_mask = 0x8,
    __incomplete_class_mask = 0x10,
    __transaction_safe_mask = 0x20,
    __noexcept_mask = 0x40
  };

 protected:
  virtual bool __do_catch(const std::type_info* thrown, void** object, unsigned outer) const;
  virtual bool __pointer_catch(const __pbase_type_info* thrown, void** object,
                               unsigned outer) const;
};

class __pointer_type_info : public __pbase_type_info {
 public:
  explicit constexpr __pointer_type_info(const char* n, int quals, const std::type_info* type)
      : __pbase_type_info(n, quals, type) {}
  virtual ~__pointer_type_info();

 protected:
  virtual bool __is_pointer_p() const;
  virtual bool __pointer_catch(const __pbase_type_info* thrown, void** object,
                               unsigned outer) const;
};

class __class_type_info;

class __pointer_to_member_type_info : public __pbase_type_info {
 public:
  // The class the member belongs to; the pointee in the base holds the member's own type.
  __class_type_info* __context;

  explicit constexpr __pointer_to_member_type_info(const char* n, int quals,
                                                   const std::type_info* type,
                                                   __class_type_info* klass)
      : __pbase_type_info(n, quals, type), __context(klass) {}
  virtual ~__pointer_to_member_type_info();

 protected:
  virtual bool __pointer_catch(const __pbase_type_info* thrown, void** object,
                               unsigned outer) const;
};

class __base_class_type_info {
 public:
  const __class_type_info* __base_type;
  // The low 8 bits hold flags and the rest a signed offset. A public non-virtual base at offset 16
  // is (16 << 8) | 0x2 = 0x1002. For a virtual base the offset locates an entry in the vtable,
  // where the real displacement is stored.
  long __offset_flags;

  enum __offset_flags_masks {
    __virtual_mask = 0x1,
    __public_mask = 0x2,
    // A bit number, not a mask: the first bit above the two flags, from which __contained_mask is
    // built.
    __hwm_bit = 2,
    __offset_shift = 8
  };

  bool __is_virtual_p() const { return __offset_flags & __virtual_mask; }
  bool __is_public_p() const { return __offset_flags & __public_mask; }
  std::ptrdiff_t __offset() const {
    // The shift must be on a signed value, since vtable offsets are negative: (-24 << 8) + 3 is
    // -6141, and shifting right by 8 gives -24 again.
    return static_cast<std::ptrdiff_t>(__offset_flags) >> __offset_shift;
  }
};

class __class_type_info : public std::type_info {
 public:
  explicit constexpr __class_type_info(const char* n) : std::type_info(n) {}
  virtual ~__class_type_info();

  // How a subobject is reached: masks, and the values built from them.
  enum __sub_kind {
    __unknown = 0,
    __not_contained,
    // Equals 2, the same value as __contained_public_mask, so the public bit means something only
    // when __contained_mask is set too.
    __contained_ambig,
    __contained_virtual_mask = __base_class_type_info::__virtual_mask,
    __contained_public_mask = __base_class_type_info::__public_mask,
    // 1 << 2 = 4, so private containment is 4 and public 6; a virtual base on the path adds 1,
    // giving 5 or 7.
    __contained_mask = 1 << __base_class_type_info::__hwm_bit,
    __contained_private = __contained_mask,
    __contained_public = __contained_mask | __contained_public_mask
  };

  // Left incomplete: the functions below take these results by reference, so includers don't
  // depend on their layout.
  struct __upcast_result;
  struct __dyncast_result;

 protected:
  virtual bool __do_upcast(const __class_type_info* target, void** object) const;
  virtual bool __do_catch(const std::type_info* thrown, void** object, unsigned outer) const;

 public:
  virtual bool __do_upcast(const __class_type_info* target, const void* object,
                           __upcast_result& result) const;
  // A src2dst of zero or more is the offset of the source within the target; -1 means no hint, -2
  // that the source is not a public base of the target, and -3 that it is a repeated public base.
  virtual bool __do_dyncast(std::ptrdiff_t src2dst, __sub_kind access_path,
                            const __class_type_info* dst_type, const void* obj_ptr,
                            const __class_type_info* src_type, const void* src_ptr,
                            __dyncast_result& result) const;
  virtual __sub_kind __do_find_public_src(std::ptrdiff_t src2dst, const void* obj_ptr,
                                          const __class_type_info* src_type,
                                          const void* src_ptr) const;

  __sub_kind __find_public_src(std::ptrdiff_t src2dst, const void* obj_ptr,
                               const __class_type_info* src_type, const void* src_ptr) const;
};

class __si_class_type_info : public __class_type_info {
 public:
  // Used for a sole base that is public, non-virtual and at offset zero, which is why no offset or
  // flags are stored.
  const __class_type_info* __base_type;

  explicit constexpr __si_class_type_info(const char* n, const __class_type_info* base)
      : __class_type_info(n), __base_type(base) {}
  virtual ~__si_class_type_info();

  // This overload would hide the inherited two-argument one; the using-declaration at the end of
  // the class keeps both visible.
  virtual bool __do_upcast(const __class_type_info* target, const void* object,
                           __upcast_result& result) const;
  virtual bool __do_dyncast(std::ptrdiff_t src2dst, __sub_kind access_path,
                            const __class_type_info* dst_type, const void* obj_ptr,
                            const __class_type_info* src_type, const void* src_ptr,
                            __dyncast_result& result) const;
  virtual __sub_kind __do_find_public_src(std::ptrdiff_t src2dst, const void* obj_ptr,
                                          const __class_type_info* src_type,
                                          const void* src_ptr) const;
  using __class_type_info::__do_upcast;
};

class __vmi_class_type_info : public __class_type_info {
 public:
  unsigned int __flags;
  unsigned int __base_count;
  // Really __base_count entries: a descriptor for three bases is emitted with three, running past
  // the declared bound. Neither sizeof nor the bound gives the number of bases.
  __base_class_type_info __base_info[1];

  // Sets no bases and leaves __base_info uninitialised, so the array must not be read while the
  // count is 0.
  explicit __vmi_class_type_info(const char* n, int flags)
      : __class_type_info(n), __flags(flags), __base_count(0) {}
  virtual ~__vmi_class_type_info();

  enum __flags_masks {
    // Set when some base occurs more than once as distinct subobjects; the next flag marks a base
    // shared through several paths.
    __non_diamond_repeat_mask = 0x1,
    __diamond_shaped_mask = 0x2,
    __flags_unknown_mask = 0x10
  };

  virtual bool __do_upcast(const __class_type_info* target, const void* object,
                           __upcast_result& result) const;
  virtual bool __do_dyncast(std::ptrdiff_t src2dst, __sub_kind access_path,
                            const __class_type_info* dst_type, const void* obj_ptr,
                            const __class_type_info* src_type, const void* src_ptr,
                            __dyncast_result& result) const;
  virtual __sub_kind __do_find_public_src(std::ptrdiff_t src2dst, const void* obj_ptr,
                                          const __class_type_info* src_type,
                                          const void* src_ptr) const;
  using __class_type_info::__do_upcast;
};

// Thrown through frames by the unwinder during a forced unwind (thread
// cancellation, pthread_exit); a handler must rethrow it.
class __forced_unwind {
  // Private, and the class is abstract, so a handler can't catch by value and has to use a
  // reference.
  virtual ~__forced_unwind() throw();
  virtual void __pure_dummy() = 0;
};

// The type a handler sees for an exception of another language.
class __foreign_exception {
  virtual ~__foreign_exception() throw();
  virtual void __pure_dummy() = 0;
};

}  // namespace __cxxabiv1

namespace abi = __cxxabiv1;

#endif
