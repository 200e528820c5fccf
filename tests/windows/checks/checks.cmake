# The Windows programs checked as a user runs them, under Wine, each check a
# test of its own: drivers in this folder, run in the source folder. Every
# Windows test needs the fixture wine_prefix: the build's Wine prefix, made
# once, with its one wineserver and the checks' printers; the checks that
# show windows share the fixture wine_display, a prefix of their own, and
# the checks that install share wine_msi, another.
set(NT_LINUX_BUILD "" CACHE PATH "the Linux build the Windows checks compare with (default: build-asan, build or build-release in the source folder)")
set(checks ${CMAKE_CURRENT_LIST_DIR})
set(prefix ${CMAKE_BINARY_DIR}/wine)
set(display_prefix ${CMAKE_BINARY_DIR}/wine-display)
set(msi_prefix ${CMAKE_BINARY_DIR}/wine-msi)
set(check_environment NT_BUILD=${CMAKE_BINARY_DIR} WINEDEBUG=-all)
if(NT_LINUX_BUILD)
  list(APPEND check_environment NT_LINUX_BUILD=${NT_LINUX_BUILD})
endif()

function(nt_windows_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PREFIX" "COMMAND;PROPERTIES")
  add_test(NAME ${name} COMMAND ${arg_COMMAND} WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 ENVIRONMENT "${check_environment};WINEPREFIX=${arg_PREFIX}"
                       ${arg_PROPERTIES})
endfunction()

function(nt_windows_check name)
  nt_windows_test(${name} PREFIX ${prefix} COMMAND ${ARGN} PROPERTIES FIXTURES_REQUIRED wine_prefix)
endfunction()

# Wine's spooler names a job's spool file by a number each process counts
# from 1, in the one spool folder of the prefix: two processes of a prefix
# that print at once write the same file ("Sharing violation"). The tests
# that print in the build's prefix take wine_spooler, one at a time.
function(nt_printing_check name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LOCKS")
  nt_windows_check(${name} ${arg_UNPARSED_ARGUMENTS})
  list(PREPEND arg_LOCKS wine_spooler)
  set_tests_properties(${name} PROPERTIES RESOURCE_LOCK "${arg_LOCKS}")
endfunction()

function(nt_display_check name)
  nt_windows_test(${name} PREFIX ${display_prefix} COMMAND ${ARGN}
                  PROPERTIES FIXTURES_REQUIRED wine_display RESOURCE_LOCK wine_display)
endfunction()

# An installer check installs into the prefix's one Program Files folder,
# wants the prefix's Windows version to be 10 (one check says 8.1 for a
# while) and may end the prefix's session for a log-on: each has the prefix
# to itself (wine_program_files).
function(nt_msi_check name)
  nt_windows_test(${name} PREFIX ${msi_prefix} COMMAND ${ARGN}
                  PROPERTIES FIXTURES_REQUIRED wine_msi RESOURCE_LOCK wine_program_files)
endfunction()

nt_windows_test(WindowsPrefix.Setup PREFIX ${prefix}
                COMMAND ${checks}/printers.sh WINE-KASIR-WS WINE-KASIR-WSS WINE-FAKTUR WINE-KASIR-JOSE
                PROPERTIES FIXTURES_SETUP wine_prefix)
nt_windows_test(WindowsPrefix.Cleanup PREFIX ${prefix} COMMAND ${checks}/wine_prefix stop
                PROPERTIES FIXTURES_CLEANUP wine_prefix)
nt_windows_test(WindowsDisplayPrefix.Setup PREFIX ${display_prefix} COMMAND ${checks}/printers.sh WINE-KASIR
                PROPERTIES FIXTURES_SETUP wine_display RESOURCE_LOCK wine_display)
nt_windows_test(WindowsDisplayPrefix.Cleanup PREFIX ${display_prefix} COMMAND ${checks}/wine_prefix stop
                PROPERTIES FIXTURES_CLEANUP wine_display RESOURCE_LOCK wine_display)
nt_windows_test(WindowsMsiPrefix.Setup PREFIX ${msi_prefix} COMMAND ${checks}/printers.sh WINE-KASIR-MSI
                PROPERTIES FIXTURES_SETUP wine_msi RESOURCE_LOCK wine_program_files)
nt_windows_test(WindowsMsiPrefix.Cleanup PREFIX ${msi_prefix} COMMAND ${checks}/wine_prefix stop
                PROPERTIES FIXTURES_CLEANUP wine_msi RESOURCE_LOCK wine_program_files)

nt_windows_check(WindowsPrograms.RenderPrintsTheLinuxBuildsBytes ${checks}/programs.sh render)
nt_windows_check(WindowsPrograms.MachinetagPrintsAStableIdentifier ${checks}/programs.sh machinetag)
nt_windows_check(WindowsPrograms.TillkickTraces31LinesWithUsbcr ${checks}/programs.sh tillkick)
nt_windows_check(WindowsPrograms.TillkickExits1WithoutUsbcr ${checks}/programs.sh no-usbcr)
nt_windows_check(WindowsPrograms.EachSaysTheInstallersVersion ${checks}/programs.sh version)
nt_printing_check(WindowsHeadless.PairsLinksAndPrintsByteForByte ${checks}/headless.sh WINE-KASIR-WS)
nt_printing_check(WindowsHeadless.OverWssWithTheServersOwnAuthority ${checks}/headless.sh WINE-KASIR-WSS wss)
nt_printing_check(WindowsHeadless.LogoInvoiceOnTheDefaultPrinterAsOnLinux ${checks}/logo_invoice.sh WINE-FAKTUR
                  LOCKS wine_default_printer)
# A direct printer over Winsock: the Linux build's demo printer holds the sale while out of paper, then prints it.
nt_windows_check(WindowsHeadless.ADirectPrinterHoldsTheSaleWhileOutOfPaperThenPrintsIt ${checks}/direct.sh)
# The user's profile folders are changed for a while (wine_profile).
nt_printing_check(WindowsHeadless.ProfileAndProgramFolderBeyondAscii ${checks}/beyond_ascii.sh WINE-KASIR-JOSE
                  LOCKS wine_profile)
# The in-process tests that choose the default printer, read the profile's folders or print too.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${checks}/shared_setting_locks.cmake)

nt_msi_check(WindowsInstaller.InstallsRunsAndIsRemoved ${checks}/msi_install.sh WINE-KASIR-MSI)
nt_msi_check(WindowsInstaller.StartsAtLogonAndUpgradesInPlace ${checks}/msi_upgrade.sh)
nt_msi_check(WindowsInstaller.RefusesWindows81AndInstallsOn10 ${checks}/msi_windows_10.sh)
nt_msi_check(WindowsInstaller.StartMenuOpensTheSettingsFolderAndLog ${checks}/msi_start_menu.sh)
nt_msi_check(WindowsInstaller.ALogOnStartsTheTrayProgram ${checks}/msi_logon.sh)
# What the installer holds, read without installing it.
nt_windows_check(WindowsInstaller.ProgramsAndLibraryAreStripped ${checks}/msi_contents.sh stripped)
nt_windows_check(WindowsInstaller.SettingsExampleShowsWindowsPaths ${checks}/msi_contents.sh windows-paths)
nt_windows_check(WindowsInstaller.HoldsTheNotificationSound ${checks}/msi_contents.sh sound)

nt_display_check(WindowsTray.PairsHidesAndSaysGoodbyeAt96Dpi ${checks}/tray_window.sh WINE-KASIR 96)
nt_display_check(WindowsTray.ControlsScaledToTheirPlacesAt144Dpi ${checks}/tray_window.sh WINE-KASIR 144)
nt_display_check(WindowsWindow.InProcessTests ${checks}/window_tests.sh)
# The service installs into Program Files too, and prints on the installer's printer.
nt_msi_check(WindowsInstaller.ServicePairsPrintsStopsAndIsRemoved ${checks}/msi_service.sh WINE-KASIR-MSI)
nt_display_check(WindowsInstaller.RemovalWhileTheTrayProgramRunsEndsItAndLeavesNothing ${checks}/msi_tray_removal.sh)
