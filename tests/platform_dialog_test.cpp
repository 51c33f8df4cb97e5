// Modal dialogs built from the program's template DIALOG_FIELDSIZE: their integer items, and how
// OK, Cancel and closing end them.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "app/resourceids.h"
#include "platform/dialog.h"
#include "platform/testing/testing.h"
#include "platform/winapi.h"

namespace {

// A dialog over DIALOG_FIELDSIZE whose CanClose answers as the test says, and counts its calls.
class TTestDialog : public TDialog {
 public:
  explicit TTestDialog(TWindow* parent = nullptr) : TDialog(parent, "DIALOG_FIELDSIZE") {}

  // Passes the window handle to OnSetup, so a test can fill items without a subclass of its own.
  // An empty std::function throws when called, hence the check.
  void SetupWindow() override {
    if (OnSetup)
      OnSetup(HWindow);
  }
  bool CanClose() override {
    // Counted before the answer is given, so refusals count as well as agreements.
    ++CanCloseCalls;
    return Agree;
  }

  std::function<void(HWND)> OnSetup;
  bool Agree = true;
  int CanCloseCalls = 0;
};

// Runs the dialog with the hook doing the test's work inside its modal loop; the hook ends the
// dialog with EndDialog unless `end` does something else.
class Dialogs : public testing::Test {
 protected:
  // The hook captures the fixture and often refers to a test's locals, so it must not stay set
  // once the test is over.
  void TearDown() override { SetModalHook(nullptr); }

  // Returns what Execute returns. `inside` has to end the dialog or send or post something that
  // does, as nothing here ends it otherwise.
  int Run(TTestDialog& dialog, std::function<void(const TModalInfo&)> inside) {
    SetModalHook([this, inside](const TModalInfo& info) {
      // Recorded before `inside` runs, so the entry is there even when `inside` ends the dialog
      // straight away.
      Shown.push_back(info);
      inside(info);
    });
    return dialog.Execute();
  }

  // One entry for each call of the hook, in order. googletest builds a new fixture for each test,
  // so it starts empty.
  std::vector<TModalInfo> Shown;
};

TEST_F(Dialogs, HookSeesTheDialogItsOwnerAndItsCaption) {
  TWindow owner;
  owner.Attr = TWindowAttr{WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240};
  ASSERT_TRUE(owner.Create());
  TTestDialog dialog(&owner);
  HWND during = nullptr;
  EXPECT_EQ(Run(dialog,
                [&](const TModalInfo& info) {
                  // Copied while the dialog runs, because HWindow is null again by the time
                  // Execute has returned.
                  during = dialog.HWindow;
                  EndDialog(info.Window, IDCANCEL);
                }),
            IDCANCEL);
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_FALSE(Shown[0].IsMessageBox);
  EXPECT_EQ(Shown[0].Window, during);
  EXPECT_EQ(Shown[0].Owner, owner.HWindow);
  // The caption arrives in the program's own encoding, so it is decoded before it is compared with
  // the Unicode text.
  EXPECT_EQ(DecodeText(Shown[0].Caption.c_str()),
            "\u30d5\u30a3\u30fc\u30eb\u30c9\u30b5\u30a4\u30ba\u306e\u5165\u529b");
  EXPECT_EQ(dialog.HWindow, nullptr);
  EXPECT_FALSE(IsWindow(during));
}

TEST_F(Dialogs, SetupWindowRunsOnceTheItemsExistAndBeforeTheDialogShows) {
  TTestDialog dialog;
  int setups = 0;
  // Writing to the items here shows that they exist by now: the hook reads back 480 and 320 only
  // if both writes reached them.
  dialog.OnSetup = [&](HWND h) {
    ++setups;
    SetDlgItemInt(h, IDC_FIELDWIDTH, 480, TRUE);
    SetDlgItemInt(h, IDC_FIELDHEIGHT, 320, TRUE);
  };
  int width = 0, height = 0;
  Run(dialog, [&](const TModalInfo& info) {
    width = int(GetDlgItemInt(info.Window, IDC_FIELDWIDTH, nullptr, TRUE));
    height = int(GetDlgItemInt(info.Window, IDC_FIELDHEIGHT, nullptr, TRUE));
    EndDialog(info.Window, IDOK);
  });
  EXPECT_EQ(setups, 1);
  EXPECT_EQ(width, 480);
  EXPECT_EQ(height, 320);
}

struct TIntRead {
  int Value;
  BOOL Translated;
  std::string Text;
};

TEST_F(Dialogs, SetDlgItemIntWritesSignedDecimalThatGetDlgItemIntReadsBack) {
  // Zero, both signs and both ends of the int range, where a slip in sign or width would show.
  const std::vector<int> values{480, 0, -32, 4096, INT_MAX, INT_MIN};
  std::vector<TIntRead> reads;
  TTestDialog dialog;
  Run(dialog, [&](const TModalInfo& info) {
    for (int v : values) {
      // The value travels as a UINT and the last argument marks it as signed: -32 goes in as
      // 4294967264 and must come out as the text "-32".
      SetDlgItemInt(info.Window, IDC_FIELDWIDTH, UINT(v), TRUE);
      TIntRead read;
      read.Value = int(GetDlgItemInt(info.Window, IDC_FIELDWIDTH, &read.Translated, TRUE));
      // The longest text is that of INT_MIN, 11 characters and a terminator, so 32 bytes hold any
      // of them.
      char text[32] = {};
      GetDlgItemText(info.Window, IDC_FIELDWIDTH, text, sizeof text);
      read.Text = text;
      reads.push_back(read);
    }
    EndDialog(info.Window, IDOK);
  });
  // Stops the test here if the hook did not read every value, as the loop below indexes both
  // vectors together.
  ASSERT_EQ(reads.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(reads[i].Value, values[i]);
    EXPECT_TRUE(reads[i].Translated);
    EXPECT_EQ(reads[i].Text, std::to_string(values[i]));
  }
}

// Text is a std::string so that cases can be built from long runs of blanks or zeros.
struct TParseCase {
  std::string Text;
  int Value;
};

// A case's text for a failure message: a long one by its length and its end.
std::string Quoted(const std::string& text) {
  if (text.size() <= 80)
    return '"' + text + '"';
  // For 9,998 blanks and "40" this gives 10000 characters and, as the ending, six blanks and "40".
  return std::to_string(text.size()) + " characters ending in \"" + text.substr(text.size() - 8) +
         '"';
}

TEST_F(Dialogs, GetDlgItemIntReadsBlanksASignAndDigitsUpToTheFirstOtherCharacter) {
  // Reading stops at the first character that does not fit, so "12abc" gives 12, and text without
  // digits gives 0. Values out of range stop at the nearest limit instead of wrapping: 2147483648,
  // one above INT_MAX, reads as INT_MAX.
  const TParseCase cases[] = {
      {"480", 480},
      {"  12", 12},
      {"-5", -5},
      {"+7", 7},
      {"12abc", 12},
      {"0032", 32},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {" ", 0},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", INT_MAX},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
      {"99999999999999999999999999999999999999999999999999999999999999999999999", INT_MAX},
      // Long texts are read whole, wherever their digits stand.
      {std::string(61, ' ') + "40", 40},
      {std::string(62, ' ') + "40", 40},
      {std::string(9998, ' ') + "40", 40},
      {std::string(200, '0') + "7", 7},
      {"-" + std::string(126, '0') + "4096", -4096},
  };
  std::vector<int> values;
  TTestDialog dialog;
  Run(dialog, [&](const TModalInfo& info) {
    for (const TParseCase& c : cases) {
      SetDlgItemText(info.Window, IDC_FIELDHEIGHT, c.Text.c_str());
      values.push_back(int(GetDlgItemInt(info.Window, IDC_FIELDHEIGHT, nullptr, TRUE)));
    }
    EndDialog(info.Window, IDOK);
  });
  ASSERT_EQ(values.size(), std::size(cases));
  for (size_t i = 0; i < values.size(); ++i)
    EXPECT_EQ(values[i], cases[i].Value) << Quoted(cases[i].Text);
}

TEST_F(Dialogs, GetDlgItemIntTellsWhetherTheTextHadANumber) {
  std::vector<BOOL> translated;
  TTestDialog dialog;
  Run(dialog, [&](const TModalInfo& info) {
    for (const char* text : {"480", "-5", "", "abc", "-"}) {
      SetDlgItemText(info.Window, IDC_FIELDWIDTH, text);
      // Neither TRUE nor FALSE, so a call that left the flag unwritten would fail the comparison.
      BOOL ok = -1;
      GetDlgItemInt(info.Window, IDC_FIELDWIDTH, &ok, TRUE);
      translated.push_back(ok);
    }
    EndDialog(info.Window, IDOK);
  });
  // A sign alone is no number: "-" reports FALSE just as empty text does.
  EXPECT_EQ(translated, (std::vector<BOOL>{TRUE, TRUE, FALSE, FALSE, FALSE}));
}

// A message sent to the running dialog, the result Execute must then return, and how often
// CanClose must have been asked.
struct TEndCase {
  const char* Name;
  UINT Msg;
  WPARAM WParam;
  int Result;
  int CanCloseCalls;
};

TEST_F(Dialogs, OkAsksCanCloseWhileCancelAndCloseEndAtOnce) {
  const TEndCase cases[] = {
      {"OK", WM_COMMAND, IDOK, IDOK, 1},
      {"Cancel", WM_COMMAND, IDCANCEL, IDCANCEL, 0},
      {"the close box", WM_CLOSE, 0, IDCANCEL, 0},
  };
  for (const TEndCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new dialog for each case, so the count of CanClose calls starts from zero.
    TTestDialog dialog;
    dialog.Agree = true;
    // The hook does not call EndDialog here, so the result comes from the dialog's own handling of
    // the message.
    EXPECT_EQ(
        Run(dialog, [&](const TModalInfo& info) { SendMessage(info.Window, c.Msg, c.WParam, 0); }),
        c.Result);
    EXPECT_EQ(dialog.CanCloseCalls, c.CanCloseCalls);
  }
}

TEST_F(Dialogs, OkThatCanCloseRefusesLeavesTheDialogRunning) {
  TTestDialog dialog;
  dialog.Agree = false;
  // The second OK is posted: it is handled only if the dialog's loop still runs after the first.
  int result = Run(dialog, [&](const TModalInfo& info) {
    // SendMessage returns only after the message is handled, so this OK meets Agree still false
    // and is refused before the next line changes it.
    SendMessage(info.Window, WM_COMMAND, IDOK, 0);
    dialog.Agree = true;
    PostMessage(info.Window, WM_COMMAND, IDOK, 0);
  });
  EXPECT_EQ(result, IDOK);
  // One refused call and one accepted. Had the first OK ended the dialog, the count would have
  // stayed at 1.
  EXPECT_EQ(dialog.CanCloseCalls, 2);
}

TEST_F(Dialogs, ItemThatDoesNotExistReadsAsNoNumber) {
  TTestDialog dialog;
  // Before Execute the dialog has no window, so HWindow is null and the write must report failure.
  EXPECT_FALSE(SetDlgItemInt(dialog.HWindow, IDC_FIELDWIDTH, 5, TRUE));
  std::vector<UINT> values;
  std::vector<BOOL> translated;
  Run(dialog, [&](const TModalInfo& info) {
    for (int id : {998, 4242, -1}) {
      // Starts as TRUE so that the FALSE expected below can only come from the call.
      BOOL ok = TRUE;
      values.push_back(GetDlgItemInt(info.Window, id, &ok, TRUE));
      translated.push_back(ok);
    }
    EndDialog(info.Window, IDOK);
  });
  EXPECT_EQ(values, (std::vector<UINT>{0, 0, 0}));
  EXPECT_EQ(translated, (std::vector<BOOL>{FALSE, FALSE, FALSE}));
}

}  // namespace
