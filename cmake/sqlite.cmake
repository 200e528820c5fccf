# SQLite for the receipt journal as the target SQLite::SQLite3: Debian's
# libsqlite3-dev on Linux; for Windows the amalgamation made from Debian's
# own sqlite3 source package (scripts/fetch-sqlite-source), compiled here
# with the cross compiler as a static library.
if(WIN32)
  enable_language(C)
  set(NT_SQLITE_SOURCE ${CMAKE_BINARY_DIR}/sqlite CACHE PATH
      "Folder with sqlite3.c and sqlite3.h made by scripts/fetch-sqlite-source")
  if(NOT EXISTS ${NT_SQLITE_SOURCE}/sqlite3.c)
    message(STATUS "Making SQLite from Debian's sqlite3 source package in ${NT_SQLITE_SOURCE}")
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/fetch-sqlite-source ${NT_SQLITE_SOURCE}
                    RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "SQLite's source could not be made: run scripts/install-deps windows, then "
                          "scripts/fetch-sqlite-source ${NT_SQLITE_SOURCE}")
    endif()
  endif()
  add_library(nt_sqlite STATIC ${NT_SQLITE_SOURCE}/sqlite3.c)
  target_include_directories(nt_sqlite SYSTEM PUBLIC ${NT_SQLITE_SOURCE})
  # Serialized threading as Debian builds it; nothing the journal does not use.
  target_compile_definitions(nt_sqlite PRIVATE SQLITE_THREADSAFE=1 SQLITE_DQS=0 SQLITE_OMIT_LOAD_EXTENSION
                             SQLITE_OMIT_DEPRECATED SQLITE_DEFAULT_MEMSTATUS=0)
  target_compile_options(nt_sqlite PRIVATE -w)  # not our code: its warnings are upstream's to weigh
  add_library(SQLite::SQLite3 ALIAS nt_sqlite)
else()
  find_package(SQLite3 REQUIRED)
endif()
