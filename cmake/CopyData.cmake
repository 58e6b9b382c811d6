# Lays out the shipped tables (SRC, the source tree's data/) in the program folder's layout in DST:
# DamCoef and SystemData as they are, the lower-limit spectra of data/LowerLimit in LowSpec.
if(EXISTS "${SRC}")
  foreach(folder DamCoef SystemData)
    if(EXISTS "${SRC}/${folder}")
      file(COPY "${SRC}/${folder}" DESTINATION "${DST}")
    endif()
  endforeach()
  if(EXISTS "${SRC}/LowerLimit")
    file(MAKE_DIRECTORY "${DST}/LowSpec")
    file(GLOB spectra "${SRC}/LowerLimit/*")
    file(COPY ${spectra} DESTINATION "${DST}/LowSpec")
  endif()
endif()
