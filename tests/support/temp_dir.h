#pragma once
// A fresh temporary directory for one test, removed with everything in it when the test ends.

#include <filesystem>
#include <string>
#include <string_view>

namespace dk::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

 private:
  std::filesystem::path m_path;
};

// Writes bytes to a file, creating parent folders; fails the test when it cannot.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);
// The whole file as bytes; empty when it does not exist.
std::string ReadBytes(const std::filesystem::path& file);

}  // namespace dk::test
