# Copies SOURCE to TARGET only when TARGET does not exist yet: the ranking file
# of a built edition holds the player's results and survives rebuilds.
if(NOT EXISTS "${TARGET}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
endif()
