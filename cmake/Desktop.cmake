# What a desktop needs to list and describe the game: the menu entry, icons in the hicolor
# theme rasterised from the game's own art, AppStream metainfo, a man page made from
# --help, and the Debian-style copyright and changelog under the doc folder.
set(TILEHAVEN_APP_ID org.tilehaven.game)

install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(NOT TILEHAVEN_DESKTOP)
  return()
endif()

find_program(RSVG_CONVERT rsvg-convert)
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
if(NOT RSVG_CONVERT OR NOT HELP2MAN OR NOT GZIP)
  message(FATAL_ERROR "The desktop files need rsvg-convert (librsvg2-bin), help2man and gzip: "
                      "run scripts/install-deps.sh, or configure with -DTILEHAVEN_DESKTOP=OFF")
endif()

set(desktop_out ${PROJECT_BINARY_DIR}/desktop)
# Made at configure time: the man page and the changelog are written straight into it, and a
# parallel build may reach them before any icon's own make_directory has run.
file(MAKE_DIRECTORY ${desktop_out})
set(icon_svg ${PROJECT_SOURCE_DIR}/assets/svg/logo/app_icon.svg)
set(desktop_outputs)

# The sizes the hicolor theme lists for applications, 16 to 512.
foreach(size 16 22 24 32 48 64 128 256 512)
  set(png ${desktop_out}/icons/${size}x${size}/${TILEHAVEN_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${desktop_out}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${png} ${icon_svg}
    DEPENDS ${icon_svg} VERBATIM)
  list(APPEND desktop_outputs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${TILEHAVEN_APP_ID}.svg)

# help2man runs the game's --help and --version; SOURCE_DATE_EPOCH, when set, fixes its date.
set(man ${desktop_out}/tilehaven.6)
add_custom_command(OUTPUT ${man}.gz
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=6
          "--name=a puzzle of sliding and merging numbered tiles" --output=${man} $<TARGET_FILE:tilehaven>
  COMMAND ${GZIP} -9nf ${man}
  DEPENDS tilehaven VERBATIM)
list(APPEND desktop_outputs ${man}.gz)
install(FILES ${man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# Debian wants the changelog gzipped at the highest level and without a time stamp.
set(changelog ${desktop_out}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
  COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
list(APPEND desktop_outputs ${changelog})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})

add_custom_target(desktop_files ALL DEPENDS ${desktop_outputs})

install(FILES desktop/${TILEHAVEN_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/${TILEHAVEN_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
