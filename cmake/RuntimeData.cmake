# Run as a script: links "kernel" and "data" of the source tree into the build folder and copies
# the sample game into the build folder's projects folder when it is not there yet.
foreach(name kernel data)
  if(NOT EXISTS ${BINARY_DIR}/${name})
    file(CREATE_LINK ${SOURCE_DIR}/${name} ${BINARY_DIR}/${name} SYMBOLIC)
  endif()
endforeach()
file(GLOB games RELATIVE ${SOURCE_DIR}/data/games ${SOURCE_DIR}/data/games/*)
foreach(game IN LISTS games)
  if(IS_DIRECTORY ${SOURCE_DIR}/data/games/${game} AND NOT EXISTS ${BINARY_DIR}/editor/${game})
    file(MAKE_DIRECTORY ${BINARY_DIR}/editor)
    file(COPY ${SOURCE_DIR}/data/games/${game} DESTINATION ${BINARY_DIR}/editor)
  endif()
endforeach()
