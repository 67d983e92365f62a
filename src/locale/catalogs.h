// The process-wide registry of open message catalogs: the numbers handed
// to programs by messages::open, each with its domain and locale.
#ifndef TESSEL_SRC_LOCALE_CATALOGS_H
#define TESSEL_SRC_LOCALE_CATALOGS_H

#include <stdlib.h>

#include <locale>

namespace std {

// One open catalog. Records are made and destroyed by the registry only.
struct Catalog_info {
  Catalog_info(int __id, char* __domain, const locale& __loc)
      : _M_id(__id), _M_domain(__domain), _M_locale(__loc) {}
  ~Catalog_info() { free(_M_domain); }

  int _M_id;
  // A malloc'ed copy of the name given to open.
  char* _M_domain;
  locale _M_locale;

  Catalog_info(const Catalog_info&) = delete;
  Catalog_info& operator=(const Catalog_info&) = delete;
};

}  // namespace std

namespace __zarn_cxx {

// A new catalog of the domain, or -1 when no id is left or the name cannot
// be copied. Ids grow by one; the last one handed out is reused once it is
// closed.
int catalog_registry_add(const char* domain, const std::locale& loc);
// The open catalog of that id, or null. The record stays valid until the
// catalog is closed.
const std::Catalog_info* catalog_registry_get(int id);
// Closes the catalog; an id that is not open is ignored.
void catalog_registry_erase(int id);

}  // namespace __zarn_cxx

#endif
