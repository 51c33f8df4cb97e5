// The program's code page 932 texts as the window system shows them, and message boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/testing.h"
#include "platform/winapi.h"
#include "platform/window.h"

namespace {

// "エラー" (error) in code page 932.
constexpr const char* ErrorCaption = "\x83\x47\x83\x89\x81\x5B";

// One row of the table: the bytes handed to DecodeText and the text they must become. Utf8 is also
// streamed on failure, so it names the row that broke.
struct TDecodeCase {
  const char* Bytes;
  const char* Utf8;
};

TEST(TextDecoding, DecodesCodePage932IntoUtf8) {
  const TDecodeCase cases[] = {
      {ErrorCaption, "\u30a8\u30e9\u30fc"},
      {"Generation:          0", "Generation:          0"},
      {"", ""},
      {"OK\x83\x47", "OK\u30a8"},
      // A trail byte that is a backslash in ASCII.
      {"\x83\x5C", "\u30bd"},
      {"\x95\x5C", "\u8868"},
      // A half-width katakana is a single byte.
      {"\xB1", "\uff71"},
      {"(&W)\x83\x74\x83\x42\x81\x5B\x83\x8B\x83\x68\x95\x9D",
       "(&W)\u30d5\u30a3\u30fc\u30eb\u30c9\u5e45"},
  };
  for (const TDecodeCase& c : cases)
    EXPECT_EQ(DecodeText(c.Bytes), c.Utf8) << c.Utf8;
}

class MessageBoxes : public testing::Test {
 protected:
  // The hook answers a box as well as recording it. EndDialog with IDOK closes the box, and that
  // value is what the tests then get back from MessageBox.
  void SetUp() override {
    SetModalHook([this](const TModalInfo& info) {
      Shown.push_back(info);
      EndDialog(info.Window, IDOK);
    });
  }
  // The hook holds this fixture's address, so it must be gone before the fixture is, or a later
  // box would write into a dead Shown.
  void TearDown() override { SetModalHook(nullptr); }

  std::vector<TModalInfo> Shown;
};

TEST_F(MessageBoxes, HookSeesTextCaptionTypeAndOwnerAsGiven) {
  TWindow owner;
  owner.Attr = TWindowAttr{WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 64, 48};
  ASSERT_TRUE(owner.Create());
  const char* text = "\x83\x81\x83\x82\x83\x8A";
  EXPECT_EQ(owner.MessageBox(text, ErrorCaption, MB_OK), IDOK);
  // Fatal, because Shown[0] below must exist.
  ASSERT_EQ(Shown.size(), 1u);
  const TModalInfo& info = Shown[0];
  EXPECT_TRUE(info.IsMessageBox);
  EXPECT_EQ(info.Text, text);
  EXPECT_EQ(info.Caption, ErrorCaption);
  EXPECT_EQ(info.Type, MB_OK);
  EXPECT_EQ(info.Owner, owner.HWindow);
  EXPECT_NE(info.Window, nullptr);
  EXPECT_NE(info.Window, owner.HWindow);
  // The record outlives the box: by now info.Window is only a number that was a live handle while
  // the hook ran.
  EXPECT_FALSE(IsWindow(info.Window));
}

TEST_F(MessageBoxes, WindowWithoutScreenObjectShowsAnUnownedBox) {
  // Create is left out on purpose, so HWindow is no real window and the box must report a null
  // owner.
  TWindow window;
  EXPECT_EQ(window.MessageBox("text", ErrorCaption), IDOK);
  EXPECT_EQ(::MessageBox(nullptr, "plain", nullptr, MB_OK), IDOK);
  ASSERT_EQ(Shown.size(), 2u);
  EXPECT_EQ(Shown[0].Owner, nullptr);
  EXPECT_EQ(Shown[0].Type, MB_OK);
  EXPECT_EQ(Shown[1].Owner, nullptr);
  EXPECT_EQ(Shown[1].Text, "plain");
  // A null caption reaches the hook as an empty string.
  EXPECT_EQ(Shown[1].Caption, "");
}

TEST_F(MessageBoxes, EachBoxRunsTheHookOnce) {
  for (int i = 0; i < 3; ++i)
    ::MessageBox(nullptr, "again", ErrorCaption, MB_OK);
  EXPECT_EQ(Shown.size(), 3u);
}

}  // namespace
