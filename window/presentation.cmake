# The sprite painter (plain C++), and the Qt layer over it: pixmaps, icon, sounds, help viewer.
add_library(zanbo_sprites STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/colour_marks.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/colour_marks.h
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/sprite_painter.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/sprite_painter.h)
target_include_directories(zanbo_sprites PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(zanbo_sprites PUBLIC zanbo_rules)  # the sprite numbering
set_target_properties(zanbo_sprites PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)

add_library(zanbo_presentation STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/help_viewer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/help_viewer.h
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/pulse_library.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/pulse_library.h
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/pulse_output.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/pulse_output.h
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/sound_assets.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/sound_assets.h
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/sound_backend.h
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/sound_feed.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/sound_feed.h
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/sound_player.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/sound_player.h
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/wave_file.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/wave_file.h
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/sprites.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/presentation/sprites.h)
target_include_directories(zanbo_presentation PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
# The sounds go to the sound server through libpulse, on the GLib loop that Qt's event loop runs.
# Its headers only: the library is opened once the window is up, so it costs the start nothing.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZANBO_PULSE REQUIRED IMPORTED_TARGET libpulse libpulse-mainloop-glib)
target_include_directories(zanbo_presentation SYSTEM PRIVATE ${ZANBO_PULSE_INCLUDE_DIRS})
target_link_libraries(zanbo_presentation PUBLIC zanbo_sprites zanbo_rules zanbo_assets Qt6::Widgets
  PRIVATE zanbo_regular_file ${CMAKE_DL_LIBS})
target_compile_definitions(zanbo_presentation PRIVATE ZANBO_DATA_DIR="${ZANBO_DATA_DIR}"
  ZANBO_HELPER_DIR="${CMAKE_INSTALL_PREFIX}/${ZANBO_HELPER_DIR}")
