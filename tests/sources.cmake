# The sources of each test program, shared by the Linux build (tests/CMakeLists.txt) and the
# Windows build (tests/win32/CMakeLists.txt), so that both run the same cases.
function(cellarion_test_sources name)
  list(TRANSFORM ARGN PREPEND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/)
  set(${name}_sources ${ARGN} PARENT_SCOPE)
endfunction()

cellarion_test_sources(engine_tests
  lifegame_test.cpp
  rangeset_test.cpp
  lifegame_differential_test.cpp
  lifegame_freerunning_test.cpp
  lifegame_periodtwo_test.cpp
  lifegame_still_test.cpp
)
cellarion_test_sources(lifewindow_tests
  window_test_main.cpp
  lifewindow_testing.cpp
  lifewindow_test.cpp
  lifewindow_paint_test.cpp
  lifewindow_mouse_test.cpp
)
cellarion_test_sources(platform_tests
  window_test_main.cpp
  programresources.cpp
  platform_application_test.cpp
  platform_dc_test.cpp
  platform_dialog_test.cpp
  platform_framewindow_test.cpp
  platform_messagequeue_test.cpp
  platform_modal_test.cpp
  platform_responsetable_test.cpp
  platform_text_test.cpp
  platform_window_test.cpp
)
cellarion_test_sources(fieldsizedialog_tests
  window_test_main.cpp
  programresources.cpp
  fieldsizedialog_test.cpp
)
cellarion_test_sources(lifeapp_tests window_test_main.cpp lifeapp_test.cpp)
cellarion_test_sources(resources_tests programresources.cpp resources_test.cpp)
cellarion_test_sources(owlmain_tests owlmain_test.cpp)
cellarion_test_sources(resourcescript_tests programresources.cpp resourcescript_test.cpp)
