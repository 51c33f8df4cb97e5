// The resource script of the Windows build (app/cellarion.rc) against the program's resource
// data (ProgramResources), which the other platforms use: the same menu items, the same dialog
// template with its styles and dialog units, the same icon file. The script is read by a small
// parser of the part of the resource-script language it uses; anything else fails the test.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/resources.h"
#include "platform/testing/testing.h"

namespace {

const std::string ScriptPath = CELLARION_RESOURCE_SCRIPT;
const std::string ScriptDir = ScriptPath.substr(0, ScriptPath.find_last_of('/') + 1);

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The "#define NAME value" lines of the headers that the script includes by a quoted name, beside
// it; the system header <windows.h> is stood in for by StyleNames below.
std::map<std::string, std::string> IncludedMacros(const std::string& text) {
  const std::string include = "#include \"";
  std::map<std::string, std::string> macros;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(include, 0) != 0)
      continue;
    const std::size_t end = line.find('"', include.size());
    std::istringstream header(
        ReadFile(ScriptDir + line.substr(include.size(), end - include.size())));
    for (std::string definition; std::getline(header, definition);) {
      std::istringstream words(definition);
      std::string directive, name, value;
      if (words >> directive >> name >> value && directive == "#define")
        macros[name] = value;
    }
  }
  return macros;
}

// The script with its comments and preprocessor lines blanked out, as windres's preprocessor
// leaves it.
std::string Uncommented(const std::string& text) {
  std::string out;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '#')
      continue;
    out += line.substr(0, line.find("//")) + "\n";
  }
  return out;
}

// Words, numbers, quoted strings (kept with their quotes) and the punctuation , and |.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = text[i];
    if (std::isspace(c)) {
      ++i;
    } else if (c == '"') {
      const std::size_t end = text.find('"', i + 1);
      tokens.push_back(text.substr(i, end + 1 - i));
      i = end + 1;
    } else if (c == ',' || c == '|') {
      tokens.push_back(std::string(1, char(c)));
      ++i;
    } else {
      std::size_t end = i;
      while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
             text[end] != ',' && text[end] != '|' && text[end] != '"')
        ++end;
      tokens.push_back(text.substr(i, end - i));
      i = end;
    }
  }
  return tokens;
}

// The style names the script may use, with the values the program's own headers give them.
const std::map<std::string, DWORD> StyleNames = {
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"SS_LEFT", SS_LEFT},
    {"ES_LEFT", ES_LEFT},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
};

struct TScriptControl {
  std::string Class, Text;
  int Id, X, Y, Cx, Cy;
  DWORD Style;
};

struct TScriptDialog {
  std::string Name, Caption;
  int X = 0, Y = 0, Cx = 0, Cy = 0;
  DWORD Style = 0;
  std::vector<TScriptControl> Controls;
};

struct TScriptItem {
  std::string Popup, Text;
  UINT Id;
  bool operator==(const TScriptItem&) const = default;
};

struct TScript {
  std::vector<std::string> Resources;  // "TYPE NAME", in script order
  std::vector<TScriptItem> MenuItems;
  std::vector<TScriptDialog> Dialogs;
  std::map<int, std::string> IconFiles;
};

// Reads the script's statements one after another; Fail names the first that is not understood.
class TScriptParser {
 public:
  explicit TScriptParser(const std::string& text) : Tok(Tokens(Uncommented(text))) {
    const std::map<std::string, std::string> macros = IncludedMacros(text);
    for (std::string& token : Tok)
      if (auto it = macros.find(token); it != macros.end())
        token = it->second;
  }

  TScript Parse() {
    while (Pos < Tok.size() && Fail.empty()) {
      if (Tok[Pos] == "LANGUAGE") {
        Pos += 4;  // LANGUAGE primary , sub
        continue;
      }
      const std::string name = Next();
      const std::string type = Next();
      Script.Resources.push_back(type + " " + name);
      if (type == "MENU")
        Menu();
      else if (type == "DIALOG")
        Dialog(name);
      else if (type == "ICON")
        Script.IconFiles[std::stoi(name)] = String();
      else
        Fail = "resource type " + type;
    }
    return Script;
  }

  std::string Fail;

 private:
  std::string Next() { return Pos < Tok.size() ? Tok[Pos++] : ""; }
  void Expect(const std::string& token) {
    if (Next() != token && Fail.empty())
      Fail = "expected " + token + " before token " + std::to_string(Pos);
  }
  std::string String() {
    const std::string t = Next();
    if (t.size() < 2 || t.front() != '"')
      Fail = "expected a string, found " + t;
    return t.size() < 2 ? "" : t.substr(1, t.size() - 2);
  }
  int Number() {
    const std::string t = Next();
    if (t.empty() || !(std::isdigit(static_cast<unsigned char>(t.back()))))
      Fail = "expected a number, found " + t;
    return Fail.empty() ? std::stoi(t) : 0;
  }
  int NumberThenComma() {
    const int n = Number();
    Expect(",");
    return n;
  }
  DWORD Style() {
    DWORD style = 0;
    do {
      const std::string name = Next();
      auto it = StyleNames.find(name);
      if (it == StyleNames.end())
        Fail = "style " + name;
      else
        style |= it->second;
    } while (Fail.empty() && Pos < Tok.size() && Tok[Pos] == "|" && ++Pos);
    return style;
  }

  void Menu() {
    Expect("BEGIN");
    while (Fail.empty() && Next() == "POPUP") {
      const std::string popup = String();
      Expect("BEGIN");
      while (Fail.empty() && Next() == "MENUITEM") {
        const std::string text = String();
        Expect(",");
        Script.MenuItems.push_back({popup, text, UINT(Number())});
      }
    }
  }

  void Dialog(const std::string& name) {
    TScriptDialog d;
    d.Name = name;
    d.X = NumberThenComma();
    d.Y = NumberThenComma();
    d.Cx = NumberThenComma();
    d.Cy = Number();
    for (std::string t = Next(); Fail.empty() && t != "BEGIN"; t = Next()) {
      if (t == "STYLE")
        d.Style = Style();
      else if (t == "CAPTION")
        d.Caption = String();
      else
        Fail = "dialog statement " + t;
    }
    while (Fail.empty() && Next() == "CONTROL")
      d.Controls.push_back(Control());
    Script.Dialogs.push_back(d);
  }

  TScriptControl Control() {
    TScriptControl c;
    c.Text = String();
    Expect(",");
    c.Id = NumberThenComma();
    c.Class = Next();
    Expect(",");
    c.Style = Style();
    Expect(",");
    c.X = NumberThenComma();
    c.Y = NumberThenComma();
    c.Cx = NumberThenComma();
    c.Cy = Number();
    return c;
  }

  std::vector<std::string> Tok;
  std::size_t Pos = 0;
  TScript Script;
};

class ResourceScript : public ::testing::Test {
 protected:
  void SetUp() override {
    Text = ReadFile(ScriptPath);
    ASSERT_FALSE(Text.empty()) << "cannot read " << ScriptPath;
    TScriptParser parser(Text);
    Script = parser.Parse();
    ASSERT_EQ(parser.Fail, "") << "the script has what its parser does not know";
  }

  std::string Text;
  TScript Script;
};

// The script names the dialog manager's classes by their ordinals.
const char* ClassOrdinal(TControlClass c) {
  switch (c) {
    case TControlClass::Button:
      return "0x0080";
    case TControlClass::Edit:
      return "0x0081";
    case TControlClass::Static:
      return "0x0082";
  }
  return "";
}

// windres would misread Shift_JIS trail bytes of 0x5C as backslashes, so the script is UTF-8,
// and says so.
TEST_F(ResourceScript, IsUtf8AndTellsTheCompilerSo) {
  EXPECT_NE(Text.find("#pragma code_page(65001)"), std::string::npos);
  EXPECT_NE(Text.find(reinterpret_cast<const char*>(u8"フィールド")), std::string::npos);
}

TEST_F(ResourceScript, HoldsTheMenuTheDialogAndTheIconAndNothingElse) {
  EXPECT_EQ(Script.Resources,
            (std::vector<std::string>{"MENU MAIN", "DIALOG DIALOG_FIELDSIZE", "ICON 32000"}));
}

TEST_F(ResourceScript, MenuHasEveryItemOfTheProgramsMenuInOrder) {
  std::vector<TScriptItem> program;
  for (const TPopupResource& popup : FindMenuResource("MAIN")->Popups)
    for (const TMenuItemResource& item : popup.Items)
      program.push_back({DecodeText(popup.Text), DecodeText(item.Text), item.Id});
  EXPECT_EQ(Script.MenuItems, program);
}

TEST_F(ResourceScript, DialogHasTheProgramsCaptionPlaceSizeAndStyle) {
  ASSERT_EQ(Script.Dialogs.size(), 1u);
  const TScriptDialog& script = Script.Dialogs[0];
  const TDialogResource& program = *FindDialogResource("DIALOG_FIELDSIZE");
  EXPECT_EQ(script.Name, program.Name);
  EXPECT_EQ(script.Caption, DecodeText(program.Caption));
  EXPECT_EQ(std::vector<int>({script.X, script.Y, script.Cx, script.Cy}),
            std::vector<int>({program.X, program.Y, program.Cx, program.Cy}));
  EXPECT_EQ(script.Style, program.Style);
}

// The program's data leaves WS_CHILD | WS_VISIBLE implied; the script names them.
TEST_F(ResourceScript, DialogHasEveryControlOfTheProgramsTemplateInTabOrder) {
  ASSERT_EQ(Script.Dialogs.size(), 1u);
  const std::vector<TScriptControl>& script = Script.Dialogs[0].Controls;
  const auto program = FindDialogResource("DIALOG_FIELDSIZE")->Controls;
  ASSERT_EQ(script.size(), program.size());
  for (std::size_t i = 0; i < script.size(); ++i) {
    SCOPED_TRACE("control " + std::to_string(i + 1));
    const TControlResource& p = program[i];
    EXPECT_EQ(script[i].Class, ClassOrdinal(p.Class));
    EXPECT_EQ(script[i].Id, p.Id);
    EXPECT_EQ(script[i].Text, DecodeText(p.Text));
    EXPECT_EQ(std::vector<int>({script[i].X, script[i].Y, script[i].Cx, script[i].Cy}),
              std::vector<int>({p.X, p.Y, p.Cx, p.Cy}));
    EXPECT_EQ(script[i].Style, p.Style | WS_CHILD | WS_VISIBLE);
  }
}

// An icon file holds a count of images and a 16-byte entry per image, with its size in bytes.
TEST_F(ResourceScript, IconIsTheProgramsIconFileWithItsOne744ByteImage) {
  ASSERT_EQ(Script.IconFiles.count(32000), 1u);
  const std::string file = ReadFile(ScriptDir + Script.IconFiles[32000]);
  const auto program = FindIconResource(32000)->File;
  EXPECT_EQ(file, std::string(program.begin(), program.end()));
  ASSERT_GE(file.size(), 22u);
  auto byte = [&file](std::size_t i) { return std::uint32_t(std::uint8_t(file[i])); };
  EXPECT_EQ(byte(4) | byte(5) << 8, 1u);
  EXPECT_EQ(byte(14) | byte(15) << 8 | byte(16) << 16 | byte(17) << 24, 744u);
}

}  // namespace
