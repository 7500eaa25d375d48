# The settings store.
heft_add_test(NAME io_settings_tests SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/settings_store_test.cpp LIBS heft_io)
