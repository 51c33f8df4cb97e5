// The program's resources as the platform finds them: the menu MAIN, the Field Size dialog
// template and the icon, a glider of five discs.
#include "app/resources.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/resourceids.h"
#include "platform/testing/testing.h"

namespace {

std::string Utf8(const char8_t* text) {
  return reinterpret_cast<const char*>(text);
}

TEST(ProgramResources, HoldOneMenuOneDialogAndOneIcon) {
  EXPECT_EQ(ProgramResources.Menus.size(), 1u);
  EXPECT_EQ(ProgramResources.Dialogs.size(), 1u);
  EXPECT_EQ(ProgramResources.Icons.size(), 1u);
  EXPECT_NE(FindMenuResource("MAIN"), nullptr);
  EXPECT_NE(FindDialogResource("DIALOG_FIELDSIZE"), nullptr);
  EXPECT_NE(FindIconResource(32000), nullptr);
}

// The menu's commands and the dialog's controls keep the identifiers they have always had.
TEST(ResourceIds, KeepTheirValues) {
  EXPECT_EQ((std::array{CM_QUIT, CM_START, CM_PAUSE, CM_STEP, CM_FIELDSIZE}),
            (std::array{101, 102, 103, 104, 105}));
  EXPECT_EQ((std::array{IDC_FIELDWIDTH, IDC_FIELDHEIGHT, IDC_FIELDHELP}),
            (std::array{111, 112, 998}));
}

struct TItem {
  std::string Popup;
  std::string Text;
  UINT Id;
  bool operator==(const TItem&) const = default;
};

TEST(MainMenu, ListsFileQuitThenTheFourCommandsWithFieldSizeFirst) {
  const TMenuResource* menu = FindMenuResource("MAIN");
  ASSERT_NE(menu, nullptr);
  std::vector<TItem> items;
  for (const TPopupResource& popup : menu->Popups) {
    for (const TMenuItemResource& item : popup.Items) {
      items.push_back({popup.Text, item.Text, item.Id});
    }
  }
  const std::vector<TItem> expected = {
      {"&File", "&Quit", CM_QUIT},
      {"&Command", "&Field Size", CM_FIELDSIZE},
      {"&Command", "&Start", CM_START},
      {"&Command", "&Pause", CM_PAUSE},
      {"&Command", "Step One &Generation", CM_STEP},
  };
  EXPECT_EQ(items, expected);
  EXPECT_EQ(menu->Popups.size(), 2u);
}

TEST(FieldSizeTemplate, IsAModalPopupWithCaptionAtItsPlace) {
  const TDialogResource* dialog = FindDialogResource("DIALOG_FIELDSIZE");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(DecodeText(dialog->Caption), Utf8(u8"フィールドサイズの入力"));
  EXPECT_EQ((std::array{dialog->X, dialog->Y, dialog->Cx, dialog->Cy}),
            (std::array{18, 108, 194, 77}));
  EXPECT_EQ(dialog->Style, DS_MODALFRAME | WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
}

struct TControl {
  TControlClass Class;
  int Id;
  std::string Text;  // UTF-8
  int X, Y, Cx, Cy;
  DWORD Style;
  bool operator==(const TControl&) const = default;
};

TEST(FieldSizeTemplate, HoldsTheSevenControlsInTabOrder) {
  const TDialogResource* dialog = FindDialogResource("DIALOG_FIELDSIZE");
  ASSERT_NE(dialog, nullptr);
  std::vector<TControl> controls;
  for (const TControlResource& c : dialog->Controls) {
    controls.push_back({c.Class, c.Id, DecodeText(c.Text), c.X, c.Y, c.Cx, c.Cy, c.Style});
  }
  using enum TControlClass;
  const std::vector<TControl> expected = {
      {Static, -1, Utf8(u8"(&W)フィールド幅"), 12, 5, 169, 8, SS_LEFT | WS_GROUP},
      {Edit, IDC_FIELDWIDTH, "", 10, 15, 175, 11, ES_LEFT | WS_BORDER | WS_TABSTOP},
      {Static, -1, Utf8(u8"(&H)フィールド高さ"), 12, 29, 169, 8, SS_LEFT | WS_GROUP},
      {Edit, IDC_FIELDHEIGHT, "", 10, 39, 175, 11, ES_LEFT | WS_BORDER | WS_TABSTOP},
      {Button, 1, "OK", 12, 59, 50, 14, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP},
      {Button, 2, "Cancel", 72, 59, 50, 14, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP},
      {Button, IDC_FIELDHELP, "Help", 132, 59, 50, 14, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP},
  };
  EXPECT_EQ(controls, expected);
}

TEST(FieldSizeTemplate, StoresItsJapaneseTextsAsShiftJis) {
  const TDialogResource* dialog = FindDialogResource("DIALOG_FIELDSIZE");
  ASSERT_NE(dialog, nullptr);
  // フ is 83 74 and 幅 is 95 9D in code page 932.
  EXPECT_EQ(std::string(dialog->Caption).substr(0, 2), "\x83\x74");
  EXPECT_EQ(std::string(dialog->Controls[0].Text),
            "(&W)\x83\x74\x83\x42\x81\x5B\x83\x8B\x83\x68\x95\x9D");
}

// The icon file, read as Windows reads it: the header, one directory entry, then the image of a
// BITMAPINFOHEADER, the palette, the colour bits and the mask bits, rows bottom up.
class ProgramIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    const TIconResource* icon = FindIconResource(32000);
    ASSERT_NE(icon, nullptr);
    File.assign(icon->File.begin(), icon->File.end());
    ASSERT_EQ(File.size(), 6u + 16u + 744u);
  }

  std::uint32_t Read(std::size_t offset, int bytes) const {
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
      value = value << 8 | File[offset + i];
    }
    return value;
  }

  static constexpr std::size_t Image = 22;
  static constexpr std::size_t Palette = Image + 40;
  static constexpr std::size_t ColourBits = Palette + 64;
  static constexpr std::size_t MaskBits = ColourBits + 512;

  // The palette index of pixel (x, y), y counted from the top.
  int Colour(int x, int y) const {
    const std::uint8_t byte = File[ColourBits + (31 - y) * 16 + x / 2];
    return x % 2 == 0 ? byte >> 4 : byte & 15;
  }
  bool Transparent(int x, int y) const {
    return (File[MaskBits + (31 - y) * 4 + x / 8] >> (7 - x % 8)) & 1;
  }

  std::vector<std::uint8_t> File;
};

TEST_F(ProgramIcon, IsOne32By32SixteenColourImageWithAMask) {
  EXPECT_EQ(Read(0, 2), 0u);   // reserved
  EXPECT_EQ(Read(2, 2), 1u);   // an icon
  EXPECT_EQ(Read(4, 2), 1u);   // one image
  EXPECT_EQ(Read(6, 1), 32u);  // width
  EXPECT_EQ(Read(7, 1), 32u);  // height
  EXPECT_EQ(Read(8, 1), 16u);  // colours
  EXPECT_EQ(Read(12, 2), 4u);  // bits per pixel
  EXPECT_EQ(Read(14, 4), 744u);
  EXPECT_EQ(Read(18, 4), Image);
  EXPECT_EQ(Read(Image, 4), 40u);
  EXPECT_EQ(Read(Image + 4, 4), 32u);
  EXPECT_EQ(Read(Image + 8, 4), 64u);  // colour and mask rows together
  EXPECT_EQ(Read(Image + 12, 2), 1u);
  EXPECT_EQ(Read(Image + 14, 2), 4u);
  EXPECT_EQ(Read(Image + 16, 4), 0u);  // uncompressed
}

TEST_F(ProgramIcon, UsesTheStandardSixteenColourPalette) {
  const std::uint32_t standard[16] = {
      0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
  };
  for (int i = 0; i < 16; ++i) {
    // Each entry is blue, green, red, 0: read little-endian, 0x00RRGGBB.
    EXPECT_EQ(Read(Palette + 4 * i, 4), standard[i]) << "entry " << i;
  }
}

TEST_F(ProgramIcon, ShowsBlackAndWhiteOnlyAndNothingBehindTheMask) {
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const int colour = Colour(x, y);
      // A transparent pixel must be colour 0, or Windows would invert the screen behind it.
      if (Transparent(x, y)) {
        EXPECT_EQ(colour, 0) << x << ", " << y;
      } else {
        EXPECT_TRUE(colour == 0 || colour == 15) << x << ", " << y;
      }
    }
  }
}

TEST_F(ProgramIcon, DrawsAGliderOfFiveOutlinedDiscsOnAThreeByThreeGrid) {
  // Top centre, middle left, and the whole bottom row.
  const char* glider[3] = {".X.", "X..", "XXX"};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      SCOPED_TRACE("grid cell " + std::to_string(col) + ", " + std::to_string(row));
      const int cx = col * 32 / 3 + 5;
      const int cy = row * 32 / 3 + 5;
      if (glider[row][col] == '.') {
        EXPECT_TRUE(Transparent(cx, cy));
        continue;
      }
      EXPECT_FALSE(Transparent(cx, cy));
      EXPECT_EQ(Colour(cx, cy), 15);
      // Going out from the centre, the white disc ends in a black ring before the transparent
      // surroundings, in each of the four directions.
      for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        int x = cx;
        int y = cy;
        while (!Transparent(x, y) && Colour(x, y) == 15) {
          x += dx;
          y += dy;
        }
        EXPECT_FALSE(Transparent(x, y)) << "no outline towards " << dx << ", " << dy;
        EXPECT_EQ(Colour(x, y), 0);
      }
    }
  }
  EXPECT_TRUE(Transparent(0, 0));
  EXPECT_TRUE(Transparent(31, 31));
}

}  // namespace
