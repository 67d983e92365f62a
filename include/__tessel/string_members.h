// The members whose text the two string families share to the letter,
// included inside the class body of each: the small-buffer string
// (sso_string.h) and the copy-on-write one (cow_string.h). Each class
// still declares every one of them itself, in its body as before, so
// their attributes and mangled names are each family's own; only the text
// is kept once. A member belongs here when its whole text (declaration,
// qualifiers and any body) reads the same in both classes; a member that
// differs in anything, or that each family defines out of line in its own
// way, stays in its class. The shared out-of-line definitions are in
// string_members.tcc.
//
// No include guard: a unit sees one family, whose class includes this
// once, after its constructors. Leaves access public.
private:
// Copying a range: any iterators, and the string's own, which unwrap to
// the pointer forms each class defines.
template <class _Iterator>
static void _S_copy_chars(_CharT* __p, _Iterator __k1, _Iterator __k2) {
  for (; __k1 != __k2; ++__k1, (void)++__p) traits_type::assign(*__p, *__k1);
}
static void _S_copy_chars(_CharT* __p, iterator __k1, iterator __k2) noexcept {
  _S_copy_chars(__p, __k1.base(), __k2.base());
}
static void _S_copy_chars(_CharT* __p, const_iterator __k1, const_iterator __k2) noexcept {
  _S_copy_chars(__p, __k1.base(), __k2.base());
}

#if __cplusplus >= 201703L
// Carries a view through overload resolution without making every
// convertible type a candidate of the copy constructor.
struct __sv_wrapper {
  explicit __sv_wrapper(basic_string_view<_CharT, _Traits> __sv) noexcept;
  basic_string_view<_CharT, _Traits> _M_sv;
};
typedef basic_string_view<_CharT, _Traits> __sv_type;
template <class _Tp>
using _If_sv = enable_if_t<is_convertible<const _Tp&, basic_string_view<_CharT, _Traits>>::value &&
                               !is_convertible<const _Tp*, const basic_string*>::value &&
                               !is_convertible<const _Tp&, const _CharT*>::value,
                           basic_string&>;
template <class _Tp, class _Res>
using _If_sv_res =
    enable_if_t<is_convertible<const _Tp&, basic_string_view<_CharT, _Traits>>::value &&
                    !is_convertible<const _Tp&, const _CharT*>::value,
                _Res>;
static basic_string_view<_CharT, _Traits> _S_to_string_view(
    basic_string_view<_CharT, _Traits> __sv);

public:
explicit basic_string(__sv_wrapper __svw, const _Alloc& __a);
template <class _Tp, class _Res = _If_sv_res<_Tp, void>>
basic_string(const _Tp& __t, size_type __pos, size_type __n, const _Alloc& __a = _Alloc())
    : basic_string(_S_to_string_view(__t).substr(__pos, __n), __a) {}
template <class _Tp, class _Res = _If_sv_res<_Tp, void>>
explicit basic_string(const _Tp& __t, const _Alloc& __a = _Alloc())
    : basic_string(__sv_wrapper(_S_to_string_view(__t)), __a) {}
#endif

public:
// Assignment.
basic_string& operator=(const basic_string& __str) { return this->assign(__str); }
#if __cplusplus >= 201703L
template <class _Tp>
_If_sv<_Tp> operator=(const _Tp& __svt) {
  return this->assign(__svt);
}
#endif

// Iterators: the const forms.
const_iterator begin() const noexcept { return const_iterator(_M_data()); }
const_iterator end() const noexcept { return const_iterator(_M_data() + this->size()); }
const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(this->end()); }
const_reverse_iterator rend() const noexcept { return const_reverse_iterator(this->begin()); }
const_iterator cbegin() const noexcept { return const_iterator(this->_M_data()); }
const_iterator cend() const noexcept { return const_iterator(this->_M_data() + this->size()); }
const_reverse_iterator crbegin() const noexcept { return const_reverse_iterator(this->end()); }
const_reverse_iterator crend() const noexcept { return const_reverse_iterator(this->begin()); }

// Capacity.
void shrink_to_fit() noexcept {
  if (capacity() > size()) {
    _TESSEL_TRY { reserve(0); }
    _TESSEL_CATCH(...) {}
  }
}
_TESSEL_NODISCARD bool empty() const noexcept { return this->size() == 0; }

// Element access: the const forms.
const_reference operator[](size_type __pos) const noexcept { return _M_data()[__pos]; }
const_reference at(size_type __n) const {
  if (__n >= this->size())
    __throw_out_of_range_fmt("basic_string::at: __n (which is %zu) >= this->size() (which is %zu)",
                             __n, this->size());
  return _M_data()[__n];
}
const_reference front() const noexcept { return operator[](0); }
const_reference back() const noexcept { return operator[](this->size() - 1); }

// The characters.
const _CharT* c_str() const noexcept { return _M_data(); }
const _CharT* data() const noexcept { return _M_data(); }

// Modifiers: the view forms that forward to another member.
#if __cplusplus >= 201703L
template <class _Tp>
_If_sv<_Tp> operator+=(const _Tp& __svt) {
  return this->append(__svt);
}
template <class _Tp>
_If_sv<_Tp> append(const _Tp& __svt) {
  __sv_type __sv = __svt;
  return this->append(__sv.data(), __sv.size());
}
template <class _Tp>
_If_sv<_Tp> assign(const _Tp& __svt) {
  __sv_type __sv = __svt;
  return this->assign(__sv.data(), __sv.size());
}
template <class _Tp>
_If_sv<_Tp> insert(size_type __pos, const _Tp& __svt) {
  __sv_type __sv = __svt;
  return this->insert(__pos, __sv.data(), __sv.size());
}
template <class _Tp>
_If_sv<_Tp> insert(size_type __pos1, const _Tp& __svt, size_type __pos2, size_type __n = npos) {
  __sv_type __sv = __svt;
  return this->replace(__pos1, size_type(0),
                       __sv.data() + __sv._M_check(__pos2, "basic_string::insert"),
                       __sv._M_limit(__pos2, __n));
}
template <class _Tp>
_If_sv<_Tp> replace(size_type __pos, size_type __n, const _Tp& __svt) {
  __sv_type __sv = __svt;
  return this->replace(__pos, __n, __sv.data(), __sv.size());
}
template <class _Tp>
_If_sv<_Tp> replace(size_type __pos1, size_type __n1, const _Tp& __svt, size_type __pos2,
                    size_type __n2 = npos) {
  __sv_type __sv = __svt;
  return this->replace(__pos1, __n1, __sv.data() + __sv._M_check(__pos2, "basic_string::replace"),
                       __sv._M_limit(__pos2, __n2));
}
#endif

// Searching and comparison: the view forms, and the prefix and suffix
// tests, all in terms of other members.
#if __cplusplus >= 201703L
template <class _Tp>
_If_sv_res<_Tp, size_type> find(const _Tp& __svt, size_type __pos = 0) const
    noexcept(is_same<_Tp, __sv_type>::value) {
  __sv_type __sv = __svt;
  return this->find(__sv.data(), __pos, __sv.size());
}
template <class _Tp>
_If_sv_res<_Tp, size_type> rfind(const _Tp& __svt, size_type __pos = npos) const
    noexcept(is_same<_Tp, __sv_type>::value) {
  __sv_type __sv = __svt;
  return this->rfind(__sv.data(), __pos, __sv.size());
}
template <class _Tp>
_If_sv_res<_Tp, size_type> find_first_of(const _Tp& __svt, size_type __pos = 0) const
    noexcept(is_same<_Tp, __sv_type>::value) {
  __sv_type __sv = __svt;
  return this->find_first_of(__sv.data(), __pos, __sv.size());
}
template <class _Tp>
_If_sv_res<_Tp, size_type> find_last_of(const _Tp& __svt, size_type __pos = npos) const
    noexcept(is_same<_Tp, __sv_type>::value) {
  __sv_type __sv = __svt;
  return this->find_last_of(__sv.data(), __pos, __sv.size());
}
template <class _Tp>
_If_sv_res<_Tp, size_type> find_first_not_of(const _Tp& __svt, size_type __pos = 0) const
    noexcept(is_same<_Tp, __sv_type>::value) {
  __sv_type __sv = __svt;
  return this->find_first_not_of(__sv.data(), __pos, __sv.size());
}
template <class _Tp>
_If_sv_res<_Tp, size_type> find_last_not_of(const _Tp& __svt, size_type __pos = npos) const
    noexcept(is_same<_Tp, __sv_type>::value) {
  __sv_type __sv = __svt;
  return this->find_last_not_of(__sv.data(), __pos, __sv.size());
}
template <class _Tp>
_If_sv_res<_Tp, int> compare(const _Tp& __svt) const noexcept(is_same<_Tp, __sv_type>::value) {
  __sv_type __sv = __svt;
  return __zarn_cxx::__str_compare<_Traits>(_M_data(), size(), __sv.data(), __sv.size());
}
template <class _Tp>
_If_sv_res<_Tp, int> compare(size_type __pos, size_type __n, const _Tp& __svt) const {
  __sv_type __sv = __svt;
  return __sv_type(this->data(), this->size()).substr(__pos, __n).compare(__sv);
}
template <class _Tp>
_If_sv_res<_Tp, int> compare(size_type __pos1, size_type __n1, const _Tp& __svt, size_type __pos2,
                             size_type __n2 = npos) const {
  __sv_type __sv = __svt;
  return __sv_type(this->data(), this->size())
      .substr(__pos1, __n1)
      .compare(__sv.substr(__pos2, __n2));
}
#endif

#if __cplusplus >= 202002L
_TESSEL_NOT_EXPORTED bool starts_with(basic_string_view<_CharT, _Traits> __x) const noexcept {
  return __sv_type(this->data(), this->size()).starts_with(__x);
}
_TESSEL_NOT_EXPORTED bool starts_with(_CharT __x) const noexcept {
  return !empty() && traits_type::eq(front(), __x);
}
_TESSEL_NOT_EXPORTED bool starts_with(const _CharT* __x) const noexcept {
  return __sv_type(this->data(), this->size()).starts_with(__x);
}
_TESSEL_NOT_EXPORTED bool ends_with(basic_string_view<_CharT, _Traits> __x) const noexcept {
  return __sv_type(this->data(), this->size()).ends_with(__x);
}
_TESSEL_NOT_EXPORTED bool ends_with(_CharT __x) const noexcept {
  return !empty() && traits_type::eq(back(), __x);
}
_TESSEL_NOT_EXPORTED bool ends_with(const _CharT* __x) const noexcept {
  return __sv_type(this->data(), this->size()).ends_with(__x);
}
#endif
