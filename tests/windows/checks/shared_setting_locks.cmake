# Read by CTest after the discovered tests: the in-process tests that use a
# setting the checks change for a while take the checks' lock on it.
set_tests_properties(LibImage2Dll.WithoutAPrinterSetItPrintsOnTheDefaultOneOrSaysWhyNot
                     PROPERTIES RESOURCE_LOCK wine_default_printer)
set_tests_properties(SettingsDir.PortableCopyKeepsItsSettingsAndAnInstalledOneUsesAppData
                     PROPERTIES RESOURCE_LOCK wine_profile)
