# The project's libraries, each seeing only the headers of what it links.
#
# pareggio_libreria(NAME [RADICE dir] [PUBLIC libs...] [PRIVATE libs...])
# makes the library of the calling folder from its *.cpp. Its include root
# holds a single link, named as the folder is under RADICE (src/ unless
# given: device/core, stats, ...), to the folder itself: a file of the
# library, or of one that links it, includes "device/core/grafica.h"; an
# include of a library it does not link is not found, so an arrow that runs
# the wrong way does not build.
function(pareggio_libreria nome)
  cmake_parse_arguments(L "" "RADICE" "PUBLIC;PRIVATE" ${ARGN})
  if(NOT L_RADICE)
    set(L_RADICE ${PROJECT_SOURCE_DIR}/src)
  endif()
  file(RELATIVE_PATH cartella ${L_RADICE} ${CMAKE_CURRENT_SOURCE_DIR})
  set(radice ${PROJECT_BINARY_DIR}/intestazioni/${nome})
  get_filename_component(genitore ${radice}/${cartella} DIRECTORY)
  file(MAKE_DIRECTORY ${genitore})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${radice}/${cartella} SYMBOLIC)
  file(GLOB sorgenti CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sorgenti EXCLUDE REGEX "/main\\.cpp$")
  add_library(${nome} STATIC ${sorgenti})
  target_include_directories(${nome} PUBLIC ${radice})
  target_link_libraries(${nome} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
endfunction()
