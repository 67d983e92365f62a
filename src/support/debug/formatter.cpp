// Debug mode's diagnosis: the failing call's place, the message with its
// placeholders filled in, wrapped to the terminal's width, and a
// description of every object involved; then abort().
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cxxabi.h>
#include <typeinfo>

#include <__tessel/debug/formatter.h>

// The C library's assertion failure, which assert.h leaves undeclared
// under NDEBUG.
extern "C" [[noreturn]] void __assert_fail(const char* assertion, const char* file,
                                           unsigned int line, const char* function) noexcept;

namespace {

using __zarn_debug::_Error_formatter;
typedef _Error_formatter::_Parameter Parameter;

const char* const messages[] = {
#include "support/debug/messages.inc"
};
// An id is used directly as the index into messages, so a text added or removed without its
// enumerator stops the build here. The count is checked, not the order.
static_assert(sizeof messages / sizeof messages[0] == __zarn_debug::__msg_irreflexive_ordering + 1,
              "one text per message id");
static_assert(sizeof(Parameter) == 56, "a kind and 48 bytes of fields");

// Indexed by _M_state. Both readers, print_field and describe, test against the literal 9, so a
// new state needs its text here and a new bound in both.
const char* const state_names[] = {"<unknown>",
                                   "singular",
                                   "dereferenceable (start-of-sequence)",
                                   "dereferenceable",
                                   "past-the-end",
                                   "before-begin",
                                   "dereferenceable (start-of-reverse-sequence)",
                                   "dereferenceable (reverse)",
                                   "past-the-reverse-end"};
const char* const constness_names[] = {"<unknown>", "constant", "mutable"};

// An internal inconsistency of the formatter's own tables: the library's
// messages never cause one.
[[noreturn]] void inconsistent(const char* what, unsigned line, const char* function) {
  __assert_fail(what, "src/c++11/debug", line, function);
}
// Stays active under NDEBUG, unlike assert. __func__ expands inside the caller, so the report
// names the function whose check failed. A condition of the form !"text" is false by construction
// and puts its text in the report.
#define TESSEL_FORMATTER_CHECK(cond)                      \
  do {                                                    \
    if (!(cond)) inconsistent(#cond, __LINE__, __func__); \
  } while (0)

// Where the output stands on stderr. column is 1-based and names the next free position;
// first_line holds back the indentation that later lines get. max_length has no initializer and
// must be set before the first write.
struct Context {
  size_t max_length;
  size_t column = 1;
  bool first_line = true;
  bool wordwrap = false;
};

// Writes one word (count characters, or up to the NUL when count < 0). A
// continuation is the rest of a word written in pieces: it goes on the
// same line, as the whole word would have.
void write_word(Context& ctx, const char* word, ptrdiff_t count = -1, bool continuation = false) {
  size_t n = count < 0 ? strlen(word) : static_cast<size_t>(count);
  if (n == 0) return;
  // A leading newline goes out on its own so that the rest of the word is measured from column 1.
  // A word that is just "\n" ends here and leaves first_line as it was.
  if (word[0] == '\n') {
    fputc('\n', stderr);
    ctx.column = 1;
    ++word;
    if (--n == 0) return;
  }
  const bool trailing_space = isspace(static_cast<unsigned char>(word[n - 1])) != 0;
  // A continuation skips this block, so a split word gets no line break or indentation in its
  // middle.
  if (!continuation && !(n == 1 && trailing_space)) {
    const size_t visible = trailing_space ? n - 1 : n;
    // A trailing space does not count towards the width. With max_length 78 and column 70, a
    // 7-letter word gives 77 and stays, an 8-letter one gives 78 and moves down. At column 1 a
    // word as long as the line is not moved, since that would just add an empty line.
    if (ctx.wordwrap && ctx.column + visible >= ctx.max_length &&
        !(visible >= ctx.max_length && ctx.column == 1)) {
      fputc('\n', stderr);
      ctx.column = 1;
      ctx.first_line = false;
    }
    if (ctx.column == 1 && !ctx.first_line) {
      fputs("    ", stderr);
      ctx.column += 4;
    }
  }
  // The precision bounds the read, because pieces from print_string's buffer carry no terminating
  // NUL.
  fprintf(stderr, "%.*s", static_cast<int>(n), word);
  if (word[n - 1] == '\n') {
    ctx.column = 1;
    ctx.first_line = false;
  } else {
    ctx.column += n;
  }
}

// printf into a word; the texts formatted this way are short.
template <class... Args>
void write_format(Context& ctx, const char* format, Args... args) {
  char buf[64];
  // snprintf returns the length the full text would have had; a longer text is cut to the 63
  // characters that fit.
  int n = snprintf(buf, sizeof buf, format, args...);
  if (n > 0)
    write_word(ctx, buf, n < static_cast<int>(sizeof buf) ? n : static_cast<int>(sizeof buf) - 1);
}

// A type's name, demangled when it can be.
void write_type(Context& ctx, const std::type_info* type, const char* unknown) {
  if (!type) {
    write_word(ctx, unknown);
    return;
  }
  const char* mangled = type->name();
  if (*mangled == '*') ++mangled;
  int status = 0;
  // Given no buffer, __cxa_demangle allocates the result with malloc, so it is freed below. On
  // failure it returns null, the mangled name is printed, and free does nothing. For example, "i"
  // becomes "int".
  char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  write_word(ctx, status == 0 && text ? text : mangled);
  free(text);
}

void print_string(Context& ctx, const char* s, const Parameter* params, size_t count);

void print_field(Context& ctx, const Parameter& p, const char* field) {
  const auto& it = p._M_variant._M_iterator;
  switch (p._M_kind) {
    case Parameter::__iterator:
      if (!strcmp(field, "constness")) {
        write_word(ctx, constness_names[it._M_constness < 3 ? it._M_constness : 0]);
        return;
      }
      if (!strcmp(field, "state")) {
        write_word(ctx, state_names[it._M_state < 9 ? it._M_state : 0]);
        return;
      }
      if (!strcmp(field, "sequence")) {
        TESSEL_FORMATTER_CHECK(it._M_sequence);
        write_format(ctx, "%p", it._M_sequence);
        return;
      }
      if (!strcmp(field, "seq_type")) {
        write_type(ctx, it._M_seq_type, "<unknown seq_type>");
        return;
      }
      // An iterator's name, address and type are read below through _M_instance, so its record
      // must start with the same fields as an instance's.
      [[fallthrough]];
    case Parameter::__sequence:
    case Parameter::__instance: {
      const auto& obj = p._M_variant._M_instance;
      if (!strcmp(field, "name")) {
        TESSEL_FORMATTER_CHECK(obj._M_name);
        write_word(ctx, obj._M_name);
      } else if (!strcmp(field, "address")) {
        write_format(ctx, "%p", obj._M_address);
      } else if (!strcmp(field, "type")) {
        write_type(ctx, obj._M_type, "<unknown type>");
      } else {
        TESSEL_FORMATTER_CHECK(!"a field of the object");
      }
      return;
    }
    case Parameter::__integer:
    case Parameter::__string: {
      const char* name = p._M_kind == Parameter::__integer ? p._M_variant._M_integer._M_name
                                                           : p._M_variant._M_string._M_name;
      TESSEL_FORMATTER_CHECK(!strcmp(field, "name") && name);
      write_word(ctx, name);
      return;
    }
    case Parameter::__iterator_value_type: {
      const auto& v = p._M_variant._M_iterator_value_type;
      if (!strcmp(field, "name")) {
        TESSEL_FORMATTER_CHECK(v._M_name);
        write_word(ctx, v._M_name);
      } else {
        TESSEL_FORMATTER_CHECK(!strcmp(field, "type"));
        write_type(ctx, v._M_type, "<unknown type>");
      }
      return;
    }
    default:
      TESSEL_FORMATTER_CHECK(!"a parameter in use");
  }
}

// Prints the value of an integer or string; other kinds print nothing. A string is interpreted
// again with the same parameters, so placeholders inside it are filled in too.
void print_whole(Context& ctx, const Parameter& p, const Parameter* params, size_t count) {
  if (p._M_kind == Parameter::__integer) {
    write_format(ctx, "%ld", p._M_variant._M_integer._M_value);
  } else if (p._M_kind == Parameter::__string) {
    TESSEL_FORMATTER_CHECK(p._M_variant._M_string._M_value);
    print_string(ctx, p._M_variant._M_string._M_value, params, count);
  }
}

// The interpreter: words end after white space; %N; prints parameter N,
// %N.field; one field of it, %% a percent sign. A run longer than the
// word buffer is written in pieces.
void print_string(Context& ctx, const char* s, const Parameter* params, size_t count) {
  char word[128];
  size_t len = 0;
  bool continued = false;  // the pending word continues a piece already written
  auto flush = [&] {
    if (len) write_word(ctx, word, static_cast<ptrdiff_t>(len), continued);
    len = 0;
    continued = false;
  };
  auto add = [&](char c) {
    // One place of the buffer stays free, so a piece holds at most 127 characters: a run of 300
    // goes out as 127, 127 and 46. continued is set after flush because flush clears it.
    if (len == sizeof word - 1) {
      flush();
      continued = true;
    }
    word[len++] = c;
  };
  while (*s) {
    // Without parameters (a function's name) a percent sign is itself.
    if (*s == '%' && !params) {
      add(*s++);
      continue;
    }
    if (*s == '%' && s[1] == '%') {
      add('%');
      s += 2;
      continue;
    }
    if (*s == '%') {
      // Text before the placeholder has to be written first to keep its place in the line.
      flush();
      ++s;
      TESSEL_FORMATTER_CHECK(*s >= '1' && *s <= '9');
      const size_t n = static_cast<size_t>(*s - '1');
      TESSEL_FORMATTER_CHECK(n < count);
      ++s;
      if (*s == ';') {
        ++s;
        print_whole(ctx, params[n], params, count);
        continue;
      }
      TESSEL_FORMATTER_CHECK(*s == '.');
      ++s;
      char field[16];
      size_t f = 0;
      // The name may have 15 characters plus the NUL. The loop also stops at the end of the text,
      // so a missing ';' is caught by the check after it.
      while (*s && *s != ';') {
        TESSEL_FORMATTER_CHECK(f < sizeof field - 1);
        field[f++] = *s++;
      }
      TESSEL_FORMATTER_CHECK(*s == ';');
      ++s;
      field[f] = '\0';
      print_field(ctx, params[n], field);
      continue;
    }
    add(*s);
    if (isspace(static_cast<unsigned char>(*s))) flush();
    ++s;
  }
  flush();
}

// Opens the block for an object. The type line is left unfinished, so the caller can append to it
// and must close it with ";\n" when _M_type is set.
void describe_instance(Context& ctx, const char* kind, const Parameter::_Instance& obj) {
  write_word(ctx, kind);
  if (obj._M_name) {
    write_word(ctx, "\"");
    write_word(ctx, obj._M_name);
    write_word(ctx, "\" ");
  }
  write_format(ctx, "@ 0x%p {\n", obj._M_address);
  if (obj._M_type) {
    write_word(ctx, "  type = ");
    write_type(ctx, obj._M_type, "<unknown type>");
  }
}

void describe(Context& ctx, const Parameter& p) {
  switch (p._M_kind) {
    case Parameter::__iterator: {
      const auto& it = p._M_variant._M_iterator;
      describe_instance(ctx, "iterator ", it);
      if (it._M_type) {
        // Goes on the still open type line, as in "type = int* (mutable iterator);". An unknown
        // constness is left out rather than printed.
        if (it._M_constness != _Error_formatter::__unknown_constness && it._M_constness < 3) {
          write_word(ctx, " (");
          write_word(ctx, constness_names[it._M_constness]);
          write_word(ctx, " iterator)");
        }
        write_word(ctx, ";\n");
      }
      if (it._M_state != _Error_formatter::__unknown_state && it._M_state < 9) {
        write_word(ctx, "  state = ");
        write_word(ctx, state_names[it._M_state]);
        write_word(ctx, ";\n");
      }
      if (it._M_sequence) {
        write_word(ctx, "  references sequence ");
        if (it._M_seq_type) {
          write_word(ctx, "with type '");
          write_type(ctx, it._M_seq_type, "<unknown seq_type>");
          write_word(ctx, "' ");
        }
        write_format(ctx, "@ 0x%p\n", it._M_sequence);
      }
      write_word(ctx, "}\n");
      return;
    }
    case Parameter::__sequence:
    case Parameter::__instance: {
      const auto& obj = p._M_variant._M_instance;
      describe_instance(ctx, p._M_kind == Parameter::__sequence ? "sequence " : "instance ", obj);
      if (obj._M_type) write_word(ctx, ";\n");
      write_word(ctx, "}\n");
      return;
    }
    case Parameter::__iterator_value_type: {
      const auto& v = p._M_variant._M_iterator_value_type;
      write_word(ctx, "iterator::value_type ");
      if (v._M_name) {
        write_word(ctx, "\"");
        write_word(ctx, v._M_name);
        write_word(ctx, "\"");
      }
      write_word(ctx, " {\n");
      if (v._M_type) {
        write_word(ctx, "  type = ");
        write_type(ctx, v._M_type, "<unknown type>");
        write_word(ctx, ";\n");
      }
      write_word(ctx, "}\n");
      return;
    }
    default:
      return;
  }
}

// The line length: 78, or the environment's whole number (0: no wrapping).
size_t max_length() {
  size_t length = 78;
  if (const char* env = getenv("TESSEL_DEBUG_MESSAGE_LENGTH")) {
    char* end = nullptr;
    unsigned long value = strtoul(env, &end, 0);
    // Base 0 accepts decimal, octal and hexadecimal: "0x50" gives 80 and "010" gives 8. An empty
    // value or trailing text, as in "80x", keeps 78.
    if (*env && end && *end == '\0') length = value;
  }
  return length;
}

}  // namespace

namespace __zarn_debug {

// Selects the text and returns the formatter for chaining. An id outside the table stores null,
// which the check in _M_error stops at.
const _Error_formatter& _Error_formatter::_M_message(_Debug_msg_id id) const throw() {
  const size_t n = sizeof messages / sizeof messages[0];
  _M_text = static_cast<size_t>(id) < n ? messages[id] : nullptr;
  return *this;
}

void _Error_formatter::_M_error() const {
  Context ctx;
  ctx.max_length = max_length();
  // Nine is the highest number a one-digit placeholder can reach.
  const size_t count = _M_num_parameters < 9 ? _M_num_parameters : 9;

  bool place = false;
  if (_M_file) {
    write_word(ctx, _M_file);
    write_word(ctx, ":");
    place = true;
  }
  if (_M_line > 0) {
    write_format(ctx, "%u:", _M_line);
    place = true;
  }
  if (place) write_word(ctx, "\n");

  // Wrapping starts after the place, so a long path and its line number stay on one line.
  ctx.wordwrap = ctx.max_length != 0;
  if (_M_function) {
    write_word(ctx, "In function:\n");
    // Null parameters make print_string copy percent signs as they are, as in "operator%".
    print_string(ctx, _M_function, nullptr, 0);
    write_word(ctx, "\n");
    // The function's name was indented because "In function:\n" cleared first_line. Setting it
    // again lets "Error: " start at the margin; the "\n" that follows leaves it set and produces
    // the blank line.
    ctx.first_line = true;
    write_word(ctx, "\n");
  }

  write_word(ctx, "Error: ");
  TESSEL_FORMATTER_CHECK(_M_text);
  print_string(ctx, _M_text, _M_parameters, count);
  write_word(ctx, ".\n");

  // Descriptions bring their own line breaks, so wrapping is off. first_line keeps the heading at
  // the margin; the heading's final newline clears it, and the objects below are indented by four.
  ctx.first_line = true;
  ctx.wordwrap = false;
  bool header = false;
  for (size_t i = 0; i < count; ++i) {
    const Parameter& p = _M_parameters[i];
    // Integers and strings appear just in the message. The heading is written before the first
    // object, so a report without objects has none.
    if (p._M_kind == Parameter::__iterator || p._M_kind == Parameter::__sequence ||
        p._M_kind == Parameter::__instance || p._M_kind == Parameter::__iterator_value_type) {
      if (!header) {
        write_word(ctx, "\nObjects involved in the operation:\n");
        header = true;
      }
      describe(ctx, p);
    }
  }
  abort();
}

void _Error_formatter::_Parameter::_M_print_field(const _Error_formatter*, const char*) const {}
void _Error_formatter::_Parameter::_M_print_description(const _Error_formatter*) const {}
void _Error_formatter::_M_print_word(const char*) const {}
void _Error_formatter::_M_print_string(const char*) const {}
size_t _Error_formatter::_M_get_max_length() const throw() { return 0; }

}  // namespace __zarn_debug
