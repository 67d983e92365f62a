// A producer/consumer pipeline: producers put numbered jobs into a bounded
// queue, consumers take them out and add up what they compute, and a
// future carries each consumer's tally back to main. The queue blocks a
// producer while it is full and a consumer while it is empty, and closing
// it lets the consumers finish once it is drained.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

template <class T>
class bounded_queue {
 public:
  explicit bounded_queue(std::size_t capacity) : capacity_(capacity) {}

  void push(T v) {
    std::unique_lock<std::mutex> lock(m_);
    not_full_.wait(lock, [this] { return items_.size() < capacity_; });
    items_.push_back(std::move(v));
    lock.unlock();
    not_empty_.notify_one();
  }

  // False once the queue is closed and empty.
  bool pop(T& v) {
    std::unique_lock<std::mutex> lock(m_);
    not_empty_.wait(lock, [this] { return closed_ || !items_.empty(); });
    if (items_.empty()) return false;
    v = std::move(items_.front());
    items_.pop_front();
    lock.unlock();
    not_full_.notify_one();
    return true;
  }

  void close() {
    {
      std::lock_guard<std::mutex> lock(m_);
      closed_ = true;
    }
    not_empty_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable not_full_, not_empty_;
  std::deque<T> items_;
  std::size_t capacity_;
  bool closed_ = false;
};

struct job {
  unsigned producer;
  std::uint64_t n;
};

struct tally {
  std::uint64_t jobs = 0;
  std::uint64_t sum = 0;
};

// The work: the sum of the digits of n squared.
static std::uint64_t work(std::uint64_t n) {
  std::uint64_t sq = n * n, s = 0;
  for (; sq; sq /= 10) s += sq % 10;
  return s;
}

int main() {
  const unsigned producers = 3, consumers = 4;
  const std::uint64_t per_producer = 5000;
  bounded_queue<job> queue(64);

  std::vector<std::thread> makers;
  for (unsigned p = 0; p < producers; ++p)
    makers.emplace_back([&queue, p] {
      for (std::uint64_t i = 1; i <= per_producer; ++i) queue.push(job{p, i});
    });

  std::vector<std::future<tally>> results;
  for (unsigned c = 0; c < consumers; ++c)
    results.push_back(std::async(std::launch::async, [&queue] {
      tally t;
      job j;
      while (queue.pop(j)) {
        ++t.jobs;
        t.sum += work(j.n);
      }
      return t;
    }));

  for (auto& t : makers) t.join();
  queue.close();

  tally total;
  for (auto& r : results) {
    tally t = r.get();
    total.jobs += t.jobs;
    total.sum += t.sum;
  }

  // The same work done in one thread, to check the pipeline lost nothing.
  std::uint64_t expected = 0;
  for (std::uint64_t i = 1; i <= per_producer; ++i) expected += producers * work(i);

  std::cout << producers << " producers, " << consumers << " consumers\n"
            << total.jobs << " jobs done, digit sum " << total.sum << '\n';
  if (total.jobs != producers * per_producer || total.sum != expected) {
    std::cout << "mismatch: expected " << producers * per_producer << " jobs, digit sum "
              << expected << '\n';
    return 1;
  }
  std::cout << "all jobs accounted for\n";
  return 0;
}
