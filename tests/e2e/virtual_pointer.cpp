// A pointer for end-to-end tests on a headless Wayland compositor (wlroots-based, such as sway).
// A seat without input devices offers its clients no pointer at all; this makes one with the
// compositor's virtual pointer manager (zwlr_virtual_pointer_manager_v1) and drives it from
// lines on standard input, answering each with "ok" once the compositor has handled it:
//
//   move X Y WIDTH HEIGHT   the pointer to (X, Y) of a layout WIDTH x HEIGHT, in fractions
//   down BUTTON, up BUTTON  press or release button 1 (left), 2 (middle) or 3 (right)
//
// The compositor handles these as a real pointer's, so a move with a button held is a drag.
#include <wayland-client.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// The requests used here, in the protocol's order; the interfaces are written out because no
// Debian package ships the protocol's description.
const wl_message PointerRequests[] = {
    {"motion", "uff", nullptr}, {"motion_absolute", "uuuuu", nullptr},
    {"button", "uuu", nullptr}, {"axis", "uuf", nullptr},
    {"frame", "", nullptr},
};
const wl_interface PointerInterface = {"zwlr_virtual_pointer_v1", 1, 5,
                                       PointerRequests,           0, nullptr};
const wl_interface* CreateTypes[] = {&wl_seat_interface, &PointerInterface};
const wl_message ManagerRequests[] = {{"create_virtual_pointer", "?on", CreateTypes}};
const wl_interface ManagerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 1, ManagerRequests, 0, nullptr};

enum : uint32_t { MotionAbsolute = 1, Button = 2, Frame = 4 };
// Linux's input event codes of the left, middle and right buttons.
const uint32_t ButtonCodes[] = {0x110, 0x112, 0x111};
// Positions are sent in 1/256ths of a layout pixel, the precision of Wayland's own.
const double Steps = 256;

struct TGlobals {
  wl_seat* Seat = nullptr;
  wl_proxy* Manager = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* globals = static_cast<TGlobals*>(data);
  if (!std::strcmp(interface, wl_seat_interface.name) && !globals->Seat)
    globals->Seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
  else if (!std::strcmp(interface, ManagerInterface.name))
    globals->Manager =
        static_cast<wl_proxy*>(wl_registry_bind(registry, name, &ManagerInterface, 1));
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener RegistryListener = {OnGlobal, OnGlobalRemove};

uint32_t Now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return uint32_t(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

uint32_t Scaled(double value) {
  return uint32_t(std::lround(value * Steps));
}

// Sends one command's requests; false when the line is not a command.
bool Send(wl_proxy* pointer, const std::string& line) {
  std::istringstream in(line);
  std::string verb;
  in >> verb;
  if (verb == "move") {
    double x, y, width, height;
    if (!(in >> x >> y >> width >> height))
      return false;
    wl_proxy_marshal_flags(pointer, MotionAbsolute, nullptr, 1, 0, Now(), Scaled(x), Scaled(y),
                           Scaled(width), Scaled(height));
  } else if (verb == "down" || verb == "up") {
    int button;
    if (!(in >> button) || button < 1 || button > 3)
      return false;
    wl_proxy_marshal_flags(pointer, Button, nullptr, 1, 0, Now(), ButtonCodes[button - 1],
                           uint32_t(verb == "down" ? 1 : 0));
  } else {
    return false;
  }
  wl_proxy_marshal_flags(pointer, Frame, nullptr, 1, 0);
  return true;
}

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "virtual_pointer: no Wayland display\n");
    return 1;
  }
  TGlobals globals;
  wl_registry_add_listener(wl_display_get_registry(display), &RegistryListener, &globals);
  wl_display_roundtrip(display);
  if (!globals.Seat || !globals.Manager) {
    std::fprintf(stderr, "virtual_pointer: the compositor offers no seat or no virtual pointer\n");
    return 1;
  }
  wl_proxy* pointer =
      wl_proxy_marshal_flags(globals.Manager, 0, &PointerInterface, 1, 0, globals.Seat, nullptr);
  wl_display_roundtrip(display);
  std::cout << "ok" << std::endl;
  for (std::string line; std::getline(std::cin, line);) {
    bool sent = Send(pointer, line);
    if (wl_display_roundtrip(display) == -1)
      return 1;
    std::cout << (sent ? "ok" : "unknown command: " + line) << std::endl;
  }
  return 0;
}
