# Host programs that the build runs: tessaly (the book compiler) and
# tsy-assets (bitmaps and sounds). A host build builds them itself; a cross
# build takes them from TSY_HOST_TOOLS or builds them with the host compiler.
if(NOT CMAKE_CROSSCOMPILING)
  set(TSY_TESSALY $<TARGET_FILE:tessaly>)
  set(TSY_ASSETS $<TARGET_FILE:tsy-assets>)
  set(TSY_HOST_DEPS tessaly tsy-assets)
elseif(TSY_HOST_TOOLS)
  set(TSY_TESSALY ${TSY_HOST_TOOLS}/tessaly)
  set(TSY_ASSETS ${TSY_HOST_TOOLS}/tsy-assets)
  set(TSY_HOST_DEPS)
else()
  include(ExternalProject)
  set(_host ${CMAKE_BINARY_DIR}/host-tools)
  # Built only when something that runs the tools is built.
  ExternalProject_Add(host_tools
    EXCLUDE_FROM_ALL TRUE
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${_host}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DTSY_BENCH=OFF -DTSY_HOST_TOOLS_ONLY=ON
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${_host} --target tessaly tsy-assets
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${_host}/tools/tessaly ${_host}/tools/tsy-assets)
  set(TSY_TESSALY ${_host}/tools/tessaly)
  set(TSY_ASSETS ${_host}/tools/tsy-assets)
  set(TSY_HOST_DEPS host_tools)
endif()

# tsy_compile_book(<book folder> <output folder> <variable>): generates the
# book's constant tables as C++ and puts the source file's path in <variable>.
function(tsy_compile_book book_dir out_dir out_var)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${book_dir}/*.ini ${book_dir}/*.tsv ${book_dir}/*.txt)
  add_custom_command(
    OUTPUT ${out_dir}/CompiledBook.cpp
    COMMAND ${TSY_TESSALY} compile ${book_dir} -o ${out_dir}
    DEPENDS ${_sources} ${TSY_HOST_DEPS}
    COMMENT "Compiling the book in ${book_dir}"
    VERBATIM)
  set(${out_var} ${out_dir}/CompiledBook.cpp PARENT_SCOPE)
endfunction()
