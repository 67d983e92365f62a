// Defined apart from its callers, which declare it as unable to throw: the
// calls to it get no call-site records.
extern "C" void eh_test_call(void (*fn)()) { fn(); }
