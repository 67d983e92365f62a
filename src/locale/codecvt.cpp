// The identity converter for char and the wide converter over the C
// library's multibyte functions (a UTF-8 locale's well-formed text
// converted in place), with their by-name forms.
#ifndef _TESSEL_USE_CXX11_ABI
#define _TESSEL_USE_CXX11_ABI 1
#endif

#include <langinfo.h>
#include <limits.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "locale/locale_core.h"
#include "locale/utf8.h"

namespace std {

using __zarn_cxx::checked;
using __zarn_cxx::thread_locale;

locale::id codecvt<char, char, mbstate_t>::id;
locale::id codecvt<wchar_t, char, mbstate_t>::id;

namespace {

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Winvalid-offsetof"
struct codecvt_wchar_layout : codecvt<wchar_t, char, mbstate_t> {
  static void check() {
    static_assert(sizeof(mbstate_t) == 8, "the C library's conversion state");
    static_assert(sizeof(codecvt<wchar_t, char, mbstate_t>) == 24, "wide converter size");
    static_assert(__builtin_offsetof(codecvt_wchar_layout, _M_c_locale_codecvt) == 16,
                  "locale handle");
  }
};
struct codecvt_char_layout : codecvt<char, char, mbstate_t> {
  static void check() {
    static_assert(sizeof(codecvt<char, char, mbstate_t>) == 24, "char converter size");
    static_assert(__builtin_offsetof(codecvt_char_layout, _M_c_locale_codecvt) == 16,
                  "locale handle");
  }
};
#pragma clang diagnostic pop

const size_t failed = static_cast<size_t>(-1);
const size_t incomplete = static_cast<size_t>(-2);

// Why a character-at-a-time scan stopped.
enum scan_stop { scan_end, scan_invalid, scan_incomplete, scan_full };

struct scan_result {
  const char* from;  // the first byte not converted
  wchar_t* to;       // past the last character stored
  scan_stop why;
};

// Converts [from, end), which holds no NUL byte, one character at a time
// from `state`, storing into [to, to_end) (or only measuring when `to` is
// null). `state` ends as it was before the character the scan stopped at.
// Used only where the run functions cannot say exactly where a run stops.
scan_result scan_chars(const char* from, const char* end, mbstate_t& state, wchar_t* to,
                       wchar_t* to_end) {
  while (from < end) {
    if (to && to == to_end) return {from, to, scan_full};
    mbstate_t next = state;
    wchar_t c;
    const size_t n = mbrtowc(&c, from, static_cast<size_t>(end - from), &next);
    if (n == failed) return {from, to, scan_invalid};
    if (n == incomplete) return {from, to, scan_incomplete};
    state = next;
    from += n ? n : 1;  // a NUL cannot be inside a run
    if (to) *to++ = c;
  }
  return {from, to, scan_end};
}

const char* find_nul(const char* from, const char* end) {
  const void* p = memchr(from, '\0', static_cast<size_t>(end - from));
  return p ? static_cast<const char*>(p) : end;
}

const wchar_t* find_nul(const wchar_t* from, const wchar_t* end) {
  const wchar_t* p = wmemchr(from, L'\0', static_cast<size_t>(end - from));
  return p ? p : end;
}

// The wide converter's loop: the C library's run functions stop at a NUL,
// so [from, from_end) goes run by run. `run(run_end)` converts up to the
// next NUL and `nul()` steps over it; each moves from and to and returns
// ok to go on.
template <class F, class T, class Run, class Nul>
codecvt_base::result by_runs(const F*& from, const F* from_end, T*& to, T* to_end, Run run,
                             Nul nul) {
  codecvt_base::result r = codecvt_base::ok;
  while (from < from_end && to < to_end && r == codecvt_base::ok) {
    r = run(find_nul(from, from_end));
    if (r == codecvt_base::ok && from < from_end) r = nul();
  }
  // Output full with input left.
  if (r == codecvt_base::ok && from < from_end) r = codecvt_base::partial;
  return r;
}

// Whether the handle's character set is UTF-8, whose well-formed text is
// decoded here: the C library's run functions cost several times as much
// per byte.
bool is_utf8(__c_locale c) {
  const char* const set = nl_langinfo_l(CODESET, c);
  return set && strcmp(set, "UTF-8") == 0;
}

// Converts the well-formed UTF-8 at the start of [from, end) into
// [to, to_end), from the initial state, until the input or the room ends
// or anything else comes: an invalid or truncated sequence, or a form the
// C library takes beyond strict UTF-8, is left to it, from that
// character's start and in the initial state.
void utf8_in(const char*& from, const char* end, wchar_t*& to, wchar_t* to_end) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(from);
  __zarn_cxx::utf8::decode_run(p, reinterpret_cast<const unsigned char*>(end), to, to_end,
                               0x10FFFF);
  from = reinterpret_cast<const char*>(p);
}

// The other way: a value the C library encodes beyond strict UTF-8 (a
// surrogate, or above U+10FFFF), or one without room, is left to it.
void utf8_out(const wchar_t*& from, const wchar_t* end, char*& to, char* to_end) {
  unsigned char* t = reinterpret_cast<unsigned char*>(to);
  __zarn_cxx::utf8::encode_run(from, end, t, reinterpret_cast<unsigned char*>(to_end), 0x10FFFF);
  to = reinterpret_cast<char*>(t);
}

}  // namespace

// codecvt<char, char, mbstate_t>

codecvt_base::result codecvt<char, char, mbstate_t>::do_out(state_type&, const intern_type* __from,
                                                            const intern_type*,
                                                            const intern_type*& __from_next,
                                                            extern_type* __to, extern_type*,
                                                            extern_type*& __to_next) const {
  __from_next = __from;
  __to_next = __to;
  return noconv;
}

codecvt_base::result codecvt<char, char, mbstate_t>::do_unshift(state_type&, extern_type* __to,
                                                                extern_type*,
                                                                extern_type*& __to_next) const {
  __to_next = __to;
  return noconv;
}

codecvt_base::result codecvt<char, char, mbstate_t>::do_in(state_type&, const extern_type* __from,
                                                           const extern_type*,
                                                           const extern_type*& __from_next,
                                                           intern_type* __to, intern_type*,
                                                           intern_type*& __to_next) const {
  __from_next = __from;
  __to_next = __to;
  return noconv;
}

int codecvt<char, char, mbstate_t>::do_encoding() const noexcept { return 1; }

bool codecvt<char, char, mbstate_t>::do_always_noconv() const noexcept { return true; }

int codecvt<char, char, mbstate_t>::do_length(state_type&, const extern_type* __from,
                                              const extern_type* __end, size_t __max) const {
  const size_t __n = static_cast<size_t>(__end - __from);
  return static_cast<int>(__max < __n ? __max : __n);
}

int codecvt<char, char, mbstate_t>::do_max_length() const noexcept { return 1; }

// codecvt<wchar_t, char, mbstate_t>: in a UTF-8 locale, from the initial
// state, the well-formed stretch at the start converts in place; from
// there on, runs between NULs go through the C library's run functions,
// which stop at a NUL, and the NULs are stepped over here.

codecvt_base::result codecvt<wchar_t, char, mbstate_t>::do_out(
    state_type& __state, const intern_type* __from, const intern_type* __from_end,
    const intern_type*& __from_next, extern_type* __to, extern_type* __to_end,
    extern_type*& __to_next) const {
  if (mbsinit(&__state) && is_utf8(_M_c_locale_codecvt)) {
    utf8_out(__from, __from_end, __to, __to_end);
    if (__from == __from_end) {
      __from_next = __from;
      __to_next = __to;
      return ok;
    }
  }
  state_type __saved = __state;
  const thread_locale __sentry(_M_c_locale_codecvt);
  __from_next = __from;
  __to_next = __to;
  const auto __run = [&](const wchar_t* __run_end) -> result {
    const wchar_t* const __start = __from_next;
    const size_t __n = wcsnrtombs(__to_next, &__from_next, static_cast<size_t>(__run_end - __start),
                                  static_cast<size_t>(__to_end - __to_next), &__state);
    if (__n == failed) {
      // Again from the run's start, to stop exactly before the character
      // that does not convert; what fits was written by the run already.
      result __ret = error;
      const wchar_t* __p = __start;
      for (; __p < __run_end; ++__p) {
        char __buf[MB_LEN_MAX];
        mbstate_t __next = __saved;
        const size_t __len = wcrtomb(__buf, *__p, &__next);
        if (__len == failed) break;
        if (__len > static_cast<size_t>(__to_end - __to_next)) {
          __ret = partial;
          break;
        }
        memcpy(__to_next, __buf, __len);
        __to_next += __len;
        __saved = __next;
      }
      __from_next = __p;
      __state = __saved;
      return __ret;
    }
    __to_next += __n;
    if (__from_next && __from_next < __run_end) return partial;
    __from_next = __run_end;
    return ok;
  };
  const auto __nul = [&]() -> result {
    char __buf[MB_LEN_MAX];
    __saved = __state;
    const size_t __len = wcrtomb(__buf, *__from_next, &__saved);
    if (__len == failed || __len > static_cast<size_t>(__to_end - __to_next)) {
      __saved = __state;
      return __len == failed ? error : partial;
    }
    memcpy(__to_next, __buf, __len);
    __state = __saved;
    __to_next += __len;
    ++__from_next;
    return ok;
  };
  return by_runs(__from_next, __from_end, __to_next, __to_end, __run, __nul);
}

codecvt_base::result codecvt<wchar_t, char, mbstate_t>::do_unshift(state_type&, extern_type* __to,
                                                                   extern_type*,
                                                                   extern_type*& __to_next) const {
  __to_next = __to;
  return noconv;
}

codecvt_base::result codecvt<wchar_t, char, mbstate_t>::do_in(
    state_type& __state, const extern_type* __from, const extern_type* __from_end,
    const extern_type*& __from_next, intern_type* __to, intern_type* __to_end,
    intern_type*& __to_next) const {
  if (mbsinit(&__state) && is_utf8(_M_c_locale_codecvt)) {
    utf8_in(__from, __from_end, __to, __to_end);
    if (__from == __from_end || __to == __to_end) {
      __from_next = __from;
      __to_next = __to;
      return __from == __from_end ? ok : partial;
    }
  }
  state_type __saved = __state;
  const thread_locale __sentry(_M_c_locale_codecvt);
  __from_next = __from;
  __to_next = __to;
  const auto __run = [&](const char* __run_end) -> result {
    const char* const __start = __from_next;
    const size_t __n = mbsnrtowcs(__to_next, &__from_next, static_cast<size_t>(__run_end - __start),
                                  static_cast<size_t>(__to_end - __to_next), &__state);
    if (__n == failed) {
      const scan_result __r = scan_chars(__start, __run_end, __saved, __to_next, __to_end);
      __from_next = __r.from;
      __to_next = __r.to;
      __state = __saved;
      return __r.why == scan_full ? partial : error;
    }
    if (__from_next && __from_next < __run_end) {
      __to_next += __n;
      return partial;
    }
    if (!mbsinit(&__state)) {
      // The run function takes a truncated character at the end into the
      // state; it is reported where it starts, as not yet convertible
      // (or invalid when a NUL follows it). A shift state after complete
      // characters only is kept as it is. The complete characters are
      // converted once more, up to the last of them, so that only the
      // bytes after it are scanned one character at a time (a file
      // buffer's reads end inside a character at almost every call).
      const char* __tail = __start;
      state_type __tail_state = __saved;
      if (__n > 0 && (mbsnrtowcs(__to_next, &__tail, static_cast<size_t>(__run_end - __start), __n,
                                 &__tail_state) != __n ||
                      !__tail)) {
        __tail = __start;
        __tail_state = __saved;
      }
      const scan_result __r = scan_chars(__tail, __run_end, __tail_state,
                                         __to_next + (__tail != __start ? __n : 0), __to_end);
      __from_next = __r.from;
      __to_next = __r.to;
      __state = __tail_state;
      return __r.why == scan_end       ? ok
             : __r.why == scan_invalid ? error
             : __r.why == scan_full    ? partial
             : __run_end == __from_end ? partial
                                       : error;
    }
    __from_next = __run_end;
    __to_next += __n;
    return ok;
  };
  const auto __nul = [&]() -> result {
    if (__to_next == __to_end) return partial;
    __saved = __state;
    ++__from_next;
    *__to_next++ = L'\0';
    return ok;
  };
  return by_runs(__from_next, __from_end, __to_next, __to_end, __run, __nul);
}

int codecvt<wchar_t, char, mbstate_t>::do_encoding() const noexcept {
  const thread_locale __sentry(_M_c_locale_codecvt);
  return MB_CUR_MAX == 1 ? 1 : 0;
}

bool codecvt<wchar_t, char, mbstate_t>::do_always_noconv() const noexcept { return false; }

int codecvt<wchar_t, char, mbstate_t>::do_length(state_type& __state, const extern_type* __from,
                                                 const extern_type* __end, size_t __max) const {
  // Characters are converted into a fixed scratch area, a slice at a time,
  // since only the number of bytes matters.
  enum { scratch_size = 256 };
  wchar_t __scratch[scratch_size];
  size_t __count = 0;
  if (mbsinit(&__state) && is_utf8(_M_c_locale_codecvt)) {
    // The well-formed part counted in place, the rest as below.
    __zarn_cxx::utf8::counter __left = {__max};
    const unsigned char* __p = reinterpret_cast<const unsigned char*>(__from);
    __zarn_cxx::utf8::decode_run(__p, reinterpret_cast<const unsigned char*>(__end), __left,
                                 0x10FFFF);
    __count = static_cast<size_t>(reinterpret_cast<const char*>(__p) - __from);
    __from = reinterpret_cast<const char*>(__p);
    __max = __left.left;
  }
  state_type __saved = __state;
  const thread_locale __sentry(_M_c_locale_codecvt);
  while (__from < __end && __max > 0) {
    const char* __run_end =
        static_cast<const char*>(memchr(__from, '\0', static_cast<size_t>(__end - __from)));
    if (!__run_end) __run_end = __end;
    bool __stop = false;
    while (__from < __run_end && __max > 0) {
      const char* const __slice = __from;
      const size_t __limit = __max < scratch_size ? __max : scratch_size;
      const size_t __n = mbsnrtowcs(__scratch, &__from, static_cast<size_t>(__run_end - __from),
                                    __limit, &__state);
      if (__n == failed || !mbsinit(&__state)) {
        // Only complete, valid characters count: an invalid or truncated
        // one ends the count where it starts.
        const scan_result __r =
            scan_chars(__slice, __run_end, __saved, __scratch, __scratch + __limit);
        __count += static_cast<size_t>(__r.from - __slice);
        __max -= static_cast<size_t>(__r.to - __scratch);
        __state = __saved;
        __from = __r.from;
        if (__r.why == scan_invalid || __r.why == scan_incomplete) {
          __stop = true;
          break;
        }
        continue;
      }
      if (!__from) __from = __run_end;
      __count += static_cast<size_t>(__from - __slice);
      __max -= __n;
      __saved = __state;
    }
    if (__stop) break;
    if (__from < __end && __max > 0) {
      // At a NUL byte.
      __saved = __state;
      ++__from;
      ++__count;
      --__max;
    }
  }
  return static_cast<int>(__count);
}

int codecvt<wchar_t, char, mbstate_t>::do_max_length() const noexcept {
  const thread_locale __sentry(_M_c_locale_codecvt);
  return static_cast<int>(MB_CUR_MAX);
}

// The handle, the shared "C" one unless given or named.
#define _TESSEL_CODECVT_HANDLE(_InternT)                                                       \
  codecvt<_InternT, char, mbstate_t>::codecvt(size_t __refs)                                   \
      : __codecvt_abstract_base<_InternT, char, mbstate_t>(__refs),                            \
        _M_c_locale_codecvt(_S_get_c_locale()) {}                                              \
  codecvt<_InternT, char, mbstate_t>::codecvt(__c_locale __cloc, size_t __refs)                \
      : __codecvt_abstract_base<_InternT, char, mbstate_t>(__refs),                            \
        _M_c_locale_codecvt(checked(_S_clone_c_locale(__cloc))) {}                             \
  codecvt<_InternT, char, mbstate_t>::~codecvt() { _S_destroy_c_locale(_M_c_locale_codecvt); } \
  codecvt_byname<_InternT, char, mbstate_t>::codecvt_byname(const char* __s, size_t __refs)    \
      : codecvt<_InternT, char, mbstate_t>(__refs) {                                           \
    __zarn_cxx::core::adopt_byname(_M_c_locale_codecvt, __s);                                  \
  }                                                                                            \
  codecvt_byname<_InternT, char, mbstate_t>::~codecvt_byname() {}

_TESSEL_CODECVT_HANDLE(char)
_TESSEL_CODECVT_HANDLE(wchar_t)
#undef _TESSEL_CODECVT_HANDLE

template const codecvt<char, char, mbstate_t>& use_facet<codecvt<char, char, mbstate_t> >(
    const locale&);
template bool has_facet<codecvt<char, char, mbstate_t> >(const locale&) noexcept;
template const codecvt<wchar_t, char, mbstate_t>& use_facet<codecvt<wchar_t, char, mbstate_t> >(
    const locale&);
template bool has_facet<codecvt<wchar_t, char, mbstate_t> >(const locale&) noexcept;

}  // namespace std
