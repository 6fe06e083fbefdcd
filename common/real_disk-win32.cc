// The real disk on Windows: every file through CreateFileW, so there is no
// C runtime text mode anywhere, and only disk files: a name that opens a
// device is refused.
#include <windows.h>

#include <string>

#include "common/disk_interface.h"
#include "common/dos_path.h"
#include "common/io_error.h"
#include "common/signals.h"
#include "common/win32_error.h"
#include "common/win32_text.h"

namespace {

int LastDosError() { return DosErrorFromWin32(GetLastError()); }

// The break key cancels the call it finds waiting (see signals-win32.cc);
// one already noted fails the call before it can block. Either way the
// program then ends with the break.
bool Broken() {
  if (!BreakRequested()) return false;
  SetLastError(ERROR_OPERATION_ABORTED);
  return true;
}

// Looking up a name on a hung share waits as long as opening it.
ResolvedPath Resolve(std::string_view name) {
  BlockingCall call;
  return ResolveDosPath(name);
}

class Win32File : public DiskFile {
 public:
  explicit Win32File(HANDLE h) : h_(h) {}
  ~Win32File() override {
    if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
  }

  long Read(uint8_t* buf, size_t n) override {
    DWORD got = 0;
    DWORD want = n > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n);
    BlockingCall call;
    if (Broken() || !ReadFile(h_, buf, want, &got, nullptr)) return -LastDosError();
    return static_cast<long>(got);
  }

  long Write(const uint8_t* buf, size_t n) override {
    size_t done = 0;
    while (done < n) {
      DWORD want = n - done > (1u << 30) ? (1u << 30) : static_cast<DWORD>(n - done);
      DWORD put = 0;
      BlockingCall call;
      if (Broken() || !WriteFile(h_, buf + done, want, &put, nullptr)) return -LastDosError();
      if (put == 0) return -kDiskWriteError;
      done += put;
    }
    return static_cast<long>(done);
  }

  int Seek(uint64_t pos) override {
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(pos);
    return SetFilePointerEx(h_, to, nullptr, FILE_BEGIN) ? 0 : LastDosError();
  }

  int Close() override {
    HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    if (h != INVALID_HANDLE_VALUE && !CloseHandle(h)) return LastDosError();
    return 0;
  }

  // Makes the written bytes durable before the file takes another's place.
  int Flush() {
    BlockingCall call;
    return !Broken() && FlushFileBuffers(h_) ? 0 : LastDosError();
  }

 private:
  HANDLE h_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int OpenResolved(std::string_view name, DWORD access, DWORD disposition,
                 std::unique_ptr<DiskFile>* out) {
  ResolvedPath p = Resolve(name);
  if (p.error) return p.error;
  if (!p.exists && disposition == OPEN_EXISTING) return kFileNotFound;
  // Others may go on reading and writing the board's files, as under DOS
  // without SHARE; a directory fails here with access denied.
  HANDLE h = INVALID_HANDLE_VALUE;
  {
    BlockingCall call;
    if (!Broken())
      h = CreateFileW(WideFromUtf8(p.host).c_str(), access, kShareAll, nullptr, disposition,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  }
  if (h == INVALID_HANDLE_VALUE) {
    DWORD err = GetLastError();
    // A create that finds no directory to put the file in is a missing path.
    if (disposition != OPEN_EXISTING && err == ERROR_FILE_NOT_FOUND) return kPathNotFound;
    return DosErrorFromWin32(err);
  }
  if (GetFileType(h) != FILE_TYPE_DISK) {
    CloseHandle(h);
    return kAccessDenied;
  }
  *out = std::make_unique<Win32File>(h);
  return 0;
}

class Disk : public DiskInterface {
 public:
  int OpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return OpenResolved(name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, out);
  }
  int OpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return OpenResolved(name, GENERIC_READ, OPEN_EXISTING, out);
  }
  int Create(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return OpenResolved(name, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, out);
  }
  int ReplaceWhole(std::string_view name, std::string_view content) override;
  ReplacePlan PlanReplace(std::string_view name) override;
};

// What ReplaceWhole looks at before it writes, in its order.
ReplacePlan Disk::PlanReplace(std::string_view name) {
  ReplacePlan plan;
  plan.name = name;
  ResolvedPath p = Resolve(name);
  plan.host = plan.writesTo = p.host;
  auto stop = [&](ReplacePlan::Stop why, int code) {
    plan.stop = why;
    plan.code = code;
    return plan;
  };
  if (p.error == kAccessDenied) return stop(ReplacePlan::kDeviceName, p.error);
  if (p.error) {
    plan.missingPart = p.missingPart;
    plan.lookedIn = p.lookedIn;
    return stop(ReplacePlan::kFolderMissing, p.error);
  }
  std::wstring target = WideFromUtf8(p.host);
  DWORD attrs = GetFileAttributesW(target.c_str());
  if (p.exists && attrs != INVALID_FILE_ATTRIBUTES) {
    plan.exists = true;
    if (attrs & FILE_ATTRIBUTE_DIRECTORY) {
      plan.what = "a folder";
      return stop(ReplacePlan::kNotAFile, kAccessDenied);
    }
    HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return stop(ReplacePlan::kOldNotWritable, LastDosError());
    bool disk = GetFileType(probe) == FILE_TYPE_DISK;
    CloseHandle(probe);
    if (!disk) {
      plan.what = "no disk file";
      return stop(ReplacePlan::kNotAFile, kAccessDenied);
    }
  }
  return plan;
}

// A temporary file beside the old one, written and flushed, then moved over
// it in one step; on any failure the old file stays and the temporary goes.
int Disk::ReplaceWhole(std::string_view name, std::string_view content) {
  ResolvedPath p = Resolve(name);
  if (p.error) return p.error;
  std::wstring target = WideFromUtf8(p.host);
  if (p.exists) {
    DWORD attrs = GetFileAttributesW(target.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY)) return kAccessDenied;
    // The old file must be one we could have emptied and written.
    HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return LastDosError();
    bool disk = GetFileType(probe) == FILE_TYPE_DISK;
    CloseHandle(probe);
    if (!disk) return kAccessDenied;
  }
  size_t cut = target.find_last_of(L"\\/");
  std::wstring dir = cut == std::wstring::npos ? L"." : target.substr(0, cut + 1);
  if (cut == 1 && target[1] == L':') dir = target.substr(0, 3);  // "C:NAME" has no separator
  wchar_t temp[MAX_PATH];
  if (!GetTempFileNameW(dir.c_str(), L"VND", 0, temp)) {
    DWORD err = GetLastError();
    return err == ERROR_DIRECTORY || err == ERROR_FILE_NOT_FOUND ? kPathNotFound
                                                                 : DosErrorFromWin32(err);
  }
  PendingTempFile pending(Utf8FromWide(temp));
  int code = 0;
  HANDLE h = CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    code = LastDosError();
  } else {
    Win32File file(h);
    long put = file.Write(reinterpret_cast<const uint8_t*>(content.data()), content.size());
    if (put < 0) code = static_cast<int>(-put);
    if (!code) code = file.Flush();
    int closed = file.Close();
    if (!code) code = closed;
  }
  if (!code) {
    BlockingCall call;
    if (Broken() ||
        !MoveFileExW(temp, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      code = LastDosError();
  }
  if (code) {
    DeleteFileW(temp);
    return code;
  }
  pending.Release();
  return 0;
}

}  // namespace

DiskInterface& RealDisk() {
  static Disk disk;
  return disk;
}
