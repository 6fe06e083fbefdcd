// The bytes to show: a whole file through the file layer, or standard input.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

class DiskInterface;

// The largest bulletin the viewer takes. A bulletin is a few KB; its views
// take up to some 26 times their input in memory, so this bounds the run.
constexpr size_t kMaxBulletinBytes = 16 << 20;

// What the reads below give beside 0 and the DOS codes: more than limit
// bytes were there. Nothing is kept of them.
constexpr int kTooLarge = -1;

// Returns 0, a DOS code or kTooLarge; name is resolved like every name the
// programs open (backslashes, drive links, case).
int ReadWholeFile(DiskInterface& disk, std::string_view name, std::string* out,
                  size_t limit = kMaxBulletinBytes);

// Returns 0, a DOS code or kTooLarge.
int ReadStandardInput(std::string* out, size_t limit = kMaxBulletinBytes);

// Why a read or a write failed, in the words of Linux tools (the generator
// and the editor keep the DOS codes of their screens and statuses).
std::string FailureText(int code);
