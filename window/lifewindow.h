// TLifeWindow: the client window that shows the field, runs it and lets the user draw on it.
#pragma once

#include "app/resourceids.h"
#include "engine/lifegame.h"
#include "platform/geometry.h"
#include "platform/window.h"

// Posted by the window to itself: compute one generation.
constexpr UINT WM_LIFE_STEP = WM_USER + 1;

class TLifeWindow : public TWindow {
 public:
  // Builds the window and a 480 x 320 field. When the field's memory cannot be had, it shows
  // the out-of-memory message and leaves the field empty (Game.Cells null): the shell then ends
  // the program without showing its main window.
  explicit TLifeWindow(TWindow* parent = nullptr);
  ~TLifeWindow() override;

  bool IdleAction(long idleCount) override;
  void Paint(TDC& dc, bool erase, TRect& rect) override;

  void LayoutGenerationRect();
  void StepAndRefresh();

  TLifeGame Game;
  int32_t Running = 0;
  RECT GenerationRect = {0, 0, 0, 0};

 protected:
  void CmQuit();
  void CmStart();
  void CmPause();
  void CmStep();
  void CmFieldSize();
  LRESULT EvLifeStep(WPARAM, LPARAM);

  void EvLButtonDown(UINT keys, TPoint& point);
  void EvRButtonDown(UINT keys, TPoint& point);
  void EvMouseMove(UINT keys, TPoint& point);

  void PaintField(TDC& dc, const TRect& strip);
  void BlitStrip(TDC& dc, const TRect& strip);

  // "Not enough memory; the program ends", owned by the window once it has a screen object.
  void ShowOutOfMemory();

  DECLARE_RESPONSE_TABLE(TLifeWindow);
};
