// The eight standard stream objects, their buffers, and what builds them:
// the program's first ios_base::Init (every unit that includes <iostream>
// has one) builds them all over stdio-synchronised buffers; the
// destruction of the last live Init flushes the output streams;
// sync_with_stdio(false) moves them, once and for good, to buffered file
// buffers over the same C streams. Nothing here is ever destroyed, so a
// static destructor of any unit may still write to them.
//
// This unit does not include <iostream>: it defines the objects as raw
// storage under their names, which programs see as the streams. A program
// linked without position independence takes copies of them (copy
// relocations); the library reaches them only through their symbols, never
// by a direct address of its own.
#define _TESSEL_USE_CXX11_ABI 1
#include <ext/stdio_filebuf.h>
#include <ext/stdio_sync_filebuf.h>
#include <istream>
#include <new>
#include <ostream>
#include <stdio.h>

namespace std {

alignas(istream) char cin[sizeof(istream)];
alignas(ostream) char cout[sizeof(ostream)];
alignas(ostream) char cerr[sizeof(ostream)];
alignas(ostream) char clog[sizeof(ostream)];
alignas(wistream) char wcin[sizeof(wistream)];
alignas(wostream) char wcout[sizeof(wostream)];
alignas(wostream) char wcerr[sizeof(wostream)];
alignas(wostream) char wclog[sizeof(wostream)];

static_assert(sizeof(istream) == 280 && sizeof(ostream) == 272, "narrow stream objects");
static_assert(sizeof(wistream) == 280 && sizeof(wostream) == 272, "wide stream objects");

}  // namespace std

namespace __zarn_cxx {
namespace {

template <class _Tp>
struct raw_slot {
  alignas(_Tp) unsigned char bytes[sizeof(_Tp)];
  _Tp& get() { return *reinterpret_cast<_Tp*>(bytes); }
};

// The synchronised buffers, one per C stream and character type.
raw_slot<stdio_sync_filebuf<char>> sync_out, sync_in, sync_err;
raw_slot<stdio_sync_filebuf<wchar_t>> wsync_out, wsync_in, wsync_err;

// The buffered ones that replace them after sync_with_stdio(false).
raw_slot<stdio_filebuf<char>> file_out, file_in, file_err;
raw_slot<stdio_filebuf<wchar_t>> wfile_out, wfile_in, wfile_err;
const size_t unsynced_buffer_size = 8192;
static_assert(sizeof(stdio_filebuf<char>) == 248 && sizeof(stdio_filebuf<wchar_t>) == 248,
              "a file buffer with nothing added");

template <class _Stream>
_Stream& object(char* __storage) {
  return *reinterpret_cast<_Stream*>(__storage);
}

// Init objects alive, plus one once the streams are built: the destructor
// that finds 2 is the last live one.
_Atomic_word init_count;
bool synced_with_stdio = true;

template <class _CharT>
void build(stdio_sync_filebuf<_CharT>& __out, stdio_sync_filebuf<_CharT>& __in,
           stdio_sync_filebuf<_CharT>& __err, char* __cout, char* __cin, char* __cerr,
           char* __clog) {
  typedef std::basic_ostream<_CharT> ostream_type;
  typedef std::basic_istream<_CharT> istream_type;
  ::new (static_cast<void*>(&__out)) stdio_sync_filebuf<_CharT>(stdout);
  ::new (static_cast<void*>(&__in)) stdio_sync_filebuf<_CharT>(stdin);
  ::new (static_cast<void*>(&__err)) stdio_sync_filebuf<_CharT>(stderr);
  ostream_type* const __o = ::new (static_cast<void*>(__cout)) ostream_type(&__out);
  istream_type* const __i = ::new (static_cast<void*>(__cin)) istream_type(&__in);
  ostream_type* const __e = ::new (static_cast<void*>(__cerr)) ostream_type(&__err);
  ::new (static_cast<void*>(__clog)) ostream_type(&__err);
  __i->tie(__o);
  __e->tie(__o);
  __e->setf(std::ios_base::unitbuf);
}

template <class _CharT>
void unsync(stdio_sync_filebuf<_CharT>& __out, stdio_sync_filebuf<_CharT>& __in,
            stdio_sync_filebuf<_CharT>& __err, raw_slot<stdio_filebuf<_CharT>>& __fout,
            raw_slot<stdio_filebuf<_CharT>>& __fin, raw_slot<stdio_filebuf<_CharT>>& __ferr) {
  __out.~stdio_sync_filebuf();
  __in.~stdio_sync_filebuf();
  __err.~stdio_sync_filebuf();
  ::new (static_cast<void*>(__fout.bytes))
      stdio_filebuf<_CharT>(stdout, std::ios_base::out, unsynced_buffer_size);
  ::new (static_cast<void*>(__fin.bytes))
      stdio_filebuf<_CharT>(stdin, std::ios_base::in, unsynced_buffer_size);
  ::new (static_cast<void*>(__ferr.bytes))
      stdio_filebuf<_CharT>(stderr, std::ios_base::out, unsynced_buffer_size);
}

// rdbuf(sb) clears each stream's state.
template <class _CharT>
void attach(raw_slot<stdio_filebuf<_CharT>>& __fout, raw_slot<stdio_filebuf<_CharT>>& __fin,
            raw_slot<stdio_filebuf<_CharT>>& __ferr, char* __cout, char* __cin, char* __cerr,
            char* __clog) {
  object<std::basic_ostream<_CharT>>(__cout).rdbuf(&__fout.get());
  object<std::basic_istream<_CharT>>(__cin).rdbuf(&__fin.get());
  object<std::basic_ostream<_CharT>>(__cerr).rdbuf(&__ferr.get());
  object<std::basic_ostream<_CharT>>(__clog).rdbuf(&__ferr.get());
}

}  // namespace
}  // namespace __zarn_cxx

namespace std {

using namespace __zarn_cxx;

ios_base::Init::Init() {
  if (__exchange_and_add_dispatch(&init_count, 1) != 0) return;
  synced_with_stdio = true;
  build<char>(sync_out.get(), sync_in.get(), sync_err.get(), cout, cin, cerr, clog);
  build<wchar_t>(wsync_out.get(), wsync_in.get(), wsync_err.get(), wcout, wcin, wcerr, wclog);
  __atomic_add_dispatch(&init_count, 1);
}

ios_base::Init::~Init() {
  if (__exchange_and_add_dispatch(&init_count, -1) != 2) return;
  // An exception from one flush skips the flushes after it; none leaves.
  try {
    object<ostream>(cout).flush();
    object<ostream>(cerr).flush();
    object<ostream>(clog).flush();
    object<wostream>(wcout).flush();
    object<wostream>(wcerr).flush();
    object<wostream>(wclog).flush();
  } catch (...) {
  }
}

// A temporary Init builds the objects when none exists yet, and its end
// flushes them when it is the only one. A call with true never switches
// back.
bool ios_base::sync_with_stdio(bool __sync) {
  const bool __was = synced_with_stdio;
  if (__sync || !__was) return __was;
  Init __init;
  synced_with_stdio = false;
  unsync(sync_out.get(), sync_in.get(), sync_err.get(), file_out, file_in, file_err);
  unsync(wsync_out.get(), wsync_in.get(), wsync_err.get(), wfile_out, wfile_in, wfile_err);
  attach(file_out, file_in, file_err, cout, cin, cerr, clog);
  attach(wfile_out, wfile_in, wfile_err, wcout, wcin, wcerr, wclog);
  return __was;
}

}  // namespace std
