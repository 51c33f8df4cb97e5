// The main function of the test programs that need windows: the toolkit is started once for the
// whole process, before the first test, and stopped after the last. Listing the tests (as test
// discovery does at build time, with no display) needs no toolkit.
#include <gtest/gtest.h>

#include "platform/testing/testing.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) {
    return RUN_ALL_TESTS();
  }
  StartToolkit();
  const int result = RUN_ALL_TESTS();
  StopToolkit();
  return result;
}
