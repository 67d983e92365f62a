// Allocation, throwing and catching on libtessel: a class hierarchy, an
// exception caught by its base, and an allocation too large to succeed.
#include <cstdio>
#include <new>

struct Shape {
  virtual ~Shape() {}
  virtual const char* name() const = 0;
};
struct Square : Shape {
  const char* name() const override { return "square"; }
};

int main() {
  Shape* s = new Square;
  std::printf("made a %s\n", s->name());
  delete s;

  try {
    throw Square();
  } catch (const Shape& caught) {
    std::printf("caught a %s\n", caught.name());
  }

  try {
    void* huge = ::operator new(~std::size_t(0) / 2);
    ::operator delete(huge);
  } catch (const std::bad_alloc& e) {
    std::printf("allocation failed: %s\n", e.what());
  }

  return 0;
}
