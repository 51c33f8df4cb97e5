// The resources that windres compiled into the Windows program, read back through Win32, against
// the program's resource data (ProgramResources): exactly the menu, the dialog template and the
// icon, with the same texts, ids, dialog units and styles. This is what Windows itself shows.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/testing/testing.h"
#include "platform/wintypes.h"

namespace {

std::string Utf8(const wchar_t* text, int length = -1) {
  int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(bytes, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
  if (length < 0 && !out.empty())
    out.pop_back();
  return out;
}

std::string Name(LPCSTR name) {
  return IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
}

BOOL CALLBACK AddName(HMODULE, LPCSTR type, LPSTR name, LONG_PTR names) {
  reinterpret_cast<std::set<std::string>*>(names)->insert(Name(type) + " " + Name(name));
  return TRUE;
}

BOOL CALLBACK AddType(HMODULE module, LPSTR type, LONG_PTR names) {
  EnumResourceNamesA(module, type, AddName, names);
  return TRUE;
}

// The bytes of a resource of the program.
std::vector<BYTE> Resource(LPCSTR type, LPCSTR name) {
  HRSRC found = FindResourceA(nullptr, name, type);
  if (!found)
    return {};
  auto* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, found)));
  return std::vector<BYTE>(data, data + SizeofResource(nullptr, found));
}

// Reads a dialog template (DLGTEMPLATE and its items) word by word.
class TTemplateReader {
 public:
  explicit TTemplateReader(const std::vector<BYTE>& bytes) : Bytes(bytes) {}

  WORD Word() {
    WORD w = 0;
    std::memcpy(&w, &Bytes.at(Pos), 2);
    Pos += 2;
    return w;
  }
  DWORD Dword() { return Word() | DWORD(Word()) << 16; }
  short Short() { return short(Word()); }
  // A string, or 0xFFFF and an ordinal, given as "#ordinal".
  std::string StringOrOrdinal() {
    if (Bytes.at(Pos) == 0xFF && Bytes.at(Pos + 1) == 0xFF) {
      Pos += 2;
      return "#" + std::to_string(Word());
    }
    std::wstring text;
    for (WORD c = Word(); c != 0; c = Word())
      text += wchar_t(c);
    return Utf8(text.c_str());
  }
  void AlignToDword() { Pos = (Pos + 3) & ~std::size_t(3); }

 private:
  const std::vector<BYTE>& Bytes;
  std::size_t Pos = 0;
};

// The predefined window classes of a dialog template, by their ordinals.
std::string ClassOrdinal(TControlClass c) {
  switch (c) {
    case TControlClass::Button:
      return "#128";
    case TControlClass::Edit:
      return "#129";
    case TControlClass::Static:
      return "#130";
  }
  return "";
}

TEST(CompiledResources, AreTheMenuTheDialogTheIconGroupAndItsImageAndNothingElse) {
  std::set<std::string> names;
  EnumResourceTypesA(nullptr, AddType, reinterpret_cast<LONG_PTR>(&names));
  EXPECT_EQ(names, (std::set<std::string>{"4 MAIN", "5 DIALOG_FIELDSIZE", "14 32000", "3 1"}));
}

TEST(CompiledResources, MenuHasTheProgramsItemsEnabledAndUnchecked) {
  HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), "MAIN");
  ASSERT_NE(menu, nullptr);
  const TMenuResource& program = *FindMenuResource("MAIN");
  ASSERT_EQ(GetMenuItemCount(menu), int(program.Popups.size()));
  for (int p = 0; p < GetMenuItemCount(menu); ++p) {
    wchar_t text[64];
    GetMenuStringW(menu, p, text, 64, MF_BYPOSITION);
    EXPECT_EQ(Utf8(text), DecodeText(program.Popups[p].Text));
    HMENU popup = GetSubMenu(menu, p);
    ASSERT_EQ(GetMenuItemCount(popup), int(program.Popups[p].Items.size()));
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
      const TMenuItemResource& item = program.Popups[p].Items[i];
      GetMenuStringW(popup, i, text, 64, MF_BYPOSITION);
      EXPECT_EQ(Utf8(text), DecodeText(item.Text));
      EXPECT_EQ(GetMenuItemID(popup, i), item.Id);
      EXPECT_EQ(GetMenuState(popup, i, MF_BYPOSITION), UINT(MF_STRING | MF_ENABLED));
    }
  }
  DestroyMenu(menu);
}

// No DS_SETFONT: the template has no font entry, so the dialog uses the system font.
TEST(CompiledResources, DialogTemplateIsTheProgramsToTheBit) {
  const std::vector<BYTE> bytes = Resource(MAKEINTRESOURCEA(5), "DIALOG_FIELDSIZE");
  ASSERT_FALSE(bytes.empty());
  const TDialogResource& program = *FindDialogResource("DIALOG_FIELDSIZE");
  TTemplateReader t(bytes);
  EXPECT_EQ(t.Dword(), program.Style);
  EXPECT_EQ(t.Dword(), 0u);  // extended style
  const WORD count = t.Word();
  EXPECT_EQ(std::vector<int>({t.Short(), t.Short(), t.Short(), t.Short()}),
            std::vector<int>({program.X, program.Y, program.Cx, program.Cy}));
  EXPECT_EQ(t.StringOrOrdinal(), "");  // no menu
  EXPECT_EQ(t.StringOrOrdinal(), "");  // the dialog manager's own class
  EXPECT_EQ(t.StringOrOrdinal(), DecodeText(program.Caption));
  ASSERT_EQ(count, program.Controls.size());
  for (const TControlResource& c : program.Controls) {
    SCOPED_TRACE("control " + std::to_string(c.Id));
    t.AlignToDword();
    EXPECT_EQ(t.Dword(), c.Style | WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(t.Dword(), 0u);
    EXPECT_EQ(std::vector<int>({t.Short(), t.Short(), t.Short(), t.Short()}),
              std::vector<int>({c.X, c.Y, c.Cx, c.Cy}));
    EXPECT_EQ(t.Short(), short(c.Id));
    EXPECT_EQ(t.StringOrOrdinal(), ClassOrdinal(c.Class));
    EXPECT_EQ(t.StringOrOrdinal(), DecodeText(c.Text));
    EXPECT_EQ(t.Word(), 0u);  // no creation data
  }
}

// The group names one image: 32 x 32, 16 colours, 1 plane of 4 bits, 744 bytes, image 1, whose
// bytes are those of the program's icon file.
TEST(CompiledResources, IconGroupHoldsTheProgramsOne744ByteImage) {
  const std::vector<BYTE> group = Resource(MAKEINTRESOURCEA(14), MAKEINTRESOURCEA(32000));
  ASSERT_EQ(group.size(), 6u + 14u);
  auto word = [&group](std::size_t i) { return WORD(group[i] | group[i + 1] << 8); };
  EXPECT_EQ(word(2), 1u);  // icons
  EXPECT_EQ(word(4), 1u);  // one image
  EXPECT_EQ(std::vector<int>({group[6], group[7], group[8]}), std::vector<int>({32, 32, 16}));
  EXPECT_EQ(std::vector<int>({word(10), word(12)}), std::vector<int>({1, 4}));
  EXPECT_EQ(word(14) | DWORD(word(16)) << 16, 744u);
  EXPECT_EQ(word(18), 1u);
  const std::vector<BYTE> image = Resource(MAKEINTRESOURCEA(3), MAKEINTRESOURCEA(1));
  const auto file = FindIconResource(32000)->File;
  ASSERT_EQ(image.size(), 744u);
  ASSERT_GE(file.size(), 22u + 744u);
  EXPECT_TRUE(std::equal(image.begin(), image.end(), file.begin() + 22));
}

}  // namespace
