# The release package of this build, as a zip made by CPack, named by the
# book (TSY_PACKAGE_NAME, GlassHarbour for the shipped book):
#   a Windows build: <package>-<version>-win32.zip (win64 for a 64-bit
#     build) with the program and a short text on how to start it;
#   a web build: <package>-<version>-web.zip with the site.
# What goes in is installed by win32/ and web/; this only names the package.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ${TSY_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "Tessaly")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
if(EMSCRIPTEN)
  set(_kind web)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_kind win64)
else()
  set(_kind win32)
endif()
set(CPACK_PACKAGE_FILE_NAME ${TSY_PACKAGE_NAME}-${PROJECT_VERSION}-${_kind})
# Files at the top of the zip: unpack and start, or point a web server at it.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
