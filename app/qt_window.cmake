# The Linux program `quenlo` (main_qt.cpp, *_qt.cpp): built when Qt 6 Widgets and the X11
# input layer are both there.
find_package(Qt6 COMPONENTS Widgets)
if(Qt6Widgets_FOUND AND QUENLO_HAVE_X11)
  add_executable(quenlo main_qt.cpp main_window_qt.cpp drawing_worker_qt.cpp
                        preview_window_qt.cpp drawing_size_dialog_qt.cpp run_estimate_qt.cpp
                        stop_signals_qt.cpp)
  # The toggle command's listener and the placement overlay (which asks X whether it is gone).
  target_sources(quenlo PRIVATE toggle_listener_qt.cpp placement_overlay_qt.cpp)
  target_link_libraries(quenlo PRIVATE X11::xcb)
  set_target_properties(quenlo PROPERTIES AUTOMOC ON)
  target_link_libraries(quenlo PRIVATE quenlo_app_linux quenlo_drawing_x11 Qt6::Widgets)
  quenlo_embed(quenlo kIllustrationJpeg ${CMAKE_CURRENT_SOURCE_DIR}/resources/illustration.jpg)
  quenlo_warnings(quenlo)

  # Needs a display (scripts/headless.sh gives one); exits 77 (skipped) without one.
  add_test(NAME quenlo_linux_window_smoke
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/linux_window_smoke_test.sh
                   $<TARGET_FILE:quenlo> $<TARGET_FILE:quenlo-cli>
                   ${CMAKE_SOURCE_DIR}/docs/linux_main_window.png)
  set_tests_properties(quenlo_linux_window_smoke PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE
                       SKIP_RETURN_CODE 77 FAIL_REGULAR_EXPRESSION "FAIL:")

  # `quenlo --toggle` and the placement overlay, drawing into mtpaint; exits 77 without them.
  add_test(NAME quenlo_linux_toggle
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/linux_toggle_test.sh
                   $<TARGET_FILE:quenlo> $<TARGET_FILE:quenlo-cli>)
  set_tests_properties(quenlo_linux_toggle PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE
                       SKIP_RETURN_CODE 77 FAIL_REGULAR_EXPRESSION "FAIL:")

  # Pictures in, settings after a restart, drawing into mtpaint, stops; screenshots of the
  # preview's menu and of a run to docs/.
  add_test(NAME quenlo_linux_window_e2e
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/tests/linux_window_e2e_test.sh
                   $<TARGET_FILE:quenlo> $<TARGET_FILE:quenlo-cli> ${CMAKE_SOURCE_DIR}/docs)
  set_tests_properties(quenlo_linux_window_e2e PROPERTIES TIMEOUT 600 RUN_SERIAL TRUE
                       SKIP_RETURN_CODE 77 FAIL_REGULAR_EXPRESSION "FAIL:")
endif()
