// Debug mode's error formatter: the checks of safe containers and
// iterators build one with the failing call's place, a message id and the
// objects involved, and _M_error() prints the diagnosis to standard error
// and aborts.
#ifndef _TESSEL_DEBUG_FORMATTER_H
#define _TESSEL_DEBUG_FORMATTER_H

#include <__tessel/config.h>
#include <stddef.h>
#include <typeinfo>

// A type's descriptor for a report, or none without run-time type
// information.
#ifdef __GXX_RTTI
#define _TESSEL_DEBUG_TYPE(_Tp) (&typeid(_Tp))
#else
// The cast gives the null the same pointer type as the typeid form, so callers compile alike in
// both modes; a report then has to cope with a null descriptor.
#define _TESSEL_DEBUG_TYPE(_Tp) (static_cast<const std::type_info*>(nullptr))
#endif

namespace __zarn_debug {

// Message ids: index into the library's table of texts.
enum _Debug_msg_id {
  // Ids count up from 0 here, so __msg_splice_alloc is 17 and __msg_irreflexive_ordering 52. The
  // numbers are compiled into the programs that use these checks, while the texts are in the
  // library, so a new id belongs at the end: one put in the middle would shift all later ids to
  // the wrong text.
  __msg_valid_range,
  __msg_insert_singular,
  __msg_insert_different,
  __msg_erase_bad,
  __msg_erase_different,
  __msg_subscript_oob,
  __msg_empty,
  __msg_unpartitioned,
  __msg_unpartitioned_pred,
  __msg_unsorted,
  __msg_unsorted_pred,
  __msg_not_heap,
  __msg_not_heap_pred,
  __msg_bad_bitset_write,
  __msg_bad_bitset_read,
  __msg_bad_bitset_flip,
  __msg_self_splice,
  __msg_splice_alloc,
  __msg_splice_bad,
  __msg_splice_other,
  __msg_splice_overlap,
  __msg_init_singular,
  __msg_init_copy_singular,
  __msg_init_const_singular,
  __msg_copy_singular,
  __msg_bad_deref,
  __msg_bad_inc,
  __msg_bad_dec,
  __msg_iter_subscript_oob,
  __msg_advance_oob,
  __msg_retreat_oob,
  __msg_iter_compare_bad,
  __msg_compare_different,
  __msg_iter_order_bad,
  __msg_order_different,
  __msg_distance_bad,
  __msg_distance_different,
  __msg_deref_istream,
  __msg_inc_istream,
  __msg_output_ostream,
  __msg_deref_istreambuf,
  __msg_inc_istreambuf,
  __msg_insert_after_end,
  __msg_erase_after_bad,
  __msg_valid_range2,
  __msg_local_iter_compare_bad,
  __msg_non_empty_range,
  __msg_self_move_assign,
  __msg_bucket_index_oob,
  __msg_valid_load_factor,
  __msg_equal_allocs,
  __msg_insert_range_from_self,
  __msg_irreflexive_ordering
};

// Collects what a failed check knows and turns it into one report. A check constructs it with the
// place of the call, picks the text with _M_message, chains calls that each fill one parameter
// slot, and ends with _M_error, which does not return. The chained calls are const and return the
// same object by const reference, which is why the slots, their count and the text are mutable.
// Names, strings and addresses are stored as bare pointers, so what they point to has to live
// until the report is printed.
class _Error_formatter {
 public:
  // The unknown value comes first and so is 0, which is also what a zeroed slot holds; the same
  // goes for _Iterator_state.
  enum _Constness { __unknown_constness, __const_iterator, __mutable_iterator, __last_constness };

  // Where an iterator stood when it was described. The three reverse values mirror begin, middle
  // and end, and __before_begin is a position that forward_list has in front of its first element.
  enum _Iterator_state {
    __unknown_state,
    __singular,
    __begin,
    __middle,
    __end,
    __before_begin,
    __rbegin,
    __rmiddle,
    __rend,
    __last_state
  };

  // One object or value involved in the failure.
  struct _Parameter {
    // Tells which member of _M_variant has been filled in. Being 0, __unused_param marks a slot
    // that was never taken.
    enum _Kind {
      __unused_param,
      __iterator,
      __sequence,
      __integer,
      __string,
      __instance,
      __iterator_value_type
    };

    // Base of every structure in the union, so each kind of parameter can carry a name. The name
    // is null when the caller gave none.
    struct _Named {
      const char* _M_name;
    };
    struct _Type : _Named {
      const std::type_info* _M_type;
    };
    // Identifies an object by address and type without looking into it, so even an object in a bad
    // state can be described.
    struct _Instance : _Named {
      const void* _M_address;
      const std::type_info* _M_type;
    };

    // Has to be set together with the matching union member: the union itself does not record
    // which of them was written.
    _Kind _M_kind;
    // One slot is as large as its largest member, the iterator, which extends _Instance with its
    // state and the sequence it belongs to.
    union {
      struct : _Instance {
        _Constness _M_constness;
        _Iterator_state _M_state;
        // Null for an iterator that belongs to no sequence; _M_iterator_of passes null in that
        // case.
        const void* _M_sequence;
        const std::type_info* _M_seq_type;
      } _M_iterator;
      _Instance _M_sequence;
      struct : _Named {
        long _M_value;
      } _M_integer;
      struct : _Named {
        const char* _M_value;
      } _M_string;
      _Instance _M_instance;
      _Type _M_iterator_value_type;
    } _M_variant;

    // The empty initializer zeroes the union, so an unused slot holds null pointers and not
    // leftover stack contents.
    _Parameter() : _M_kind(__unused_param), _M_variant() {}

    // Kept for programs built against earlier versions; they print nothing.
    void _M_print_field(const _Error_formatter*, const char*) const;
    void _M_print_description(const _Error_formatter*) const;
  };

  // Starts with no parameters and no text. Both strings are kept as pointers, which suits literals
  // and the compiler's own file and function names; __function may be left out and is then null.
  _Error_formatter(const char* __file, unsigned int __line, const char* __function = nullptr)
      : _M_file(__file),
        _M_line(__line),
        _M_num_parameters(0),
        _M_text(nullptr),
        _M_function(__function) {}

  // The message of that id.
  const _Error_formatter& _M_message(_Debug_msg_id __id) const throw();

  // Takes a long, so callers convert sizes themselves, as the bucket check of the unordered
  // containers does with static_cast<long>.
  const _Error_formatter& _M_integer(long __value, const char* __name = nullptr) const {
    // This test, repeated in the other adders, is what makes a full table harmless: nothing is
    // written, and the chain goes on with the same object.
    if (_Parameter* __p = _M_add(_Parameter::__integer)) {
      __p->_M_variant._M_integer._M_name = __name;
      __p->_M_variant._M_integer._M_value = __value;
    }
    return *this;
  }
  // Keeps the pointer and not the characters. A temporary string is fine as long as the whole
  // chain, up to _M_error, is one expression.
  const _Error_formatter& _M_string(const char* __value, const char* __name = nullptr) const {
    if (_Parameter* __p = _M_add(_Parameter::__string)) {
      __p->_M_variant._M_string._M_name = __name;
      __p->_M_variant._M_string._M_value = __value;
    }
    return *this;
  }
  const _Error_formatter& _M_instance(const void* __address, const std::type_info* __type,
                                      const char* __name = nullptr) const {
    return _M_object(_Parameter::__instance, __address, __type, __name);
  }
  const _Error_formatter& _M_sequence(const void* __address, const std::type_info* __type,
                                      const char* __name = nullptr) const {
    return _M_object(_Parameter::__sequence, __address, __type, __name);
  }
  // Takes the state as a value worked out by the caller, so the report shows the iterator as it
  // was when the slot was filled.
  const _Error_formatter& _M_iterator(const void* __address, const std::type_info* __type,
                                      _Constness __constness, _Iterator_state __state,
                                      const void* __sequence, const std::type_info* __seq_type,
                                      const char* __name = nullptr) const {
    if (_Parameter* __p = _M_add(_Parameter::__iterator)) {
      __p->_M_variant._M_iterator._M_name = __name;
      __p->_M_variant._M_iterator._M_address = __address;
      __p->_M_variant._M_iterator._M_type = __type;
      __p->_M_variant._M_iterator._M_constness = __constness;
      __p->_M_variant._M_iterator._M_state = __state;
      __p->_M_variant._M_iterator._M_sequence = __sequence;
      __p->_M_variant._M_iterator._M_seq_type = __seq_type;
    }
    return *this;
  }
  // Describes only the type an iterator yields, so this kind of parameter has no address.
  const _Error_formatter& _M_iterator_value_type(const std::type_info* __type,
                                                 const char* __name = nullptr) const {
    if (_Parameter* __p = _M_add(_Parameter::__iterator_value_type)) {
      __p->_M_variant._M_iterator_value_type._M_name = __name;
      __p->_M_variant._M_iterator_value_type._M_type = __type;
    }
    return *this;
  }

  // A safe iterator or a safe container, described from what it knows.
  template <class _Iter>
  const _Error_formatter& _M_iterator_of(const _Iter& __it, const char* __name = nullptr) const {
    // The sequence pointer is tested before _M_get_sequence is called, so a detached iterator is
    // reported with a null sequence. The address recorded is that of the iterator object itself
    // and not of the element it refers to.
    return _M_iterator(
        &__it, _TESSEL_DEBUG_TYPE(_Iter),
        _Iter::_S_constant ? __const_iterator : __mutable_iterator, __it._M_state(),
        __it._M_sequence ? static_cast<const void*>(__it._M_get_sequence()) : nullptr,
        _TESSEL_DEBUG_TYPE(typename _Iter::_Sequence_type), __name);
  }
  // Records just the address and static type of the container; the name is the argument's name as
  // the user knows it, such as "this" or "__x".
  template <class _Seq>
  const _Error_formatter& _M_sequence_of(const _Seq& __seq, const char* __name = nullptr) const {
    return _M_sequence(&__seq, _TESSEL_DEBUG_TYPE(_Seq), __name);
  }

  // Prints the diagnosis to standard error and aborts.
  [[noreturn]] void _M_error() const;

  // Kept for programs built against earlier versions; they do nothing.
  void _M_print_word(const char*) const;
  void _M_print_string(const char*) const;
  size_t _M_get_max_length() const throw();

  // Library use.
  const char* _M_file;
  // These fields are filled by inline code compiled into the program and read by the library, so
  // their order, types and sizes are a layout both sides have to agree on.
  unsigned int _M_line;
  // The size is repeated as the limit in _M_add, and the two have to change together.
  mutable _Parameter _M_parameters[9];
  // Number of slots taken, from 0 to 9, and also the index of the next free one.
  mutable size_t _M_num_parameters;
  // Null from construction on; the checks call _M_message first in the chain to select a text.
  mutable const char* _M_text;
  const char* _M_function;

 private:
  // The next parameter slot, or null when all nine are taken (the extra
  // object is left out of the report).
  _Parameter* _M_add(_Parameter::_Kind __kind) const {
    // The count stops at 9, so a tenth or later object gets null and the index below stays within
    // 0 to 8.
    if (_M_num_parameters >= 9) return nullptr;
    _Parameter* __p = &_M_parameters[_M_num_parameters++];
    __p->_M_kind = __kind;
    return __p;
  }
  // Shared by the instance and sequence kinds.
  const _Error_formatter& _M_object(_Parameter::_Kind __kind, const void* __address,
                                    const std::type_info* __type, const char* __name) const {
    if (_Parameter* __p = _M_add(__kind)) {
      // _M_sequence and _M_instance have the same type and both start at the union's address, so
      // storing through _M_instance fills the slot for either kind; _M_kind keeps them apart.
      __p->_M_variant._M_instance._M_name = __name;
      __p->_M_variant._M_instance._M_address = __address;
      __p->_M_variant._M_instance._M_type = __type;
    }
    return *this;
  }
};

}  // namespace __zarn_debug

#endif
