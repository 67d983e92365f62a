// Declarations of the monetary and time facet templates, for code that
// names them before their definitions (the <iomanip> manipulators). No
// default arguments here: the definitions give them.
#ifndef _TESSEL_LOCALE_FWD_H
#define _TESSEL_LOCALE_FWD_H

#include <__tessel/abi_mode.h>

namespace std {

template <class _CharT, class _InIter>
class money_get;
template <class _CharT, class _OutIter>
class money_put;
// time_get exists once per string ABI.
_TESSEL_BEGIN_NAMESPACE_CXX11
template <class _CharT, class _InIter>
class time_get;
_TESSEL_END_NAMESPACE_CXX11
template <class _CharT, class _OutIter>
class time_put;

}  // namespace std

#endif
