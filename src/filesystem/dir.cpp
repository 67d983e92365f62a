// Directory iteration over the library's own directory streams
// (filesystem/dir_stream.h). An entry's path is formed in place in the
// entry each iteration keeps, so a walk allocates only when a path
// outgrows the storage of the ones before it,
// and its type comes from the listing: no entry is stat'ed when the listing
// gives its type. A walk that does not follow links opens each
// subdirectory relative to its parent's descriptor with O_NOFOLLOW, so a
// link swapped in after the listing is never entered. Built once per
// string ABI.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <memory>

#include "filesystem/dir_stream.h"
#include "filesystem/stat_layer.h"

namespace std {
namespace filesystem {
_TESSEL_BEGIN_NAMESPACE_CXX11

namespace {
namespace __L = __zarn_cxx::__fs;

// The listing's d_type as a file type; unknown and unused values give none.
file_type __type_of_dtype(unsigned char __d) noexcept {
  switch (__d) {
    case DT_FIFO:
      return file_type::fifo;
    case DT_CHR:
      return file_type::character;
    case DT_DIR:
      return file_type::directory;
    case DT_BLK:
      return file_type::block;
    case DT_REG:
      return file_type::regular;
    case DT_LNK:
      return file_type::symlink;
    case DT_SOCK:
      return file_type::socket;
    default:
      return file_type::none;
  }
}

bool __skips(directory_options __o, directory_options __flag) noexcept {
  return (__o & __flag) != directory_options::none;
}

// A failure to open: EACCES is no error when permission failures are
// skipped; the handle stays null either way.
void __open_failed(int __err, bool __skip, error_code& __ec) noexcept {
  if (__err == EACCES && __skip)
    __L::__ok(__ec);
  else
    __L::__fail(__ec, __err);
}

// The directory __name, relative to the descriptor __at (AT_FDCWD: the
// working directory), never through a link when __nofollow.
__L::__dir_stream* __open_dir(int __at, const char* __name, bool __nofollow, bool __skip,
                              error_code& __ec) {
  __L::__dir_stream* __h = __L::__dir_stream::__open_at(__at, __name, __nofollow ? O_NOFOLLOW : 0);
  if (__h)
    __L::__ok(__ec);
  else
    __open_failed(errno, __skip, __ec);
  return __h;
}

[[noreturn]] void __throw_einval(const char* __what) {
  __L::__throw_fs(__what, make_error_code(errc::invalid_argument));
}
}  // namespace

// One open directory: its stream, the path it was opened by, and the
// entry last read from it.
// The constructors that take a path delegate to the one that adopts the
// handle, so that the destructor closes it when copying the path throws.
struct _Dir {
  explicit _Dir(__L::__dir_stream* __h) noexcept : _M_handle(__h) {}
  // A path whose native string holds a NUL is refused: the system would
  // open the directory named by the part before it.
  _Dir(const path& __p, bool __skip, error_code& __ec)
      : _Dir(__L::__refuse_nul(__ec, __p)
                 ? nullptr
                 : __open_dir(AT_FDCWD, __p.c_str(), false, __skip, __ec)) {
    if (_M_handle) _M_path = __p;
  }
  _Dir(__L::__dir_stream* __h, const path& __p) : _Dir(__h) { _M_path = __p; }
  _Dir(_Dir&& __d) noexcept
      : _M_handle(__d._M_handle),
        _M_path(std::move(__d._M_path)),
        _M_entry(std::move(__d._M_entry)) {
    __d._M_handle = nullptr;
  }
  _Dir& operator=(_Dir&&) = delete;
  ~_Dir() {
    if (_M_handle) __L::__dir_stream::__close(_M_handle);
  }

  // Reads the next entry other than "." and "..": true when there is one;
  // false at the end (the entry emptied) or with the code set (the entry
  // left as it was).
  bool _M_next(bool __skip, error_code& __ec) {
    __L::__ok(__ec);
    for (;;) {
      const int __saved = errno;
      errno = 0;
      const struct dirent64* __d = _M_handle->__read();
      const int __err = errno;
      errno = __saved;
      if (!__d) {
        if (__err && !(__err == EACCES && __skip)) {
          __L::__fail(__ec, __err);
          return false;
        }
        _M_entry._M_path.clear();
        _M_entry._M_type = file_type::none;
        return false;
      }
      const char* __n = __d->d_name;
      if (__n[0] == '.' && (__n[1] == '\0' || (__n[1] == '.' && __n[2] == '\0'))) continue;
      // After the first entry only the last name changes: replacing it
      // keeps the directory's components instead of copying them again.
      if (_M_entry._M_path.empty())
        _M_entry._M_path = _M_path;
      else
        _M_entry._M_path.remove_filename();
      _M_entry._M_path._M_append(basic_string_view<char>(__n, ::strlen(__n)));
      _M_entry._M_type = __type_of_dtype(__d->d_type);
      return true;
    }
  }

  bool _M_next_or_throw(bool __skip) {
    error_code __ec;
    bool __r = _M_next(__skip, __ec);
    if (__ec) __L::__throw_fs("directory iterator cannot advance", __ec);
    return __r;
  }

  // Whether a walk descends into the current entry: a directory, or with
  // __follow a link that resolves to one (then *__link is set). A failing
  // query means no descent.
  bool _M_descends(bool __follow, bool* __link, error_code& __ec) const {
    file_type __t = _M_entry._M_type;
    if (__t == file_type::none) {
      __t = symlink_status(_M_entry._M_path, __ec).type();
      if (__ec) return false;
    }
    *__link = __t == file_type::symlink;
    if (__t == file_type::directory) return true;
    return *__link && __follow && status(_M_entry._M_path, __ec).type() == file_type::directory;
  }

  // The current entry's name: what follows the last separator of its path.
  const char* _M_entry_name() const noexcept {
    const string& __s = _M_entry._M_path.native();
    const char* __slash = static_cast<const char*>(::memrchr(__s.data(), '/', __s.size()));
    return __slash ? __slash + 1 : __s.c_str();
  }

  __L::__dir_stream* _M_handle;
  path _M_path;
  directory_entry _M_entry;
};

struct recursive_directory_iterator::_Dir_stack {
  explicit _Dir_stack(directory_options __o) noexcept : _M_options(__o), _M_pending(true) {}
  deque<_Dir> _M_dirs;
  directory_options _M_options;
  bool _M_pending;
};

// Pushes the open directory __d on the walk's stack; false, with the code
// set or (a loop) clear, when it is not to be walked, and then __d still
// owns its handle. A walk that follows links does not enter a directory
// already open on the stack: the records' layout is fixed, so each open
// directory's device and inode are asked again (one fstat per level, and
// only in such a walk). (A template: the stack's type is private to the
// iterator.)
template <class _Stack>
static bool __push(_Stack& __st, _Dir&& __d, error_code& __ec) {
  if (__skips(__st._M_options, directory_options::follow_directory_symlink) &&
      !__st._M_dirs.empty()) {
    __L::__stat_rec __rec, __on;
    if (const int __err = __L::__lib_fstat(__d._M_handle->__fd(), &__rec)) {
      __L::__fail(__ec, __err);
      return false;
    }
    for (const _Dir& __open : __st._M_dirs) {
      if (const int __err = __L::__lib_fstat(__open._M_handle->__fd(), &__on)) {
        __L::__fail(__ec, __err);
        return false;
      }
      if (__on.st_dev == __rec.st_dev && __on.st_ino == __rec.st_ino) return false;
    }
  }
  __st._M_dirs.push_back(std::move(__d));
  return true;
}

#if _TESSEL_USE_CXX11_ABI
static_assert(sizeof(directory_entry) == 48 && sizeof(_Dir) == 96, "entry and open directory");
static_assert(sizeof(_Sp_counted_ptr_inplace<_Dir, allocator<_Dir>>) == 112, "make-shared block");
#else
static_assert(sizeof(directory_entry) == 24 && sizeof(_Dir) == 48, "entry and open directory");
static_assert(sizeof(_Sp_counted_ptr_inplace<_Dir, allocator<_Dir>>) == 64, "make-shared block");
#endif
static_assert(sizeof(directory_iterator) == 16 && sizeof(recursive_directory_iterator) == 16,
              "one shared pointer");

directory_iterator::directory_iterator(const path& __p, directory_options __opts,
                                       error_code* __ecptr) {
  const bool __skip = __skips(__opts, directory_options::skip_permission_denied);
  error_code __ec;
  _Dir __d(__p, __skip, __ec);
  if (__d._M_handle) {
    __shared_ptr<_Dir> __sp = std::__make_shared<_Dir>(std::move(__d));
    if (__sp->_M_next(__skip, __ec)) _M_dir = std::move(__sp);
  }
  if (__ecptr)
    *__ecptr = __ec;
  else if (__ec)
    __L::__throw_fs("directory iterator cannot open directory", __p, __ec);
}

const directory_entry& directory_iterator::operator*() const {
  if (!_M_dir) __throw_einval("non-dereferenceable directory iterator");
  return _M_dir->_M_entry;
}

directory_iterator& directory_iterator::operator++() {
  if (!_M_dir) __throw_einval("cannot advance non-dereferenceable directory iterator");
  if (!_M_dir->_M_next_or_throw(false)) _M_dir.reset();
  return *this;
}

directory_iterator& directory_iterator::increment(error_code& __ec) {
  if (!_M_dir) {
    __L::__fail(__ec, EINVAL);
    return *this;
  }
  if (!_M_dir->_M_next(false, __ec)) _M_dir.reset();
  return *this;
}

recursive_directory_iterator::recursive_directory_iterator(const path& __p,
                                                           directory_options __opts,
                                                           error_code* __ecptr) {
  error_code __ec;
  _Dir __top(__p, __skips(__opts, directory_options::skip_permission_denied), __ec);
  if (__top._M_handle) {
    __shared_ptr<_Dir_stack> __sp = std::__make_shared<_Dir_stack>(__opts);
    __push(*__sp, std::move(__top), __ec);
    if (!__ec && __sp->_M_dirs.back()._M_next(false, __ec)) _M_dirs = std::move(__sp);
  }
  if (__ecptr)
    *__ecptr = __ec;
  else if (__ec)
    __L::__throw_fs("recursive directory iterator cannot open directory", __p, __ec);
}

recursive_directory_iterator::~recursive_directory_iterator() {
  static_assert(sizeof(_Sp_counted_ptr_inplace<_Dir_stack, allocator<_Dir_stack>>) == 104,
                "make-shared block");
}

directory_options recursive_directory_iterator::options() const { return _M_dirs->_M_options; }
int recursive_directory_iterator::depth() const {
  return static_cast<int>(_M_dirs->_M_dirs.size()) - 1;
}
bool recursive_directory_iterator::recursion_pending() const { return _M_dirs->_M_pending; }
void recursive_directory_iterator::disable_recursion_pending() { _M_dirs->_M_pending = false; }
const directory_entry& recursive_directory_iterator::operator*() const {
  return _M_dirs->_M_dirs.back()._M_entry;
}

recursive_directory_iterator& recursive_directory_iterator::operator=(
    const recursive_directory_iterator& __r) noexcept {
  _M_dirs = __r._M_dirs;
  return *this;
}
recursive_directory_iterator& recursive_directory_iterator::operator=(
    recursive_directory_iterator&& __r) noexcept {
  _M_dirs = std::move(__r._M_dirs);
  return *this;
}

recursive_directory_iterator& recursive_directory_iterator::increment(error_code& __ec) {
  if (!_M_dirs) {
    __L::__fail(__ec, EINVAL);
    return *this;
  }
  _Dir_stack& __st = *_M_dirs;
  const bool __follow = __skips(__st._M_options, directory_options::follow_directory_symlink);
  const bool __skip = __skips(__st._M_options, directory_options::skip_permission_denied);
  const bool __pending = __st._M_pending;
  __st._M_pending = true;
  _Dir& __top = __st._M_dirs.back();
  bool __link = false;
  const bool __descends = __pending && __top._M_descends(__follow, &__link, __ec);
  // A link that resolves to nothing is an entry like any other; one the
  // system cannot resolve (a loop, ELOOP) or may not, is reported.
  if (__ec && !__L::__not_found(__ec.value()) && !(__ec.value() == EACCES && __skip)) goto __end;
  if (__descends) {
    // A directory found by the listing opens relative to its parent; a
    // link followed opens by its whole path, so that a loop of links ends
    // in the kernel's limit on links per lookup.
    __L::__dir_stream* __h =
        __link
            ? __open_dir(AT_FDCWD, __top._M_entry.path().c_str(), false, __skip, __ec)
            : __open_dir(__top._M_handle->__fd(), __top._M_entry_name(), !__follow, __skip, __ec);
    if (__ec) goto __end;
    if (__h) {
      _Dir __sub(__h, __top._M_entry.path());
      if (!__push(__st, std::move(__sub), __ec) && __ec) goto __end;
    }
  }
  for (;;) {
    if (__st._M_dirs.back()._M_next(__skip, __ec) || __ec) return *this;
    __st._M_dirs.pop_back();
    if (__st._M_dirs.empty()) break;
  }
__end:
  _M_dirs.reset();
  return *this;
}

recursive_directory_iterator& recursive_directory_iterator::operator++() {
  error_code __ec;
  increment(__ec);
  if (__ec) __L::__throw_fs("cannot increment recursive directory iterator", __ec);
  return *this;
}

void recursive_directory_iterator::pop(error_code& __ec) {
  if (!_M_dirs) {
    __L::__fail(__ec, EINVAL);
    return;
  }
  _Dir_stack& __st = *_M_dirs;
  const bool __skip = __skips(__st._M_options, directory_options::skip_permission_denied);
  for (;;) {
    __st._M_dirs.pop_back();
    if (__st._M_dirs.empty()) {
      _M_dirs.reset();
      __L::__ok(__ec);
      return;
    }
    // The parent's next entry is a new one: whether to descend into it is
    // open again, whatever was said of the entry left behind.
    __st._M_pending = true;
    if (__st._M_dirs.back()._M_next(__skip, __ec) || __ec) return;
  }
}

void recursive_directory_iterator::pop() {
  error_code __ec;
  pop(__ec);
  if (__ec) {
    static const char __what[] = "non-dereferenceable recursive directory iterator cannot pop";
    __L::__throw_fs(_M_dirs ? __what + 20 : __what, __ec);
  }
}

_TESSEL_END_NAMESPACE_CXX11
}  // namespace filesystem
}  // namespace std

// The shared pointers' members that programs built against an inline
// iterator may call.
namespace std {
template __shared_ptr<filesystem::_Dir>::__shared_ptr() noexcept;
template __shared_ptr<filesystem::_Dir>::__shared_ptr(__shared_ptr&&) noexcept;
template __shared_ptr<filesystem::_Dir>& __shared_ptr<filesystem::_Dir>::operator=(
    __shared_ptr&&) noexcept;
template __shared_ptr<
    filesystem::recursive_directory_iterator::_Dir_stack>::__shared_ptr() noexcept;
template __shared_ptr<filesystem::recursive_directory_iterator::_Dir_stack>::__shared_ptr(
    __shared_ptr&&) noexcept;
}  // namespace std
