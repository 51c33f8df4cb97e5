// The tests' modal hook on Qt: it runs inside the modal loop, once the window shows.
#include <QCoreApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

#include "platform/qt/dialogwidget.h"
#include "platform/testing/testing.h"

namespace {

std::function<void(const TModalInfo&)> ModalHook;

void WatchModal(QDialog& dialog, HWND window, HWND owner, bool isMessageBox, const char* text,
                const char* caption, UINT type) {
  TModalInfo info{window, owner, isMessageBox, text ? text : "", caption ? caption : "", type};
  auto hook = ModalHook;
  QTimer::singleShot(0, &dialog, [hook, info] {
    // The window system reports the box's activation only after showing it. Let that arrive
    // first, so that the hook finds the box active, with its mnemonics working, as a person
    // would.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    hook(info);
  });
}

}  // namespace

void SetModalHook(std::function<void(const TModalInfo&)> hook) {
  ModalHook = std::move(hook);
  qtplatform::ModalStartHook = ModalHook ? &WatchModal : nullptr;
}
