// Declarations of the monetary and time facet templates, for code that
// names them before their definitions (the <iomanip> manipulators). No
// default arguments here: the definitions give them.
#ifndef _TESSEL_LOCALE_FWD_H
#define _TESSEL_LOCALE_FWD_H

namespace std {

template <class _CharT, class _InIter>
class money_get;
template <class _CharT, class _OutIter>
class money_put;
template <class _CharT, class _InIter>
class time_get;
template <class _CharT, class _OutIter>
class time_put;

}  // namespace std

#endif
