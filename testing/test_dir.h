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
    // The test's folder stands in one of its own, which no one else may
    // write: a run as root goes on from there as from any folder of root's,
    // where /tmp, sticky and open to all, lets it on only to root's entries.
    for (;;) {
      std::filesystem::path p = base / ("vornedal-test-" + std::to_string(seed()));
      if (std::filesystem::create_directory(p)) {
        std::filesystem::permissions(p, std::filesystem::perms(0755));
        outer_ = p.generic_string();
        path_ = outer_ + "/t";
        std::filesystem::create_directory(path_);
        break;
      }
    }
    old_ = std::filesystem::current_path();
  }
  ~TestDir() {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(outer_, ec);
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
  std::string outer_, path_;
  std::filesystem::path old_;
};
