# A user's CMake project (copied to CMakeLists.txt of a scratch directory).
cmake_minimum_required(VERSION 3.25)
project(hello CXX)
find_package(Tessel 6 REQUIRED)
add_executable(hello hello.cpp)
target_link_libraries(hello PRIVATE Tessel::tessel)
