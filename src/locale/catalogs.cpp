// The catalog registry behind messages<char> and messages<wchar_t> of both
// string ABIs.
#define _TESSEL_USE_CXX11_ABI 0

#include <limits.h>
#include <string.h>

#include <algorithm>
#include <new>
#include <vector>

#include "locale/catalogs.h"
#include "support/concurrency/concurrence.h"

namespace __zarn_cxx {

namespace {

struct catalog_registry {
  __concurrence_mutex mutex;
  int next_id = 0;
  // Sorted by id: ids only grow, so appending keeps the order.
  std::vector<std::Catalog_info*> infos;

  std::vector<std::Catalog_info*>::iterator find(int id) {
    return std::lower_bound(infos.begin(), infos.end(), id,
                            [](const std::Catalog_info* i, int v) { return i->_M_id < v; });
  }
};

alignas(catalog_registry) unsigned char registry_storage[sizeof(catalog_registry)];
catalog_registry* built_registry;

catalog_registry* build_registry() {
  catalog_registry* r = new (registry_storage) catalog_registry;
  __atomic_store_n(&built_registry, r, __ATOMIC_RELEASE);
  return r;
}

catalog_registry& registry() {
  static catalog_registry* const r = build_registry();
  return *r;
}

// The records are freed after every exit handler and static destructor
// has run (the library's finalizer comes last), so a destructor that still
// reads or closes a catalog finds it open. What is freed leaves an empty,
// usable registry behind.
__attribute__((__destructor__)) void free_registry() {
  catalog_registry* r = __atomic_load_n(&built_registry, __ATOMIC_ACQUIRE);
  if (!r) return;
  __concurrence_scoped_lock lock(r->mutex);
  for (std::Catalog_info* i : r->infos) delete i;
  std::vector<std::Catalog_info*>().swap(r->infos);
}

}  // namespace

int catalog_registry_add(const char* domain, const std::locale& loc) {
  catalog_registry& r = registry();
  __concurrence_scoped_lock lock(r.mutex);
  if (r.next_id == INT_MAX) return -1;
  // Taken before anything can fail, and not given back when it does.
  const int id = r.next_id++;
  char* copy = strdup(domain);
  if (!copy) return -1;
  std::Catalog_info* info;
  try {
    info = new std::Catalog_info(id, copy, loc);
  } catch (...) {
    free(copy);
    throw;
  }
  try {
    r.infos.push_back(info);
  } catch (...) {
    delete info;
    throw;
  }
  return id;
}

const std::Catalog_info* catalog_registry_get(int id) {
  catalog_registry& r = registry();
  __concurrence_scoped_lock lock(r.mutex);
  const auto it = r.find(id);
  return it != r.infos.end() && (*it)->_M_id == id ? *it : nullptr;
}

void catalog_registry_erase(int id) {
  catalog_registry& r = registry();
  __concurrence_scoped_lock lock(r.mutex);
  const auto it = r.find(id);
  if (it == r.infos.end() || (*it)->_M_id != id) return;
  delete *it;
  r.infos.erase(it);
  if (id + 1 == r.next_id) r.next_id = id;
}

}  // namespace __zarn_cxx
