# OpenSSL, zlib and GoogleTest, as scripts/setup installs them.

if(WIN32)
  if(DEFINED ENV{QOV_CACHE})
    set(cache $ENV{QOV_CACHE})
  else()
    set(cache $ENV{HOME}/.cache/qov)
  endif()
  set(QOV_OPENSSL_DIR ${cache}/openssl CACHE PATH "OpenSSL 3, built for MinGW")

  add_library(OpenSSL::Crypto STATIC IMPORTED)
  set_target_properties(OpenSSL::Crypto PROPERTIES
    IMPORTED_LOCATION ${QOV_OPENSSL_DIR}/lib/libcrypto.a
    INTERFACE_INCLUDE_DIRECTORIES ${QOV_OPENSSL_DIR}/include
    INTERFACE_LINK_LIBRARIES "ws2_32;crypt32")

  add_library(OpenSSL::SSL STATIC IMPORTED)
  set_target_properties(OpenSSL::SSL PROPERTIES
    IMPORTED_LOCATION ${QOV_OPENSSL_DIR}/lib/libssl.a
    INTERFACE_LINK_LIBRARIES OpenSSL::Crypto)

  add_library(ZLIB::ZLIB INTERFACE IMPORTED)
  target_link_libraries(ZLIB::ZLIB INTERFACE -l:libz.a)
else()
  find_package(OpenSSL 3 REQUIRED)
  find_package(ZLIB REQUIRED)
endif()

set(googletest /usr/src/googletest)
add_library(gtest STATIC EXCLUDE_FROM_ALL
  ${googletest}/googletest/src/gtest-all.cc ${googletest}/googlemock/src/gmock-all.cc)
target_include_directories(gtest SYSTEM
  PUBLIC ${googletest}/googletest/include ${googletest}/googlemock/include
  PRIVATE ${googletest}/googletest ${googletest}/googlemock)
target_compile_options(gtest PRIVATE -w -O1)
