# Copies the shipped tables (SRC) beside the executable (DST) when there are any.
if(EXISTS "${SRC}")
  file(COPY "${SRC}/" DESTINATION "${DST}")
endif()
