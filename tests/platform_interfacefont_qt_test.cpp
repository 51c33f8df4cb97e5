// The interface font under a Japanese locale: this program does not start the toolkit itself, so
// the application starts it after the test has set the locale's variables.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <ostream>
#include <string>

#include "platform/application.h"

namespace {

// The fonts that Qt draws the text with in the application font.
QList<QRawFont> FontsDrawing(const QString& text) {
  QTextLayout layout(text, QApplication::font());
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  QList<QRawFont> fonts;
  for (const QGlyphRun& run : layout.glyphRuns())
    fonts << run.rawFont();
  return fonts;
}

bool HasJapanese(const QRawFont& font) {
  return font.supportedWritingSystems().contains(QFontDatabase::Japanese);
}

struct TCase {
  const char* Name;
  const char* Text;
  bool Japanese;
};

void PrintTo(const TCase& c, std::ostream* out) {
  *out << c.Text;
}

// Fontconfig takes the text's language from the locale's variables when it starts.
bool SetJapaneseLocale() {
  return qputenv("LANG", "ja_JP.UTF-8") && qputenv("LC_ALL", "ja_JP.UTF-8");
}

class InterfaceFontUnderJapaneseLocale : public ::testing::TestWithParam<TCase> {
 protected:
  bool LocaleSet = SetJapaneseLocale();
  TApplication App;
};

TEST_P(InterfaceFontUnderJapaneseLocale, TakesTheJapaneseFontOnlyForJapaneseText) {
  ASSERT_TRUE(LocaleSet);
  QList<QRawFont> fonts = FontsDrawing(QString::fromUtf8(GetParam().Text));
  ASSERT_FALSE(fonts.isEmpty());
  for (const QRawFont& font : fonts)
    EXPECT_EQ(HasJapanese(font), GetParam().Japanese) << font.familyName().toStdString();
}

const TCase Cases[] = {
    {"Button", "Cancel", false},
    {"MenuItem", "Step One Generation", false},
    {"Counter", "Generation: 1234", false},
    {"DialogLabel", "フィールド幅", true},
    {"MessageBoxCaption", "エラー", true},
};

INSTANTIATE_TEST_SUITE_P(Texts, InterfaceFontUnderJapaneseLocale, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
