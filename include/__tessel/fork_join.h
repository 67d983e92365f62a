// What the parallel forms of the policy overloads run on: the library's
// fork-join over worker threads (C++17 only), and the split of a range
// into pieces.
#ifndef _TESSEL_FORK_JOIN_H
#define _TESSEL_FORK_JOIN_H

#include <__tessel/config.h>
#include <__tessel/execution_policy.h>
#include <__tessel/iterator_base.h>
#include <cstddef>

namespace std {
namespace __exec {

// The threads worth splitting work over: the processors this process may
// run on, or 1 where the thread library is not in the process.
_TESSEL_VISIBLE unsigned __parallelism() noexcept;
// Runs __fn(__ctx, __i) once for every __i below __pieces, on the calling
// thread and on up to __parallelism() - 1 workers started for the call,
// which take pieces in order as they come free; returns when every piece
// has run. A worker that cannot be started leaves its share to the others.
_TESSEL_VISIBLE void __fork_join(size_t __pieces, void (*__fn)(void*, size_t),
                                 void* __ctx) noexcept;

// Below this many elements a parallel form runs on the calling thread:
// starting a worker costs tens of microseconds, which a pass over tens of
// thousands of elements barely repays. A sort's comparisons earn it on
// fewer.
inline constexpr ptrdiff_t __cutoff = ptrdiff_t(1) << 16;
inline constexpr ptrdiff_t __sort_cutoff = ptrdiff_t(1) << 14;

// How many pieces to cut __n elements into: 1 (run here) below the
// cut-off or without threads, else a few per thread so that uneven
// pieces even out, each at least half the cut-off.
inline size_t __pieces(ptrdiff_t __n, ptrdiff_t __cut = __cutoff) noexcept {
  if (__n < __cut) return 1;
  const size_t __threads = __parallelism();
  if (__threads < 2) return 1;
  const size_t __most = size_t(__n / (__cut / 2));
  return __threads * 4 < __most ? __threads * 4 : __most;
}

// Runs __fn(__i) for each piece; an exception escaping __fn ends the
// program.
template <class _Fn>
void __for_pieces(size_t __pieces, _Fn& __fn) {
  if (__pieces == 1) {
    __run([&] { __fn(size_t(0)); });
    return;
  }
  __fork_join(
      __pieces, [](void* __c, size_t __i) { __run([&] { (*static_cast<_Fn*>(__c))(__i); }); },
      &__fn);
}

// The start of piece __i of __pieces over __n elements.
inline ptrdiff_t __piece_start(ptrdiff_t __n, size_t __i, size_t __pieces) noexcept {
  const ptrdiff_t __k = ptrdiff_t(__pieces), __j = ptrdiff_t(__i);
  return __n / __k * __j + __n % __k * __j / __k;
}

// Whether a call may be split: a parallel policy over random-access
// iterators.
template <class _Ep, class... _Iters>
inline constexpr bool __splittable =
    !is_same_v<decay_t<_Ep>, execution::sequenced_policy> &&
    (is_base_of_v<random_access_iterator_tag,
                  typename iterator_traits<_Iters>::iterator_category> &&
     ...);

// Cuts [0, __n) into pieces and calls __fn(__begin, __end) on each, in
// parallel; false, having done nothing, when __n is not worth splitting.
template <class _Fn>
bool __split(ptrdiff_t __n, _Fn __fn) {
  const size_t __k = __pieces(__n);
  if (__k < 2) return false;
  auto __piece = [&](size_t __i) {
    __fn(__piece_start(__n, __i, __k), __piece_start(__n, __i + 1, __k));
  };
  __for_pieces(__k, __piece);
  return true;
}

}  // namespace __exec
}  // namespace std

#endif
