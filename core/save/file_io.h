#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>

// Small file-system helpers shared by the savers of this folder.
namespace ferrolay::file_io {

// Writes all of `bytes`; returns 0 or the errno of the failure.
int writeAll(int fd, std::string_view bytes);
int pwriteAll(int fd, std::string_view bytes, off_t at = 0);
std::string folderOf(const std::string& path);
std::string baseOf(const std::string& path);
bool sameFile(const struct stat& a, const struct stat& b);

} // namespace ferrolay::file_io
