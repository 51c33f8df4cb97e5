// The program's code page 932 texts as Qt's strings and back. Internal to platform/qt.
#pragma once

#include <QString>
#include <string>

namespace qtplatform {

QString Text(const char* text);
std::string EncodeText(const QString& text);

}  // namespace qtplatform
