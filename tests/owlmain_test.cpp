// The entry function with a command line. This program does not start the toolkit itself, so
// OwlMain's application starts it: any argument that reached the toolkit would act there, and
// "-platform xcb" without a display would end the process.
#include "app/owlmain.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "platform/winapi.h"
#include "tests/lifegame_testing.h"

namespace {

// The allocations of a 480 x 320 field, which the field window makes first of all.
std::vector<std::size_t> StartingFieldAllocations() {
  lifetest::RecordingAllocator allocator;
  TLifeGame game;
  game.Resize(480, 320);
  return allocator.Sizes();
}

// The field's first allocation is the one moment inside OwlMain that a test can reach before the
// loop runs; quitting there lets Run create and show the frame, then end on its first pass.
std::vector<std::size_t> RunWithQuitAtStart(std::vector<const char*> args, int* status) {
  lifetest::RecordingAllocator allocator;
  static TFieldAllocator recording;
  recording = TLifeGame::Allocator;
  TLifeGame::Allocator.Allocate = [](std::size_t bytes) {
    PostQuitMessage(0);
    return recording.Allocate(bytes);
  };
  std::vector<char*> argv;
  for (const char* arg : args) {
    argv.push_back(const_cast<char*>(arg));
  }
  argv.push_back(nullptr);
  *status = OwlMain(int(args.size()), argv.data());
  return allocator.Sizes();
}

TEST(OwlMain, IgnoresTheCommandLineAndStartsWithThe480By320Field) {
  const std::vector<std::size_t> expected = StartingFieldAllocations();
  int plain = -1;
  EXPECT_EQ(RunWithQuitAtStart({"cellarion"}, &plain), expected);
  EXPECT_EQ(plain, 0);
  int withOptions = -1;
  EXPECT_EQ(RunWithQuitAtStart({"cellarion", "-style", "windows", "-reverse", "-platform", "xcb",
                                "-geometry", "10x10"},
                               &withOptions),
            expected);
  EXPECT_EQ(withOptions, 0);
}

}  // namespace
