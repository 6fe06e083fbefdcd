#include "common/memory_disk.h"

#include <algorithm>
#include <cstring>

#include "common/io_error.h"
#include "common/plan_facts.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::string ParentKey(const std::string& key) {
  size_t cut = key.rfind('\\');
  return cut == std::string::npos ? "" : key.substr(0, cut);
}

bool IsUnder(const std::string& key, const std::string& folder) {
  return key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 &&
         key[folder.size()] == '\\';
}

// The key of a DOS name: components in upper case joined by "\", no empty ones.
std::string Key(std::string_view name) {
  std::string key;
  key.reserve(name.size() + 1);
  size_t pos = 0;
  // "C:X" is X in the folder C:, as on the real disk.
  if (name.size() >= 2 && name[1] == ':' && ((name[0] | 32) >= 'a' && (name[0] | 32) <= 'z')) {
    key = std::string(name.substr(0, 2)) + "\\";
    pos = 2;
  }
  for (; pos < name.size(); ++pos) {
    char c = name[pos];
    if (IsSeparator(c)) {
      if (!key.empty() && key.back() != '\\') key.push_back('\\');
      continue;
    }
    key.push_back(c);
  }
  if (!key.empty() && key.back() == '\\') key.pop_back();
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return key;
}

}  // namespace

// An open file of the memory disk. It keeps its file's bytes alive, so a
// file replaced or removed while open reads on as it was, as on the host.
class MemoryDiskFile : public DiskFile {
 public:
  MemoryDiskFile(MemoryDisk& disk, std::string key, std::shared_ptr<MemoryDisk::Node> node,
                 bool writable)
      : disk_(disk), key_(std::move(key)), node_(std::move(node)), writable_(writable) {}

  long Read(uint8_t* buf, size_t n) override {
    if (int code = Begin()) return -code;
    if (key_ == disk_.growing_ && !disk_.growth_.empty()) {
      node_->bytes += disk_.growth_.front();
      disk_.growth_.erase(disk_.growth_.begin());
    }
    const std::string& bytes = node_->bytes;
    if (disk_.shortReads_) n = std::min(n, disk_.shortReads_);
    size_t want = pos_ < bytes.size() ? std::min<uint64_t>(n, bytes.size() - pos_) : 0;
    int code = 0;
    size_t k = MemoryDisk::Allow(disk_.reads_, key_, want, &code);
    if (code && k == 0) return -code;
    std::memcpy(buf, bytes.data() + pos_, k);
    pos_ += k;
    return static_cast<long>(k);
  }

  long Write(const uint8_t* buf, size_t n) override {
    if (int code = Begin()) return -code;
    if (!writable_) return -kAccessDenied;
    int code = 0;
    size_t k = MemoryDisk::Allow(disk_.writes_, key_, n, &code);
    std::string& bytes = node_->bytes;
    if (k > 0) {
      if (bytes.size() < pos_ + k) bytes.resize(pos_ + k, '\0');
      std::memcpy(bytes.data() + pos_, buf, k);
      pos_ += k;
    }
    return code ? -code : static_cast<long>(n);
  }

  int Seek(uint64_t pos) override {
    if (int code = Begin()) return code;
    pos_ = pos;
    return 0;
  }

  int64_t Size() override { return node_ ? static_cast<int64_t>(node_->bytes.size()) : -1; }

  int Close() override {
    if (!node_) return kInvalidHandle;
    int code = disk_.Operation();
    node_.reset();
    return code;
  }

 private:
  int Begin() {
    if (!node_) return kInvalidHandle;
    return disk_.Operation();
  }

  MemoryDisk& disk_;
  std::string key_;
  std::shared_ptr<MemoryDisk::Node> node_;
  bool writable_;
  uint64_t pos_ = 0;
};

MemoryDisk::MemoryDisk(const MemoryDisk& other) { *this = other; }

MemoryDisk& MemoryDisk::operator=(const MemoryDisk& other) {
  if (this == &other) return *this;
  files_.clear();
  for (const auto& [key, node] : other.files_) files_[key] = std::make_shared<Node>(*node);
  folders_ = other.folders_;
  reads_ = other.reads_;
  writes_ = other.writes_;
  operations_ = other.operations_;
  failAt_ = other.failAt_;
  failCode_ = other.failCode_;
  growing_ = other.growing_;
  growth_ = other.growth_;
  return *this;
}

void MemoryDisk::Put(std::string_view name, std::string_view content) {
  std::string key = Key(name);
  if (folders_.count(key)) Remove(key);
  AddFolder(ParentKey(key));
  files_[key] = std::make_shared<Node>(Node{std::string(content)});
}

void MemoryDisk::AddFolder(std::string_view name) {
  std::string key = Key(name);
  for (std::string k = key; !k.empty(); k = ParentKey(k)) {
    if (folders_.count(k)) break;
    files_.erase(k);
    folders_.insert(k);
  }
}

void MemoryDisk::SetReadOnly(std::string_view name, bool readOnly) {
  auto it = files_.find(Key(name));
  if (it != files_.end()) it->second->readOnly = readOnly;
}

void MemoryDisk::SetModified(std::string_view name, int64_t seconds) {
  auto it = files_.find(Key(name));
  if (it != files_.end()) it->second->modified = seconds;
}

void MemoryDisk::Remove(std::string_view name) {
  std::string key = Key(name);
  if (key.empty()) return;
  files_.erase(key);
  folders_.erase(key);
  std::erase_if(files_, [&](const auto& f) { return IsUnder(f.first, key); });
  std::erase_if(folders_, [&](const std::string& f) { return IsUnder(f, key); });
}

std::optional<std::string> MemoryDisk::Content(std::string_view name) const {
  auto it = files_.find(Key(name));
  if (it == files_.end()) return std::nullopt;
  return it->second->bytes;
}

std::vector<std::string> MemoryDisk::Entries() const {
  std::vector<std::string> out;
  for (const auto& f : files_) out.push_back(f.first);
  for (const std::string& f : folders_) out.push_back(f + "\\");
  std::sort(out.begin(), out.end());
  return out;
}

void MemoryDisk::FailOperation(uint64_t n, int code) {
  failAt_ = n;
  failCode_ = code;
}

void MemoryDisk::FailReadsAfter(uint64_t bytes, int code, std::string_view name) {
  reads_ = {true, bytes, 0, code, Key(name)};
}

void MemoryDisk::FailWritesAfter(uint64_t bytes, int code, std::string_view name) {
  writes_ = {true, bytes, 0, code, Key(name)};
}

void MemoryDisk::GrowOnReads(std::string_view name, std::vector<std::string> pieces) {
  growing_ = Key(name);
  growth_ = std::move(pieces);
}

void MemoryDisk::ClearFaults() {
  failAt_ = 0;
  reads_ = writes_ = {};
}

int MemoryDisk::Operation() {
  return ++operations_ == failAt_ ? failCode_ : 0;
}

size_t MemoryDisk::Allow(ByteLimit& limit, const std::string& key, size_t n, int* code) {
  if (!limit.on) return n;
  // A name without folders stands for a file of that name in any folder.
  if (!limit.name.empty() && key != limit.name &&
      !(key.size() > limit.name.size() && key.ends_with(limit.name) &&
        key[key.size() - limit.name.size() - 1] == '\\'))
    return n;
  uint64_t left = limit.done < limit.limit ? limit.limit - limit.done : 0;
  if (n > 0 && n <= left) {
    limit.done += n;
    return n;
  }
  if (n == 0 && left > 0) return 0;
  *code = limit.code;
  limit.done += left;
  return static_cast<size_t>(std::min<uint64_t>(n, left));
}

int MemoryDisk::CheckParent(const std::string& key) const {
  std::string parent = ParentKey(key);
  return parent.empty() || folders_.count(parent) ? 0 : kPathNotFound;
}

int MemoryDisk::Open(std::string_view name, bool write, bool create,
                     std::unique_ptr<DiskFile>* out) {
  if (int code = Operation()) return code;
  std::string key = Key(name);
  bool namesFolder = !name.empty() && IsSeparator(name.back());
  if (key.empty()) return create ? kPathNotFound : kFileNotFound;
  if (int code = CheckParent(key)) return code;
  if (folders_.count(key)) return kAccessDenied;
  if (namesFolder) return kPathNotFound;
  auto it = files_.find(key);
  if (it == files_.end()) {
    if (!create) return kFileNotFound;
    it = files_.emplace(key, std::make_shared<Node>()).first;
  } else {
    if (write && it->second->readOnly) return kAccessDenied;
    if (create) it->second->bytes.clear();
  }
  *out = std::make_unique<MemoryDiskFile>(*this, key, it->second, write);
  return 0;
}

int MemoryDisk::DoOpenExisting(std::string_view name, std::unique_ptr<DiskFile>* out) {
  return Open(name, true, false, out);
}

int MemoryDisk::DoOpenForReading(std::string_view name, std::unique_ptr<DiskFile>* out) {
  return Open(name, false, false, out);
}

int MemoryDisk::DoStat(std::string_view name, FileStat* out) {
  if (int code = Operation()) return code;
  std::string key = Key(name);
  if (key.empty() || folders_.count(key)) {
    *out = {FileStat::kFolder, 0, 0};
    return 0;
  }
  if (int code = CheckParent(key)) return code;
  auto it = files_.find(key);
  if (it == files_.end()) return kFileNotFound;
  if (IsSeparator(name.back())) return kPathNotFound;
  // One volume; a file is its node, which every name of it shares.
  *out = {FileStat::kFile, it->second->bytes.size(), it->second->modified, 1,
          reinterpret_cast<uintptr_t>(it->second.get())};
  return 0;
}

int MemoryDisk::DoCreate(std::string_view name, std::unique_ptr<DiskFile>* out) {
  return Open(name, true, true, out);
}

ReplacePlan MemoryDisk::DoPlanReplace(std::string_view name) {
  ReplacePlan p;
  p.name = name;
  auto facts = std::make_shared<PlanFacts>();
  p.facts = facts;
  p.host = p.writesTo = Key(name);
  p.folder = ParentKey(p.host);
  auto stop = [&](ReplacePlan::Stop why, int code) {
    p.stop = why;
    p.code = code;
    return p;
  };
  if (p.host.empty()) return stop(ReplacePlan::kFolderMissing, kPathNotFound);
  // The first folder on the way that is not there.
  for (size_t at = 0; (at = p.host.find('\\', at)) != std::string::npos; ++at) {
    std::string folder = p.host.substr(0, at);
    if (folders_.count(folder)) continue;
    facts->missingPart = folder.substr(folder.rfind('\\') + 1);
    facts->lookedIn = ParentKey(folder);
    return stop(ReplacePlan::kFolderMissing, kPathNotFound);
  }
  if (p.folder.size()) facts->steps.push_back("opens the folder " + p.folder);
  if (folders_.count(p.host)) {
    facts->what = "a folder";
    p.exists = true;
    return stop(ReplacePlan::kNotAFile, kAccessDenied);
  }
  auto it = files_.find(p.host);
  if (it != files_.end()) {
    p.exists = true;
    if (it->second->readOnly) return stop(ReplacePlan::kOldNotWritable, kAccessDenied);
    facts->steps.push_back("opens the old file " + p.host);
  }
  facts->steps.push_back("writes the new file beside it, then puts it in its place");
  return p;
}

ResolvedPath MemoryDisk::DoLocate(std::string_view name) {
  ResolvedPath r;
  r.host = r.wouldBe = Key(name);
  for (size_t at = 0; (at = r.host.find('\\', at)) != std::string::npos; ++at) {
    std::string folder = r.host.substr(0, at);
    if (folders_.count(folder)) continue;
    r.error = kPathNotFound;
    r.missingPart = folder.substr(folder.rfind('\\') + 1);
    r.lookedIn = ParentKey(folder);
    return r;
  }
  r.exists = r.host.empty() || folders_.count(r.host) || files_.count(r.host);
  if (!r.exists) {
    r.missingPart = r.host.substr(r.host.rfind('\\') + 1);
    r.lookedIn = ParentKey(r.host);
  }
  return r;
}

int MemoryDisk::DoListFolder(std::string_view folder, std::vector<std::string>* names) {
  names->clear();
  std::string key = Key(folder);
  if (!key.empty() && !folders_.count(key)) return files_.count(key) ? kPathNotFound : Missing(key);
  auto take = [&](const std::string& k) {
    if (!k.empty() && ParentKey(k) == key)
      names->push_back(k.substr(key.empty() ? 0 : key.size() + 1));
  };
  for (const auto& f : files_) take(f.first);
  for (const std::string& f : folders_) take(f);
  std::sort(names->begin(), names->end());
  return 0;
}

int MemoryDisk::DoReadLink(std::string_view path, std::string*) {
  // No links here: whatever stands at path is none.
  HostEntry entry;
  int code = LookAt(path, &entry);
  return code ? code : kAccessDenied;
}

int MemoryDisk::DoLookAt(std::string_view path, HostEntry* out) {
  std::string key = Key(path);
  *out = {};
  if (key.empty() || folders_.count(key)) {
    out->type = FileStat::kFolder;
    out->mode = 0755;
    return 0;
  }
  auto it = files_.find(key);
  if (it == files_.end()) return Missing(key);
  out->type = FileStat::kFile;
  out->readOnly = it->second->readOnly;
  out->mode = out->readOnly ? 0444 : 0644;
  return 0;
}

int MemoryDisk::DoPermits(std::string_view path, std::string_view bits) {
  HostEntry entry;
  if (int code = LookAt(path, &entry)) return code;
  return entry.readOnly && bits.find('w') != std::string_view::npos ? kAccessDenied : 0;
}

std::string MemoryDisk::DoRealPath(std::string_view path) {
  HostEntry entry;
  return LookAt(path, &entry) ? "" : Key(path);
}

int MemoryDisk::Missing(const std::string& key) const {
  return CheckParent(key) ? kPathNotFound : kFileNotFound;
}

int MemoryDisk::DoReplaceWhole(std::string_view name, std::string_view content) {
  return ReplaceWholeFrom(name, [content](const ContentSink& put) { return put(content); });
}

// The new file's bytes, until Commit puts them in place; the part written
// is gone again with a failure, however it comes.
class MemoryReplace : public PendingReplace {
 public:
  MemoryReplace(MemoryDisk& disk, std::string key)
      : disk_(disk), key_(std::move(key)), before_(disk.writes_.done) {}
  ~MemoryReplace() override {
    if (!committed_) disk_.writes_.done = before_;
  }
  int Write(std::string_view piece) override {
    if (!failed_) bytes_.append(piece.substr(0, MemoryDisk::Allow(disk_.writes_, key_, piece.size(), &failed_)));
    return failed_;
  }
  int Commit() override {
    if (failed_) return failed_;
    committed_ = true;
    // A new file in its place: whoever has the old one open reads it on.
    disk_.files_[key_] = std::make_shared<MemoryDisk::Node>(MemoryDisk::Node{std::move(bytes_)});
    return 0;
  }

 private:
  MemoryDisk& disk_;
  std::string key_;
  uint64_t before_;
  std::string bytes_;
  int failed_ = 0;
  bool committed_ = false;
};

int MemoryDisk::DoStartReplace(std::string_view name, std::unique_ptr<PendingReplace>* out) {
  if (int code = Operation()) return code;
  ReplacePlan plan = PlanReplace(name);
  if (plan.code) return plan.code;
  *out = std::make_unique<MemoryReplace>(*this, plan.writesTo);
  return 0;
}
