// TXGdi: raised when a GDI object (a bitmap, a device context) cannot be made. The message
// dispatch catches it, so the program goes on after a failed paint.
#pragma once

#include <stdexcept>

class TXGdi : public std::runtime_error {
 public:
  explicit TXGdi(const char* what) : std::runtime_error(what) {}
};
