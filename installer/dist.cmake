# `make dist` (target dist): the distributable folder build/dist. The installer runs from it:
#   install                 the installer
#   Telk/kv4720             the manager, with the folders it reads beside it:
#   Telk/Language/          the language list
#   Telk/help/              the help files (none are part of this repository)
#   Driver/kv4720-udev-rule the USB driver package: installs the udev rule for FTDI devices
set(KV4720_DIST_DIR ${CMAKE_BINARY_DIR}/dist CACHE INTERNAL "The distributable folder")
set(KV4720_DIST_STAMP ${CMAKE_CURRENT_BINARY_DIR}/dist.stamp)
set(dist_language ${CMAKE_CURRENT_SOURCE_DIR}/dist/Language/Lingue.txt)
add_custom_command(OUTPUT ${KV4720_DIST_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${KV4720_DIST_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory
          ${KV4720_DIST_DIR}/Telk/Language ${KV4720_DIST_DIR}/Telk/help ${KV4720_DIST_DIR}/Driver
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:installer> ${KV4720_DIST_DIR}/install
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kv4720> ${KV4720_DIST_DIR}/Telk/kv4720
  COMMAND ${CMAKE_COMMAND} -E copy ${dist_language} ${KV4720_DIST_DIR}/Telk/Language/Lingue.txt
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:kv4720-udev-rule>
          ${KV4720_DIST_DIR}/Driver/kv4720-udev-rule
  COMMAND ${CMAKE_COMMAND} -E touch ${KV4720_DIST_STAMP}
  DEPENDS installer kv4720 kv4720-udev-rule ${dist_language}
  COMMENT "Laying out the distributable folder ${KV4720_DIST_DIR}"
  VERBATIM)
add_custom_target(dist DEPENDS ${KV4720_DIST_STAMP})
