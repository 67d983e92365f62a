// std::regex_error and its error codes: the exception part of <regex>.
#ifndef _TESSEL_REGEX_ERROR_H
#define _TESSEL_REGEX_ERROR_H

#include <__tessel/functexcept.h>
#include <stdexcept>

namespace std {

namespace regex_constants {
// The values run from 0 for _S_error_collate to 12 for _S_error_stack, by position alone.
// Inserting a code in the middle renumbers those after it, which breaks objects built with the old
// numbers.
enum error_type : int {
  _S_error_collate,
  _S_error_ctype,
  _S_error_escape,
  _S_error_backref,
  _S_error_brack,
  _S_error_paren,
  _S_error_brace,
  _S_error_badbrace,
  _S_error_range,
  _S_error_space,
  _S_error_badrepeat,
  _S_error_complexity,
  _S_error_stack,
};
constexpr error_type error_collate(_S_error_collate);
constexpr error_type error_ctype(_S_error_ctype);
constexpr error_type error_escape(_S_error_escape);
constexpr error_type error_backref(_S_error_backref);
constexpr error_type error_brack(_S_error_brack);
constexpr error_type error_paren(_S_error_paren);
constexpr error_type error_brace(_S_error_brace);
constexpr error_type error_badbrace(_S_error_badbrace);
constexpr error_type error_range(_S_error_range);
constexpr error_type error_space(_S_error_space);
constexpr error_type error_badrepeat(_S_error_badrepeat);
constexpr error_type error_complexity(_S_error_complexity);
constexpr error_type error_stack(_S_error_stack);
}  // namespace regex_constants

// Its text is always "regex_error"; the code says what went wrong.
class regex_error : public runtime_error {
  // Set from the constructor's argument and handed back unchanged by code().
  regex_constants::error_type _M_code;

 public:
  // Explicit, so a bare error code does not turn into an exception object by itself.
  explicit regex_error(regex_constants::error_type __ecode);
  // Has no inline body; under the Itanium C++ ABI the vtable is emitted where this destructor is
  // defined.
  virtual ~regex_error() noexcept;
  regex_constants::error_type code() const noexcept { return _M_code; }
};

}  // namespace std

#endif
