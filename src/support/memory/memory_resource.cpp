// The process-wide memory resources, the default-resource holder and the
// monotonic buffer resource's buffer growth and release.
#include <memory_resource>

#include <cstdint>
#include <cstring>
#include <new>

namespace std {
namespace pmr {

memory_resource::~memory_resource() {}

namespace {

class newdel_res_t final : public memory_resource {
 public:
  constexpr newdel_res_t() noexcept = default;

 private:
  void* do_allocate(size_t bytes, size_t alignment) override {
    return ::operator new(bytes, std::align_val_t(alignment));
  }
  void do_deallocate(void* p, size_t bytes, size_t alignment) override {
    ::operator delete(p, bytes, std::align_val_t(alignment));
  }
  bool do_is_equal(const memory_resource& other) const noexcept override { return &other == this; }
};

class null_res_t final : public memory_resource {
 public:
  constexpr null_res_t() noexcept = default;

 private:
  void* do_allocate(size_t, size_t) override { std::__throw_bad_alloc(); }
  void do_deallocate(void*, size_t, size_t) override {}
  bool do_is_equal(const memory_resource& other) const noexcept override { return &other == this; }
};

// Both live from load to exit: built before any initialiser of a program
// can ask for them.
[[clang::require_constant_initialization]] newdel_res_t newdel_res;
[[clang::require_constant_initialization]] null_res_t null_res;
[[clang::require_constant_initialization]] memory_resource* default_res = &newdel_res;

static_assert(sizeof(newdel_res_t) == sizeof(void*) && sizeof(null_res_t) == sizeof(void*),
              "a virtual-table pointer only");

}  // namespace

memory_resource* new_delete_resource() noexcept { return &newdel_res; }

memory_resource* null_memory_resource() noexcept { return &null_res; }

memory_resource* set_default_resource(memory_resource* r) noexcept {
  if (r == nullptr) r = &newdel_res;
  return __atomic_exchange_n(&default_res, r, __ATOMIC_ACQ_REL);
}

memory_resource* get_default_resource() noexcept {
  return __atomic_load_n(&default_res, __ATOMIC_ACQUIRE);
}

// 11 bytes at the very end of each upstream buffer, without alignment: the
// buffer's size and alignment as powers of two, a check byte, and the
// previous buffer's trailer. The trailer alone lets release() return the
// buffer.
struct monotonic_buffer_resource::_Trailer {
  unsigned char canary;
  unsigned char size_log2;
  unsigned char align_log2;
  unsigned char link[8];
};

static_assert(sizeof(monotonic_buffer_resource) == 8 * sizeof(void*), "eight words");

void monotonic_buffer_resource::_M_new_buffer(size_t bytes, size_t alignment) {
  constexpr size_t trailer = sizeof(_Trailer);
  static_assert(trailer == 11, "packed trailer");
  if (alignment < 16) alignment = 16;
  size_t need = _M_next_bufsiz > bytes ? _M_next_bufsiz : bytes;
  // A request that cannot be served with its trailer in a power-of-two
  // buffer is an allocation failure, never a smaller buffer.
  if (need > (size_t(1) << 63) - trailer) __throw_bad_alloc();
  need += trailer;
  const unsigned size_log2 = need <= 1 ? 0 : 64 - __builtin_clzl(need - 1);
  const size_t size = size_t(1) << size_log2;
  const unsigned align_log2 = __builtin_ctzl(alignment);

  void* p = _M_upstream->allocate(size, alignment);

  _Trailer* t = reinterpret_cast<_Trailer*>(static_cast<char*>(p) + size - trailer);
  t->size_log2 = static_cast<unsigned char>(size_log2);
  t->align_log2 = static_cast<unsigned char>(align_log2);
  t->canary = static_cast<unsigned char>(size_log2 | align_log2);
  std::memcpy(t->link, &_M_head, sizeof(t->link));
  _M_head = t;

  _M_current_buf = p;
  _M_avail = size - trailer;
  _M_next_bufsiz = _S_grown(_M_next_bufsiz);
}

void monotonic_buffer_resource::_M_release_buffers() noexcept {
  _Trailer* t = _M_head;
  _M_head = nullptr;
  while (t) {
    _Trailer* prev;
    std::memcpy(&prev, t->link, sizeof(prev));
    // A trailer overwritten by its buffer's user: the rest of the list
    // cannot be trusted, so it stays allocated.
    if (t->canary != (t->size_log2 | t->align_log2) || t->size_log2 > 63 || t->align_log2 > 63)
      return;
    const size_t size = size_t(1) << t->size_log2;
    const size_t alignment = size_t(1) << t->align_log2;
    _M_upstream->deallocate(reinterpret_cast<char*>(t) + sizeof(_Trailer) - size, size, alignment);
    t = prev;
  }
}

}  // namespace pmr
}  // namespace std
