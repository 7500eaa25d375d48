# heft_add_test(NAME name SOURCES ... LIBS ...)
# One GoogleTest binary; its cases are registered with CTest one by one when the tests run. A case
# that hangs fails after ten minutes instead of holding up the run.
function(heft_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} heft_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 600 ENVIRONMENT "SDL_AUDIODRIVER=dummy;LP_NUM_THREADS=2;HEFT_ASSET_DIR=${HEFT_SOURCE_ASSET_DIR};HEFT_LOG=warning"
    TEST_PREFIX "${T_NAME}.")
endfunction()

# heft_add_library(NAME name [SOURCES ...] PUBLIC_LIBS ... PRIVATE_LIBS ...)
# A static library whose headers are included as "engine/<sub>/x.h" / "game/<sub>/x.h". Without
# SOURCES it takes every .cpp under the current folder.
function(heft_add_library)
  cmake_parse_arguments(L "" "NAME" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(NOT L_SOURCES)
    file(GLOB_RECURSE L_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${L_NAME} STATIC ${L_SOURCES})
  target_include_directories(${L_NAME} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${L_NAME} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
endfunction()

# heft_add_test_folder(NAME name LIBS ...): one test binary from every .cpp in the current folder.
function(heft_add_test_folder)
  cmake_parse_arguments(T "" "NAME" "LIBS" ${ARGN})
  file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  heft_add_test(NAME ${T_NAME} SOURCES ${T_SOURCES} LIBS ${T_LIBS})
endfunction()

# heft_add_subdirectories(): adds every folder below the current one that has a CMakeLists.txt.
function(heft_add_subdirectories)
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${dirs})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
