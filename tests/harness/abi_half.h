// A test source built once per string ABI (HALVES in tessel_test_options)
// defines its part in namespace ABI_HALF: cow_unit under the copy-on-write
// ABI, sso_unit under the small-buffer one. ABI_HALF_NAME is "cow" or
// "sso". The build sets the ABI; such a source does not.
#ifndef TESSEL_TEST_ABI_HALF_H
#define TESSEL_TEST_ABI_HALF_H

#ifndef _TESSEL_USE_CXX11_ABI
#error "a half is built once per string ABI: list it under HALVES"
#endif

#if _TESSEL_USE_CXX11_ABI
#define ABI_HALF sso_unit
#define ABI_HALF_NAME "sso"
#else
#define ABI_HALF cow_unit
#define ABI_HALF_NAME "cow"
#endif

#endif
