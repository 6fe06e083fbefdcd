// A temporary directory that a test works in; removed afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

class TestDir {
 public:
  TestDir() {
    std::filesystem::path base = std::filesystem::temp_directory_path();
    std::random_device seed;
    for (;;) {
      std::filesystem::path p = base / ("vornedal-test-" + std::to_string(seed()));
      if (std::filesystem::create_directory(p)) {
        path_ = p.generic_string();
        break;
      }
    }
    old_ = std::filesystem::current_path();
  }
  ~TestDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  void Enter() { std::filesystem::current_path(path_); }
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& rel) const { return path_ + "/" + rel; }

  void Write(const std::string& rel, const std::string& content) const {
    std::filesystem::create_directories(std::filesystem::path(*this / rel).parent_path());
    std::ofstream(*this / rel, std::ios::binary) << content;
  }
  std::string Read(const std::string& rel) const {
    std::ifstream in(*this / rel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Whether two names that differ only in case are two entries here (not
  // on the usual file systems of macOS and Windows).
  bool CaseSensitive() const {
    Write(".case-probe", "");
    bool sensitive = !std::filesystem::exists(*this / ".CASE-PROBE");
    std::filesystem::remove(*this / ".case-probe");
    return sensitive;
  }

 private:
  std::string path_;
  std::filesystem::path old_;
};
