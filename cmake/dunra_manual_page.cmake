# dunra_install_manual_page(<page.1> <component>): installs the page
# compressed, as Debian ships manual pages (gzip -9n: no name or time in
# the header, so the same page gives the same bytes).
function(dunra_install_manual_page page component)
  get_filename_component(name ${page} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND gzip -9n --stdout ${CMAKE_CURRENT_SOURCE_DIR}/${page} > ${compressed}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${page}
    VERBATIM)
  string(REGEX REPLACE "\\.1$" "" program ${name})
  add_custom_target(manual_page_${program} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()
