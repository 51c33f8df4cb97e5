// TApplication: the program's application object, its main window and its message loop.
//
// Each pass of the loop calls the idle processing, waits for a message when the idle processing
// wants no more time, then handles every waiting message; areas left invalid are painted once
// the queue is empty. No idle processing runs while a menu is pulled down, and none while a
// dialog or message box runs its own modal loop.
#pragma once

#include <memory>

class TFrameWindow;

class TApplication {
 public:
  explicit TApplication(const char* name = nullptr);
  // Destroys the main window, and with it its client.
  virtual ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Calls InitMainWindow, creates and shows the main window, and runs the message loop. Returns
  // the exit status of the quit message, or 1 when there is no main window to run.
  int Run();
  virtual void InitMainWindow() {}
  void SetMainWindow(TFrameWindow* window);
  TFrameWindow* GetMainWindow() const { return MainWindow; }

  int MessageLoop();
  // The idle processing of one pass: the main window's idle hook. Returns whether it wants more.
  bool IdleAction(long idleCount);
  // Handles every waiting message, without waiting; returns whether there was any.
  bool PumpWaitingMessages();

  // The application object that exists now, if any.
  static TApplication* Current();

 private:
  struct TToolkit;
  std::unique_ptr<TToolkit> Toolkit;
  TFrameWindow* MainWindow = nullptr;
  static TApplication* CurrentApplication;
};
