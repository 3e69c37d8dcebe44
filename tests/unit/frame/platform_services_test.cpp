/*
 * Checks that subtracting two clock readings gives the elapsed time even when the 32-bit clock
 * wraps between them: from 0xFFFFFF00 to 0x10 is 0x100 + 0x10 = 0x110.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "kivrel_platform.h"
#include "platform/test_seams.h"

namespace {

namespace seams = kv::platform::seams;

TEST(PlatformServices, ElapsedTimeStaysRightAcrossTheClockWrap) {
  struct Case {
    uint32_t earlier, later, elapsed;
  };
  const Case cases[] = {
      {1000u, 1250u, 250u},
      {0xFFFFFF00u, 0x10u, 0x110u},
      {0xFFFFFFFFu, 0u, 1u},
  };
  for (const Case& c : cases) {
    seams::SetClock(c.earlier);
    const auto earlier = kvGetTime();
    seams::SetClock(c.later);
    EXPECT_EQ(kvGetTime() - earlier, c.elapsed) << c.earlier << " to " << c.later;
  }
  seams::SetClock(std::nullopt);
}

}  // namespace
