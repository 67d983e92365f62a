// The regex compiler: a pattern in one of the six grammars becomes a small
// program (a vector of nodes with relative jumps) that regex_executor.h runs.
// The parser keeps its open groups on an explicit stack, so a pattern's
// nesting depth never reaches the call stack.
#ifndef _TESSEL_REGEX_COMPILER_H
#define _TESSEL_REGEX_COMPILER_H

#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <__tessel/regex_constants.h>
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace std {
namespace __regex {

// Translates a regular expression, read from left to right, into a flat vector of nodes whose
// jumps are offsets from the jumping node. Nodes are emitted as tokens are met; when a group
// closes or a quantifier arrives, the nodes already emitted for that part are lifted out and laid
// down again with splits and jumps, which relative offsets allow. Bracket sets live beside the
// code and are reached by index. Construct a _Compiler over an empty _Program and call _M_compile
// once; it ends by building the sets' bitmaps, which _M_matches relies on. A syntax or size error
// throws midway, leaving the program half built.
enum _Op : unsigned char {
  _O_char,    // one character (translated as the flags say)
  _O_any,     // any character
  _O_any_nl,  // any character but a line terminator (ECMAScript '.')
  _O_class,   // a bracket expression or class escape: _M_a indexes the sets
  _O_bol,
  _O_eol,
  _O_wordb,
  _O_nwordb,
  _O_open,     // start of capture _M_a
  _O_close,    // end of capture _M_a
  _O_split,    // try pc+_M_a, on failure pc+_M_b
  _O_jmp,      // pc+_M_a
  _O_backref,  // capture _M_a again
  _O_look,     // lookahead (_M_flag: negative); continue at pc+_M_a
  _O_look_end,
  _O_setpos,  // register _M_a = position (start of a loop iteration)
  _O_chkpos,  // fail when the iteration consumed nothing
  _O_reset,   // captures [_M_a, _M_b) unmatched (ECMAScript iterations)
  _O_rep,     // the single-character node after it, _M_a to _M_b times
              // (_M_b < 0: unbounded), greedy when _M_flag
  _O_match,
};

// The meaning of _M_a and _M_b depends on _M_op: offsets, a capture number, a set index, a
// register or repeat counts. Offsets count from the node's own index, so a self-contained run of
// nodes can be copied elsewhere unchanged.
template <class _CharT>
struct _Node {
  _Op _M_op;
  bool _M_flag;
  _CharT _M_ch;
  int _M_a;
  int _M_b;
};

// Bounds that keep a hostile pattern from exhausting memory: the program's
// length and a repeat count.
const size_t __max_program = size_t(1) << 20;
// Small enough for an int, the type _M_count accumulates in and a node stores its counts in.
const int __max_count = (1 << 30);

// Goes through the unsigned type of the same width, so a negative char such as -1 becomes 255 and
// not a huge size_t. Range comparisons and the bitmap index depend on this.
template <class _CharT>
inline size_t __code_unit(_CharT __c) {
  return static_cast<typename make_unsigned<_CharT>::type>(__c);
}

template <class _CharT>
inline bool __is_line_terminator(_CharT __c) {
  size_t __u = __code_unit(__c);
  // The two larger values are tested only when a character is wider than one byte, since a
  // one-byte code unit cannot reach them.
  return __u == '\n' || __u == '\r' || (sizeof(_CharT) > 1 && (__u == 0x2028 || __u == 0x2029));
}

// A bracket expression, a class escape or their complement. Membership of
// the first 256 code units is computed once, at compile time.
template <class _CharT, class _Traits>
struct _Bracket {
  typedef typename _Traits::string_type _String;
  typedef typename _Traits::char_class_type _Class;

  bool _M_neg = false;
  bool _M_icase = false;
  bool _M_collate = false;
  // Held already folded by _M_fold, so _M_compute must compare them with the folded character.
  vector<_CharT> _M_chars;
  // Ends are kept as written, not folded; _M_compute deals with case itself.
  vector<pair<_CharT, _CharT> > _M_ranges;
  // Used in place of _M_ranges under collate: the ends are sort keys from transform, not
  // characters.
  vector<pair<_String, _String> > _M_coll_ranges;
  _Class _M_class = _Class();
  // Classes whose complement belongs to the set, as \D in [\D_]. A complement cannot be merged
  // into the _M_class mask, so these are kept one by one.
  vector<_Class> _M_neg_classes;
  vector<_String> _M_equiv;
  // One bit per code unit below 256, holding the final answer with negation and case folding
  // already applied.
  unsigned char _M_bits[32] = {};

  static bool _S_in(_CharT __c, const pair<_CharT, _CharT>& __r) {
    return __code_unit(__r.first) <= __code_unit(__c) &&
           __code_unit(__c) <= __code_unit(__r.second);
  }

  // The slow, complete membership test: it tries the kinds of member in turn, stops at the first
  // hit and applies the negation at the end. The folding order, icase before collate, must agree
  // with _Compiler::_M_fold, which prepared _M_chars.
  bool _M_compute(_CharT __c, const _Traits& __tr) const {
    bool __r = false;
    _CharT __t = _M_icase ? __tr.translate_nocase(__c) : _M_collate ? __tr.translate(__c) : __c;
    for (size_t __i = 0; !__r && __i < _M_chars.size(); ++__i) __r = _M_chars[__i] == __t;
    for (size_t __i = 0; !__r && __i < _M_ranges.size(); ++__i) {
      const pair<_CharT, _CharT>& __rg = _M_ranges[__i];
      // Tests the character both as given and folded: under icase, 'Q' is outside [a-z] but its
      // folded form 'q' is inside.
      __r = _S_in(__c, __rg) || _S_in(__t, __rg);
      if (!__r && _M_icase) {
        // [A-Z] under icase: compare the folded character with the folded ends.
        pair<_CharT, _CharT> __f(__tr.translate_nocase(__rg.first),
                                 __tr.translate_nocase(__rg.second));
        __r = __code_unit(__f.first) <= __code_unit(__f.second) && _S_in(__t, __f);
      }
    }
    if (!__r && !_M_coll_ranges.empty()) {
      _String __k = __tr.transform(&__t, &__t + 1);
      for (size_t __i = 0; !__r && __i < _M_coll_ranges.size(); ++__i)
        __r = !(__k < _M_coll_ranges[__i].first) && !(_M_coll_ranges[__i].second < __k);
    }
    // An empty mask means no class was named, so the traits are not asked.
    if (!__r && _M_class != _Class()) __r = __tr.isctype(__c, _M_class);
    for (size_t __i = 0; !__r && __i < _M_neg_classes.size(); ++__i)
      __r = !__tr.isctype(__c, _M_neg_classes[__i]);
    if (!__r && !_M_equiv.empty()) {
      _String __k = __tr.transform_primary(&__c, &__c + 1);
      for (size_t __i = 0; !__r && __i < _M_equiv.size(); ++__i) __r = __k == _M_equiv[__i];
    }
    // Inverts the result when _M_neg is set, so a negated set with no members matches any
    // character.
    return __r != _M_neg;
  }

  // Must run after the set is complete, because _M_matches trusts the bitmap below 256 without
  // falling back. Bits are only added, so running it again after a change would leave stale ones
  // behind.
  void _M_cache(const _Traits& __tr) {
    for (size_t __u = 0; __u < 256; ++__u) {
      _CharT __c = static_cast<_CharT>(__u);
      if (__code_unit(__c) != __u) break;
      // Code unit 65 ('A' in ASCII) lands in byte 65 >> 3 = 8, at bit 65 & 7 = 1.
      if (_M_compute(__c, __tr)) _M_bits[__u >> 3] |= static_cast<unsigned char>(1u << (__u & 7));
    }
  }

  // Below 256 this is a single bit test; wider characters are computed afresh on each call, so
  // sets with many members cost more there.
  bool _M_matches(_CharT __c, const _Traits& __tr) const {
    size_t __u = __code_unit(__c);
    if (__u < 256) return (_M_bits[__u >> 3] >> (__u & 7)) & 1;
    return _M_compute(__c, __tr);
  }
};

// The compiled result. _M_marks is the highest capture number given out, with numbering from 1,
// and _M_regs is how many position registers _O_setpos and _O_chkpos may name. Both grow during
// compilation.
template <class _CharT, class _Traits>
struct _Program {
  typedef typename _Traits::char_class_type _Class;
  vector<_Node<_CharT> > _M_code;
  vector<_Bracket<_CharT, _Traits> > _M_sets;
  unsigned _M_marks = 0;
  unsigned _M_regs = 0;
  _Class _M_word = _Class();
  bool _M_icase = false;
  bool _M_collate = false;
  bool _M_posix = false;
  bool _M_multiline = false;
};

// Keeps references to the traits and to the program it fills, so both must outlive it. _M_code is
// a short name for the program's own node vector, not a copy. The bottom frame stands for the
// whole pattern and stays on the stack to the end.
template <class _CharT, class _Traits>
class _Compiler {
  typedef regex_constants::syntax_option_type _Flags;
  typedef _Node<_CharT> _N;
  typedef typename _Traits::string_type _String;
  typedef typename _Traits::char_class_type _Class;

  enum _Kind { _K_top, _K_capture, _K_group, _K_look, _K_neglook };
  struct _Frame {
    _Kind _M_kind;
    unsigned _M_cap;         // capture number, 0 for none
    unsigned _M_cap_lo;      // first capture opened inside (itself included)
    size_t _M_start;         // index of the group's first node
    size_t _M_body;          // index of its body's first node
    vector<size_t> _M_alts;  // starts of the second and later alternatives
    size_t _M_atom;          // start of the last quantifiable atom, or npos
    unsigned _M_atom_caps;   // first capture inside that atom
  };
  static const size_t _S_none = size_t(-1);

  const _CharT* _M_p;
  const _CharT* _M_end;
  const _Traits& _M_tr;
  _Program<_CharT, _Traits>& _M_prog;
  vector<_N>& _M_code;
  vector<_Frame> _M_frames;
  _Flags _M_flags;
  bool _M_ecma, _M_basic, _M_awk, _M_newline_alt;
  bool _M_nosubs;
  bool _M_after_open;  // BRE: at the start of the pattern, a group or a line
  // Set right after a quantifier, so that a basic-grammar '*' with no atom before it can be told
  // apart: an error after a quantifier, a literal elsewhere.
  bool _M_after_quant;
  // Highest group number referred to so far, checked against the final capture count in
  // _M_compile.
  unsigned _M_max_backref = 0;

  static bool _S_has(_Flags __f, _Flags __g) { return (__f & __g) != 0; }
  [[noreturn]] static void _S_error(regex_constants::error_type __e) { __throw_regex_error(__e); }

  // False at the end of the pattern, so callers may peek without testing the end first.
  bool _M_is(char __c) const { return _M_p != _M_end && *_M_p == _CharT(__c); }
  _Frame& _M_cur() { return _M_frames.back(); }

  // Gives -1 for anything outside ASCII, which no case label matches, so the token switches treat
  // such characters as ordinary text in any character type.
  static int _S_ascii(_CharT __c) {
    size_t __u = __code_unit(__c);
    return __u < 128 ? static_cast<int>(__u) : -1;
  }
  static bool _S_alnum(_CharT __c) {
    int __a = _S_ascii(__c);
    return (__a >= '0' && __a <= '9') || (__a >= 'a' && __a <= 'z') || (__a >= 'A' && __a <= 'Z');
  }
  int _M_digit(_CharT __c, int __radix) const { return _M_tr.value(__c, __radix); }

  // Appends one node and returns its index, so that a caller can fill in a jump whose target is
  // not yet known. Throws error_space once the program is full.
  size_t _M_emit(_Op __op, int __a = 0, int __b = 0, _CharT __ch = _CharT(), bool __flag = false) {
    if (_M_code.size() >= __max_program) _S_error(regex_constants::error_space);
    _N __n;
    __n._M_op = __op;
    __n._M_flag = __flag;
    __n._M_ch = __ch;
    __n._M_a = __a;
    __n._M_b = __b;
    _M_code.push_back(__n);
    return _M_code.size() - 1;
  }
  // Records the node at __at as what a following quantifier applies to. Setting the first inner
  // capture to one past the current count marks the atom as holding no captures, so _M_repeat
  // emits no reset for it.
  void _M_atom(size_t __at) {
    _M_cur()._M_atom = __at;
    _M_cur()._M_atom_caps = _M_prog._M_marks + 1;
    _M_after_open = _M_after_quant = false;
  }
  // For assertions and new alternatives: a quantifier that follows finds nothing to repeat. The
  // extended and ECMAScript grammars then raise error_badrepeat, while a basic '*' becomes a
  // literal.
  void _M_no_atom() {
    _M_cur()._M_atom = _S_none;
    _M_after_open = _M_after_quant = false;
  }

  // Pattern characters are folded here, once, at compile time. icase takes precedence over
  // collate.
  _CharT _M_fold(_CharT __c) const {
    return _M_prog._M_icase     ? _M_tr.translate_nocase(__c)
           : _M_prog._M_collate ? _M_tr.translate(__c)
                                : __c;
  }
  void _M_char(_CharT __c) { _M_atom(_M_emit(_O_char, 0, 0, _M_fold(__c))); }

  // The reference returned points into _M_sets and holds only until another set is added; the
  // index stays good.
  _Bracket<_CharT, _Traits>& _M_new_set(size_t& __idx) {
    _M_prog._M_sets.push_back(_Bracket<_CharT, _Traits>());
    __idx = _M_prog._M_sets.size() - 1;
    _Bracket<_CharT, _Traits>& __b = _M_prog._M_sets.back();
    __b._M_icase = _M_prog._M_icase;
    __b._M_collate = _M_prog._M_collate;
    return __b;
  }
  _Class _M_class_of(char __name) const {
    const _CharT __n[1] = {_CharT(__name)};
    return _M_tr.lookup_classname(__n, __n + 1, _M_prog._M_icase);
  }
  // \d \D \s \S \w \W outside brackets.
  void _M_class_escape(char __e) {
    size_t __idx;
    _Bracket<_CharT, _Traits>& __b = _M_new_set(__idx);
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'D' (0x44) gives 'd' (0x64).
    // If that changed the letter, the escape was the complemented form.
    char __lower = static_cast<char>(__e | 0x20);
    __b._M_class = _M_class_of(__lower);
    __b._M_neg = __lower != __e;
    _M_atom(_M_emit(_O_class, static_cast<int>(__idx)));
  }

  // ---- groups and alternation ----------------------------------------
  void _M_open(_Kind __k) {
    _Frame __f;
    __f._M_kind = __k;
    __f._M_cap = 0;
    // With nosubs a parenthesis only groups: it takes no number and emits no open or close node.
    if (__k == _K_capture && !_M_nosubs) __f._M_cap = ++_M_prog._M_marks;
    // A group without its own number starts from the next one to be given out. If no capture opens
    // inside, this stays above _M_marks and the range is empty.
    __f._M_cap_lo = __f._M_cap ? __f._M_cap : _M_prog._M_marks + 1;
    __f._M_start = _M_code.size();
    if (__f._M_cap)
      _M_emit(_O_open, static_cast<int>(__f._M_cap));
    else if (__k == _K_look || __k == _K_neglook)
      _M_emit(_O_look, 0, 0, _CharT(), __k == _K_neglook);
    __f._M_body = _M_code.size();
    __f._M_atom = _S_none;
    __f._M_atom_caps = 0;
    _M_frames.push_back(__f);
    _M_after_open = true;
    _M_after_quant = false;
  }

  // Only notes where the next alternative begins; the splits are inserted by _M_join when the
  // group ends. A basic '^' is an anchor again here, because _M_after_open is set.
  void _M_alternative() {
    _M_cur()._M_alts.push_back(_M_code.size());
    _M_no_atom();
    _M_after_open = true;
  }

  // The frame's alternatives A|B|C become split A jmp split B jmp C.
  void _M_join(_Frame& __f) {
    if (__f._M_alts.empty()) return;
    // The body is copied out because each split pushes the nodes after it further along. Jumps
    // inside an alternative survive, since the alternative moves as one block.
    vector<_N> __body(_M_code.begin() + static_cast<ptrdiff_t>(__f._M_body), _M_code.end());
    size_t __nalts = __f._M_alts.size();
    // Each bar costs one split and one jmp. The insert below bypasses the limit in _M_emit, so the
    // whole size is checked beforehand.
    if (_M_code.size() + 2 * __nalts >= __max_program) _S_error(regex_constants::error_space);
    _M_code.resize(__f._M_body);
    vector<size_t> __jumps;
    size_t __from = 0;
    for (size_t __i = 0; __i <= __nalts; ++__i) {
      size_t __to = __i < __nalts ? __f._M_alts[__i] - __f._M_body : __body.size();
      size_t __split = 0;
      if (__i < __nalts) __split = _M_emit(_O_split, 1, 0);
      _M_code.insert(_M_code.end(), __body.begin() + static_cast<ptrdiff_t>(__from),
                     __body.begin() + static_cast<ptrdiff_t>(__to));
      if (__i < __nalts) {
        __jumps.push_back(_M_emit(_O_jmp));
        _M_code[__split]._M_b = static_cast<int>(_M_code.size() - __split);
      }
      __from = __to;
    }
    // The common end is known only now, after the last alternative has been copied.
    for (size_t __j : __jumps) _M_code[__j]._M_a = static_cast<int>(_M_code.size() - __j);
  }

  // A frame alone on the stack is the whole pattern, so a closing parenthesis there has no
  // partner. Alternatives are joined before the closing node is added, which keeps that node
  // shared by all of them.
  void _M_close() {
    if (_M_frames.size() == 1) _S_error(regex_constants::error_paren);
    _Frame __f = _M_frames.back();
    _M_frames.pop_back();
    _M_join(__f);
    if (__f._M_cap) _M_emit(_O_close, static_cast<int>(__f._M_cap));
    if (__f._M_kind == _K_look || __f._M_kind == _K_neglook) {
      _M_emit(_O_look_end);
      // The lookahead node was emitted with offset 0; it now skips its body and the _O_look_end
      // node.
      _M_code[__f._M_start]._M_a = static_cast<int>(_M_code.size() - __f._M_start);
    }
    // The frame was popped, so this is the enclosing one: the finished group, from its opening
    // node on, becomes the atom a quantifier would repeat.
    _M_cur()._M_atom = __f._M_start;
    _M_cur()._M_atom_caps = __f._M_cap_lo;
    _M_after_open = _M_after_quant = false;
  }

  // ---- repetition -------------------------------------------------------
  void _M_repeat(int __min, int __max, bool __greedy) {
    size_t __s = _M_cur()._M_atom;
    if (__s == _S_none) _S_error(regex_constants::error_badrepeat);
    unsigned __caps_lo = _M_cur()._M_atom_caps;
    // A quantifier uses up its atom, so a second one directly after it, as in a**, is refused.
    _M_cur()._M_atom = _S_none;
    _M_after_quant = true;
    _M_after_open = false;
    _Op __op0 = _M_code[__s]._M_op;
    // A lone single-character node needs no copies: _O_rep is put in front of it and carries the
    // counts, so a{1000} takes two nodes.
    if (_M_code.size() - __s == 1 &&
        (__op0 == _O_char || __op0 == _O_any || __op0 == _O_any_nl || __op0 == _O_class)) {
      _N __rep = _M_code[__s];
      __rep._M_op = _O_rep;
      __rep._M_flag = __greedy;
      __rep._M_a = __min;
      __rep._M_b = __max;
      _M_emit(_O_jmp);  // room for it
      // The original must move up before its slot is overwritten by the repeat node.
      _M_code[__s + 1] = _M_code[__s];
      _M_code[__s] = __rep;
      return;
    }
    vector<_N> __body(_M_code.begin() + static_cast<ptrdiff_t>(__s), _M_code.end());
    _M_code.resize(__s);
    // Resetting is needed only when the atom holds a capture, that is, when the range from
    // __caps_lo to _M_marks is not empty.
    bool __reset = _M_ecma && __caps_lo <= _M_prog._M_marks;
    // An unbounded repeat needs its mandatory copies plus one that loops: {2,} makes three.
    size_t __copies = __max < 0 ? size_t(__min) + 1 : size_t(__max);
    // Checked before anything is copied, as the inserts below bypass _M_emit. A copy brings at
    // most four extra nodes (split, setpos, reset, chkpos), and the fifth allows for the closing
    // jmp.
    if (__copies * (__body.size() + 5) >= __max_program - _M_code.size())
      _S_error(regex_constants::error_space);
    int __reg = static_cast<int>(_M_prog._M_regs++);
    _N __rs = _N();
    __rs._M_op = _O_reset;
    __rs._M_a = static_cast<int>(__caps_lo);
    __rs._M_b = static_cast<int>(_M_prog._M_marks + 1);
    // Mandatory copies run without a progress check, since they must be passed even when they
    // match nothing.
    for (int __i = 0; __i < __min; ++__i) {
      if (__reset) _M_code.push_back(__rs);
      _M_code.insert(_M_code.end(), __body.begin(), __body.end());
    }
    vector<size_t> __splits;
    size_t __loop = _M_code.size();
    int __optional = __max < 0 ? 1 : __max - __min;
    // Without the check, an unbounded loop over a body that can match nothing, as in (a*)*, could
    // go round for ever at one position.
    bool __nullable = __optional > 0 && _S_nullable(__body);
    for (int __i = 0; __i < __optional; ++__i) {
      __splits.push_back(_M_emit(_O_split));
      if (__nullable) _M_emit(_O_setpos, __reg);
      if (__reset) _M_code.push_back(__rs);
      _M_code.insert(_M_code.end(), __body.begin(), __body.end());
      if (__nullable) _M_emit(_O_chkpos, __reg);
    }
    if (__max < 0) {
      size_t __j = _M_emit(_O_jmp);
      // Negative offset back to the split, which decides anew on each round.
      _M_code[__j]._M_a = static_cast<int>(__loop) - static_cast<int>(__j);
    }
    size_t __exit = _M_code.size();
    // Every split leaves to the same exit, so skipping one optional copy skips the later ones too:
    // x{2,4} on a group gives x x (x (x)?)?.
    for (size_t __sp : __splits) {
      int __out = static_cast<int>(__exit - __sp);
      // The preferred path goes in _M_a. A greedy repeat enters the body first, a lazy one leaves
      // first.
      _M_code[__sp]._M_a = __greedy ? 1 : __out;
      _M_code[__sp]._M_b = __greedy ? __out : 1;
    }
  }

  // Whether the body can match without consuming a character: only then
  // does an optional iteration need the check that it made progress.
  static bool _S_nullable(const vector<_N>& __body) {
    vector<bool> __seen(__body.size() + 1, false);
    vector<size_t> __todo(1, 0);
    while (!__todo.empty()) {
      size_t __i = __todo.back();
      __todo.pop_back();
      // Jumps that leave the body count as reaching the end too; an empty body succeeds at once.
      if (__i >= __body.size()) return true;
      if (__seen[__i]) continue;
      __seen[__i] = true;
      const _N& __n = __body[__i];
      switch (__n._M_op) {
        case _O_char:
        case _O_any:
        case _O_any_nl:
        case _O_class:
          break;
        case _O_rep:
          // With a minimum of 0 both the repeat node and the character node after it can be
          // skipped, hence two steps. With a higher minimum the path must consume.
          if (__n._M_a == 0) __todo.push_back(__i + 2);
          break;
        case _O_split:
          __todo.push_back(__i + static_cast<size_t>(__n._M_a));
          __todo.push_back(__i + static_cast<size_t>(__n._M_b));
          break;
        case _O_jmp:
        // A lookahead consumes nothing, so its body is passed over through its offset.
        case _O_look:
          __todo.push_back(static_cast<size_t>(static_cast<ptrdiff_t>(__i) + __n._M_a));
          break;
        default:
          __todo.push_back(__i + 1);
      }
    }
    return false;
  }

  // A count of an interval; npos when there is no digit.
  int _M_count() {
    int __n = -1;
    while (_M_p != _M_end && _M_digit(*_M_p, 10) >= 0) {
      int __d = _M_digit(*_M_p++, 10);
      if (__n < 0) __n = 0;
      // Tests before multiplying, so the int cannot overflow. 107374182 followed by 4 gives
      // exactly 2^30 and passes; followed by 5 it is refused.
      if (__n > (__max_count - __d) / 10) _S_error(regex_constants::error_badbrace);
      __n = __n * 10 + __d;
    }
    return __n;
  }
  // After '{' (or "\{"): min, max and the closing brace.
  void _M_interval(bool __lazy_allowed) {
    if (_M_cur()._M_atom == _S_none) _S_error(regex_constants::error_badrepeat);
    int __min = _M_count();
    // The minimum is required, so {,5} is an error. Input that stops here reports error_brace, a
    // wrong character error_badbrace.
    if (__min < 0)
      _S_error(_M_p == _M_end ? regex_constants::error_brace : regex_constants::error_badbrace);
    int __max = __min;
    if (_M_is(',')) {
      ++_M_p;
      // No digits after the comma gives -1, which means unbounded: {2,} becomes 2 and -1, while
      // {2} keeps both counts at 2.
      __max = _M_count();
    }
    // The basic grammar closes an interval with \}, so the backslash is taken first.
    if (_M_basic) {
      if (!_M_is('\\'))
        _S_error(_M_p == _M_end ? regex_constants::error_brace : regex_constants::error_badbrace);
      ++_M_p;
    }
    if (!_M_is('}'))
      _S_error(_M_p == _M_end ? regex_constants::error_brace : regex_constants::error_badbrace);
    ++_M_p;
    // An unbounded maximum is negative and must not be compared with the minimum.
    if (__max >= 0 && __max < __min) _S_error(regex_constants::error_badbrace);
    _M_quantified(__min, __max, __lazy_allowed);
  }
  void _M_quantified(int __min, int __max, bool __lazy_allowed) {
    bool __greedy = true;
    // The ECMAScript tokens alone pass true here. In the POSIX grammars a '?' after a quantifier
    // is left for the next token.
    if (__lazy_allowed && _M_is('?')) {
      ++_M_p;
      __greedy = false;
    }
    _M_repeat(__min, __max, __greedy);
  }

  // ---- escapes ------------------------------------------------------------
  int _M_hex(int __n) {
    int __v = 0;
    for (int __i = 0; __i < __n; ++__i) {
      if (_M_p == _M_end) _S_error(regex_constants::error_escape);
      int __d = _M_digit(*_M_p++, 16);
      if (__d < 0) _S_error(regex_constants::error_escape);
      __v = __v * 16 + __d;
    }
    return __v;
  }
  // A character escape shared by ECMAScript outside and inside brackets;
  // false when __e is no such escape.
  bool _M_char_escape(_CharT __e, _CharT& __out) {
    switch (_S_ascii(__e)) {
      case 'f':
        __out = _CharT('\f');
        return true;
      case 'n':
        __out = _CharT('\n');
        return true;
      case 'r':
        __out = _CharT('\r');
        return true;
      case 't':
        __out = _CharT('\t');
        return true;
      case 'v':
        __out = _CharT('\v');
        return true;
      case 'c': {
        if (_M_p == _M_end) _S_error(regex_constants::error_escape);
        int __l = _S_ascii(*_M_p);
        if (!((__l >= 'a' && __l <= 'z') || (__l >= 'A' && __l <= 'Z')))
          _S_error(regex_constants::error_escape);
        ++_M_p;
        // Keeps the low five bits, so case does not matter: 'J' (74) and 'j' (106) both give 10.
        __out = _CharT(__l % 32);
        return true;
      }
      case 'x':
        __out = static_cast<_CharT>(_M_hex(2));
        return true;
      case 'u': {
        int __v = _M_hex(4);
        // A one-byte character cannot hold more than 0xff, so a larger value is refused instead of
        // being cut down.
        if (sizeof(_CharT) == 1 && __v > 0xff) _S_error(regex_constants::error_escape);
        __out = static_cast<_CharT>(__v);
        return true;
      }
      case '0':
        // \0 stands for the null character, but with a digit after it the escape is rejected.
        if (_M_p != _M_end && _M_digit(*_M_p, 10) >= 0) _S_error(regex_constants::error_escape);
        __out = _CharT();
        return true;
    }
    // Unknown letters and digits are left to the caller to reject, while other characters,
    // non-ASCII ones included, stand for themselves.
    if (_S_alnum(__e)) return false;
    __out = __e;
    return true;
  }
  // awk's escapes, inside and outside brackets.
  bool _M_awk_escape(_CharT __e, _CharT& __out) {
    switch (_S_ascii(__e)) {
      case '"':
      case '/':
      case '\\':
        __out = __e;
        return true;
      case 'a':
        __out = _CharT('\a');
        return true;
      case 'b':
        __out = _CharT('\b');
        return true;
      case 'f':
        __out = _CharT('\f');
        return true;
      case 'n':
        __out = _CharT('\n');
        return true;
      case 'r':
        __out = _CharT('\r');
        return true;
      case 't':
        __out = _CharT('\t');
        return true;
      case 'v':
        __out = _CharT('\v');
        return true;
    }
    int __d = _M_digit(__e, 8);
    if (__d < 0) return false;
    // One to three octal digits, the first already read: \101 goes 1, 8, 65, and a fourth digit
    // would be ordinary text.
    for (int __i = 1; __i < 3 && _M_p != _M_end && _M_digit(*_M_p, 8) >= 0; ++__i)
      __d = __d * 8 + _M_digit(*_M_p++, 8);
    __out = static_cast<_CharT>(__d);
    return true;
  }

  void _M_backref(unsigned __n) {
    if (_M_nosubs || __n == 0) _S_error(regex_constants::error_backref);
    // POSIX: the group must come first; ECMAScript checks at the end.
    if (!_M_ecma && __n > _M_prog._M_marks) _S_error(regex_constants::error_backref);
    // An ECMAScript pattern may name a group that opens later, so the number is only remembered
    // here.
    if (__n > _M_max_backref) _M_max_backref = __n;
    _M_atom(_M_emit(_O_backref, static_cast<int>(__n)));
  }

  // \b and \B emit assertions, which cannot be quantified; inside brackets \b is a backspace
  // instead, so that case is handled in _M_bracket_item.
  void _M_ecma_escape() {
    if (_M_p == _M_end) _S_error(regex_constants::error_escape);
    _CharT __e = *_M_p++;
    switch (_S_ascii(__e)) {
      case 'b':
        _M_emit(_O_wordb);
        _M_no_atom();
        return;
      case 'B':
        _M_emit(_O_nwordb);
        _M_no_atom();
        return;
      case 'd':
      case 'D':
      case 's':
      case 'S':
      case 'w':
      case 'W':
        _M_class_escape(static_cast<char>(_S_ascii(__e)));
        return;
    }
    int __d = _M_digit(__e, 10);
    // Zero is left out, so \0 goes on to the character escapes below.
    if (__d > 0) {
      unsigned __n = static_cast<unsigned>(__d);
      while (_M_p != _M_end && _M_digit(*_M_p, 10) >= 0) {
        __n = __n * 10 + static_cast<unsigned>(_M_digit(*_M_p++, 10));
        // Testing after each digit keeps the number small enough that the next multiplication
        // cannot wrap.
        if (__n > 100000) _S_error(regex_constants::error_backref);
      }
      _M_backref(__n);
      return;
    }
    _CharT __c;
    if (!_M_char_escape(__e, __c)) _S_error(regex_constants::error_escape);
    _M_char(__c);
  }

  // ---- bracket expressions --------------------------------------------
  // After "[:", "[." or "[=": the name up to the matching ":]", ".]", "=]".
  pair<const _CharT*, const _CharT*> _M_bracket_name(_CharT __delim) {
    const _CharT* __b = _M_p;
    for (; _M_p != _M_end && _M_p + 1 != _M_end; ++_M_p)
      if (*_M_p == __delim && _M_p[1] == _CharT(']')) {
        const _CharT* __e = _M_p;
        _M_p += 2;
        return pair<const _CharT*, const _CharT*>(__b, __e);
      }
    _S_error(regex_constants::error_brack);
  }

  enum _Item { _I_char, _I_set };
  // Reads one member. _I_char hands back a character in __c that may begin or end a range; _I_set
  // means the member was already added to __b and __c was not set.
  _Item _M_bracket_item(_Bracket<_CharT, _Traits>& __b, _CharT& __c) {
    if (_M_p == _M_end) _S_error(regex_constants::error_brack);
    _CharT __x = *_M_p++;
    if (__x == _CharT('[') && _M_p != _M_end &&
        (*_M_p == _CharT(':') || *_M_p == _CharT('.') || *_M_p == _CharT('='))) {
      _CharT __kind = *_M_p++;
      pair<const _CharT*, const _CharT*> __name = _M_bracket_name(__kind);
      if (__kind == _CharT(':')) {
        _Class __m = _M_tr.lookup_classname(__name.first, __name.second, _M_prog._M_icase);
        if (__m == _Class()) _S_error(regex_constants::error_ctype);
        __b._M_class |= __m;
        return _I_set;
      }
      _String __s = _M_tr.lookup_collatename(__name.first, __name.second);
      // Refuses unknown names and collating elements of more than one character, since the set is
      // tested one character at a time.
      if (__s.size() != 1) _S_error(regex_constants::error_collate);
      if (__kind == _CharT('.')) {
        __c = __s[0];
        return _I_char;
      }
      // An equivalence class is stored as its primary sort key; _M_compute compares a character's
      // own primary key with it.
      _String __k = _M_tr.transform_primary(__s.begin(), __s.end());
      if (__k.empty()) _S_error(regex_constants::error_collate);
      __b._M_equiv.push_back(__k);
      return _I_set;
    }
    // In the basic and extended grammars, grep and egrep included, a backslash inside brackets is
    // an ordinary character and falls through.
    if (__x == _CharT('\\') && (_M_ecma || _M_awk)) {
      if (_M_p == _M_end) _S_error(regex_constants::error_escape);
      _CharT __e = *_M_p++;
      if (_M_awk) {
        if (!_M_awk_escape(__e, __c)) {
          if (_S_alnum(__e)) _S_error(regex_constants::error_escape);
          __c = __e;
        }
        return _I_char;
      }
      switch (_S_ascii(__e)) {
        case 'd':
        case 's':
        case 'w':
          __b._M_class |= _M_class_of(static_cast<char>(_S_ascii(__e)));
          return _I_set;
        case 'D':
        case 'S':
        case 'W':
          __b._M_neg_classes.push_back(_M_class_of(static_cast<char>(_S_ascii(__e) | 0x20)));
          return _I_set;
        case 'b':
          __c = _CharT('\b');
          return _I_char;
      }
      if (!_M_char_escape(__e, __c)) _S_error(regex_constants::error_escape);
      return _I_char;
    }
    __c = __x;
    return _I_char;
  }

  void _M_bracket() {
    size_t __idx;
    _M_new_set(__idx);
    // The set is rebuilt through its index: items may grow the vector.
    _Bracket<_CharT, _Traits> __b = _M_prog._M_sets[__idx];
    if (_M_is('^')) {
      ++_M_p;
      __b._M_neg = true;
    }
    for (bool __first = true;; __first = false) {
      if (_M_p == _M_end) _S_error(regex_constants::error_brack);
      // In ECMAScript a bracket may close at once, so [] matches nothing and [^] anything.
      // Elsewhere a first ']', even after '^', is a member.
      if (*_M_p == _CharT(']') && (!__first || _M_ecma)) {
        ++_M_p;
        break;
      }
      _CharT __lo = _CharT();
      if (__first && !_M_ecma && *_M_p == _CharT(']')) {
        ++_M_p;
        __lo = _CharT(']');
      } else if (_M_bracket_item(__b, __lo) == _I_set) {
        // A class or equivalence class cannot begin a range: [\d-z] is an error, but in [\d-] the
        // hyphen stands just before the bracket and is a literal.
        if (_M_is('-') && _M_p + 1 != _M_end && _M_p[1] != _CharT(']'))
          _S_error(regex_constants::error_range);
        continue;
      }
      // A hyphen makes a range unless it comes just before the closing bracket, so [a-] holds two
      // characters.
      if (_M_is('-') && _M_p + 1 != _M_end && _M_p[1] != _CharT(']')) {
        ++_M_p;
        _CharT __hi;
        if (_M_bracket_item(__b, __hi) != _I_char) _S_error(regex_constants::error_range);
        if (_M_prog._M_collate) {
          // Under collate the order of the ends is decided by the locale's sort keys, not by code
          // units.
          _String __klo = _M_tr.transform(&__lo, &__lo + 1);
          _String __khi = _M_tr.transform(&__hi, &__hi + 1);
          if (__khi < __klo) _S_error(regex_constants::error_range);
          __b._M_coll_ranges.push_back(pair<_String, _String>(__klo, __khi));
        } else {
          if (__code_unit(__hi) < __code_unit(__lo)) _S_error(regex_constants::error_range);
          __b._M_ranges.push_back(pair<_CharT, _CharT>(__lo, __hi));
        }
        continue;
      }
      // Single characters are folded only once it is clear that they start no range, because range
      // ends are kept as written.
      __b._M_chars.push_back(_M_fold(__lo));
    }
    _M_prog._M_sets[__idx] = __b;
    _M_atom(_M_emit(_O_class, static_cast<int>(__idx)));
  }

  // ---- the grammars -------------------------------------------------------
  void _M_ecma_token() {
    _CharT __c = *_M_p++;
    switch (_S_ascii(__c)) {
      case '|':
        _M_alternative();
        return;
      case '(':
        if (_M_is('?')) {
          ++_M_p;
          if (_M_is(':'))
            _M_open(_K_group);
          else if (_M_is('='))
            _M_open(_K_look);
          else if (_M_is('!'))
            _M_open(_K_neglook);
          else
            _S_error(regex_constants::error_paren);
          // _M_open does not touch the pattern, so the ':', '=' or '!' is stepped over here for
          // the three kinds.
          ++_M_p;
        } else {
          _M_open(_K_capture);
        }
        return;
      case ')':
        _M_close();
        return;
      case '*':
        _M_quantified(0, -1, true);
        return;
      case '+':
        _M_quantified(1, -1, true);
        return;
      case '?':
        _M_quantified(0, 1, true);
        return;
      case '{':
        _M_interval(true);
        return;
      case '^':
        _M_emit(_O_bol);
        _M_no_atom();
        return;
      case '$':
        _M_emit(_O_eol);
        _M_no_atom();
        return;
      case '.':
        _M_atom(_M_emit(_O_any_nl));
        return;
      case '[':
        _M_bracket();
        return;
      case '\\':
        _M_ecma_escape();
        return;
    }
    _M_char(__c);
  }

  // Shared by the POSIX grammars. In the basic ones the escaped forms of ( ) and { are the
  // operators, and their plain forms are text.
  void _M_posix_escape() {
    if (_M_p == _M_end) _S_error(regex_constants::error_escape);
    _CharT __e = *_M_p++;
    int __a = _S_ascii(__e);
    if (_M_basic) {
      if (__a == '(') return _M_open(_K_capture);
      if (__a == ')') return _M_close();
      if (__a == '{') return _M_interval(false);
      if (__a == '}') _S_error(regex_constants::error_brace);
    }
    if (_M_awk) {
      // awk has no back references: digits after a backslash are read as octal.
      _CharT __c;
      if (_M_awk_escape(__e, __c)) return _M_char(__c);
    } else if (__a >= '1' && __a <= '9') {
      return _M_backref(static_cast<unsigned>(__a - '0'));
    }
    if (_S_alnum(__e)) _S_error(regex_constants::error_escape);
    _M_char(__e);
  }

  void _M_bre_token() {
    bool __after_open = _M_after_open;
    _CharT __c = *_M_p++;
    switch (_S_ascii(__c)) {
      case '\\':
        _M_posix_escape();
        return;
      case '*':
        if (_M_cur()._M_atom == _S_none) {
          // In a** the first star clears the atom and sets _M_after_quant, so the second arrives
          // here. In ^* the anchor leaves the flag clear and the star is a literal.
          if (_M_after_quant) _S_error(regex_constants::error_badrepeat);
          break;  // literal at the start of the pattern or of a group
        }
        _M_quantified(0, -1, false);
        return;
      case '^':
        // An anchor at the start of the pattern, a group or a line; in a^b it is text.
        if (!__after_open) break;
        _M_emit(_O_bol);
        _M_no_atom();
        return;
      case '$':
        // An anchor only at the end of the pattern, before \) or, in grep, before a newline; in
        // a$b it is text.
        if (_M_p != _M_end &&
            !(_M_p + 1 != _M_end && *_M_p == _CharT('\\') && _M_p[1] == _CharT(')')) &&
            !(_M_newline_alt && *_M_p == _CharT('\n')))
          break;
        _M_emit(_O_eol);
        _M_no_atom();
        return;
      case '.':
        _M_atom(_M_emit(_O_any));
        return;
      case '[':
        _M_bracket();
        return;
      case '\n':
        if (_M_newline_alt) return _M_alternative();
        break;
    }
    _M_char(__c);
  }

  // Unlike the basic grammar, '^' and '$' are anchors wherever they stand, and a quantifier with
  // nothing to repeat is an error, not a literal.
  void _M_ere_token() {
    _CharT __c = *_M_p++;
    switch (_S_ascii(__c)) {
      case '\\':
        _M_posix_escape();
        return;
      case '(':
        _M_open(_K_capture);
        return;
      case ')':
        _M_close();
        return;
      case '|':
        _M_alternative();
        return;
      case '*':
        _M_quantified(0, -1, false);
        return;
      case '+':
        _M_quantified(1, -1, false);
        return;
      case '?':
        _M_quantified(0, 1, false);
        return;
      case '{':
        _M_interval(false);
        return;
      case '^':
        _M_emit(_O_bol);
        _M_no_atom();
        return;
      case '$':
        _M_emit(_O_eol);
        _M_no_atom();
        return;
      case '.':
        _M_atom(_M_emit(_O_any));
        return;
      case '[':
        _M_bracket();
        return;
      case '\n':
        // In egrep a newline separates alternatives just as '|' does; in the other grammars
        // handled here it is text.
        if (_M_newline_alt) return _M_alternative();
        break;
    }
    _M_char(__c);
  }

 public:
  _Compiler(const _CharT* __b, const _CharT* __e, _Flags __f, const _Traits& __tr,
            _Program<_CharT, _Traits>& __prog)
      : _M_p(__b),
        _M_end(__e),
        _M_tr(__tr),
        _M_prog(__prog),
        _M_code(__prog._M_code),
        _M_flags(__f) {
    using namespace regex_constants;
    _M_basic = _S_has(__f, basic | grep);
    _M_awk = _S_has(__f, awk);
    _M_newline_alt = _S_has(__f, grep | egrep);
    // ECMAScript is what remains when no POSIX grammar flag is given.
    _M_ecma = !_S_has(__f, basic | extended | awk | grep | egrep);
    _M_nosubs = _S_has(__f, nosubs);
    _M_after_open = true;
    _M_after_quant = false;
    __prog._M_icase = _S_has(__f, icase);
    __prog._M_collate = _S_has(__f, regex_constants::collate);
    __prog._M_posix = !_M_ecma;
    __prog._M_multiline = _M_ecma && _S_has(__f, _S_multiline);
    // Must come after _M_icase is set, because _M_class_of passes that flag to the traits.
    __prog._M_word = _M_class_of('w');
  }

  // The top frame is opened like a group but joined here without _M_close, which would refuse it.
  // An empty pattern yields a single _O_match node.
  void _M_compile() {
    _M_open(_K_top);
    while (_M_p != _M_end) {
      if (_M_ecma)
        _M_ecma_token();
      else if (_M_basic)
        _M_bre_token();
      else
        _M_ere_token();
    }
    // More than one frame left means a group was never closed.
    if (_M_frames.size() != 1) _S_error(regex_constants::error_paren);
    _M_join(_M_frames.back());
    _M_emit(_O_match);
    // The capture count is final only now, so a forward reference such as \1(a) passes and \2(a)
    // fails.
    if (_M_max_backref > _M_prog._M_marks) _S_error(regex_constants::error_backref);
    // Done last, when the sets have their full contents, and once per set.
    for (size_t __i = 0; __i < _M_prog._M_sets.size(); ++__i) _M_prog._M_sets[__i]._M_cache(_M_tr);
  }
};

}  // namespace __regex
}  // namespace std

#endif
