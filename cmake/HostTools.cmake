# Host programs that the build runs: tessaly (the book compiler) and
# tsy-assets (bitmaps and sounds). A host build builds them itself; a cross
# build takes them from TSY_HOST_TOOLS or builds them with the host compiler.
if(NOT CMAKE_CROSSCOMPILING)
  set(TSY_TESSALY $<TARGET_FILE:tessaly>)
  set(TSY_ASSETS $<TARGET_FILE:tsy-assets>)
  set(TSY_TESSALY_DEPS tessaly)
  set(TSY_ASSETS_DEPS tsy-assets)
elseif(TSY_HOST_TOOLS)
  # TSY_HOST_TOOLS is a host build's tools/ folder, where each tool sits in
  # the binary folder of its own subfolder (tools/tessaly, tools/assets); a
  # folder holding the programs directly works too.
  function(_tsy_host_tool out subfolder name)
    if(EXISTS ${TSY_HOST_TOOLS}/${name} AND NOT IS_DIRECTORY ${TSY_HOST_TOOLS}/${name})
      set(${out} ${TSY_HOST_TOOLS}/${name} PARENT_SCOPE)
    else()
      set(${out} ${TSY_HOST_TOOLS}/${subfolder}/${name} PARENT_SCOPE)
    endif()
  endfunction()
  _tsy_host_tool(TSY_TESSALY tessaly tessaly)
  _tsy_host_tool(TSY_ASSETS assets tsy-assets)
  set(TSY_TESSALY_DEPS ${TSY_TESSALY})
  set(TSY_ASSETS_DEPS ${TSY_ASSETS})
else()
  include(ExternalProject)
  set(_host ${CMAKE_BINARY_DIR}/host-tools)
  # Built only when something that runs the tools is built. The tools-only
  # tree holds nothing but the engine and the tools, so it is built whole.
  ExternalProject_Add(host_tools
    EXCLUDE_FROM_ALL TRUE
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${_host}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DTSY_BENCH=OFF -DTSY_HOST_TOOLS_ONLY=ON
               -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${_host}/bin
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${_host}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${_host}/bin/tessaly ${_host}/bin/tsy-assets)
  set(TSY_TESSALY ${_host}/bin/tessaly)
  set(TSY_ASSETS ${_host}/bin/tsy-assets)
  set(TSY_TESSALY_DEPS host_tools)
  set(TSY_ASSETS_DEPS host_tools)
endif()
# Everything the host tools need built first (for rules that run both).
set(TSY_HOST_DEPS ${TSY_TESSALY_DEPS} ${TSY_ASSETS_DEPS})
list(REMOVE_DUPLICATES TSY_HOST_DEPS)

# tsy_compile_book(<book folder> <output folder> <variable>): generates the
# book's constant tables as C++ and puts the source file's path in <variable>.
function(tsy_compile_book book_dir out_dir out_var)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${book_dir}/*.ini ${book_dir}/*.tsv ${book_dir}/*.txt)
  add_custom_command(
    OUTPUT ${out_dir}/CompiledBook.cpp
    COMMAND ${TSY_TESSALY} compile ${book_dir} -o ${out_dir}
    DEPENDS ${_sources} ${TSY_TESSALY_DEPS}
    COMMENT "Compiling the book in ${book_dir}"
    VERBATIM)
  set(${out_var} ${out_dir}/CompiledBook.cpp PARENT_SCOPE)
endfunction()

# tsy_asset_tables(<book folder> <variable>): the book's tables that
# tsy-assets reads, those of them that exist (vocabulary.tsv is optional).
function(tsy_asset_tables book_dir out_var)
  file(GLOB _tables CONFIGURE_DEPENDS ${book_dir}/pictures.tsv ${book_dir}/sounds.tsv ${book_dir}/vocabulary.tsv)
  set(${out_var} ${_tables} PARENT_SCOPE)
endfunction()

# tsy_book_image(<book folder> <image file>): a rule that writes the book's
# image (book/IMAGE.md) with tessaly; something must depend on <image file>.
function(tsy_book_image book_dir image)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${book_dir}/*.ini ${book_dir}/*.tsv ${book_dir}/*.txt)
  add_custom_command(
    OUTPUT ${image}
    COMMAND ${TSY_TESSALY} compile ${book_dir} --image ${image}
    DEPENDS ${_sources} ${TSY_TESSALY_DEPS}
    COMMENT "Writing the book image of ${book_dir}"
    VERBATIM)
endfunction()
