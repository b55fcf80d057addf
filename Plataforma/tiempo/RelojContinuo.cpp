/*
 * Reads the system's boot-time clock and joins its seconds and nanoseconds into one time point.
 */
#include "Plataforma/tiempo/RelojContinuo.h"

#include <time.h>

namespace plataforma::tiempo {

RelojContinuo::time_point RelojContinuo::now() noexcept {
  timespec t{};
  ::clock_gettime(CLOCK_BOOTTIME, &t);
  return time_point(std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec));
}

}  // namespace plataforma::tiempo
