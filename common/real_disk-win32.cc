// The real disk on Windows: every file through CreateFileW, so there is no
// C runtime text mode anywhere, and only disk files: a name that opens a
// device is refused.
#include "common/real_disk-win32.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/buffered_output.h"
#include "common/cp437.h"
#include "common/disk_interface.h"
#include "common/disk_realisation.h"
#include "common/dos_path.h"
#include "common/drive_folder-win32.h"
#include "common/io_error.h"
#include "common/plan_facts.h"
#include "common/signals.h"
#include "common/terminal_safe.h"
#include "common/win32_break.h"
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

  int64_t Size() override {
    LARGE_INTEGER size;
    return GetFileSizeEx(h_, &size) ? static_cast<int64_t>(size.QuadPart) : -1;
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

// Whether the file could be emptied and written by us now: what the replace
// needs of an old file, whoever else has it open.
DWORD WritableNow(const std::wstring& path) {
  HANDLE probe = CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return GetLastError();
  bool disk = GetFileType(probe) == FILE_TYPE_DISK;
  CloseHandle(probe);
  return disk ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// The host folder a new file beside host is made in ("" the current one).
std::string FolderOf(const std::string& host) {
  size_t cut = host.find_last_of("\\/");
  if (cut == std::string::npos) return host.size() >= 2 && host[1] == ':' ? host.substr(0, 2) : "";
  if (cut == 0 || (cut == 2 && host[1] == ':')) return host.substr(0, cut + 1);
  return host.substr(0, cut);
}

// What ReplaceWhole looks at before it writes, in its order. foretell: also
// look whether a reader holds the old file so that the run will have to wait
// (an open for deleting, which the run itself leaves to its move).
ReplacePlan PlanOf(std::string_view name, bool foretell) {
  ReplacePlan plan;
  plan.name = name;
  auto facts = std::make_shared<PlanFacts>();
  plan.facts = facts;
  ResolvedPath p = Resolve(name);
  plan.host = plan.writesTo = p.host;
  plan.folder = FolderOf(p.host);
  auto stop = [&](ReplacePlan::Stop why, int code) {
    plan.stop = why;
    plan.code = code;
    return plan;
  };
  if (p.error == kAccessDenied) return stop(ReplacePlan::kDeviceName, p.error);
  if (p.error) {
    facts->missingPart = p.missingPart;
    facts->lookedIn = p.lookedIn;
    return stop(ReplacePlan::kFolderMissing, p.error);
  }
  std::wstring target = WideFromUtf8(p.host);
  DWORD attrs = GetFileAttributesW(target.c_str());
  if (p.exists && attrs != INVALID_FILE_ATTRIBUTES) {
    plan.exists = true;
    if (attrs & FILE_ATTRIBUTE_DIRECTORY) {
      facts->what = "a folder";
      return stop(ReplacePlan::kNotAFile, kAccessDenied);
    }
    // The old file must be one we could have emptied and written.
    HANDLE probe = CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return stop(ReplacePlan::kOldNotWritable, LastDosError());
    bool disk = GetFileType(probe) == FILE_TYPE_DISK;
    CloseHandle(probe);
    if (!disk) {
      facts->what = "no disk file";
      return stop(ReplacePlan::kNotAFile, kAccessDenied);
    }
    if (foretell) {
      HANDLE del = CreateFileW(target.c_str(), DELETE, kShareAll, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
      if (del != INVALID_HANDLE_VALUE)
        CloseHandle(del);
      else if (GetLastError() == ERROR_SHARING_VIOLATION)
        facts->steps.push_back("held by another program: the run will wait up to " +
                             std::to_string(kHeldFileWaitSeconds) + " s, then write in place");
    }
  }
  DWORD d = GetFileAttributesW(WideFromUtf8(plan.folder.empty() ? "." : plan.folder).c_str());
  if (d == INVALID_FILE_ATTRIBUTES || !(d & FILE_ATTRIBUTE_DIRECTORY))
    return stop(ReplacePlan::kFolderMissing, kPathNotFound);
  return plan;
}

class Disk : public DiskRealisation {
 protected:
  int DoOpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return OpenResolved(name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, out);
  }
  int DoOpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return OpenResolved(name, GENERIC_READ, OPEN_EXISTING, out);
  }
  int DoStat(std::string_view name, FileStat* out) override {
    ResolvedPath p = Resolve(name);
    if (p.error) return p.error;
    if (!p.exists) return kFileNotFound;
    WIN32_FILE_ATTRIBUTE_DATA data;
    {
      BlockingCall call;
      if (Broken() ||
          !GetFileAttributesExW(WideFromUtf8(p.host).c_str(), GetFileExInfoStandard, &data))
        return LastDosError();
    }
    // FILETIME counts 100 ns steps from 1601-01-01 UTC.
    uint64_t ticks = (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) |
                     data.ftLastWriteTime.dwLowDateTime;
    bool folder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    out->type = folder ? FileStat::kFolder : FileStat::kFile;
    out->size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    out->modified = static_cast<int64_t>(ticks / 10000000) - 11644473600;
    // The file's identity needs a handle; one that reads nothing, shared
    // with every other opener, and a folder's too.
    out->volume = out->fileId = 0;
    HANDLE h = INVALID_HANDLE_VALUE;
    {
      BlockingCall call;
      if (!Broken())
        h = CreateFileW(WideFromUtf8(p.host).c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info)) {
      out->volume = info.dwVolumeSerialNumber;
      out->fileId = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    }
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    return 0;
  }
  int DoCreate(std::string_view name, std::unique_ptr<DiskFile>* out) override {
    return OpenResolved(name, GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, out);
  }
  int DoReplaceWhole(std::string_view name, std::string_view content) override {
    return ReplaceWholeWaiting(name, content, kHeldFileWaitSeconds * 1000u);
  }
  int DoStartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) override {
    return StartReplaceWaiting(name, kHeldFileWaitSeconds * 1000u, out);
  }
  ReplacePlan DoPlanReplace(std::string_view name) override { return PlanOf(name, true); }

  ResolvedPath DoLocate(std::string_view name) override { return Resolve(name); }
  int DoListFolder(std::string_view folder, std::vector<std::string>* names) override;
  int DoReadLink(std::string_view path, std::string* target) override;
  int DoLookAt(std::string_view path, HostEntry* out) override;
  int DoPermits(std::string_view path, std::string_view bits) override;
  std::string DoRealPath(std::string_view path) override;
};

std::wstring HostPathOf(std::string_view path) { return WideFromUtf8(path.empty() ? "." : path); }

// A handle that reads nothing, a folder's too; links followed.
HANDLE OpenToLook(const std::wstring& path) {
  return CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

int Disk::DoListFolder(std::string_view folder, std::vector<std::string>* names) {
  names->clear();
  WIN32_FIND_DATAW found;
  HANDLE h = FindFirstFileW((HostPathOf(folder) + L"\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return LastDosError();
  do {
    std::string n = Utf8FromWide(found.cFileName);
    if (n != "." && n != "..") names->push_back(n);
  } while (FindNextFileW(h, &found));
  FindClose(h);
  std::sort(names->begin(), names->end());
  return 0;
}

int Disk::DoReadLink(std::string_view path, std::string* target) {
  std::wstring wide = HostPathOf(path);
  DWORD attrs = GetFileAttributesW(wide.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) return LastDosError();
  if (!(attrs & FILE_ATTRIBUTE_REPARSE_POINT)) return kAccessDenied;
  // Where it ends, or where a link that leads nowhere points.
  *target = RealPath(path);
  if (target->empty()) *target = StoredLinkTarget(wide);
  return 0;
}

int Disk::DoLookAt(std::string_view path, HostEntry* out) {
  std::wstring wide = HostPathOf(path);
  *out = {};
  DWORD attrs = GetFileAttributesW(wide.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES) return LastDosError();
  out->link = attrs & FILE_ATTRIBUTE_REPARSE_POINT;
  out->readOnly = attrs & FILE_ATTRIBUTE_READONLY;
  // The kind the entry is marked as, a link's even where it leads nowhere.
  out->type = attrs & FILE_ATTRIBUTE_DIRECTORY ? FileStat::kFolder : FileStat::kFile;
  if (out->link) {
    HANDLE h = OpenToLook(wide);
    if (h == INVALID_HANDLE_VALUE)
      out->leadsNowhere = true;
    else
      CloseHandle(h);
  }
  return 0;
}

int Disk::DoPermits(std::string_view path, std::string_view bits) {
  DWORD access = 0;
  for (char b : bits) access |= b == 'r' ? GENERIC_READ : b == 'w' ? GENERIC_WRITE : 0;
  HANDLE h = CreateFileW(HostPathOf(path).c_str(), access, kShareAll, nullptr, OPEN_EXISTING,
                         FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD err = GetLastError();
    return err == ERROR_SHARING_VIOLATION || err == ERROR_LOCK_VIOLATION ? kSharingViolation
                                                                         : DosErrorFromWin32(err);
  }
  CloseHandle(h);
  return 0;
}

std::string Disk::DoRealPath(std::string_view path) {
  HANDLE h = OpenToLook(HostPathOf(path));
  if (h == INVALID_HANDLE_VALUE) return "";
  wchar_t buf[MAX_PATH * 4];
  DWORD n = GetFinalPathNameByHandleW(h, buf, MAX_PATH * 4, FILE_NAME_NORMALIZED);
  CloseHandle(h);
  if (n == 0 || n >= MAX_PATH * 4) return "";
  std::wstring final(buf, n);
  if (final.rfind(L"\\\\?\\UNC\\", 0) == 0)
    final = L"\\\\" + final.substr(8);
  else if (final.rfind(L"\\\\?\\", 0) == 0)
    final = final.substr(4);
  return Utf8FromWide(final);
}

// The program's name as its users typed it: "vornedal" for vornedal.exe.
std::string ProgramName() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, n < MAX_PATH ? n : 0);
  size_t cut = name.find_last_of(L"\\/");
  if (cut != std::wstring::npos) name.erase(0, cut + 1);
  if (name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, L".exe") == 0)
    name.resize(name.size() - 4);
  return name.empty() ? "vornedal" : Utf8FromWide(name);
}

void SayOnStandardError(const std::string& line) {
  std::string text = ProgramName() + ": " + TerminalSafe(line, QuotedBytes::kUtf8) + "\n";
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// Waits ms, or less when the break key comes; false then.
bool WaitUnlessBroken(DWORD ms) {
  if (Broken()) return false;
  WaitForSingleObject(BreakEvent(), ms);
  return !Broken();
}

// The last way for a file held open by a reader: the complete new content,
// from its temporary file, copied over the old bytes through a handle that
// shares with the reader, as a DOS program writes a file. Only during this
// copy can a reader see part old, part new.
int WriteInPlace(const wchar_t* temp, const std::wstring& target, const std::string& shown,
                 unsigned waitedMs) {
  HANDLE from = CreateFileW(temp, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (from == INVALID_HANDLE_VALUE) return LastDosError();
  Win32File source(from);
  HANDLE to = CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  if (to == INVALID_HANDLE_VALUE) return LastDosError();
  Win32File file(to);
  SayOnStandardError(shown + " is still held open by another program after " +
                     std::to_string(waitedMs / 1000) +
                     " s: writing the new file into it in place");
  int code = 0;
  uint8_t buf[64 * 1024];
  for (;;) {
    long got = source.Read(buf, sizeof buf);
    if (got < 0) code = static_cast<int>(-got);
    if (got <= 0) break;
    long put = file.Write(buf, static_cast<size_t>(got));
    if (put < 0) {
      code = static_cast<int>(-put);
      break;
    }
  }
  if (!code && !SetEndOfFile(to)) code = LastDosError();
  if (!code) code = file.Flush();
  int closed = file.Close();
  if (!code) code = closed;
  if (code)
    SayOnStandardError("writing " + shown +
                       " in place failed part way: it may hold part of the old file and part "
                       "of the new one");
  return code;
}

}  // namespace

// A temporary file beside the old one, written and flushed, then moved over
// it in one step; on any failure the old file stays and the temporary goes.
// A reader that holds the old file open without sharing its deletion (as a
// DOS emulator serving a caller does) makes the move fail: the move is tried
// again, less and less often, for waitMs, then the file is written in place.
// A hold that shares no writing fails at once, as there is no way past it.
int ReplaceWholeWaiting(std::string_view name, std::string_view content, unsigned waitMs) {
  return ReplaceWholeFromWaiting(
      name, [content](const DiskInterface::ContentSink& put) { return put(content); }, waitMs);
}

namespace {

// The temporary file, open for the content; Commit moves it over the name.
class OpenReplace : public PendingReplace {
 public:
  std::string name;
  unsigned waitMs = 0;
  ReplacePlan plan;
  std::wstring target;
  wchar_t temp[MAX_PATH] = {};
  std::optional<PendingTempFile> pending;
  std::optional<Win32File> file;

  // Whatever ends the writing early, an exception of the caller's too,
  // takes the temporary with it.
  ~OpenReplace() override {
    out_.reset();
    file.reset();
    if (armed_ && pending) DeleteFileW(temp);
  }
  // The first failure stands, whatever the caller does after it.
  int Write(std::string_view piece) override {
    if (!out_)
      out_.emplace([this](std::string_view bytes) {
        long put = file->Write(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        return put < 0 ? static_cast<int>(-put) : 0;
      });
    return out_->Put(piece);
  }
  int Commit() override;

 private:
  std::optional<BufferedOutput> out_;
  bool armed_ = true;
};

int OpenReplace::Commit() {
  int code = out_ ? out_->Flush() : 0;
  if (!code) code = file->Flush();
  int closed = file->Close();
  if (!code) code = closed;
  DWORD waited = 0, pause = 50;
  while (!code) {
    DWORD err = ERROR_SUCCESS;
    {
      BlockingCall call;
      if (Broken()) {
        code = LastDosError();
        break;
      }
      if (MoveFileExW(temp, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        break;
      err = GetLastError();
    }
    bool held = plan.exists && (err == ERROR_ACCESS_DENIED || err == ERROR_SHARING_VIOLATION) &&
                WritableNow(target) == ERROR_SUCCESS;
    if (!held) {
      code = DosErrorFromWin32(err);
    } else if (waited >= waitMs) {
      code = WriteInPlace(temp, target, Cp437ToUtf8(name), waitMs);
      return code;
    } else {
      DWORD step = pause < waitMs - waited ? pause : waitMs - waited;
      if (!WaitUnlessBroken(step)) code = LastDosError();
      waited += step;
      pause = pause * 2 > 2000 ? 2000 : pause * 2;
    }
  }
  if (code) return code;
  armed_ = false;
  pending->Release();
  return 0;
}

}  // namespace

int StartReplaceWaiting(std::string_view name, unsigned waitMs,
                        std::unique_ptr<PendingReplace>* out) {
  auto r = std::make_unique<OpenReplace>();
  r->name = name;
  r->waitMs = waitMs;
  r->plan = PlanOf(name, false);
  if (r->plan.code) return r->plan.code;
  std::wstring& target = r->target;
  target = WideFromUtf8(r->plan.host);
  size_t cut = target.find_last_of(L"\\/");
  std::wstring dir = cut == std::wstring::npos ? L"." : target.substr(0, cut + 1);
  if (cut == 1 && target[1] == L':') dir = target.substr(0, 3);  // "C:NAME" has no separator
  if (!GetTempFileNameW(dir.c_str(), L"VND", 0, r->temp)) {
    DWORD err = GetLastError();
    return err == ERROR_DIRECTORY || err == ERROR_FILE_NOT_FOUND ? kPathNotFound
                                                                 : DosErrorFromWin32(err);
  }
  r->pending.emplace(Utf8FromWide(r->temp));
  HANDLE h = CreateFileW(r->temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return LastDosError();
  r->file.emplace(h);
  *out = std::move(r);
  return 0;
}

int ReplaceWholeFromWaiting(std::string_view name, const DiskInterface::ContentProducer& produce,
                            unsigned waitMs) {
  std::unique_ptr<PendingReplace> replace;
  if (int code = StartReplaceWaiting(name, waitMs, &replace)) return code;
  if (int code = produce([&](std::string_view piece) { return replace->Write(piece); }))
    return code;
  return replace->Commit();
}

DiskInterface& RealDisk() {
  static Disk disk;
  return disk;
}
