# The binary object-graph codec: reader, writer, typed access, hostile input and fuzz regressions.
include(${CMAKE_SOURCE_DIR}/tests/fixtures/nrbf_oracle/oracle.cmake)
heft_add_test(NAME io_nrbf_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/nrbf_reader_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/nrbf_writer_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/nrbf_hostile_test.cpp
  LIBS heft_io)
heft_use_nrbf_oracle(io_nrbf_tests)
target_compile_definitions(io_nrbf_tests PRIVATE HEFT_FUZZ_REGRESSIONS="${CMAKE_SOURCE_DIR}/tests/fuzz/nrbf_regressions")
