// The bytes to show: a whole file through the file layer, or standard input.
#pragma once

#include <string>
#include <string_view>

class DiskInterface;

// Returns 0 or the DOS code of the failure; name is resolved like every
// name the programs open (backslashes, drive links, case).
int ReadWholeFile(DiskInterface& disk, std::string_view name, std::string* out);

// Returns 0 or a DOS code.
int ReadStandardInput(std::string* out);

// The name, resolved as the file layer resolves it, stands for a folder.
bool NamesAFolder(std::string_view name);

// Why a read or a write failed, in the words of Linux tools (the generator
// and the editor keep the DOS codes of their screens and statuses).
std::string FailureText(int code, bool folder = false);
