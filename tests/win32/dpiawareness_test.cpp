// The program declares itself DPI-aware at start, before its first window exists, through the
// function the layer looks up in user32; where the function is missing it starts all the same.
// Wine treats every program as DPI-aware, so only the call itself can show this.
#include "platform/win32/dpiawareness.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "app/owlmain.h"
#include "engine/lifegame.h"
#include "platform/winapi.h"

namespace {

// What a run of the program did: declarations, and windows created before and after the first.
struct TStartUp {
  int Declarations = 0;
  int WindowsBefore = 0;
  int WindowsAfter = 0;
};

TStartUp Seen;

BOOL WINAPI RecordDeclaration() {
  ++Seen.Declarations;
  return TRUE;
}

win32platform::TSetProcessDpiAware FindRecorder() {
  return &RecordDeclaration;
}

win32platform::TSetProcessDpiAware FindNothing() {
  return nullptr;
}

LRESULT CALLBACK NoteCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND)
    ++(Seen.Declarations ? Seen.WindowsAfter : Seen.WindowsBefore);
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Runs the program until its first pass of the loop, noting each window it creates: the field's
// first allocation quits, and Run still creates and shows the frame before the loop sees it.
int RunProgramBriefly() {
  static TFieldAllocator saved;
  saved = TLifeGame::Allocator;
  TLifeGame::Allocator.Allocate = [](std::size_t bytes) {
    PostQuitMessage(0);
    return saved.Allocate(bytes);
  };
  HHOOK hook = SetWindowsHookExA(WH_CBT, NoteCreation, nullptr, GetCurrentThreadId());
  char name[] = "cellarion";
  char* argv[] = {name, nullptr};
  int status = OwlMain(1, argv);
  UnhookWindowsHookEx(hook);
  TLifeGame::Allocator = saved;
  return status;
}

TEST(DpiAwareness, TheLayerFindsSetProcessDpiAwareInUser32) {
  EXPECT_NE(win32platform::FindSetProcessDpiAware(), nullptr);
}

struct TLookUpCase {
  const char* Name;
  win32platform::TSetProcessDpiAware (*Find)();
  int Declarations;
};

TEST(DpiAwareness, StartUpDeclaresItBeforeTheFirstWindowWhereTheCallExists) {
  const TLookUpCase cases[] = {
      {"the call exists", &FindRecorder, 1},
      {"the call is missing", &FindNothing, 0},
  };
  for (const TLookUpCase& c : cases) {
    auto find = win32platform::FindSetProcessDpiAware;
    win32platform::FindSetProcessDpiAware = c.Find;
    Seen = {};
    EXPECT_EQ(RunProgramBriefly(), 0) << c.Name;
    win32platform::FindSetProcessDpiAware = find;
    EXPECT_EQ(Seen.Declarations, c.Declarations) << c.Name;
    int windows = Seen.WindowsBefore + Seen.WindowsAfter;
    EXPECT_GT(windows, 0) << c.Name << ": the program made no window";
    if (c.Declarations) {
      EXPECT_EQ(Seen.WindowsBefore, 0) << c.Name;
    }
  }
}

}  // namespace
