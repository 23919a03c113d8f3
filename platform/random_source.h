#pragma once
// RND: a uniform random number in [0, 1). The real PC seeds its generator from the clock; the
// headless one gives a fixed number, so that a test knows every value drawn.
#include <cstdint>
#include <random>

namespace ks {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual double uniform() = 0;
};

class SeededRandom : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}
  double uniform() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

 private:
  std::mt19937_64 engine_;
};

class FixedRandom : public RandomSource {
 public:
  double uniform() override { return value_; }
  // Values outside [0, 1) are kept inside it.
  void set(double value) { value_ = value >= 0 && value < 1 ? value : 0; }

 private:
  double value_ = 0.5;
};

}  // namespace ks
