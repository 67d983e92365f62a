// Empty bases that delete the copy and move members a wrapper must not
// have (optional, variant): the wrapper defaults its own, and a defaulted
// member is deleted where its base's is. A deleted move member drops out
// of overload resolution, so copying takes over, as for any class. The
// wrapper derives from both directly: through a class in between, whose
// implicit move members would be defaulted and, deleted, dropped, the
// base's copy would be found and the wrapper's move would not be deleted.
#ifndef _TESSEL_SPECIAL_MEMBERS_H
#define _TESSEL_SPECIAL_MEMBERS_H

namespace std {

template <bool _Copy, bool _Move>
struct __special_ctors {};
template <>
struct __special_ctors<false, true> {
  __special_ctors() = default;
  __special_ctors(const __special_ctors&) = delete;
  __special_ctors(__special_ctors&&) = default;
  __special_ctors& operator=(const __special_ctors&) = default;
  __special_ctors& operator=(__special_ctors&&) = default;
};
template <>
struct __special_ctors<true, false> {
  __special_ctors() = default;
  __special_ctors(const __special_ctors&) = default;
  __special_ctors(__special_ctors&&) = delete;
  __special_ctors& operator=(const __special_ctors&) = default;
  __special_ctors& operator=(__special_ctors&&) = default;
};
template <>
struct __special_ctors<false, false> {
  __special_ctors() = default;
  __special_ctors(const __special_ctors&) = delete;
  __special_ctors(__special_ctors&&) = delete;
  __special_ctors& operator=(const __special_ctors&) = default;
  __special_ctors& operator=(__special_ctors&&) = default;
};

template <bool _Copy, bool _Move>
struct __special_assigns {};
template <>
struct __special_assigns<false, true> {
  __special_assigns() = default;
  __special_assigns(const __special_assigns&) = default;
  __special_assigns(__special_assigns&&) = default;
  __special_assigns& operator=(const __special_assigns&) = delete;
  __special_assigns& operator=(__special_assigns&&) = default;
};
template <>
struct __special_assigns<true, false> {
  __special_assigns() = default;
  __special_assigns(const __special_assigns&) = default;
  __special_assigns(__special_assigns&&) = default;
  __special_assigns& operator=(const __special_assigns&) = default;
  __special_assigns& operator=(__special_assigns&&) = delete;
};
template <>
struct __special_assigns<false, false> {
  __special_assigns() = default;
  __special_assigns(const __special_assigns&) = default;
  __special_assigns(__special_assigns&&) = default;
  __special_assigns& operator=(const __special_assigns&) = delete;
  __special_assigns& operator=(__special_assigns&&) = delete;
};

}  // namespace std

#endif
