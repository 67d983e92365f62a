// Directory entries and the flat and recursive directory iterators.
//
// An entry keeps its path and the file type the directory listing gave, so
// walking a tree asks for no record per entry; the queries of an entry use
// that type where it answers them and ask the file system otherwise. An
// iterator holds one shared pointer to the library's state (an open
// directory, or the stack of them): copies share it, and the null pointer is
// the end iterator.
#ifndef _TESSEL_FS_DIR_H
#define _TESSEL_FS_DIR_H

#include <__tessel/config.h>
#include <__tessel/fs_path.h>
#include <__tessel/fs_status.h>
#include <__tessel/fs_types.h>
#include <__tessel/iterator_base.h>
#include <__tessel/shared_ptr.h>
#include <cstddef>
#include <cstdint>
#include <system_error>

namespace std {
namespace filesystem {
_TESSEL_BEGIN_NAMESPACE_CXX11

struct _Dir;
class directory_iterator;
class recursive_directory_iterator;

// An entry pairs a path with a remembered type. Queries about the kind of file go through
// _M_link_type or _M_followed, which consult the remembered type first; size, link count, write
// time and full status go to the file system on every call. The remembered type is a snapshot: it
// changes only through construction, assignment or refresh, never through a const query.
class directory_entry {
 public:
  // Leaves an empty path and the type file_type::none, which the queries read as not known.
  directory_entry() noexcept = default;
  directory_entry(const directory_entry&) = default;
  directory_entry(directory_entry&&) noexcept = default;
  explicit directory_entry(const filesystem::path& __p) : _M_path(__p) { refresh(); }
  // The path is kept even when the status query fails, so the entry is usable and can be refreshed
  // later.
  directory_entry(const filesystem::path& __p, error_code& __ec) : _M_path(__p) { refresh(__ec); }
  ~directory_entry() = default;

  directory_entry& operator=(const directory_entry&) = default;
  directory_entry& operator=(directory_entry&&) noexcept = default;

  // The path is replaced before the file is queried, so when refresh throws the entry already
  // names the new file.
  void assign(const filesystem::path& __p) {
    _M_path = __p;
    refresh();
  }
  void assign(const filesystem::path& __p, error_code& __ec) {
    _M_path = __p;
    refresh(__ec);
  }
  // Only the last component changes: an entry for a/b given c becomes a/c. The type belonged to
  // the old file, hence the refresh.
  void replace_filename(const filesystem::path& __p) {
    _M_path.replace_filename(__p);
    refresh();
  }
  void replace_filename(const filesystem::path& __p, error_code& __ec) {
    _M_path.replace_filename(__p);
    refresh(__ec);
  }

  // A file that is not there is no error: the entry then says so.
  void refresh() {
    error_code __ec;
    // This call has already stored the new type when the throw below happens, so a caller that
    // catches the exception sees the updated entry.
    refresh(__ec);
    // A throw expression where it can be one: the library's copy of this
    // member then instantiates no helper and no copy of the exception.
#if __cpp_exceptions
    if (__ec) throw filesystem_error("directory_entry::refresh", _M_path, __ec);
#else
    if (__ec) std::__throw_object(filesystem_error("directory_entry::refresh", _M_path, __ec));
#endif
  }
  void refresh(error_code& __ec) noexcept {
    // The link itself is queried, not its target. _M_followed depends on this: a stored symlink
    // type is what tells it that the target must still be looked up.
    _M_type = filesystem::symlink_status(_M_path, __ec).type();
    // Clearing the code keeps the throwing form from throwing for a missing file. The stored
    // not_found counts as a known type, so the is_ queries keep answering from it until the next
    // refresh, even if the file is created meanwhile.
    if (_M_type == file_type::not_found) __ec.clear();
  }

  const filesystem::path& path() const noexcept { return _M_path; }
  operator const filesystem::path&() const noexcept { return _M_path; }

  // Asks the file system through status() instead of using the stored type, so it follows links: a
  // link whose target is gone does not exist by this test.
  bool exists() const { return filesystem::exists(status()); }
  bool exists(error_code& __ec) const noexcept { return filesystem::exists(status(__ec)); }
  // This and the other type tests except is_symlink describe the target of a link. For a link to a
  // directory, is_directory() and is_symlink() are both true.
  bool is_block_file() const { return _M_followed() == file_type::block; }
  bool is_block_file(error_code& __ec) const noexcept {
    return _M_followed(__ec) == file_type::block;
  }
  bool is_character_file() const { return _M_followed() == file_type::character; }
  bool is_character_file(error_code& __ec) const noexcept {
    return _M_followed(__ec) == file_type::character;
  }
  bool is_directory() const { return _M_followed() == file_type::directory; }
  bool is_directory(error_code& __ec) const noexcept {
    return _M_followed(__ec) == file_type::directory;
  }
  bool is_fifo() const { return _M_followed() == file_type::fifo; }
  bool is_fifo(error_code& __ec) const noexcept { return _M_followed(__ec) == file_type::fifo; }
  // The bare type is wrapped in a file_status because the free function takes one; the permissions
  // in it play no part in the answer.
  bool is_other() const { return filesystem::is_other(file_status(_M_followed())); }
  bool is_other(error_code& __ec) const noexcept {
    return filesystem::is_other(file_status(_M_followed(__ec)));
  }
  bool is_regular_file() const { return _M_followed() == file_type::regular; }
  bool is_regular_file(error_code& __ec) const noexcept {
    return _M_followed(__ec) == file_type::regular;
  }
  bool is_socket() const { return _M_followed() == file_type::socket; }
  bool is_socket(error_code& __ec) const noexcept { return _M_followed(__ec) == file_type::socket; }
  // Uses the type of the link itself, since a followed type would describe the target.
  bool is_symlink() const { return _M_link_type() == file_type::symlink; }
  bool is_symlink(error_code& __ec) const noexcept {
    return _M_link_type(__ec) == file_type::symlink;
  }

  // Nothing from here to symlink_status is remembered: two calls in a row may differ if the file
  // changes in between.
  uintmax_t file_size() const { return filesystem::file_size(_M_path); }
  uintmax_t file_size(error_code& __ec) const noexcept {
    return filesystem::file_size(_M_path, __ec);
  }
  uintmax_t hard_link_count() const { return filesystem::hard_link_count(_M_path); }
  uintmax_t hard_link_count(error_code& __ec) const noexcept {
    return filesystem::hard_link_count(_M_path, __ec);
  }
  file_time_type last_write_time() const { return filesystem::last_write_time(_M_path); }
  file_time_type last_write_time(error_code& __ec) const noexcept {
    return filesystem::last_write_time(_M_path, __ec);
  }
  // The result is not written back to _M_type, so a fresh status can disagree with what the type
  // tests report until refresh is called.
  file_status status() const { return filesystem::status(_M_path); }
  file_status status(error_code& __ec) const noexcept { return filesystem::status(_M_path, __ec); }
  file_status symlink_status() const { return filesystem::symlink_status(_M_path); }
  file_status symlink_status(error_code& __ec) const noexcept {
    return filesystem::symlink_status(_M_path, __ec);
  }

  // Comparisons look at the path alone and ignore the stored type. They do not ask whether two
  // paths reach the same file: a and ./a are different entries.
  bool operator==(const directory_entry& __r) const noexcept { return _M_path == __r._M_path; }
  bool operator!=(const directory_entry& __r) const noexcept { return _M_path != __r._M_path; }
  bool operator<(const directory_entry& __r) const noexcept { return _M_path < __r._M_path; }
  bool operator>(const directory_entry& __r) const noexcept { return _M_path > __r._M_path; }
  bool operator<=(const directory_entry& __r) const noexcept { return _M_path <= __r._M_path; }
  bool operator>=(const directory_entry& __r) const noexcept { return _M_path >= __r._M_path; }

 private:
  friend struct _Dir;
  friend class directory_iterator;
  friend class recursive_directory_iterator;

  // Takes the type on trust and makes no file system call, unlike the public constructors. Passing
  // file_type::none is allowed and makes the type tests ask when they are called.
  directory_entry(const filesystem::path& __p, file_type __t) : _M_path(__p), _M_type(__t) {}

  // The cached type answers for the link itself whenever it is known, and
  // for its target unless it is a link.
  file_type _M_link_type() const {
    // The looked-up type is not stored, so an entry of unknown type pays for a query each time.
    return _M_type != file_type::none ? _M_type : filesystem::symlink_status(_M_path).type();
  }
  file_type _M_link_type(error_code& __ec) const noexcept {
    if (_M_type != file_type::none) {
      // No query runs on this path, so a code left over from an earlier call has to be cleared or
      // the caller would take it for a failure here.
      __ec.clear();
      return _M_type;
    }
    return filesystem::symlink_status(_M_path, __ec).type();
  }
  file_type _M_followed() const {
    // A stored directory is returned at once; a stored symlink or none leads to a status call,
    // which follows the link. A stored not_found is also returned without asking.
    return _M_type != file_type::none && _M_type != file_type::symlink
               ? _M_type
               : filesystem::status(_M_path).type();
  }
  file_type _M_followed(error_code& __ec) const noexcept {
    if (_M_type != file_type::none && _M_type != file_type::symlink) {
      __ec.clear();
      return _M_type;
    }
    return filesystem::status(_M_path, __ec).type();
  }

  filesystem::path _M_path;
  // Describes the path itself, never the target of a link; none means not known.
  file_type _M_type = file_type::none;
};

class directory_iterator {
 public:
  typedef directory_entry value_type;
  typedef ptrdiff_t difference_type;
  typedef const directory_entry* pointer;
  typedef const directory_entry& reference;
  // Input only: copies share one position, so a second pass over the same entries from a saved
  // copy is not possible.
  typedef input_iterator_tag iterator_category;

  directory_iterator() = default;
  // The public constructors all forward to the private one, passing either the address of the
  // caller's code or null.
  explicit directory_iterator(const path& __p)
      : directory_iterator(__p, directory_options::none, nullptr) {}
  directory_iterator(const path& __p, directory_options __opts)
      : directory_iterator(__p, __opts, nullptr) {}
  directory_iterator(const path& __p, error_code& __ec)
      : directory_iterator(__p, directory_options::none, &__ec) {}
  directory_iterator(const path& __p, directory_options __opts, error_code& __ec)
      : directory_iterator(__p, __opts, &__ec) {}
  directory_iterator(const directory_iterator&) = default;
  directory_iterator(directory_iterator&&) noexcept = default;
  ~directory_iterator() = default;

  directory_iterator& operator=(const directory_iterator&) = default;
  directory_iterator& operator=(directory_iterator&&) noexcept = default;

  const directory_entry& operator*() const;
  // Goes through operator*, so it has the same precondition: the iterator must not be the end
  // iterator.
  const directory_entry* operator->() const { return &**this; }
  directory_iterator& operator++();
  directory_iterator& increment(error_code& __ec);

  // Compares the identity of the shared state, not directories or positions. Two iterators opened
  // separately on one directory are unequal, while two end iterators are equal because both
  // pointers are null.
  friend bool operator==(const directory_iterator& __a, const directory_iterator& __b) noexcept {
    return __a._M_dir.get() == __b._M_dir.get();
  }
  friend bool operator!=(const directory_iterator& __a, const directory_iterator& __b) noexcept {
    return !(__a == __b);
  }

 private:
  // A null code pointer asks for exceptions.
  directory_iterator(const path& __p, directory_options __opts, error_code* __ecptr);

  std::__shared_ptr<_Dir> _M_dir;
};

// Lets an iterator serve as the range of a range-based for. The loop goes on from the iterator's
// current position rather than reopening the directory.
inline directory_iterator begin(directory_iterator __it) noexcept { return __it; }
// The argument only selects the overload; the result is the null iterator.
inline directory_iterator end(directory_iterator) noexcept { return directory_iterator(); }

class recursive_directory_iterator {
 public:
  typedef directory_entry value_type;
  typedef ptrdiff_t difference_type;
  typedef const directory_entry* pointer;
  typedef const directory_entry& reference;
  typedef input_iterator_tag iterator_category;

  recursive_directory_iterator() = default;
  explicit recursive_directory_iterator(const path& __p)
      : recursive_directory_iterator(__p, directory_options::none, nullptr) {}
  recursive_directory_iterator(const path& __p, directory_options __opts)
      : recursive_directory_iterator(__p, __opts, nullptr) {}
  recursive_directory_iterator(const path& __p, directory_options __opts, error_code& __ec)
      : recursive_directory_iterator(__p, __opts, &__ec) {}
  recursive_directory_iterator(const path& __p, error_code& __ec)
      : recursive_directory_iterator(__p, directory_options::none, &__ec) {}
  recursive_directory_iterator(const recursive_directory_iterator&) = default;
  recursive_directory_iterator(recursive_directory_iterator&&) noexcept = default;
  ~recursive_directory_iterator();

  // These three and operator* need an iterator that is not at the end, since the end iterator has
  // no state to read.
  directory_options options() const;
  int depth() const;
  bool recursion_pending() const;

  const directory_entry& operator*() const;
  const directory_entry* operator->() const { return &**this; }

  recursive_directory_iterator& operator=(const recursive_directory_iterator& __r) noexcept;
  recursive_directory_iterator& operator=(recursive_directory_iterator&& __r) noexcept;
  recursive_directory_iterator& operator++();
  recursive_directory_iterator& increment(error_code& __ec);

  // Abandons the rest of the current directory and goes on in its parent: from depth 2 to the next
  // entry at depth 1. From depth 0 it leaves the end iterator.
  void pop();
  void pop(error_code& __ec);
  // Applies to the current entry only, so call it before the increment that would descend into
  // that directory.
  void disable_recursion_pending();

  // Identity of the shared stack again, so a walk is finished when its pointer equals the null one
  // of end().
  friend bool operator==(const recursive_directory_iterator& __a,
                         const recursive_directory_iterator& __b) noexcept {
    return __a._M_dirs.get() == __b._M_dirs.get();
  }
  friend bool operator!=(const recursive_directory_iterator& __a,
                         const recursive_directory_iterator& __b) noexcept {
    return !(__a == __b);
  }

 private:
  // As in directory_iterator, a null __ecptr asks for exceptions.
  recursive_directory_iterator(const path& __p, directory_options __opts, error_code* __ecptr);

  // Only declared here; the iterator holds it by pointer, so users of this header do not depend on
  // its layout.
  struct _Dir_stack;
  std::__shared_ptr<_Dir_stack> _M_dirs;
};

inline recursive_directory_iterator begin(recursive_directory_iterator __it) noexcept {
  return __it;
}
inline recursive_directory_iterator end(recursive_directory_iterator) noexcept {
  return recursive_directory_iterator();
}

_TESSEL_END_NAMESPACE_CXX11
}  // namespace filesystem
}  // namespace std

#endif
