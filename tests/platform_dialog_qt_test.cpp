// Dialogs and message boxes driven by real keys and clicks, and what they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/resourceids.h"
#include "platform/dialog.h"
#include "platform/testing/qtwindow.h"
#include "platform/testing/testing.h"
#include "platform/winapi.h"

namespace {

constexpr int NotEnded = -2;

class TTestDialog : public TDialog {
 public:
  explicit TTestDialog(TWindow* owner = nullptr) : TDialog(owner, "DIALOG_FIELDSIZE") {}

  bool CanClose() override {
    ++CanCloseCalls;
    return Agree;
  }

  bool Agree = true;
  int CanCloseCalls = 0;
};

QDialog* DialogOf(const TModalInfo& info) {
  return qobject_cast<QDialog*>(qtplatform::WidgetOf(info.Window));
}

QPushButton* Button(QDialog* dialog, const char* text) {
  for (QPushButton* b : dialog->findChildren<QPushButton*>())
    if (b->text() == text)
      return b;
  return nullptr;
}

// What has the focus: an edit item by its text, a button by its label.
std::string Focus(QDialog* dialog) {
  QWidget* w = dialog->focusWidget();
  if (auto* edit = qobject_cast<QLineEdit*>(w))
    return "edit " + edit->text().toStdString();
  if (auto* button = qobject_cast<QPushButton*>(w))
    return button->text().toStdString();
  return "nothing";
}

class DialogInput : public testing::Test {
 protected:
  void TearDown() override { SetModalHook(nullptr); }

  // Runs the dialog with `inside` running in its modal loop. A dialog that `inside` leaves
  // running is ended with NotEnded, so that a fault fails the test instead of hanging it.
  int Run(TTestDialog& dialog, std::function<void(QDialog*, HWND)> inside) {
    SetModalHook([inside](const TModalInfo& info) {
      QDialog* widget = DialogOf(info);
      ASSERT_NE(widget, nullptr);
      inside(widget, info.Window);
      if (widget->isVisible())
        EndDialog(info.Window, NotEnded);
    });
    return dialog.Execute();
  }
};

struct TEndCase {
  const char* Name;
  std::function<void(QDialog*)> Act;
  int Result;
  int CanCloseCalls;
};

TEST_F(DialogInput, KeysButtonsAndTheCloseBoxEndTheDialogAsWin32Does) {
  const TEndCase cases[] = {
      {"Enter", [](QDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Return); }, IDOK, 1},
      {"OK button", [](QDialog* d) { QTest::mouseClick(Button(d, "OK"), Qt::LeftButton); }, IDOK,
       1},
      {"Esc", [](QDialog* d) { QTest::keyClick(d->focusWidget(), Qt::Key_Escape); }, IDCANCEL, 0},
      {"Cancel button", [](QDialog* d) { QTest::mouseClick(Button(d, "Cancel"), Qt::LeftButton); },
       IDCANCEL, 0},
      {"the close box", [](QDialog* d) { d->close(); }, IDCANCEL, 0},
      {"Help button", [](QDialog* d) { QTest::mouseClick(Button(d, "Help"), Qt::LeftButton); },
       NotEnded, 0},
  };
  for (const TEndCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestDialog dialog;
    EXPECT_EQ(Run(dialog, [&](QDialog* d, HWND) { c.Act(d); }), c.Result);
    EXPECT_EQ(dialog.CanCloseCalls, c.CanCloseCalls);
  }
}

TEST_F(DialogInput, EnterThatCanCloseRefusesLeavesTheDialogShown) {
  TTestDialog dialog;
  dialog.Agree = false;
  bool shownAfterRefusal = false;
  int result = Run(dialog, [&](QDialog* d, HWND) {
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    shownAfterRefusal = d->isVisible();
    dialog.Agree = true;
    QTest::keyClick(d->focusWidget(), Qt::Key_Return);
  });
  EXPECT_TRUE(shownAfterRefusal);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.CanCloseCalls, 2);
}

TEST_F(DialogInput, TypingGoesToTheFirstTabStopAtFirst) {
  TTestDialog dialog;
  int width = 0, height = -1;
  Run(dialog, [&](QDialog* d, HWND h) {
    QTest::keyClicks(d->focusWidget(), "57");
    width = int(GetDlgItemInt(h, IDC_FIELDWIDTH, nullptr, TRUE));
    height = int(GetDlgItemInt(h, IDC_FIELDHEIGHT, nullptr, TRUE));
  });
  EXPECT_EQ(width, 57);
  EXPECT_EQ(height, 0);
}

struct TLongEntryCase {
  const char* Name;
  std::function<void(QLineEdit*)> Enter;
  int Value;
};

// The template's edits do not scroll: like Win32's, they keep what they can show of a long
// entry and drop the rest of it, so 9,998 spaces and then 40 pasted in read as no number.
TEST_F(DialogInput, AnEditTakesNoMoreOfAnEntryThanItShows) {
  const TLongEntryCase cases[] = {
      {"typed", [](QLineEdit* e) { QTest::keyClicks(e, QString(300, '1')); }, -1},
      {"pasted",
       [](QLineEdit* e) {
         e->selectAll();
         e->insert(QString(9998, ' ') + "40");
       },
       0},
  };
  for (const TLongEntryCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestDialog dialog;
    QString text;
    int shownWidth = 0, room = 0, value = -1;
    Run(dialog, [&](QDialog* d, HWND h) {
      auto* edit = qobject_cast<QLineEdit*>(d->focusWidget());
      ASSERT_NE(edit, nullptr);
      c.Enter(edit);
      text = edit->text();
      shownWidth = edit->fontMetrics().horizontalAdvance(text);
      room = edit->width();
      value = int(GetDlgItemInt(h, IDC_FIELDWIDTH, nullptr, TRUE));
    });
    EXPECT_FALSE(text.isEmpty());
    EXPECT_LT(text.size(), 300);
    EXPECT_LE(shownWidth, room);
    if (c.Value >= 0) {
      EXPECT_EQ(value, c.Value);
    }
  }
}

// The first column of the edit's grab, past its frame, that holds ink.
int FirstInkColumn(QLineEdit* edit) {
  const QImage image = edit->grab().toImage();
  for (int x = 2; x < image.width() - 2; ++x)
    for (int y = 2; y < image.height() - 2; ++y)
      if (qGray(image.pixel(x, y)) < 128)
        return x;
  return -1;
}

// What fits is what the edit shows inside its margins and beside its cursor: a full edit does
// not scroll, so its first character stands where it stands alone. The dots after it are
// narrower than the margins, so that one too many would scroll it.
TEST_F(DialogInput, AFullEditShowsItsFirstCharacterWhereItStandsAlone) {
  TTestDialog dialog;
  int alone = -1, full = -1;
  Run(dialog, [&](QDialog* d, HWND h) {
    auto* edit = qobject_cast<QLineEdit*>(d->focusWidget());
    ASSERT_NE(edit, nullptr);
    SetDlgItemText(h, IDC_FIELDWIDTH, "1");
    alone = FirstInkColumn(edit);
    QTest::keyClicks(edit, QString(300, '.'));
    full = FirstInkColumn(edit);
  });
  EXPECT_GT(alone, 2);
  EXPECT_EQ(full, alone);
}

// Win32 drops what is typed into a full edit, wherever the cursor stands: the text stays as it
// was and the cursor where it was, at the end after an overflow.
TEST_F(DialogInput, AFullEditDropsWhatIsTypedIntoItAndKeepsTheCursor) {
  TTestDialog dialog;
  QString full, after;
  int endCursor = -1, middleCursor = -1;
  Run(dialog, [&](QDialog* d, HWND) {
    auto* edit = qobject_cast<QLineEdit*>(d->focusWidget());
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, QString("1234567890").repeated(30));
    full = edit->text();
    endCursor = edit->cursorPosition();
    edit->setCursorPosition(1);
    QTest::keyClicks(edit, "5");
    after = edit->text();
    middleCursor = edit->cursorPosition();
  });
  EXPECT_LT(full.size(), 300);
  EXPECT_EQ(endCursor, full.size());
  EXPECT_EQ(after.toStdString(), full.toStdString());
  EXPECT_EQ(middleCursor, 1);
}

TEST_F(DialogInput, LabelMnemonicsMoveTheFocusToTheFollowingEdit) {
  TTestDialog dialog;
  std::vector<std::string> focus;
  Run(dialog, [&](QDialog* d, HWND h) {
    SetDlgItemText(h, IDC_FIELDWIDTH, "w");
    SetDlgItemText(h, IDC_FIELDHEIGHT, "h");
    focus.push_back(Focus(d));
    QTest::keyClick(d->focusWidget(), Qt::Key_H, Qt::AltModifier);
    focus.push_back(Focus(d));
    QTest::keyClick(d->focusWidget(), Qt::Key_W, Qt::AltModifier);
    focus.push_back(Focus(d));
  });
  EXPECT_EQ(focus, (std::vector<std::string>{"edit w", "edit h", "edit w"}));
}

// A dialog takes Alt and a letter as a mnemonic or drops it, as Win32's does: Alt and a letter of
// no label types nothing, while the plain letters still do.
TEST_F(DialogInput, AltWithALetterThatIsNoMnemonicTypesNothing) {
  TTestDialog dialog;
  std::string text;
  Run(dialog, [&](QDialog* d, HWND h) {
    SetDlgItemText(h, IDC_FIELDWIDTH, "");
    for (Qt::Key key : {Qt::Key_C, Qt::Key_X, Qt::Key_Z, Qt::Key_1})
      QTest::keyClick(d->focusWidget(), key, Qt::AltModifier);
    QTest::keyClicks(d->focusWidget(), "cx");
    text = qobject_cast<QLineEdit*>(d->focusWidget())->text().toStdString();
  });
  EXPECT_EQ(text, "cx");
}

TEST_F(DialogInput, TabMovesThroughTheControlsInTemplateOrder) {
  TTestDialog dialog;
  std::vector<std::string> focus;
  Run(dialog, [&](QDialog* d, HWND h) {
    SetDlgItemText(h, IDC_FIELDWIDTH, "w");
    SetDlgItemText(h, IDC_FIELDHEIGHT, "h");
    for (int i = 0; i < 6; ++i) {
      focus.push_back(Focus(d));
      QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
    }
  });
  EXPECT_EQ(focus,
            (std::vector<std::string>{"edit w", "edit h", "OK", "Cancel", "Help", "edit w"}));
}

TEST_F(DialogInput, DialogShowsItsJapaneseCaptionAndLabels) {
  TTestDialog dialog;
  std::string caption;
  std::vector<std::string> labels;
  Run(dialog, [&](QDialog* d, HWND) {
    caption = d->windowTitle().toStdString();
    for (QLabel* label : d->findChildren<QLabel*>())
      labels.push_back(label->text().toStdString());
  });
  EXPECT_EQ(caption, "\u30d5\u30a3\u30fc\u30eb\u30c9\u30b5\u30a4\u30ba\u306e\u5165\u529b");
  EXPECT_EQ(labels, (std::vector<std::string>{"(&W)\u30d5\u30a3\u30fc\u30eb\u30c9\u5e45",
                                              "(&H)\u30d5\u30a3\u30fc\u30eb\u30c9\u9ad8\u3055"}));
}

struct TMinimised {
  bool Modal, Owner, ModalShown;
};

// Minimises the modal window and its owner as a window manager would, and tells their states
// just after and once the events that follow have been handled.
void MinimiseBoth(QWidget* modal, QWidget* owner, TMinimised* before, TMinimised* after) {
  owner->setWindowState(Qt::WindowMinimized);
  modal->setWindowState(Qt::WindowMinimized);
  *before = {modal->isMinimized(), owner->isMinimized(), modal->isVisible()};
  QApplication::processEvents();
  *after = {modal->isMinimized(), owner->isMinimized(), modal->isVisible()};
}

struct TModalCase {
  const char* Name;
  // Runs a modal window owned by the window, calling `inside` within its loop.
  std::function<void(TWindow& owner, std::function<void(QWidget*)> inside)> Run;
};

// Neither the template nor a message box has a minimise box. A window manager that minimises
// such a window anyway (openbox offers it, and takes the owner along) must not leave both out
// of reach.
TEST(ModalWindows, MinimisedWindowAndOwnerAreShownAgain) {
  const TModalCase cases[] = {
      {"the dialog",
       [](TWindow& owner, std::function<void(QWidget*)> inside) {
         TTestDialog dialog(&owner);
         SetModalHook([&](const TModalInfo& info) {
           inside(qtplatform::WidgetOf(info.Window));
           EndDialog(info.Window, IDCANCEL);
         });
         dialog.Execute();
       }},
      {"a message box",
       [](TWindow& owner, std::function<void(QWidget*)> inside) {
         SetModalHook([&](const TModalInfo& info) {
           inside(qtplatform::WidgetOf(info.Window));
           EndDialog(info.Window, IDOK);
         });
         MessageBox(owner.HWindow, "text", "caption", MB_OK);
       }},
  };
  for (const TModalCase& c : cases) {
    TWindow owner;
    owner.Attr = TWindowAttr{WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240};
    ASSERT_TRUE(owner.Create());
    QWidget* ownerWidget = qtplatform::WidgetOf(owner.HWindow)->window();
    TMinimised before{}, after{};
    c.Run(owner, [&](QWidget* modal) { MinimiseBoth(modal, ownerWidget, &before, &after); });
    SetModalHook(nullptr);
    EXPECT_TRUE(before.Modal && before.Owner) << c.Name;
    EXPECT_FALSE(after.Modal) << c.Name;
    EXPECT_FALSE(after.Owner) << c.Name;
    EXPECT_TRUE(after.ModalShown) << c.Name;
  }
}

struct TShownBox {
  std::string Text, Caption;
  int Buttons = 0;
  bool NoIcon = false;
  bool Visible = false;
};

TEST(MessageBoxDisplay, ShowsTheDecodedJapaneseTextAndCaptionWithOneOkButton) {
  TShownBox shown;
  SetModalHook([&](const TModalInfo& info) {
    if (auto* box = qobject_cast<QMessageBox*>(qtplatform::WidgetOf(info.Window))) {
      shown = TShownBox{box->text().toStdString(), box->windowTitle().toStdString(),
                        int(box->buttons().size()), box->icon() == QMessageBox::NoIcon,
                        box->isVisible()};
    }
    EndDialog(info.Window, IDOK);
  });
  int result = MessageBox(nullptr,
                          "\x83\x81\x83\x82\x83\x8A\x82\xAA\x91\xAB\x82\xE8\x82\xDC\x82\xB9\x82"
                          "\xF1\x81\x42\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x81\x42",
                          "\x83\x47\x83\x89\x81\x5B", MB_OK);
  SetModalHook(nullptr);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(shown.Text,
            "\u30e1\u30e2\u30ea\u304c\u8db3\u308a\u307e\u305b\u3093\u3002\u7d42\u4e86\u3057\u307e"
            "\u3059\u3002");
  EXPECT_EQ(shown.Caption, "\u30a8\u30e9\u30fc");
  EXPECT_EQ(shown.Buttons, 1);
  EXPECT_TRUE(shown.NoIcon);
  EXPECT_TRUE(shown.Visible);
}

// A style whose dialog buttons carry icons, as the desktop's style does on X11.
class TIconButtonsStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
      return 1;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

struct TCaptionCase {
  const char* Text;
  const char* Caption;
};

struct TBoxLook {
  int Width = 0;
  bool ButtonHasIcon = true;
};

// A window manager's title bar holds the caption beside the window's icon and three frame
// buttons, each about as wide as the bar is high; the box leaves room for all of them.
TEST(MessageBoxDisplay, IsWideEnoughForItsCaptionAndItsOkButtonHasNoIcon) {
  const TCaptionCase cases[] = {
      {"\x92\x6C\x82\xAA\x8F\xAC\x82\xB3\x82\xB7\x82\xAC\x82\xDC\x82\xB7",
       "\x83\x47\x83\x89\x81\x5B"},
      {"x", "\x83\x47\x83\x89\x81\x5B"},
      {"x", "A caption far longer than the text of its box"},
  };
  const QString style = QApplication::style()->name();
  QApplication::setStyle(new TIconButtonsStyle);
  QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  titleFont.setBold(true);
  const QFontMetrics title(titleFont);
  for (const TCaptionCase& c : cases) {
    TBoxLook look;
    SetModalHook([&](const TModalInfo& info) {
      if (auto* box = qobject_cast<QMessageBox*>(qtplatform::WidgetOf(info.Window)))
        look = {box->width(), !box->buttons().front()->icon().isNull()};
      EndDialog(info.Window, IDOK);
    });
    MessageBox(nullptr, c.Text, c.Caption, MB_OK);
    SetModalHook(nullptr);
    const int caption = title.horizontalAdvance(QString::fromStdString(DecodeText(c.Caption)));
    EXPECT_GE(look.Width, caption + 4 * title.height()) << DecodeText(c.Caption);
    EXPECT_FALSE(look.ButtonHasIcon) << DecodeText(c.Caption);
  }
  QApplication::setStyle(style);
}

// Inside its margins the box leaves a long caption room for the icon and the three frame buttons
// beside it, squares as high as a title bar, which stands 4 pixels above and below its text.
TEST(MessageBoxDisplay, LeavesALongCaptionRoomForTheIconAndThreeFrameButtons) {
  const char* caption = "A caption far longer than the text of its box";
  int inside = 0;
  SetModalHook([&](const TModalInfo& info) {
    if (auto* box = qobject_cast<QMessageBox*>(qtplatform::WidgetOf(info.Window))) {
      const QMargins margins = box->layout()->contentsMargins();
      inside = box->width() - margins.left() - margins.right();
    }
    EndDialog(info.Window, IDOK);
  });
  MessageBox(nullptr, "x", caption, MB_OK);
  SetModalHook(nullptr);
  QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  titleFont.setBold(true);
  const QFontMetrics title(titleFont);
  EXPECT_GE(inside, title.horizontalAdvance(caption) + 4 * (title.height() + 8));
}

TEST(MessageBoxDisplay, PressingItsOkButtonEndsTheBoxWithIdOk) {
  SetModalHook([](const TModalInfo& info) {
    auto* box = qobject_cast<QMessageBox*>(qtplatform::WidgetOf(info.Window));
    if (box && !box->buttons().isEmpty())
      QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    if (box && box->isVisible())
      EndDialog(info.Window, NotEnded);
  });
  int result = MessageBox(nullptr, "text", "caption", MB_OK);
  SetModalHook(nullptr);
  EXPECT_EQ(result, IDOK);
}

}  // namespace
