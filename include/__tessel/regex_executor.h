// The regex matcher: runs a compiled program over [first, last) by
// backtracking, with its choice points and undo records on a heap stack
// (never the call stack). ECMAScript takes the first match in priority
// order; the POSIX grammars explore every path from a start and keep the
// longest. Work and stack are bounded: past the bounds the match throws
// regex_error(error_complexity) or regex_error(error_stack).
#ifndef _TESSEL_REGEX_EXECUTOR_H
#define _TESSEL_REGEX_EXECUTOR_H

#include <__tessel/config.h>
#include <__tessel/functexcept.h>
#include <__tessel/iterator_base.h>
#include <__tessel/regex_compiler.h>
#include <cstddef>
#include <vector>

#ifndef _TESSEL_REGEX_STEPS
// Steps one search may take: this many, plus 256 per character of the subject.
#define _TESSEL_REGEX_STEPS (size_t(1) << 24)
#endif
#ifndef _TESSEL_REGEX_STACK
// Backtracking records one match may hold (each a few words).
#define _TESSEL_REGEX_STACK (size_t(1) << 22)
#endif

namespace std {
namespace __regex {

// An unmatched capture holds the end of the subject in both iterators. Objects are
// brace-initialized, so the order of the members matters.
template <class _BiIter>
struct _Capture {
  _BiIter _M_first;
  _BiIter _M_second;
  bool _M_matched;
};

// Needs bidirectional iterators, since greedy loops and the line and word tests step backwards.
// The program and traits are held by reference and must outlive the executor. _M_match and
// _M_search call _M_run, which interprets the nodes and turns to _M_backtrack on each failure; the
// caller then reads _M_caps.
template <class _BiIter, class _CharT, class _Traits>
class _Executor {
  typedef _Program<_CharT, _Traits> _Prog;
  typedef _Node<_CharT> _N;
  typedef regex_constants::match_flag_type _Flags;

  // Choice, greedy and lazy records are places to resume; open, cap and reg records restore an old
  // value. A look record marks where a lookahead began, and resumes only if that lookahead is
  // negative.
  enum _Kind { _E_choice, _E_open, _E_cap, _E_reg, _E_look, _E_greedy, _E_lazy };
  // The fields depend on the kind. _M_idx is a node index for choice, look, greedy and lazy, and a
  // slot number for open, cap and reg. _M_n is the repeat count of a greedy or lazy record and the
  // old matched flag of a cap record.
  struct _Entry {
    _Kind _M_kind;
    int _M_idx;
    _BiIter _M_p1;
    _BiIter _M_p2;
    size_t _M_n;
  };

  const _Prog& _M_prog;
  const _Traits& _M_tr;
  const _N* _M_code;
  _BiIter _M_first;
  _BiIter _M_last;
  _Flags _M_flags;
  bool _M_whole;
  // Not reset between start positions, so the budget covers a whole search and not each attempt.
  size_t _M_steps;
  size_t _M_budget;
  vector<_Entry> _M_stack;
  // Start of each group that has been entered. It moves into _M_caps when the group closes, so
  // until then a back reference sees the group's previous capture.
  vector<_BiIter> _M_open;
  vector<_BiIter> _M_regs;
  vector<_Capture<_BiIter> > _M_best;
  // Read only when _M_best is not empty, and set together with it, so it needs no initial value.
  size_t _M_best_len;

 public:
  // The result, valid after a match or search returned true. Slot 0 is the whole match, the others
  // are the groups.
  vector<_Capture<_BiIter> > _M_caps;

  _Executor(const _Prog& __p, const _Traits& __tr, _BiIter __first, _BiIter __last, _Flags __f,
            bool __whole)
      : _M_prog(__p),
        _M_tr(__tr),
        _M_code(__p._M_code.data()),
        _M_first(__first),
        _M_last(__last),
        _M_flags(__f),
        _M_whole(__whole),
        _M_steps(0) {
    size_t __n = static_cast<size_t>(std::distance(__first, __last));
    // A subject of 1000 characters gets 16777216 + 256000 steps with the default setting. The
    // length test keeps the product from overflowing; longer subjects get a quarter of the size_t
    // range.
    _M_budget = _TESSEL_REGEX_STEPS + (__n < (size_t(-1) >> 10) ? __n * 256 : size_t(-1) >> 2);
    _Capture<_BiIter> __none = {__last, __last, false};
    _M_caps.assign(__p._M_marks + 1, __none);
    _M_open.assign(__p._M_marks + 1, __last);
    _M_regs.assign(__p._M_regs, __last);
  }

  // Tries the first position only. Whether the match must also reach the end was settled by the
  // constructor's __whole.
  bool _M_match() { return _M_run(_M_first); }

  bool _M_search() {
    const _N& __n0 = _M_code[0];
    // A program that opens with a plain character can skip starts that hold another one. Under
    // icase or collate a raw comparison could skip valid starts, and match_continuous forbids
    // moving the start at all.
    bool __literal = __n0._M_op == _O_char && !_M_prog._M_icase && !_M_prog._M_collate &&
                     !(_M_flags & regex_constants::match_continuous);
    // Without multiline, a leading line-start test can hold at the first position only, so one
    // attempt is enough.
    bool __anchored = __n0._M_op == _O_bol && !_M_prog._M_multiline;
    for (_BiIter __s = _M_first;; ++__s) {
      if (__literal)
        while (__s != _M_last && !(*__s == __n0._M_ch)) ++__s;
      if (_M_run(__s)) return true;
      // Tested after the attempt, so that an empty match at the end is still found: a subject of 3
      // characters has 4 possible starts.
      if (__s == _M_last || (_M_flags & regex_constants::match_continuous) || __anchored)
        return false;
    }
  }

 private:
  [[noreturn]] static void _S_error(regex_constants::error_type __e) { __throw_regex_error(__e); }

  void _M_push(_Kind __k, int __idx, _BiIter __p1, _BiIter __p2 = _BiIter(), size_t __n = 0) {
    // Every record goes through here, which makes this the one place that bounds the stack's
    // memory.
    if (_M_stack.size() >= _TESSEL_REGEX_STACK) _S_error(regex_constants::error_stack);
    _Entry __e = {__k, __idx, __p1, __p2, __n};
    _M_stack.push_back(__e);
  }
  void _M_tick(size_t __n = 1) {
    _M_steps += __n;
    if (_M_steps > _M_budget) _S_error(regex_constants::error_complexity);
  }

  // For back references: both characters come from the subject, so both are translated.
  bool _M_same(_CharT __a, _CharT __b) const {
    if (_M_prog._M_icase) return _M_tr.translate_nocase(__a) == _M_tr.translate_nocase(__b);
    if (_M_prog._M_collate) return _M_tr.translate(__a) == _M_tr.translate(__b);
    return __a == __b;
  }
  // One character against a single-character node.
  bool _M_single(const _N& __n, _CharT __c) const {
    switch (__n._M_op) {
      case _O_char:
        // Only the subject's character is translated. The node's character is compared as stored,
        // so the program must already hold it in translated form.
        if (_M_prog._M_icase) return _M_tr.translate_nocase(__c) == __n._M_ch;
        if (_M_prog._M_collate) return _M_tr.translate(__c) == __n._M_ch;
        return __c == __n._M_ch;
      case _O_any:
        return true;
      case _O_any_nl:
        return !__is_line_terminator(__c);
      case _O_class:
        return _M_prog._M_sets[static_cast<size_t>(__n._M_a)]._M_matches(__c, _M_tr);
      default:
        return false;
    }
  }

  bool _M_prev_available(_BiIter __pos) const {
    return __pos != _M_first || (_M_flags & regex_constants::match_prev_avail);
  }
  bool _M_at_bol(_BiIter __pos) const {
    // At the first position with no character before it, match_not_bol alone decides. With
    // match_prev_avail the test falls through to the multiline check, which reads the character
    // before.
    if (__pos == _M_first && !(_M_flags & regex_constants::match_prev_avail))
      return !(_M_flags & regex_constants::match_not_bol);
    if (!_M_prog._M_multiline) return false;
    _BiIter __q = __pos;
    return __is_line_terminator(*--__q);
  }
  bool _M_at_eol(_BiIter __pos) const {
    if (__pos == _M_last) return !(_M_flags & regex_constants::match_not_eol);
    return _M_prog._M_multiline && __is_line_terminator(*__pos);
  }
  bool _M_is_word(_CharT __c) const { return _M_tr.isctype(__c, _M_prog._M_word); }
  // A boundary lies where exactly one of the two neighbours is a word character; a missing
  // neighbour counts as a non-word one. In "ab" positions 0 and 2 are boundaries and 1 is not.
  bool _M_at_wordb(_BiIter __pos) const {
    bool __prev = false;
    if (_M_prev_available(__pos)) {
      _BiIter __q = __pos;
      __prev = _M_is_word(*--__q);
    } else if (_M_flags & regex_constants::match_not_bow) {
      return false;
    }
    if (__pos == _M_last) return __prev && !(_M_flags & regex_constants::match_not_eow);
    return __prev != _M_is_word(*__pos);
  }

  // Saves the old capture before overwriting it, so that backtracking past this point brings it
  // back.
  void _M_set_cap(size_t __k, _BiIter __f, _BiIter __s, bool __m) {
    _Capture<_BiIter>& __c = _M_caps[__k];
    _M_push(_E_cap, static_cast<int>(__k), __c._M_first, __c._M_second, __c._M_matched);
    __c._M_first = __f;
    __c._M_second = __s;
    __c._M_matched = __m;
  }

  // Applies an undo record; false for a record that undoes nothing.
  bool _M_undo(const _Entry& __e) {
    switch (__e._M_kind) {
      case _E_open:
        _M_open[static_cast<size_t>(__e._M_idx)] = __e._M_p1;
        return true;
      case _E_reg:
        _M_regs[static_cast<size_t>(__e._M_idx)] = __e._M_p1;
        return true;
      case _E_cap: {
        _Capture<_BiIter>& __c = _M_caps[static_cast<size_t>(__e._M_idx)];
        __c._M_first = __e._M_p1;
        __c._M_second = __e._M_p2;
        __c._M_matched = __e._M_n != 0;
        return true;
      }
      default:
        return false;
    }
  }

  // Undoes records down to a choice point and resumes there; false when
  // the stack is spent.
  bool _M_backtrack(size_t& __pc, _BiIter& __pos) {
    while (!_M_stack.empty()) {
      // Unwinding counts as work too, so long undo chains use up the budget.
      _M_tick();
      _Entry& __e = _M_stack.back();
      switch (__e._M_kind) {
        case _E_choice:
          __pc = static_cast<size_t>(__e._M_idx);
          __pos = __e._M_p1;
          _M_stack.pop_back();
          return true;
        case _E_open:
        case _E_cap:
        case _E_reg:
          _M_undo(__e);
          break;
        case _E_look:
          // The body of the lookahead failed: a negative one holds.
          if (_M_code[__e._M_idx]._M_flag) {
            // _M_a is the distance from the lookahead node to the code after its body. The
            // position returns to where the lookahead started, as it consumes nothing.
            __pc = static_cast<size_t>(__e._M_idx + _M_code[__e._M_idx]._M_a);
            __pos = __e._M_p1;
            _M_stack.pop_back();
            return true;
          }
          // A positive lookahead whose body has run out of choices fails as a whole: its record is
          // dropped and unwinding goes on below it.
          break;
        case _E_greedy: {
          // Give one character back.
          __pos = --__e._M_p1;
          // Resumes after the loop node and the single-character node that it repeats.
          __pc = static_cast<size_t>(__e._M_idx) + 2;
          // The record stays while more can be given back. With a minimum of 1 and 3 characters
          // taken, the first visit leaves 2 and keeps the record, the second leaves 1 and removes
          // it.
          if (--__e._M_n <= static_cast<size_t>(_M_code[__e._M_idx]._M_a)) _M_stack.pop_back();
          return true;
        }
        case _E_lazy: {
          const _N& __r = _M_code[__e._M_idx];
          // A lazy loop grows by one character per visit, and only if the next one fits; otherwise
          // the record is dropped.
          if (__e._M_p1 != _M_last && _M_single(_M_code[__e._M_idx + 1], *__e._M_p1)) {
            __pos = ++__e._M_p1;
            __pc = static_cast<size_t>(__e._M_idx) + 2;
            // An upper bound below zero means unbounded, and then the count is not kept up. With a
            // bound of 2 and a count of 0, the second visit reaches 2 and removes the record.
            if (__r._M_b >= 0 && ++__e._M_n >= static_cast<size_t>(__r._M_b)) _M_stack.pop_back();
            return true;
          }
          break;
        }
      }
      _M_stack.pop_back();
    }
    return false;
  }

  // Returns true to end the run. False makes _M_run treat the match as a failure, which drives the
  // search on through the remaining paths.
  bool _M_accept(_BiIter __start, _BiIter __pos) {
    _Capture<_BiIter>& __c = _M_caps[0];
    __c._M_first = __start;
    __c._M_second = __pos;
    __c._M_matched = true;
    // The longest match need not be sought if the match has to span the whole subject, since all
    // candidates are then equally long, or if the caller accepts any match.
    if (!_M_prog._M_posix || _M_whole || (_M_flags & regex_constants::match_any)) return true;
    // POSIX: keep the longest; among equals, the first found.
    size_t __len = static_cast<size_t>(std::distance(__start, __pos));
    if (_M_best.empty() || __len > _M_best_len) {
      _M_best = _M_caps;
      _M_best_len = __len;
    }
    return false;
  }

  // Tries one start position. Captures and both stores are cleared first, as an earlier attempt
  // may have left records behind; the step count carries on.
  bool _M_run(_BiIter __start) {
    _M_stack.clear();
    _M_best.clear();
    for (size_t __i = 0; __i < _M_caps.size(); ++__i) {
      _M_caps[__i]._M_first = _M_caps[__i]._M_second = _M_last;
      _M_caps[__i]._M_matched = false;
    }
    size_t __pc = 0;
    _BiIter __pos = __start;
    for (;;) {
      _M_tick();
      const _N& __n = _M_code[__pc];
      bool __ok = true;
      switch (__n._M_op) {
        case _O_char:
        case _O_any:
        case _O_any_nl:
        case _O_class:
          if (__pos == _M_last || !_M_single(__n, *__pos)) {
            __ok = false;
          } else {
            ++__pos;
            ++__pc;
          }
          break;
        case _O_bol:
          __ok = _M_at_bol(__pos);
          // Moving on even after a failed test does no harm: _M_backtrack sets a new __pc, or the
          // run ends.
          ++__pc;
          break;
        case _O_eol:
          __ok = _M_at_eol(__pos);
          ++__pc;
          break;
        case _O_wordb:
          __ok = _M_at_wordb(__pos);
          ++__pc;
          break;
        case _O_nwordb:
          __ok = !_M_at_wordb(__pos);
          ++__pc;
          break;
        case _O_open: {
          size_t __k = static_cast<size_t>(__n._M_a);
          _M_push(_E_open, __n._M_a, _M_open[__k]);
          _M_open[__k] = __pos;
          ++__pc;
          break;
        }
        case _O_close: {
          size_t __k = static_cast<size_t>(__n._M_a);
          _M_set_cap(__k, _M_open[__k], __pos, true);
          ++__pc;
          break;
        }
        case _O_split:
          // Both branches are offsets from this node. The _M_a branch runs first and _M_b waits on
          // the stack, so _M_a has priority.
          _M_push(_E_choice, static_cast<int>(__pc) + __n._M_b, __pos);
          __pc += static_cast<size_t>(__n._M_a);
          break;
        case _O_jmp:
          // The offset may be negative for a jump back to a loop's head, hence the signed
          // arithmetic.
          __pc = static_cast<size_t>(static_cast<ptrdiff_t>(__pc) + __n._M_a);
          break;
        case _O_backref: {
          const _Capture<_BiIter>& __c = _M_caps[static_cast<size_t>(__n._M_a)];
          ++__pc;
          if (!__c._M_matched) {
            // ECMAScript: a group that took no part matches the empty string.
            __ok = !_M_prog._M_posix;
            break;
          }
          // Compares the captured text character by character, each costing a step. An empty
          // capture succeeds at once without moving.
          for (_BiIter __i = __c._M_first; __ok && __i != __c._M_second; ++__i) {
            _M_tick();
            if (__pos == _M_last || !_M_same(*__i, *__pos))
              __ok = false;
            else
              ++__pos;
          }
          break;
        }
        case _O_look:
          // Marks the stack height and the position at which the body starts. _O_look_end searches
          // for this mark, so it must be pushed before any record of the body.
          _M_push(_E_look, static_cast<int>(__pc), __pos);
          ++__pc;
          break;
        case _O_look_end: {
          // The topmost look record belongs to this lookahead, because an inner one that has
          // finished has already removed its own.
          size_t __m = _M_stack.size();
          while (_M_stack[--__m]._M_kind != _E_look) _M_tick();
          // A copy, since the compaction below may overwrite this slot and the resize may cut it
          // off.
          const _Entry __mark = _M_stack[__m];
          const _N& __l = _M_code[__mark._M_idx];
          if (!__l._M_flag) {
            // Matched: no backtracking into it, but keep the undo records of
            // the captures it set.
            size_t __w = __m;
            // With the mark in slot 4 followed by open, choice and cap records, open moves to slot
            // 4, cap to slot 5, and the size becomes 6. Dropping the undo records as well would
            // leave stale captures after a later backtrack.
            for (size_t __i = __m + 1; __i < _M_stack.size(); ++__i) {
              _Kind __k = _M_stack[__i]._M_kind;
              if (__k == _E_open || __k == _E_cap || __k == _E_reg) _M_stack[__w++] = _M_stack[__i];
            }
            _M_stack.resize(__w);
            __pos = __mark._M_p1;
            __pc = static_cast<size_t>(__mark._M_idx + __l._M_a);
          } else {
            // Matched inside a negative lookahead: undo it all, then fail.
            while (_M_stack.size() > __m + 1) {
              _M_undo(_M_stack.back());
              _M_stack.pop_back();
            }
            // Removes the mark before failing; if it stayed, _M_backtrack would take it for a body
            // that failed and let the negative lookahead succeed.
            _M_stack.pop_back();
            __ok = false;
          }
          break;
        }
        case _O_setpos: {
          size_t __r = static_cast<size_t>(__n._M_a);
          // Remembers the position where a loop iteration starts, for _O_chkpos to compare with.
          // The old value goes on the stack so that backtracking restores it.
          _M_push(_E_reg, __n._M_a, _M_regs[__r]);
          _M_regs[__r] = __pos;
          ++__pc;
          break;
        }
        case _O_chkpos:
          // An optional iteration that consumed nothing ends the loop.
          __ok = __pos != _M_regs[static_cast<size_t>(__n._M_a)];
          ++__pc;
          break;
        case _O_reset:
          // Clears captures _M_a up to but not including _M_b. Those already unmatched are
          // skipped, which saves undo records.
          for (int __k = __n._M_a; __k < __n._M_b; ++__k)
            if (_M_caps[static_cast<size_t>(__k)]._M_matched)
              _M_set_cap(static_cast<size_t>(__k), _M_last, _M_last, false);
          ++__pc;
          break;
        // Repeats the single-character node that follows without one record per character: a whole
        // run needs at most one record. Greedy takes as many as it can up front, lazy just the
        // minimum.
        case _O_rep: {
          const _N& __one = _M_code[__pc + 1];
          size_t __min = static_cast<size_t>(__n._M_a);
          size_t __max = __n._M_b < 0 ? size_t(-1) : static_cast<size_t>(__n._M_b);
          size_t __cnt = 0;
          _BiIter __p = __pos;
          size_t __want = __n._M_flag ? __max : __min;
          while (__cnt < __want && __p != _M_last && _M_single(__one, *__p)) {
            ++__p;
            ++__cnt;
          }
          // Charged in one go after the scan, so the cost still grows with the characters read.
          _M_tick(__cnt);
          if (__cnt < __min) {
            __ok = false;
            break;
          }
          // At the minimum there is nothing to give back, so no record is pushed.
          if (__n._M_flag && __cnt > __min)
            _M_push(_E_greedy, static_cast<int>(__pc), __p, _BiIter(), __cnt);
          // At the maximum a lazy loop cannot grow, so no record is needed. For a minimum of 2 and
          // a maximum of 5 it starts at 2 and leaves a record that may add up to 3 more.
          if (!__n._M_flag && __cnt < __max)
            _M_push(_E_lazy, static_cast<int>(__pc), __p, _BiIter(), __cnt);
          __pos = __p;
          __pc += 2;
          break;
        }
        case _O_match:
          // Reaching the end of the program is not enough: a match that stops short of a required
          // end, or is empty under match_not_null, fails here and the other paths get their turn.
          if ((_M_whole && __pos != _M_last) ||
              ((_M_flags & regex_constants::match_not_null) && __pos == __start))
            __ok = false;
          else if (_M_accept(__start, __pos))
            return true;
          else
            __ok = false;
          break;
      }
      // All failures meet here. When no choice is left, a POSIX run may still have a stored
      // candidate, and an empty _M_best means that there was none.
      if (!__ok && !_M_backtrack(__pc, __pos)) {
        if (_M_best.empty()) return false;
        // Unwinding has changed _M_caps since the best match was stored, so the stored copy takes
        // its place.
        _M_caps.swap(_M_best);
        return true;
      }
    }
  }
};

}  // namespace __regex
}  // namespace std

#endif
