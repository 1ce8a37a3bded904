/*
 * Gives tests a scratch directory tied to an object's lifetime, plus helpers that write and read
 * whole files unaltered.
 */
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dk::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dialkeeper-test-XXXXXX").string();
  // mkdtemp overwrites the X's in place, so pattern then holds the real name.
  char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) ADD_FAILURE() << "cannot create a temporary directory";
  m_path = pattern;
}

TempDir::~TempDir() {
  // Passing an error_code keeps filesystem errors from throwing out of the destructor, which would
  // terminate the program.
  std::error_code ignored;
  std::filesystem::remove_all(m_path, ignored);
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) ADD_FAILURE() << "cannot write " << file;
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Callers cannot tell an unopenable file from an empty one.
  if (!in) return {};
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace dk::test
