// The Field Size dialog under real keyboard and mouse input, as Qt delivers it to the dialog's
// widgets: focus, typing, Enter and Esc, the labels' mnemonics, the Help button, and the
// dialog's texts and geometry as a person sees them.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/fieldsizedialog.h"
#include "platform/framewindow.h"
#include "platform/resources.h"
#include "platform/testing/qtwindow.h"
#include "platform/testing/testing.h"
#include "window/lifewindow.h"

namespace {

QString Utf8(const char8_t* text) {
  return QString::fromUtf8(reinterpret_cast<const char*>(text));
}

// The dialog's widgets, in template order.
struct TDialogWidgets {
  QWidget* Dialog = nullptr;
  std::vector<QLabel*> Labels;
  QLineEdit* Width = nullptr;
  QLineEdit* Height = nullptr;
  std::vector<QPushButton*> Buttons;  // OK, Cancel, Help
};

TDialogWidgets FindWidgets(HWND dialog) {
  TDialogWidgets w;
  w.Dialog = qtplatform::WidgetOf(dialog);
  const QList<QLineEdit*> edits = w.Dialog->findChildren<QLineEdit*>();
  if (edits.size() == 2) {
    w.Width = edits[0];
    w.Height = edits[1];
  }
  for (QLabel* label : w.Dialog->findChildren<QLabel*>()) {
    w.Labels.push_back(label);
  }
  for (QPushButton* button : w.Dialog->findChildren<QPushButton*>()) {
    w.Buttons.push_back(button);
  }
  return w;
}

QWidget* Focus() {
  return QApplication::focusWidget();
}

// Keys go where the keyboard focus is, as they do from a real keyboard.
void Type(const QString& text) {
  QTest::keyClicks(Focus(), text);
}
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(Focus(), key, modifiers);
}
void ReplaceFocusedText(const QString& text) {
  Press(Qt::Key_A, Qt::ControlModifier);
  Type(text);
}

// A field window in a frame, and the Field Size command run with the given user at the dialog.
// Message boxes are noted and closed with OK; a dialog the user leaves open is cancelled.
class FieldSizeDialogInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Client = new TLifeWindow(nullptr);
    Frame = std::make_unique<TFrameWindow>(nullptr, "Field size input", Client);
    ASSERT_TRUE(Frame->Create());
    ASSERT_NE(Client->HWindow, nullptr);
  }
  void TearDown() override { SetModalHook(nullptr); }

  void RunCommand(std::function<void(const TDialogWidgets&)> user) {
    SetModalHook([this, user](const TModalInfo& info) {
      if (info.IsMessageBox) {
        Boxes.push_back(info.Text);
        BoxOwners.push_back(info.Owner);
        EndDialog(info.Window, IDOK);
        return;
      }
      Dialog = info.Window;
      QApplication::setActiveWindow(qtplatform::WidgetOf(info.Window));
      user(FindWidgets(info.Window));
      if (qtplatform::WidgetOf(info.Window)->isVisible()) {
        EndDialog(info.Window, IDCANCEL);
      }
    });
    SendMessage(Client->HWindow, WM_COMMAND, CM_FIELDSIZE, 0);
    SetModalHook(nullptr);
  }

  TLifeWindow* Client = nullptr;
  std::unique_ptr<TFrameWindow> Frame;
  HWND Dialog = nullptr;
  std::vector<std::string> Boxes;
  std::vector<HWND> BoxOwners;
};

TEST_F(FieldSizeDialogInput, FocusStartsInTheWidthFieldShowingTheWidth) {
  QWidget* focus = nullptr;
  QWidget* width = nullptr;
  QString widthText;
  QString heightText;
  RunCommand([&](const TDialogWidgets& w) {
    focus = Focus();
    width = w.Width;
    widthText = w.Width->text();
    heightText = w.Height->text();
  });
  ASSERT_NE(width, nullptr);
  EXPECT_EQ(focus, width);
  EXPECT_EQ(widthText, "480");
  EXPECT_EQ(heightText, "320");
}

TEST_F(FieldSizeDialogInput, TypedSizeConfirmedWithEnterResizesTheField) {
  Client->Running = 1;
  RunCommand([](const TDialogWidgets&) {
    ReplaceFocusedText("1000");
    Press(Qt::Key_Tab);
    ReplaceFocusedText("200");
    Press(Qt::Key_Return);
  });
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(Client->Game.Width, 1024);
  EXPECT_EQ(Client->Game.Height, 208);
  EXPECT_EQ(Client->Running, 0);
}

TEST_F(FieldSizeDialogInput, EnterOnAnEntryTooLargeKeepsTheDialogOpen) {
  bool openAfterRefusal = false;
  QString textAfterRefusal;
  QWidget* focusAfterRefusal = nullptr;
  QWidget* width = nullptr;
  RunCommand([&](const TDialogWidgets& w) {
    ReplaceFocusedText("4097");
    Press(Qt::Key_Return);
    // A person's next key comes after the window system has handled the box's closing.
    QApplication::processEvents();
    openAfterRefusal = w.Dialog->isVisible();
    textAfterRefusal = w.Width->text();
    focusAfterRefusal = Focus();
    width = w.Width;
    Press(Qt::Key_Escape);
  });
  ASSERT_EQ(Boxes.size(), 1u);
  EXPECT_EQ(DecodeText(Boxes[0].c_str()), reinterpret_cast<const char*>(u8"値が大きすぎます"));
  EXPECT_EQ(BoxOwners, std::vector<HWND>{Dialog});
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(textAfterRefusal, "4097");
  // The user can correct the entry at once: the focus is back where it was.
  EXPECT_EQ(focusAfterRefusal, width);
  EXPECT_EQ(Client->Game.Width, 480);
}

TEST_F(FieldSizeDialogInput, EscCancelsWithoutLookingAtTheEntries) {
  Client->Running = 1;
  RunCommand([](const TDialogWidgets&) {
    ReplaceFocusedText("nonsense");
    Press(Qt::Key_Escape);
  });
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(Client->Game.Width, 480);
  EXPECT_EQ(Client->Game.Height, 320);
  EXPECT_EQ(Client->Running, 1);
}

TEST_F(FieldSizeDialogInput, LabelMnemonicsMoveTheFocusToTheFollowingField) {
  std::vector<QWidget*> focus;
  TDialogWidgets widgets;
  RunCommand([&](const TDialogWidgets& w) {
    widgets = w;
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);  // on the OK button
    focus.push_back(Focus());
    Press(Qt::Key_H, Qt::AltModifier);
    focus.push_back(Focus());
    Press(Qt::Key_W, Qt::AltModifier);
    focus.push_back(Focus());
    Press(Qt::Key_Escape);
  });
  ASSERT_EQ(widgets.Buttons.size(), 3u);
  EXPECT_EQ(focus, (std::vector<QWidget*>{widgets.Buttons[0], widgets.Height, widgets.Width}));
}

TEST_F(FieldSizeDialogInput, ShowsTheJapaneseCaptionAndLabels) {
  QString caption;
  std::vector<QString> texts;
  RunCommand([&](const TDialogWidgets& w) {
    caption = w.Dialog->windowTitle();
    for (QLabel* label : w.Labels) {
      texts.push_back(label->text());
    }
    for (QPushButton* button : w.Buttons) {
      texts.push_back(button->text());
    }
  });
  EXPECT_EQ(caption, Utf8(u8"フィールドサイズの入力"));
  EXPECT_EQ(texts, (std::vector<QString>{Utf8(u8"(&W)フィールド幅"), Utf8(u8"(&H)フィールド高さ"),
                                         "OK", "Cancel", "Help"}));
}

TEST_F(FieldSizeDialogInput, HelpDoesNothing) {
  bool openAfterHelp = false;
  QString widthAfterHelp;
  RunCommand([&](const TDialogWidgets& w) {
    ReplaceFocusedText("64");
    QTest::mouseClick(w.Buttons[2], Qt::LeftButton);
    openAfterHelp = w.Dialog->isVisible();
    widthAfterHelp = w.Width->text();
  });
  EXPECT_TRUE(openAfterHelp);
  EXPECT_EQ(widthAfterHelp, "64");
  EXPECT_TRUE(Boxes.empty());
  EXPECT_EQ(Client->Game.Width, 480);
}

// Dialog units are a quarter of the font's average letter width across and an eighth of its
// height down, so each rectangle of the template keeps its share of the dialog's size.
TEST_F(FieldSizeDialogInput, GeometryKeepsTheTemplatesProportionsInTheFontsUnits) {
  const TDialogResource* res = FindDialogResource("DIALOG_FIELDSIZE");
  ASSERT_NE(res, nullptr);
  QSize size;
  QPoint offset;
  std::vector<QRect> rects;
  std::vector<int> textWidths;
  int lineHeight = 0;
  RunCommand([&](const TDialogWidgets& w) {
    size = w.Dialog->size();
    offset = w.Dialog->pos() - qtplatform::WidgetOf(Client->HWindow)->mapToGlobal(QPoint(0, 0));
    std::vector<QWidget*> controls = {w.Labels[0],  w.Width,      w.Labels[1], w.Height,
                                      w.Buttons[0], w.Buttons[1], w.Buttons[2]};
    const QFontMetrics metrics(w.Dialog->font());
    lineHeight = metrics.height();
    for (QWidget* control : controls) {
      rects.push_back(control->geometry());
      const auto* label = qobject_cast<QLabel*>(control);
      const auto* button = qobject_cast<QPushButton*>(control);
      QString text = label ? label->text() : button ? button->text() : QString();
      textWidths.push_back(metrics.horizontalAdvance(text.remove('&')));
    }
  });
  ASSERT_EQ(rects.size(), res->Controls.size());
  const double perUnitX = size.width() / double(res->Cx);
  const double perUnitY = size.height() / double(res->Cy);
  // A dialog unit is at least a pixel, and an eighth of a line is about a vertical unit.
  EXPECT_GE(perUnitX, 1.0);
  EXPECT_NEAR(perUnitY, lineHeight / 8.0, 0.5);
  EXPECT_NEAR(offset.x(), res->X * perUnitX, 2.0);
  EXPECT_NEAR(offset.y(), res->Y * perUnitY, 2.0);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const TControlResource& c = res->Controls[i];
    SCOPED_TRACE("control " + std::to_string(i));
    EXPECT_NEAR(rects[i].x(), c.X * perUnitX, 2.0);
    EXPECT_NEAR(rects[i].y(), c.Y * perUnitY, 2.0);
    EXPECT_NEAR(rects[i].width(), c.Cx * perUnitX, 2.0);
    EXPECT_NEAR(rects[i].height(), c.Cy * perUnitY, 2.0);
    // Every text fits its control, and every control is at least a line high.
    EXPECT_LE(textWidths[i], rects[i].width());
    EXPECT_GE(rects[i].height(), lineHeight);
  }
}

}  // namespace
