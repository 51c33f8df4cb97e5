// What the layer says when Qt can open no display at start-up. Internal to platform/qt.
#pragma once

namespace qtplatform {

// While one exists, Qt's messages are held back. Should Qt find no platform it can start (no X
// server, no Wayland compositor), the program prints one line naming the displays tried and exits
// with status 1, instead of Qt's advice to reinstall and its abort. Otherwise the held messages
// go out as usual when the guard ends.
class TNoDisplayGuard {
 public:
  TNoDisplayGuard();
  ~TNoDisplayGuard();
  TNoDisplayGuard(const TNoDisplayGuard&) = delete;
  TNoDisplayGuard& operator=(const TNoDisplayGuard&) = delete;
};

}  // namespace qtplatform
