// The polymorphic allocator and the resource interface, declared for the
// containers' and strings' pmr aliases without the whole <memory_resource>.
#ifndef _TESSEL_MEMORY_RESOURCE_FWD_H
#define _TESSEL_MEMORY_RESOURCE_FWD_H

namespace std {
namespace pmr {

class memory_resource;
template <class _Tp>
class polymorphic_allocator;

}  // namespace pmr
}  // namespace std

#endif
