# Installation and the Debian package: the two programs, their driver file,
# the man pages, a user's README and the example data; `cmake --install` and
# `cpack -G DEB` both work from these rules.
include(GNUInstallDirs)

# The header that tells the programs their version and where their driver
# file is installed. The folder is also given relative to the programs', so
# that an installation moved to another prefix still finds it.
set(PAREGGIO_CARTELLA_DATI ${CMAKE_INSTALL_FULL_DATADIR}/pareggio)
file(RELATIVE_PATH PAREGGIO_DATI_DAL_PROGRAMMA
  ${CMAKE_INSTALL_FULL_BINDIR} ${PAREGGIO_CARTELLA_DATI})
# pareggio-esteso, which runs pareggio with its options, is no command of
# its own: it lies among the programs' internal ones, found from pareggio's
# folder.
set(PAREGGIO_CARTELLA_ESTESO ${CMAKE_INSTALL_LIBEXECDIR}/pareggio)
file(RELATIVE_PATH PAREGGIO_ESTESO_DAL_PROGRAMMA
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/pareggio)
# The data folder seen from there, for pareggio-esteso's own driver search.
file(RELATIVE_PATH PAREGGIO_DATI_DALL_ESTESO
  ${CMAKE_INSTALL_FULL_LIBEXECDIR}/pareggio ${PAREGGIO_CARTELLA_DATI})
configure_file(${CMAKE_CURRENT_LIST_DIR}/installazione.h.in
  ${PROJECT_BINARY_DIR}/generato/installazione.h @ONLY)
target_include_directories(pareggio_device PUBLIC ${PROJECT_BINARY_DIR}/generato)

# Man pages compressed as Debian wants them: -n keeps the name and time out
# of the gzip header, so the same page always gives the same bytes.
set(pagine)
foreach(pagina pareggio.1 pareggio-png.1)
  set(compressa ${PROJECT_BINARY_DIR}/man/${pagina}.gz)
  add_custom_command(OUTPUT ${compressa}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/man
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/man/${pagina} > ${compressa}
    DEPENDS ${PROJECT_SOURCE_DIR}/man/${pagina}
    COMMENT "Compressing the man page ${pagina}")
  list(APPEND pagine ${compressa})
endforeach()
set(cronologia ${PROJECT_BINARY_DIR}/man/changelog.gz)
add_custom_command(OUTPUT ${cronologia}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/debian/changelog > ${cronologia}
  DEPENDS ${PROJECT_SOURCE_DIR}/debian/changelog
  COMMENT "Compressing the package changelog")
add_custom_target(pagine_man ALL DEPENDS ${pagine} ${cronologia})

install(TARGETS pareggio pareggio-png RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS pareggio-esteso RUNTIME DESTINATION ${PAREGGIO_CARTELLA_ESTESO})
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/vga16.drv
  DESTINATION ${CMAKE_INSTALL_DATADIR}/pareggio)
install(FILES ${pagine} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The README for the people who run the programs: the tree's own README
# speaks to those who build them, and shows pictures that are not installed.
install(FILES docs/utente.md DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME README.md)
install(FILES LICENSE docs/json.md debian/copyright ${cronologia} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY esempi DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The page, when it has been built (make web): it needs Emscripten and the
# page's npm packages, which a machine that only builds the programs lacks.
set(PAREGGIO_PAGINA ${PROJECT_SOURCE_DIR}/build/web/pareggio.html CACHE FILEPATH
  "The page installed beside the programs, if it is there")
# Looked for when installing, so that a page built after the configure
# goes too, and no folder is made for a page that is not there.
install(CODE "
  if(EXISTS \"${PAREGGIO_PAGINA}\")
    file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/pareggio/web\"
         TYPE FILE FILES \"${PAREGGIO_PAGINA}\")
  endif()")
# pareggio-png is linked whole on purpose (see the top CMakeLists.txt).
# Only the package speaks to lintian: `cmake --install` leaves this out, and
# CPack below takes it in beside everything else.
install(FILES debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
  RENAME pareggio COMPONENT pacchetto EXCLUDE_FROM_ALL)

# The Debian package. Its libraries are the ones the programs are linked
# with (found by dpkg-shlibdeps: pareggio's, as pareggio-png loads none);
# the screen libraries are loaded only when
# a chart is shown, and the programs run without them, so they are only
# recommended.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pareggio)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "pareggio maintainers <maintainers@users.noreply.c-seed-5ea2181c.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "break-even analysis of a production cost, with two charts")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"pareggio asks, in an Italian console dialogue, for observed pairs of a
quantity produced and its total cost, and for a selling price. It fits the
cost line by least squares, intersects it with the revenue line, prints a
report and shows two 640x480 16-colour charts, in a desktop window or inside
the terminal.
.
pareggio-png runs the same dialogue and writes the two charts as PNG files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libsdl2-2.0-0, libsixel1, libx11-6")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Folders the package shares with the system are not its own.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};ALL;/"
  "${PROJECT_BINARY_DIR};${PROJECT_NAME};pacchetto;/")
include(CPack)
