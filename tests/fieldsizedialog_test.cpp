// The Field Size dialog and command, driven as a user would through the dialog's items: entries
// are typed with SetDlgItemText, buttons pressed with WM_COMMAND, message boxes answered with OK.
#include "dialogs/fieldsizedialog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/framewindow.h"
#include "platform/testing/testing.h"
#include "platform/winapi.h"
#include "tests/lifegame_testing.h"
#include "window/lifewindow.h"

namespace {

const std::string TooSmall = "値が小さすぎます";
const std::string TooLarge = "値が大きすぎます";
const std::string OutOfMemory = "メモリが足りません。終了します。";

std::string Utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

struct TBox {
  std::string Text;
  std::string Caption;
  UINT Type;
  HWND Owner;
  bool OwnerExists;
};

// One press of a dialog button, after typing the texts into the edit fields (null: leave the
// field as it is).
struct TPress {
  const char* Width;
  const char* Height;
  int Button;
};

std::string ItemText(HWND dialog, int id) {
  char text[64] = {};
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

// Plays a user at the dialog while it lives: notes what the dialog shows when it opens, makes the
// presses in order until one ends the dialog, and answers every message box with OK. A dialog
// still open after the last press is cancelled, so that no test waits for a person.
class TScriptedUser {
 public:
  explicit TScriptedUser(std::vector<TPress> presses) : Presses(std::move(presses)) {
    SetModalHook([this](const TModalInfo& info) {
      if (info.IsMessageBox) {
        Answer(info);
      } else {
        Use(info);
      }
    });
  }
  ~TScriptedUser() { SetModalHook(nullptr); }
  TScriptedUser(const TScriptedUser&) = delete;
  TScriptedUser& operator=(const TScriptedUser&) = delete;

  int DialogsShown = 0;
  HWND Dialog = nullptr;
  std::string ShownWidth;
  std::string ShownHeight;
  std::vector<TBox> Boxes;

 private:
  void Use(const TModalInfo& info) {
    ++DialogsShown;
    Dialog = info.Window;
    ShownWidth = ItemText(info.Window, IDC_FIELDWIDTH);
    ShownHeight = ItemText(info.Window, IDC_FIELDHEIGHT);
    for (const TPress& press : Presses) {
      const std::size_t boxesBefore = Boxes.size();
      if (press.Width != nullptr) {
        SetDlgItemText(info.Window, IDC_FIELDWIDTH, press.Width);
      }
      if (press.Height != nullptr) {
        SetDlgItemText(info.Window, IDC_FIELDHEIGHT, press.Height);
      }
      SendMessage(info.Window, WM_COMMAND, WPARAM(press.Button), 0);
      // Only a refusal, which always shows a box, keeps the dialog open.
      if (press.Button != IDOK || Boxes.size() == boxesBefore) {
        return;
      }
    }
    SendMessage(info.Window, WM_COMMAND, IDCANCEL, 0);
  }

  void Answer(const TModalInfo& info) {
    Boxes.push_back({info.Text, info.Caption, info.Type, info.Owner, IsWindow(info.Owner) != 0});
    EndDialog(info.Window, IDOK);
  }

  std::vector<TPress> Presses;
};

std::vector<std::string> TextsOf(const std::vector<TBox>& boxes) {
  std::vector<std::string> texts;
  for (const TBox& box : boxes) {
    texts.push_back(box.Text);
  }
  return texts;
}

// A field window as the frame's client, both with screen objects, and the field's memory from a
// recording allocator that can make the resize fail.
class FieldSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Client = new TLifeWindow(nullptr);
    Frame = std::make_unique<TFrameWindow>(nullptr, "Field size test", Client);
    ASSERT_TRUE(Frame->Create());
    ASSERT_NE(Client->HWindow, nullptr);
  }

  // Runs the Field Size command with the user making the given presses.
  std::unique_ptr<TScriptedUser> RunCommand(std::vector<TPress> presses) {
    auto user = std::make_unique<TScriptedUser>(std::move(presses));
    SendMessage(Client->HWindow, WM_COMMAND, CM_FIELDSIZE, 0);
    return user;
  }

  // Runs a dialog on its own, with the user making the given presses; notes the boxes it showed.
  int RunDialog(TFieldSizeDialog& dialog, std::vector<TPress> presses) {
    TScriptedUser user(std::move(presses));
    const int result = dialog.Execute();
    LastBoxes = user.Boxes;
    LastDialog = user.Dialog;
    return result;
  }

  lifetest::RecordingAllocator Allocator;  // first, so that the field gives its memory back to it
  TLifeWindow* Client = nullptr;
  std::unique_ptr<TFrameWindow> Frame;
  std::vector<TBox> LastBoxes;
  HWND LastDialog = nullptr;
};

TEST_F(FieldSizeTest, FirstDialogShowsTheStartingSize) {
  auto user = RunCommand({{nullptr, nullptr, IDCANCEL}});
  EXPECT_EQ(user->DialogsShown, 1);
  EXPECT_EQ(user->ShownWidth, "480");
  EXPECT_EQ(user->ShownHeight, "320");
}

struct TAcceptedCase {
  const char* Width;
  const char* Height;
  std::int32_t FieldWidth;
  std::int32_t FieldHeight;
};

constexpr TAcceptedCase AcceptedCases[] = {
    {"1", "1", 32, 16},           {"32", "16", 32, 16},         {"33", "17", 64, 32},
    {"4065", "4081", 4096, 4096}, {"4096", "4096", 4096, 4096}, {"480", "320", 480, 320},
    {"31", "15", 32, 16},         {"12abc", "40 rows", 32, 48},
};

TEST_F(FieldSizeTest, AcceptsEntriesUpTo4096RoundedUpToTheFieldsGranularity) {
  for (const TAcceptedCase& c : AcceptedCases) {
    SCOPED_TRACE(std::string(c.Width) + " x " + c.Height);
    TFieldSizeDialog dialog(Client, 480, 320);
    EXPECT_EQ(RunDialog(dialog, {{c.Width, c.Height, IDOK}}), IDOK);
    EXPECT_TRUE(LastBoxes.empty());
    EXPECT_EQ(dialog.FieldWidth, c.FieldWidth);
    EXPECT_EQ(dialog.FieldHeight, c.FieldHeight);
  }
}

struct TRefusedCase {
  const char* Width;
  const char* Height;
  const std::string& Message;
};

const TRefusedCase RefusedCases[] = {
    {"4097", "320", TooLarge},
    {"480", "4097", TooLarge},
    {"4097", "4097", TooLarge},
    {"0", "320", TooSmall},
    {"480", "0", TooSmall},
    {"-5", "320", TooSmall},
    {"480", "-5", TooSmall},
    {"", "320", TooSmall},
    {"480", "", TooSmall},
    {"abc", "320", TooSmall},
    {"480", "rows", TooSmall},
    {"0", "5000", TooSmall},
    {"5000", "0", TooSmall},
    {"2147483640", "320", TooLarge},
    {"480", "2147483640", TooLarge},
    {"2147483647", "2147483647", TooLarge},
    {"-2147483648", "320", TooSmall},
    // Beyond the signed 32-bit range an entry reads as the range's nearest end: a number too
    // large is refused as too large, not read as no number and refused as too small.
    {"2147483648", "320", TooLarge},
    {"480", "2147483648", TooLarge},
    {"99999999999", "320", TooLarge},
    {"480", "99999999999", TooLarge},
    {"-99999999999", "320", TooSmall},
    {"480", "-99999999999", TooSmall},
};

TEST_F(FieldSizeTest, RefusesEntriesOutsideTheFieldsRangeAndStaysOpen) {
  for (const TRefusedCase& c : RefusedCases) {
    SCOPED_TRACE(std::string(c.Width) + " x " + c.Height);
    TFieldSizeDialog dialog(Client, 480, 320);
    // The press after the refusal finds the dialog still open: Cancel ends it.
    EXPECT_EQ(RunDialog(dialog, {{c.Width, c.Height, IDOK}, {nullptr, nullptr, IDCANCEL}}),
              IDCANCEL);
    ASSERT_EQ(LastBoxes.size(), 1u);
    EXPECT_EQ(LastBoxes[0].Text, c.Message);
    EXPECT_EQ(LastBoxes[0].Caption, "エラー");
    EXPECT_EQ(LastBoxes[0].Type, MB_OK);
    EXPECT_EQ(LastBoxes[0].Owner, LastDialog);
  }
}

TEST_F(FieldSizeTest, StoresBothRoundedEntriesBeforeTestingEither) {
  TFieldSizeDialog dialog(Client, 480, 320);
  RunDialog(dialog, {{"0", "4097", IDOK}, {nullptr, nullptr, IDCANCEL}});
  EXPECT_EQ(TextsOf(LastBoxes), std::vector<std::string>{TooSmall});
  EXPECT_EQ(dialog.FieldWidth, 0);
  EXPECT_EQ(dialog.FieldHeight, 4112);
}

TEST_F(FieldSizeTest, ReportsTooSmallBeforeTooLargeAndAcceptsOnceCorrected) {
  TFieldSizeDialog dialog(Client, 480, 320);
  const int result =
      RunDialog(dialog, {{"0", "5000", IDOK}, {"480", nullptr, IDOK}, {nullptr, "320", IDOK}});
  EXPECT_EQ(TextsOf(LastBoxes), (std::vector<std::string>{TooSmall, TooLarge}));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.FieldWidth, 480);
  EXPECT_EQ(dialog.FieldHeight, 320);
}

TEST_F(FieldSizeTest, RefusalLeavesTheEnteredTextAsTyped) {
  std::string widthAfter;
  std::string heightAfter;
  SetModalHook([&](const TModalInfo& info) {
    if (info.IsMessageBox) {
      EndDialog(info.Window, IDOK);
      return;
    }
    SetDlgItemText(info.Window, IDC_FIELDWIDTH, "5000");
    SetDlgItemText(info.Window, IDC_FIELDHEIGHT, "17");
    SendMessage(info.Window, WM_COMMAND, IDOK, 0);
    widthAfter = ItemText(info.Window, IDC_FIELDWIDTH);
    heightAfter = ItemText(info.Window, IDC_FIELDHEIGHT);
    SendMessage(info.Window, WM_COMMAND, IDCANCEL, 0);
  });
  TFieldSizeDialog dialog(Client, 480, 320);
  dialog.Execute();
  SetModalHook(nullptr);
  EXPECT_EQ(widthAfter, "5000");
  EXPECT_EQ(heightAfter, "17");
}

TEST_F(FieldSizeTest, OkOnTheUnchangedSizeEmptiesTheFieldStopsRunningAndKeepsTheCounter) {
  Client->Game.SetCell(10, 10);
  Client->Game.SetCell(479, 319);
  Client->Game.Generation = 1234;
  Client->Running = 1;
  auto user = RunCommand({{nullptr, nullptr, IDOK}});
  EXPECT_TRUE(user->Boxes.empty());
  EXPECT_EQ(Client->Running, 0);
  EXPECT_EQ(Client->Game.Generation, 1234);
  EXPECT_EQ(Client->Game.Width, 480);
  EXPECT_EQ(Client->Game.Height, 320);
  EXPECT_TRUE(lifetest::LiveCells(Client->Game).empty());
}

TEST_F(FieldSizeTest, CancelWithInvalidTextChangesNothingAndShowsNothing) {
  Client->Game.SetCell(10, 10);
  Client->Running = 1;
  const RECT counter = Client->GenerationRect;
  ValidateRect(Client->HWindow, nullptr);
  auto user = RunCommand({{"abc", "-99999999999", IDCANCEL}});
  EXPECT_EQ(user->DialogsShown, 1);
  EXPECT_TRUE(user->Boxes.empty());
  EXPECT_EQ(Client->Running, 1);
  EXPECT_EQ(Client->Game.Width, 480);
  EXPECT_EQ(Client->Game.Height, 320);
  EXPECT_EQ(lifetest::LiveCells(Client->Game), (lifetest::Cells{{10, 10}}));
  EXPECT_EQ(TRect(Client->GenerationRect), TRect(counter));
  EXPECT_TRUE(GetUpdateRects(Client->HWindow).empty());
}

TEST_F(FieldSizeTest, SmallerFieldErasesTheWholeWindowAndMovesTheCounterBelowIt) {
  const TRect counter = Client->GenerationRect;
  ASSERT_EQ(counter.top, 325);
  RECT client;
  GetClientRect(Client->HWindow, &client);
  ASSERT_FALSE(TRect(client).IsEmpty());
  ValidateRect(Client->HWindow, nullptr);

  RunCommand({{"100", "50", IDOK}});
  EXPECT_EQ(Client->Game.Width, 128);
  EXPECT_EQ(Client->Game.Height, 64);
  EXPECT_EQ(TRect(Client->GenerationRect), TRect(0, 69, counter.Width(), 69 + counter.Height()));
  const std::vector<RECT> update = GetUpdateRects(Client->HWindow);
  ASSERT_EQ(update.size(), 1u);
  EXPECT_EQ(TRect(update[0]), TRect(client));
  EXPECT_TRUE(GetUpdateErase(Client->HWindow));
}

TEST_F(FieldSizeTest, NextDialogStartsFromTheFieldsActualSize) {
  RunCommand({{"4065", "17", IDOK}});
  auto user = RunCommand({{nullptr, nullptr, IDCANCEL}});
  EXPECT_EQ(user->ShownWidth, "4096");
  EXPECT_EQ(user->ShownHeight, "32");
  EXPECT_EQ(Client->GenerationRect.top, 37);
}

TEST_F(FieldSizeTest, OutOfMemoryAtTheResizeTellsTheUserAndDestroysTheFieldWindow) {
  const HWND window = Client->HWindow;
  const HWND frame = Frame->HWindow;
  const TRect counter = Client->GenerationRect;
  Client->Running = 1;
  Allocator.FailRequest(0);
  auto user = RunCommand({{"1024", "1024", IDOK}});

  ASSERT_EQ(user->Boxes.size(), 1u);
  EXPECT_EQ(user->Boxes[0].Text, OutOfMemory);
  EXPECT_EQ(user->Boxes[0].Caption, "エラー");
  EXPECT_EQ(user->Boxes[0].Type, MB_OK);
  EXPECT_EQ(user->Boxes[0].Owner, window);
  EXPECT_TRUE(user->Boxes[0].OwnerExists);
  EXPECT_EQ(Client->HWindow, nullptr);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(Client->Game.Cells, nullptr);
  EXPECT_EQ(Client->Running, 0);
  EXPECT_EQ(TRect(Client->GenerationRect), counter);
  // The frame, told that its client is gone, has asked itself to close.
  MSG close;
  EXPECT_TRUE(PeekMessage(&close, frame, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));
}

TEST_F(FieldSizeTest, MessagesAreShiftJisTextsThatDecodeToJapanese) {
  Allocator.FailRequest(0);
  auto user = RunCommand({{"0", "16", IDOK}, {"4097", "16", IDOK}, {"32", "16", IDOK}});
  ASSERT_EQ(TextsOf(user->Boxes), (std::vector<std::string>{TooSmall, TooLarge, OutOfMemory}));
  EXPECT_EQ(user->Boxes[0].Caption, "\x83\x47\x83\x89\x81\x5B");
  EXPECT_EQ(DecodeText(user->Boxes[0].Caption.c_str()), Utf8(u8"エラー"));
  EXPECT_EQ(DecodeText(user->Boxes[0].Text.c_str()), Utf8(u8"値が小さすぎます"));
  EXPECT_EQ(DecodeText(user->Boxes[1].Text.c_str()), Utf8(u8"値が大きすぎます"));
  EXPECT_EQ(DecodeText(user->Boxes[2].Text.c_str()), Utf8(u8"メモリが足りません。終了します。"));
}

}  // namespace
