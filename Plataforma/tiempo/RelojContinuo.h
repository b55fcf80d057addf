// The continuous clock: monotonic, and it keeps counting while the machine is suspended
// (CLOCK_BOOTTIME), so a wait of 1.5 s is 1.5 s of the user's time.
#pragma once

#include <chrono>

namespace plataforma::tiempo {

struct RelojContinuo {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<RelojContinuo>;
  static constexpr bool is_steady = true;

  static time_point now() noexcept;
};

}  // namespace plataforma::tiempo