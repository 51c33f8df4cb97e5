// The program's 8-bit texts are in code page 932 (Shift_JIS), as on its original platform. Qt
// has no decoder for it, so the C library's iconv converts them.
#include "platform/qt/text.h"

#include <iconv.h>

#include <cerrno>

#include <QString>
#include <string>

namespace {

std::string Convert(const char* from, const char* to, const std::string& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1))
    return in;
  std::string out(in.size() * 4 + 4, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char* dst = out.data();
  size_t dstLeft = out.size();
  while (srcLeft > 0 && iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1)) {
    if (errno == E2BIG)
      break;
    ++src;  // a byte the code page does not define: leave it out
    --srcLeft;
  }
  iconv_close(cd);
  out.resize(out.size() - dstLeft);
  return out;
}

bool IsAscii(const char* text) {
  for (; *text; ++text)
    if (static_cast<unsigned char>(*text) >= 0x80)
      return false;
  return true;
}

}  // namespace

namespace qtplatform {

QString Text(const char* text) {
  if (!text)
    return QString();
  if (IsAscii(text))
    return QString::fromLatin1(text);
  return QString::fromStdString(Convert("CP932", "UTF-8", text));
}

std::string EncodeText(const QString& text) {
  return Convert("UTF-8", "CP932", text.toStdString());
}

}  // namespace qtplatform
