// stack, queue and priority_queue over their default and other
// containers, checked against a model; the deduction guides; allocator
// construction.
#include <deque>
#include <functional>
#include <queue>
#include <stack>
#include <vector>

#include "check.h"
#include "fixtures.h"

namespace {

// Feeds the same random pushes and pops to five adaptors and three simple array models, and
// compares sizes and exposed ends after every step. A pop takes the last element of the stack
// model, the first of the queue model and the largest, kept last, of the sorted one. The second
// test covers construction, comparison, allocator release and deduction.
void test_against_model() {
  fx::Rng r(5);
  std::stack<int> s;
  std::stack<int, std::vector<int>> sv;
  std::queue<int> q;
  std::priority_queue<int> pq;
  std::priority_queue<int, std::deque<int>, std::greater<int>> minq;
  fx::Model ms, mq, mp;  // mp kept sorted ascending
  bool ok = true;
  for (int step = 0; step < 3000 && ok; ++step) {
    const int v = r.below(100);
    // At 1000 elements the models take no more, so the step becomes a pop.
    if (r.below(3) != 0 && ms.n < 1000) {
      s.push(v);
      sv.emplace(v);
      q.push(v);
      pq.push(v);
      minq.emplace(v);
      ms.insert(ms.n, 1, v);
      mq.insert(mq.n, 1, v);
      // Inserting before the first element not below v keeps the order: 5 goes to index 1 in 2 5
      // 9.
      int at = 0;
      while (at < mp.n && mp.a[at] < v) ++at;
      mp.insert(at, 1, v);
    } else if (ms.n) {
      s.pop();
      sv.pop();
      q.pop();
      pq.pop();
      // minq drops its smallest while the model drops its largest, so their contents part ways;
      // minq is judged by its final drain instead.
      minq.pop();
      ms.erase(ms.n - 1, 1);
      mq.erase(0, 1);
      mp.erase(mp.n - 1, 1);
    }
    ok = int(s.size()) == ms.n && int(q.size()) == mq.n && int(pq.size()) == mp.n;
    // top, front and back need a non-empty container.
    if (ok && ms.n)
      ok = s.top() == ms.a[ms.n - 1] && sv.top() == ms.a[ms.n - 1] && q.front() == mq.a[0] &&
           q.back() == mq.a[mq.n - 1] && pq.top() == mp.a[mp.n - 1];
  }
  CHECK(ok);
  // The min-queue pops in ascending order.
  int last = -1;
  bool ascending = true;
  for (; !minq.empty(); minq.pop()) {
    ascending = ascending && minq.top() >= last;
    last = minq.top();
  }
  CHECK(ascending);
}

void test_construction() {
  std::vector<int> v{5, 1, 4, 2, 3};
  std::priority_queue<int> from_range(v.begin(), v.end());
  CHECK(from_range.top() == 5 && from_range.size() == 5);
  // v is copied, so it keeps its five values for later use.
  std::priority_queue<int> from_container(std::less<int>(), v);
  from_container.pop();
  CHECK(from_container.top() == 4);
  std::stack<int> a, b;
  a.push(1);
  b.push(1);
  b.push(0);
  // The shared 1 at the bottom ties, and the shorter stack is then the lesser.
  CHECK(a < b && a != b && !(b <= a));
  swap(a, b);
  CHECK(a.size() == 2 && b.size() == 1);
  fx::Heap heap;
  {
    // The inner scope destroys the queue before the blocks are counted again.
    std::queue<int, std::deque<int, fx::FailAlloc<int>>> qa{fx::FailAlloc<int>(&heap, 3)};
    qa.push(1);
    CHECK(heap.blocks > 0);
  }
  CHECK(heap.blocks == 0);
#if __cplusplus >= 201703L
  std::stack ds(std::vector<int>{1, 2});
  static_assert(std::is_same<decltype(ds), std::stack<int, std::vector<int>>>::value,
                "stack guide");
  std::queue dq(std::deque<long>{});
  static_assert(std::is_same<decltype(dq), std::queue<long>>::value, "queue guide");
  std::priority_queue dp(v.begin(), v.end(), std::greater<int>());
  static_assert(std::is_same<decltype(dp),
                             std::priority_queue<int, std::vector<int>, std::greater<int>>>::value,
                "priority_queue guide");
  CHECK(dp.top() == 1);
#endif
}

}  // namespace

int main() {
  test_against_model();
  test_construction();
  return check::report();
}
